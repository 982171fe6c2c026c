#include "Readers.h"

#include <cmath>

#include "Frames.h"
#include "NumberRule.h"

namespace tiltlink {

CombinedTiltResult CombinedTilt(double xd, double yd) {
    constexpr double pi = 3.1415926;
    const double a = xd * pi / 180.0, b = yd * pi / 180.0;
    const double radicand = 1.0 - std::sin(a) * std::sin(a) - std::sin(b) * std::sin(b);
    const double s = std::sqrt(std::max(0.0, radicand));
    if (s == 1.0) return {};
    const double theta = 90.0 - std::atan(s / std::sqrt(1.0 - s * s)) * 180.0 / pi;
    return {true, theta};
}

QString FormatFixed(double v, int decimals) {
    QString t = QString::number(v, 'f', decimals);
    // "-0.000" reads as a sign on nothing; the display shows zero without it.
    if (t.startsWith(QLatin1Char('-')) && t.mid(1).toDouble() == 0.0) t.remove(0, 1);
    return t;
}

QString GeneralNumber(double v) { return QString::number(v, 'g', 15).toUpper(); }

QString FormatGeneral(double v) {
    const QString t = GeneralNumber(v);
    return v < 0 ? t : QLatin1Char(' ') + t;
}

QString HexDump(const QByteArray& bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    QString out;
    out.reserve(bytes.size() * 3);
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 16) out += QLatin1Char(digits[u >> 4]);
        out += QLatin1Char(digits[u & 15]);
        out += QLatin1Char(' ');
    }
    return out;
}

// A whole frame at the front of the bytes: its first 12 bytes carry a correct sum, whatever
// their header.
static bool WholeFrameAtFront(const QByteArray& b) {
    if (b.size() < HexFrameSize) return false;
    return IsHexFrame(std::span(reinterpret_cast<const std::uint8_t*>(b.constData()),
                                static_cast<std::size_t>(HexFrameSize)));
}

std::vector<QByteArray> HexReader::JoinPieces(const ArrivedBlock& block) {
    const QByteArray& read = block.bytes;
    const bool follows =
        !pieces_.isEmpty() && block.firstUs - lastPieceUs_ <= PieceGapMs * qint64{1000};
    // A read that is a whole frame by itself is that frame, whatever pieces came before.
    if ((!follows && read.size() >= HexFrameSize) ||
        (read.size() == HexFrameSize && WholeFrameAtFront(read))) {
        pieces_.clear();
        return {read};  // a whole read as before: a frame, or a run the decoder drops
    }
    if (!follows) pieces_.clear();
    pieces_ += read;
    lastPieceUs_ = block.lastUs;
    // Pieces that begin with a whole frame give that frame; what follows it is the start of
    // the next one. An adapter's chunk may end one frame and carry the whole next one, so the
    // joined bytes give every whole frame at their front in turn; bytes that do not begin
    // with a whole frame are dropped, as before.
    std::vector<QByteArray> frames;
    while (pieces_.size() >= HexFrameSize) {
        if (!WholeFrameAtFront(pieces_)) {
            pieces_.clear();
            break;
        }
        frames.push_back(pieces_.left(HexFrameSize));
        pieces_.remove(0, HexFrameSize);
    }
    return frames;
}

std::optional<HexView> HexViewOf(const QByteArray& bytes) {
    const auto span = std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                static_cast<std::size_t>(bytes.size()));
    const auto reading = DecodeHexFrame(span);
    if (!reading) return std::nullopt;
    HexView v;
    v.frame = bytes;
    v.reading = *reading;
    v.xText = HundredthsText(reading->x100);
    v.yText = HundredthsText(reading->y100);
    v.temperatureText = std::to_string(reading->temperature);
    const auto latin1 = [](const std::string& t) {
        return QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size()));
    };
    v.dump = HexDump(bytes);
    v.address = QString::number(reading->address);
    v.x = latin1(v.xText);
    v.y = latin1(v.yText);
    v.temperature = latin1(v.temperatureText);
    v.sumOk = reading->sumOk;
    // The value of the shown text: the two-decimal text of hundredths / 100 reads back as
    // hundredths / 100 exactly.
    v.xd = reading->x100 / 100.0;
    v.yd = reading->y100 / 100.0;
    v.tilt = CombinedTilt(v.xd, v.yd);
    return v;
}

std::vector<HexView> HexReader::Tick() {
    const int c = link_.BytesWaiting();
    if (c == 0) {
        pendingCount_ = 0;
        return {};
    }
    if (c != pendingCount_) {
        pendingCount_ = c;
        return {};
    }
    pendingCount_ = 0;
    std::vector<HexView> views;
    for (const ArrivedBlock& block : link_.ReadBlocks())
        for (const QByteArray& joined : JoinPieces(block))
            if (auto v = HexViewOf(joined)) views.push_back(std::move(*v));
    return views;
}

QString BytesToText(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        out += u < 128 ? QChar(u) : QChar(0xFFFD);
    }
    return out;
}

std::optional<TextRead> TextTick(SerialLink& link, TextReaderState& s) {
    const int c = link.BytesWaiting();
    if (c == 0) return std::nullopt;
    if (c != s.pendingCount) {
        s.pendingCount = c;
        return std::nullopt;
    }
    // A USB adapter hands a line over in pieces up to its latency apart, so a count that held
    // for one tick may be half a line: the read waits until the line has been quiet for as long
    // as the pieces of one HEX frame may be apart. A line that never pauses that long is taken
    // once it has grown to a screenful, as it would be without stamps.
    const qint64 last = link.LastArrivalUs();
    if (last > 0 && c < TextPieceLimit &&
        SteadyEpochUs() - last < HexReader::PieceGapMs * qint64{1000})
        return std::nullopt;
    TextRead r;
    r.bytes = link.ReadAll();
    s.accumulator += BytesToText(r.bytes);
    // A flood of text (a stuck line, a wrong rate) must not make the log grow without end:
    // the field shows at most the last TextDisplayLimit characters.
    if (s.accumulator.size() > TextDisplayLimit)
        s.accumulator = s.accumulator.right(TextDisplayLimit);
    r.display = s.accumulator;
    if (++s.readCounter > 10) {
        s.readCounter = 0;
        s.accumulator.clear();
    }
    return r;
}

std::pair<double, double> AsciiFields(const QByteArray& read) {
    return {NumberValue(read.mid(8, 6).toStdString()), NumberValue(read.mid(15, 6).toStdString())};
}

std::optional<AsciiView> AsciiTick(SerialLink& link, TextReaderState& state) {
    auto r = TextTick(link, state);
    if (!r) return std::nullopt;
    AsciiView v;
    static_cast<TextRead&>(v) = std::move(*r);
    std::tie(v.x, v.y) = AsciiFields(v.bytes);
    return v;
}

}  // namespace tiltlink
