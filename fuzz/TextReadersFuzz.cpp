// The two text readers (ASCII output and calibration output) on bytes that arrive in chunks of
// any size at any tick, and the ASCII field reader on any bytes. Input: a control byte (chunk
// length in the low 5 bits, ticks in bits 5-6, bit 7 picks the ASCII reader), the chunk, the
// next control byte, and so on.
#include <cmath>

#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "Readers.h"
#include "SerialLink.h"

using namespace tiltlink;

namespace {

void CheckText(const QByteArray& bytes, const QString& text) {
    FUZZ_CHECK(text.size() == bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto u = static_cast<unsigned char>(bytes[i]);
        FUZZ_CHECK(text[i].unicode() == (u < 128 ? u : 0xFFFD));
    }
}

void CheckFields(const QByteArray& read, std::pair<double, double> xy) {
    FUZZ_CHECK(!std::isnan(xy.first) && !std::isnan(xy.second));
    // Fewer than 9 characters hold neither field.
    if (read.size() <= 8) FUZZ_CHECK(xy.first == 0.0 && xy.second == 0.0);
    if (read.size() <= 15) FUZZ_CHECK(xy.second == 0.0);
}

}  // namespace

int FuzzOne(const std::uint8_t* data, std::size_t size) {
    const QByteArray all(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CheckFields(all, AsciiFields(all));
    CheckText(all, BytesToText(all));

    MemorySerialLink link;
    link.Open(1);
    TextReaderState state;
    QByteArray waiting;
    FuzzInput in(data, size);
    while (!in.Empty()) {
        const std::uint8_t c = in.Byte();
        const std::string_view chunk = in.Take(c & 0x1F);
        if (!chunk.empty()) {
            link.Inject(QByteArray(chunk.data(), static_cast<qsizetype>(chunk.size())));
            waiting.append(chunk.data(), static_cast<qsizetype>(chunk.size()));
        }
        const bool ascii = (c & 0x80) != 0;
        for (int t = 0; t < ((c >> 5) & 3); ++t) {
            const QString shownBefore = state.accumulator;
            std::optional<TextRead> read;
            if (ascii) {
                const auto v = AsciiTick(link, state);
                if (v) {
                    const auto xy = AsciiFields(v->bytes);
                    FUZZ_CHECK(v->x == xy.first && v->y == xy.second);
                    CheckFields(v->bytes, xy);
                    read = *v;
                }
            } else {
                read = TextTick(link, state);
            }
            if (read) {
                // A read takes everything waiting, exactly as it came.
                FUZZ_CHECK(read->bytes == waiting);
                FUZZ_CHECK(link.BytesWaiting() == 0);
                waiting.clear();
                FUZZ_CHECK(read->display == shownBefore + BytesToText(read->bytes));
            } else {
                FUZZ_CHECK(link.BytesWaiting() == waiting.size());
            }
            FUZZ_CHECK(state.readCounter >= 0 && state.readCounter <= 10);
        }
    }
    return 0;
}
