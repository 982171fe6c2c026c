#include "BusScan.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

#include "FlowBusy.h"
#include "OpCodes.h"
#include "Readers.h"

namespace tiltlink {

namespace {

constexpr int CommandBytes = 7;
constexpr int HexReplyBytes = ReplyLength(OpSingleOutput);
// The longest answer a sensor gives to the single-output command: the acceleration line.
constexpr int LongestReplyBytes = 46;
// A garbled answer is asked again this many times; an address whose every answer is garbled
// has two sensors answering at once.
constexpr int GarbledRepeats = 2;
// Rounds of listening and quietening per rate.
constexpr int ListenRounds = 3;
// After the port changes its rate, the line and the adapter settle before the next frame.
constexpr int SettleMs = 20;

QString Fixed2(int hundredths) { return QString::number(hundredths / 100.0, 'f', 2); }

bool IsTextLine(const QByteArray& b) {
    if (b.size() < 4 || !b.endsWith("\r\n")) return false;
    return std::all_of(b.begin(), b.end() - 2, [](char c) { return c >= 0x20 && c < 0x7F; });
}

// "ADR=002 +12.34 -05.67 T=+25.3": the address of the line, nullopt for any other text.
std::optional<std::uint8_t> AsciiAddress(const QByteArray& line) {
    if (!line.startsWith("ADR=") || line.size() < 7) return std::nullopt;
    bool ok = false;
    const int a = line.mid(4, 3).toInt(&ok);
    if (!ok || a < 0 || a > 255) return std::nullopt;
    return static_cast<std::uint8_t>(a);
}

// A HEX frame by the reader's rule (12 bytes, a correct sum, any header), decoded.
std::optional<HexReading> ValidHex(const QByteArray& b) {
    const auto span = std::span(reinterpret_cast<const std::uint8_t*>(b.constData()),
                                static_cast<std::size_t>(b.size()));
    if (!IsHexFrame(span)) return std::nullopt;
    return DecodeHexFrame(span);
}

// "$...*HH" lines (without their CR LF) carry an XOR of the characters between $ and *; a line
// without it is taken as it is (another firmware may not send one).
bool AccelCheckOk(const QByteArray& line) {
    const int star = line.lastIndexOf('*');
    if (star < 0) return true;
    unsigned char x = 0;
    for (int i = 1; i < star; ++i) x ^= static_cast<unsigned char>(line[i]);
    bool ok = false;
    const int sent = line.mid(star + 1).toInt(&ok, 16);
    return ok && sent == x;
}

}  // namespace

std::optional<std::uint8_t> BaudOpCode(int baud) {
    switch (baud) {
        case 4800:
            return OpBaud4800;
        case 9600:
            return OpBaud9600;
        case 19200:
            return OpBaud19200;
        case 38400:
            return OpBaud38400;
        default:
            return std::nullopt;
    }
}

double ByteMs(int baud) { return baud > 0 ? 10'000.0 / baud : 10'000.0 / 1200; }

int AskTimeoutMs(int baud, int marginMs) {
    return static_cast<int>(std::ceil((CommandBytes + HexReplyBytes) * ByteMs(baud))) +
           std::max(0, marginMs);
}

int AddressBudgetMs(int baud, int marginMs) {
    return AskTimeoutMs(baud, marginMs) + ScanAllowanceMs;
}

QString ReplyKindText(ReplyKind kind) {
    switch (kind) {
        case ReplyKind::Hex:
            return QStringLiteral("HEX");
        case ReplyKind::Ascii:
            return QStringLiteral("ASCII");
        case ReplyKind::Accel:
            return QCoreApplication::translate("BusScan", "加速度");
        case ReplyKind::Garbled:
            return QCoreApplication::translate("BusScan", "乱码");
        case ReplyKind::Silent:
            break;
    }
    return QCoreApplication::translate("BusScan", "无应答");
}

bool ReplyComplete(const QByteArray& bytes) {
    return ValidHex(bytes).has_value() || IsTextLine(bytes);
}

ScanReply ClassifyReply(std::uint8_t address, const QByteArray& bytes) {
    ScanReply r;
    if (bytes.isEmpty()) return r;
    r.kind = ReplyKind::Garbled;
    if (const auto hex = ValidHex(bytes)) {
        if (hex->address != address) {
            r.otherAddress = hex->address;
            r.text = QCoreApplication::translate("BusScan", "收到地址%1的数据").arg(hex->address);
            return r;
        }
        r.kind = ReplyKind::Hex;
        r.x = Fixed2(hex->x100);
        r.y = Fixed2(hex->y100);
        r.temperature = QString::number(hex->temperature);
        return r;
    }
    if (IsTextLine(bytes)) {
        const QByteArray line = bytes.left(bytes.size() - 2);
        if (const auto a = AsciiAddress(line)) {
            if (*a != address) {
                r.otherAddress = *a;
                r.text = QCoreApplication::translate("BusScan", "收到地址%1的数据").arg(*a);
                return r;
            }
            const auto fields =
                QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (fields.size() >= 4 && fields[3].startsWith(QLatin1String("T="))) {
                r.kind = ReplyKind::Ascii;
                r.x = fields[1];
                r.y = fields[2];
                r.temperature = fields[3].mid(2);
                return r;
            }
        } else if (line.startsWith('$') && AccelCheckOk(line)) {
            r.kind = ReplyKind::Accel;
            r.text = QString::fromLatin1(line);
            return r;
        }
    }
    // The length of a frame but not its sum (text was ruled out above).
    const bool frameSized = bytes.size() == HexFrameSize && !IsTextLine(bytes);
    r.text = frameSized ? QCoreApplication::translate("BusScan", "校验和错误")
                        : QCoreApplication::translate("BusScan", "乱码(%1字节)").arg(bytes.size());
    return r;
}

std::vector<std::uint8_t> HeardAddresses(const QByteArray& bytes) {
    std::vector<std::uint8_t> out;
    auto note = [&](std::uint8_t a) {
        if (std::find(out.begin(), out.end(), a) == out.end()) out.push_back(a);
    };
    for (int i = 0; i + HexFrameSize <= bytes.size(); ++i) {
        if (const auto hex = ValidHex(bytes.mid(i, HexFrameSize))) {
            note(hex->address);
            i += HexFrameSize - 1;
        }
    }
    for (int i = bytes.indexOf("ADR="); i >= 0; i = bytes.indexOf("ADR=", i + 1)) {
        const int end = bytes.indexOf("\r\n", i);
        if (end < 0) break;
        const QByteArray line = bytes.mid(i, end - i + 2);
        if (!IsTextLine(line)) continue;
        if (const auto a = AsciiAddress(line)) note(*a);
    }
    return out;
}

// Everything the scan changes on the window's side, put back when it ends however it ends:
// the running readers (paused, they would take the answers) and the port's rate.
struct BusScan::Session {
    explicit Session(FlowHost& host)
        : host(host), settings(host.Sensor().link.Settings()), readers(host.Readers()) {}
    ~Session() {
        SerialLink& link = host.Sensor().link;
        if (link.IsOpen()) {
            link.Drain();
            if (link.Settings() != settings) link.SetSettings(settings);
            // What is left is an answer to the scan, not output for the readers.
            link.ReadAll();
        }
        // The readers run again after this body, once the port is back at its rate.
    }
    FlowHost& host;
    const QString settings;
    const ReadersPaused readers;
};

// One rate of a scan: what its listening heard, and what every find at it is marked with.
struct BusScan::Rate {
    int baud = 0;
    int marginMs = 0;
    int startBaud = 0;                    // the port's rate at the start of the scan
    std::vector<std::uint8_t> streaming;  // heard in continuous output before the asks
    bool quiet = true;                    // nothing on the line after the quietening
};

// The progress a scan reports and its estimate of the time left: the asks' budget left,
// corrected by how the asks so far compared with theirs.
class BusScan::Tally {
  public:
    Tally(const std::vector<int>& bauds, int perRate, int marginMs, const QElapsedTimer& wall,
          double scale)
        : wall_(wall), scale_(scale) {
        p_.total = perRate * static_cast<int>(bauds.size());
        for (int b : bauds)
            budgetLeft_ +=
                static_cast<long long>(perRate) * AddressBudgetMs(b, marginMs) + ListenMs;
    }
    void Listened() { budgetLeft_ -= ListenMs; }
    void Asked(int budgetMs, long long wallMs) {
        askWallMs_ += wallMs;
        ++p_.done;
        budgetDone_ += budgetMs;
        budgetLeft_ -= budgetMs;
    }
    // Where the scan stands: asking `address` at `baud` (-1 while listening).
    const ScanProgress& At(int baud, int address, std::size_t found) {
        p_.baud = baud;
        p_.address = address;
        p_.found = static_cast<int>(found);
        p_.elapsedWallMs = wall_.elapsed();
        const double ratio =
            budgetDone_ > 0 ? std::clamp(askWallMs_ * scale_ / budgetDone_, 0.5, 3.0) : 1.0;
        p_.leftWallMs = static_cast<long long>(budgetLeft_ * ratio / scale_);
        return p_;
    }
    const ScanProgress& End(std::size_t found) {
        p_.leftWallMs = 0;
        p_.elapsedWallMs = wall_.elapsed();
        p_.found = static_cast<int>(found);
        return p_;
    }

