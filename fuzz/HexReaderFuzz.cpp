// The HEX frame reader on bytes that arrive in chunks of any size at any tick, and the frame
// decoder on any bytes. Input: a control byte (chunk length in the low 5 bits, ticks after
// the chunk in the high 3; a tick is also the quiet pause that parts two blocks), the chunk,
// the next control byte, and so on.
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "Frames.h"
#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "Readers.h"
#include "SerialLink.h"

using namespace tiltlink;

namespace {

void CheckDecode(std::span<const std::uint8_t> b) {
    const auto r = DecodeHexFrame(b);
    FUZZ_CHECK(r.has_value() == (b.size() == HexFrameSize));
    if (!r) return;
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < 10; ++i) sum += b[i];
    FUZZ_CHECK(r->sumOk == (sum == (std::uint32_t{b[10]} << 8 | b[11])));
    // The frame test looks at the sum only, never at the header.
    FUZZ_CHECK(IsHexFrame(b) == r->sumOk);
    // A frame of the simulator's layout with a right sum is exactly what the builder makes of it.
    if (r->sumOk && b[0] == HexHeader0 && b[1] == HexHeader1 && b[2] == HexHeader2 &&
        b[4] == HexByte4) {
        const Bytes rebuilt = BuildHexFrame(r->address, r->x100, r->y100, r->temperature);
        FUZZ_CHECK(rebuilt.size() == b.size() &&
                   std::equal(rebuilt.begin(), rebuilt.end(), b.begin()));
    }
}

void CheckView(const HexView& v) {
    FUZZ_CHECK(v.frame.size() == HexFrameSize);
    const auto span = std::span(reinterpret_cast<const std::uint8_t*>(v.frame.constData()),
                                static_cast<std::size_t>(v.frame.size()));
    const auto r = DecodeHexFrame(span);
    FUZZ_CHECK(r.has_value());
    FUZZ_CHECK(v.sumOk == r->sumOk);
    FUZZ_CHECK(v.address == QString::number(r->address));
    FUZZ_CHECK(v.temperature == QString::number(r->temperature));
    // The shown angles read back by the number rule are the frame's hundredths.
    FUZZ_CHECK(std::abs(v.xd - r->x100 / 100.0) < 1e-9);
    FUZZ_CHECK(std::abs(v.yd - r->y100 / 100.0) < 1e-9);
    FUZZ_CHECK(v.tilt.defined == (r->x100 != 0 || r->y100 != 0));
    if (v.tilt.defined) {
        FUZZ_CHECK(std::isfinite(v.tilt.theta));
        FUZZ_CHECK(v.tilt.theta > -1e-4 && v.tilt.theta < 90.0 + 1e-4);
    }
    FUZZ_CHECK(v.dump.count(QLatin1Char(' ')) == HexFrameSize);
}

}  // namespace

// 12 bytes with a correct sum, whatever bytes 0-2 hold.
static bool WholeFrame(const QByteArray& b) {
    if (b.size() != HexFrameSize) return false;
    const auto span = std::span(reinterpret_cast<const std::uint8_t*>(b.constData()),
                                static_cast<std::size_t>(b.size()));
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < 10; ++i) sum += span[i];
    return sum == (std::uint32_t{span[10]} << 8 | span[11]);
}

int FuzzOne(const std::uint8_t* data, std::size_t size) {
    CheckDecode(std::span(data, size));

    MemorySerialLink link;
    link.Open(1);
    HexReader reader(link);
    // Arrival times run on a clock of their own: each tick is one reader tick later, so the
    // ticks between two chunks are the pause between them on the line.
    qint64 nowUs = 1'000'000;
    // Injected and not yet taken by the reader, as the blocks the link makes of them.
    std::vector<QByteArray> waiting;
    qint64 lastArrivalUs = 0;
    const auto tick = [&] {
        const auto before = waiting;
        const auto views = reader.Tick();
        nowUs += QuietGapUs;
        if (link.BytesWaiting() == 0 && !before.empty()) {
            // The reader took everything waiting at once, block by block in arrival order. A
            // block that is a whole frame (a correct sum) is shown as it is; anything else it
            // shows is one block as it came or a whole frame joined from close pieces.
            std::size_t next = 0;
            for (const QByteArray& block : before) {
                if (!WholeFrame(block)) continue;
                while (next < views.size() && views[next].frame != block) ++next;
                FUZZ_CHECK(next < views.size());
                ++next;
            }
            for (const HexView& v : views)
                FUZZ_CHECK(WholeFrame(v.frame) ||
                           std::find(before.begin(), before.end(), v.frame) != before.end());
            FUZZ_CHECK(views.size() <= before.size());
            waiting.clear();
        } else {
            FUZZ_CHECK(views.empty());
            qsizetype n = 0;
            for (const QByteArray& b : before) n += b.size();
            FUZZ_CHECK(link.BytesWaiting() == n);
        }
        for (const HexView& v : views) CheckView(v);
    };

    FuzzInput in(data, size);
    while (!in.Empty()) {
        const std::uint8_t c = in.Byte();
        const std::string_view chunk = in.Take(c & 0x1F);
        if (!chunk.empty()) {
            const QByteArray bytes(chunk.data(), static_cast<qsizetype>(chunk.size()));
            link.InjectAt(bytes, nowUs);
            if (!waiting.empty() && nowUs - lastArrivalUs < QuietGapUs)
                waiting.back() += bytes;
            else
                waiting.push_back(bytes);
            lastArrivalUs = nowUs;
        }
        for (int t = 0; t < (c >> 5); ++t) tick();
    }
    // On a quiet line two ticks take whatever is waiting.
    tick();
    tick();
    FUZZ_CHECK(reader.Idle());
    return 0;
}