  private:
    const QElapsedTimer& wall_;
    const double scale_;
    ScanProgress p_;
    long long budgetLeft_ = 0, budgetDone_ = 0, askWallMs_ = 0;
};

bool BusScan::LinkUp() const { return host_.Sensor().link.IsOpen() && !lost_; }

bool BusScan::Going() const { return !stop_ && LinkUp(); }

void BusScan::Stop() {
    if (!running_) return;
    stop_ = true;
    host_.Sensor().waits.Wake();
}

bool BusScan::SetRate(int baud) {
    SerialLink& link = host_.Sensor().link;
    const QString settings = SettingsForBaud(QString::number(baud));
    if (settings.isEmpty()) return false;
    if (link.Settings() != settings) {
        link.Drain();  // what is queued leaves at the old rate
        link.SetSettings(settings);
        host_.Sensor().waits.WaitMs(SettleMs);
    }
    link.ReadAll();
    return true;
}

QByteArray BusScan::Ask(std::uint8_t address, int baud, int marginMs) {
    SerialLink& link = host_.Sensor().link;
    Waits& waits = host_.Sensor().waits;
    link.ReadAll();
    if (!host_.Sensor().commands.SendBytes(CommandFrame(address, OpSingleOutput))) {
        lost_ = true;
        return {};
    }
    QByteArray got;
    // Takes what arrives until `enough` holds or `ms` pass; false when nothing new came.
    const auto gather = [&](auto enough, int ms) {
        const auto before = got.size();
        const ReplyResult r = waits.ReplyWait(
            [&] {
                if (link.BytesWaiting() > 0) got += link.ReadAll();
                return enough() ? 1 : 0;
            },
            1, ms);
        return r != ReplyResult::TimedOut || got.size() != before;
    };
    // Until the first byte: an address nobody answers costs exactly this time-out.
    gather([&] { return !got.isEmpty(); }, AskTimeoutMs(baud, marginMs));
    if (got.isEmpty() || ReplyComplete(got)) return got;
    // Something is coming that is not yet a whole answer: take it until the line is quiet
    // for a few byte times, never longer than the longest answer takes. A USB adapter hands
    // an answer over in pieces up to its latency apart, so quiet means at least the gap the
    // HEX reader allows between the pieces of one frame.
    const int quietMs =
        std::max(HexReader::PieceGapMs, static_cast<int>(std::ceil(4 * ByteMs(baud))));
    const int capMs = static_cast<int>(std::ceil(LongestReplyBytes * ByteMs(baud))) + marginMs;
    for (int spent = 0; spent < capMs && !ReplyComplete(got); spent += quietMs)
        if (!gather([&] { return ReplyComplete(got); }, quietMs)) break;
    return got;
}

void BusScan::Quieten(const std::vector<std::uint8_t>& addresses, int baud, int marginMs) {
    for (std::uint8_t a : addresses) {
        if (!LinkUp()) return;
        Ask(a, baud, marginMs);  // its one reading after the command is taken and dropped
    }
}

QByteArray BusScan::Listen(int ms) {
    SerialLink& link = host_.Sensor().link;
    QByteArray heard;
    // In steps, so a stop is not kept waiting for the whole listening time.
    constexpr int Step = 50;
    for (int spent = 0; spent < ms && Going(); spent += Step) {
        host_.Sensor().waits.WaitMs(std::min(Step, ms - spent));
        heard += link.ReadAll();
    }
    return heard;
}

bool BusScan::ListenAndQuieten(int baud, int marginMs, std::vector<std::uint8_t>* streaming) {
    if (!SetRate(baud)) return false;
    for (int round = 0; round < ListenRounds && Going(); ++round) {
        const QByteArray heard = Listen(ListenMs);
        if (heard.isEmpty()) return true;
        const auto addresses = HeardAddresses(heard);
        for (std::uint8_t a : addresses)
            if (std::find(streaming->begin(), streaming->end(), a) == streaming->end())
                streaming->push_back(a);
        // Nothing to address (acceleration output, noise, a sensor at another rate): the
        // asks themselves quieten each sensor as they reach it.
        if (addresses.empty()) return false;
        Quieten(addresses, baud, marginMs);
    }
    return false;
}

std::optional<ScanFind> BusScan::AskAddress(std::uint8_t address, int baud, int marginMs) {
    ScanFind f;
    f.address = address;
    f.baud = baud;
    bool understood = false;
    for (int repeat = 0; repeat <= GarbledRepeats && LinkUp(); ++repeat) {
        const QByteArray bytes = Ask(address, baud, marginMs);
        ++f.asks;
        const ScanReply r = ClassifyReply(address, bytes);
        if (r.kind == ReplyKind::Silent) break;  // nothing, or noise that has passed
        f.bytes = bytes;
        if (r.kind != ReplyKind::Garbled) {
            f.kind = r.kind;
            f.x = r.x;
            f.y = r.y;
            f.temperature = r.temperature;
            f.text = r.text;
            understood = true;
            break;
        }
        ++f.garbled;
        f.text = r.text;
        // A sensor still in continuous output talked over the answer: quieten it, ask again.
        if (r.otherAddress) Quieten({*r.otherAddress}, baud, marginMs);
    }
    if (understood) return f;
    // One garbled answer and then silence was noise on the line, not a sensor.
    if (f.garbled <= GarbledRepeats) return std::nullopt;
    f.kind = ReplyKind::Garbled;
    f.collision = true;
    return f;
}

std::optional<ScanFind> BusScan::AskAt(std::uint8_t address, const Rate& rate) {
    auto f = AskAddress(address, rate.baud, rate.marginMs);
    if (!f) return f;
    f->wrongRate = rate.baud != rate.startBaud;
    f->wasStreaming =
        std::find(rate.streaming.begin(), rate.streaming.end(), address) != rate.streaming.end();
    return f;
}

QString BusScan::Refusal() const {
    if (running_) return tr("扫描正在进行");
    if (!host_.Sensor().link.IsOpen()) return tr("串口未打开,请先打开串口!");
    return {};
}

std::vector<BusScan::Rate> BusScan::ListenEveryRate(const std::vector<int>& bauds, int marginMs,
                                                    int startBaud, Tally& tally,
                                                    const ScanOutcome& o) {
    std::vector<Rate> rates;
    for (int b : bauds) rates.push_back({b, marginMs, startBaud, {}, true});
    for (Rate& r : rates) {
        if (!Going()) break;
        emit Progressed(tally.At(r.baud, -1, o.found.size()));
        r.quiet = ListenAndQuieten(r.baud, marginMs, &r.streaming);
        tally.Listened();
    }
    return rates;
}

void BusScan::AskEveryAddress(const Rate& rate, int first, int last, Tally& tally, ScanOutcome& o) {
    if (!SetRate(rate.baud)) return;
    RatePass pass;
    pass.baud = rate.baud;
    pass.quiet = rate.quiet;
    QElapsedTimer passWall;
    passWall.start();
    const int budget = AddressBudgetMs(rate.baud, rate.marginMs);
    std::vector<std::size_t> conflicts;
    for (int a = first; a <= last && Going(); ++a) {
        emit Progressed(tally.At(rate.baud, a, o.found.size()));
        const long long before = passWall.elapsed();
        const auto f = AskAt(static_cast<std::uint8_t>(a), rate);
        tally.Asked(budget, passWall.elapsed() - before);
        ++pass.asked;
        if (!f) continue;
        if (f->collision) conflicts.push_back(o.found.size());
        o.found.push_back(*f);
        emit Found(*f);
    }
    // On a line that was not quiet at the start, a sensor reached late in the pass may have
    // garbled the answers before it: those addresses get a second look.
    if (!pass.quiet)
        for (auto it = conflicts.rbegin(); it != conflicts.rend() && Going(); ++it) {
            ScanFind& old = o.found[*it];
            if (auto again = AskAt(old.address, rate)) {
                again->asks += old.asks;
                again->garbled += old.garbled;
                old = *again;
            } else {
                o.found.erase(o.found.begin() + static_cast<std::ptrdiff_t>(*it));
            }
        }
    pass.wallMs = passWall.elapsed();
    pass.budgetMs = static_cast<long long>(pass.asked) * budget;
    o.passes.push_back(pass);
}

ScanOutcome BusScan::Run(const ScanPlan& plan) {
    ScanOutcome o;
    const auto refuse = [&o](const QString& why) {
        o.end = FlowEnd::Refused(why);
        return o;
    };
    if (const QString why = Refusal(); !why.isEmpty()) {
        // A press during a scan is only refused; a closed port is told to the operator.
        if (!running_) host_.Op().Message(why);
        return refuse(why);
    }
    // The rates the port can take, each once, the port's own rate first: the sensors the
    // operator expects show soonest.
    std::vector<int> bauds;
    for (int b : plan.bauds)
        if (!SettingsForBaud(QString::number(b)).isEmpty() &&
            std::find(bauds.begin(), bauds.end(), b) == bauds.end())
            bauds.push_back(b);
    if (bauds.empty()) return refuse(tr("没有选择波特率"));
    o.startBaud = BaudOfSettings(host_.Sensor().link.Settings());
    std::stable_partition(bauds.begin(), bauds.end(), [&](int b) { return b == o.startBaud; });
    const int first = std::clamp(std::min(plan.first, plan.last), 0, 255);
    const int last = std::clamp(std::max(plan.first, plan.last), 0, 255);

    const FlowBusy busy(running_);
    stop_ = lost_ = false;
    QElapsedTimer wall;
    wall.start();
    {
        Session session(host_);
        Tally tally(bauds, last - first + 1, plan.marginMs, wall, host_.Sensor().waits.Scale());
        // First every rate is listened to and its streaming sensors quietened: one talking
        // at any rate garbles the asks at every other.
        const std::vector<Rate> rates =
            ListenEveryRate(bauds, plan.marginMs, o.startBaud, tally, o);
        for (const Rate& rate : rates) {
            if (!Going()) break;
            AskEveryAddress(rate, first, last, tally, o);
        }
        emit Progressed(tally.End(o.found.size()));
    }
    // The same address answering at two rates is two sensors: once at one rate they collide.
    for (auto& f : o.found)
        for (const auto& g : o.found)
            if (&f != &g && f.address == g.address && f.baud != g.baud) f.sharedAddress = true;
    o.wallMs = wall.elapsed();
    if (stop_)
        o.end = FlowEnd::Cancelled(tr("扫描已停止"));
    else if (!LinkUp())
        o.end = FlowEnd::Failed(tr("串口已断开,扫描停止"));
    stop_ = false;
    return o;
}

QString ScanEndHint(const ScanOutcome& o, const QString& readers) {
    // A short list for a status line: the first few addresses, then how many more.
    const auto list = [](std::vector<int> addresses) {
        std::sort(addresses.begin(), addresses.end());
        addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
        QStringList shown;
        constexpr std::size_t Most = 4;
        for (std::size_t i = 0; i < addresses.size() && i < Most; ++i)
            shown << QString::number(addresses[i]);
        QString text = shown.join(QCoreApplication::translate("BusScan", "、"));
        if (addresses.size() > Most)
            text += QCoreApplication::translate("BusScan", "等%1个").arg(addresses.size());
        return text;
    };
    std::vector<int> streamed;
    for (const ScanFind& f : o.found)
        if (f.wasStreaming) streamed.push_back(f.address);
    QString text = QCoreApplication::translate("BusScan", "扫描后: %1波特率, 读数%2")
                       .arg(o.startBaud)
                       .arg(readers);
    if (o.found.empty()) return text + QCoreApplication::translate("BusScan", "; 没有找到传感器");
    text += QCoreApplication::translate("BusScan", "; 传感器停在单次输出");
    if (!streamed.empty())
        text += QCoreApplication::translate("BusScan", "(原连续: %1号)").arg(list(streamed));
    return text + QCoreApplication::translate("BusScan", ", 填地址按\"连续输出\"恢复");
}

std::optional<ScanFind> BusScan::Recheck(std::uint8_t address, int baud, int marginMs) {
    if (!Refusal().isEmpty()) return std::nullopt;
    const FlowBusy busy(running_);
    lost_ = false;
    Session session(host_);
    if (!SetRate(baud)) return std::nullopt;
    return AskAddress(address, baud, marginMs);
}

Recovery BusScan::SetBaud(const ScanFind& find, int targetBaud, int marginMs) {
    Recovery r;
    const auto code = BaudOpCode(targetBaud);
    const QString a = QString::number(find.address);
    if (!code) {
        r.text = tr("传感器不能设为%1波特率").arg(targetBaud);
        return r;
    }
    if (const QString why = Refusal(); !why.isEmpty()) {
        r.text = why;
        return r;
    }
    if (find.Conflict() &&
        !host_.Op().Question(tr("%1号地址有两个传感器应答,改波特率会同时改两个。是否继续?").arg(a)))
        return r;
    {
        const FlowBusy busy(running_);
        lost_ = false;
        Session session(host_);
        if (SetRate(find.baud) &&
            host_.Sensor().commands.SendBytes(CommandPair(find.address, EnableBaud, *code))) {
            // The sensor takes the new rate once the whole pair has reached it.
            host_.Sensor().waits.WaitMs(
                static_cast<int>(std::ceil(2 * CommandBytes * ByteMs(find.baud))) + SettleMs);
            if (SetRate(targetBaud)) r.find = AskAddress(find.address, targetBaud, marginMs);
        }
    }
    r.done = r.find && !r.find->collision;
    r.text = r.done ? tr("%1号地址传感器已改为%2波特率").arg(a).arg(targetBaud)
                    : tr("%1号地址传感器改波特率后在%2波特率没有正确应答").arg(a).arg(targetBaud);
    return r;
}

Recovery BusScan::WriteAddress(const ScanFind& find, std::uint8_t newAddress, int marginMs,
                               const std::vector<std::uint8_t>& taken) {
    Recovery r;
    const QString a = QString::number(find.address);
    if (const QString why = Refusal(); !why.isEmpty()) {
        r.text = why;
        return r;
    }
    if (newAddress == find.address) {
        r.text = tr("%1号地址没有改变").arg(a);
        return r;
    }
    if (find.Conflict() &&
        !host_.Op().Question(tr("%1号地址有两个传感器应答,写地址会同时改两个。是否继续?").arg(a)))
        return r;
    if (std::find(taken.begin(), taken.end(), newAddress) != taken.end() &&
        !host_.Op().Question(
            tr("%1号地址已有传感器应答,写入后两个传感器同地址。是否继续?").arg(newAddress)))
        return r;
    bool oldStillAnswers = false;
    {
        const FlowBusy busy(running_);
        lost_ = false;
        Session session(host_);
        if (SetRate(find.baud) &&
            host_.Sensor().commands.SendBytes(AddressWrite(find.address, newAddress))) {
            host_.Sensor().waits.WaitMs(static_cast<int>(std::ceil(15 * ByteMs(find.baud))) +
                                        SettleMs);
            r.find = AskAddress(newAddress, find.baud, marginMs);
            oldStillAnswers = AskAddress(find.address, find.baud, marginMs).has_value();
        }
    }
    if (r.find) r.find->wrongRate = find.wrongRate;
    r.done = r.find && !r.find->collision && !oldStillAnswers;
    if (r.done)
        r.text = tr("%1号地址传感器已改为地址%2").arg(a).arg(newAddress);
    else if (oldStillAnswers)
        r.text = tr("%1号地址仍有传感器应答,写地址没有生效").arg(a);
    else
        r.text = tr("%1号地址传感器写地址后在地址%2没有正确应答").arg(a).arg(newAddress);
    return r;
}

}  // namespace tiltlink
