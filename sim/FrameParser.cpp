/*
 * Cuts a timestamped byte stream into frames. New bytes join the back of one queue and Parse works
 * from its front: TryFrame judges the candidate there, then Drop removes either the accepted frame
 * or a single rejected byte. A frame that is still arriving stays queued until Feed brings the
 * rest or Expire gives it up. Nothing here runs on a timer, so a stalled header is cleared by
 * timeout only if the owner calls Expire.
 */
#include "FrameParser.h"

#include "OpCodes.h"

namespace tiltlink::sim {

namespace {
constexpr std::uint8_t Start = 0xAA;
// The length byte counts from itself to the end of the frame, so a frame takes two bytes more than
// it says: 7 for a command, 8 for an address frame, 13 + n for a coefficient frame.
constexpr std::uint8_t CommandLength = 0x05;
constexpr std::uint8_t AddressLength = 0x06;
constexpr std::uint8_t MinCoefficientLength = 11;  // 11 + n, n payload bytes
}  // namespace

std::vector<ParsedFrame> FrameParser::Feed(std::span<const std::uint8_t> bytes, TimePoint at) {
    for (auto b : bytes) bytes_.push_back({b, at});
    std::vector<ParsedFrame> out;
    Parse(&out);
    return out;
}

// Dropping from the front leaves the newest arrival time as it was, so once the gap test passes
// the loop runs until the queue is empty. A stalled AA AA 05 01 costs one bad frame and four
// discarded bytes: one dropped here, three by Parse. A gap of exactly GapTimeout still waits.
std::vector<ParsedFrame> FrameParser::Expire(TimePoint now) {
    std::vector<ParsedFrame> out;
    // Whatever is left after parsing is an incomplete frame at the front.
    while (!bytes_.empty() && now - bytes_.back().at > GapTimeout) {
        ++counters_.badFrames;
        Drop(1, true);
        Parse(&out);
    }
    return out;
}

// The counters keep their totals across a reset.
void FrameParser::Reset() { bytes_.clear(); }

// The caller must ensure that n does not exceed the queue size.
void FrameParser::Drop(std::size_t n, bool discarded) {
    if (discarded) counters_.discardedBytes += n;
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(n));
}

void FrameParser::Parse(std::vector<ParsedFrame>* out) {
    while (!bytes_.empty()) {
        if (bytes_[0].value != Start) {
            Drop(1, true);
            continue;
        }
        // A lone start byte may be half a header, so it is kept.
        if (bytes_.size() < 2) return;
        if (bytes_[1].value != Start) {
            Drop(1, true);
            continue;
        }
        ParsedFrame frame;
        std::size_t length = 0;
        switch (TryFrame(&frame, &length)) {
            case Step::Frame:
                for (std::size_t i = 0; i < length; ++i) frame.bytes.push_back(bytes_[i].value);
                out->push_back(std::move(frame));
                // Must follow the copy above, which still reads these bytes from the queue.
                Drop(length, false);
                break;
            case Step::NeedMore:
                return;
            case Step::Skip:
                // Resynchronise one byte later: a real frame may start inside the rejected one.
                Drop(1, true);
                break;
        }
    }
}

FrameParser::Step FrameParser::TryFrame(ParsedFrame* out, std::size_t* length) {
    if (bytes_.size() < 3) return Step::NeedMore;
    const std::uint8_t len = bytes_[2].value;
    auto sumOf = [&](std::size_t from, std::size_t to) {
        std::uint32_t s = 0;
        for (std::size_t i = from; i < to; ++i) s += bytes_[i].value;
        return s;
    };
    auto sum16At = [&](std::size_t i) {
        return static_cast<std::uint32_t>(bytes_[i].value) << 8 | bytes_[i + 1].value;
    };

    if (len == CommandLength) {
        if (bytes_.size() < 7) return Step::NeedMore;
        // The sum includes both start bytes and is sent high byte first: AA AA 05 01 04 adds up to
        // 350, sent as 01 5E.
        if (sumOf(0, 5) != sum16At(5)) {
            ++counters_.badFrames;
            return Step::Skip;
        }
        out->kind = ParsedFrame::Kind::Command;
        *length = 7;
    } else if (len == AddressLength) {
        if (bytes_.size() < 8) return Step::NeedMore;
        // An address frame carries the address twice, in bytes 3 and 5, and both copies must
        // agree.
        if (bytes_[4].value != OpWriteAddress || bytes_[3].value != bytes_[5].value ||
            sumOf(0, 6) != sum16At(6)) {
            ++counters_.badFrames;
            return Step::Skip;
        }
        out->kind = ParsedFrame::Kind::Address;
        *length = 8;
    } else if (len >= MinCoefficientLength) {
        // Check the guard as soon as its bytes are there, so a stray header with a large
        // length byte is dropped at once instead of swallowing the frames behind it.
        for (std::size_t i = 5; i < 10 && i < bytes_.size(); ++i) {
            if (bytes_[i].value != WriteGuard[i - 5]) {
                ++counters_.badFrames;
                return Step::Skip;
            }
        }
        const std::size_t total = static_cast<std::size_t>(len) + 2;
        if (bytes_.size() < total) return Step::NeedMore;
        const std::size_t bodyEnd = total - 3;  // sum and XOR cover bytes 0 .. 9+n
        std::uint8_t x = 0;
        for (std::size_t i = 0; i < bodyEnd; ++i) x ^= bytes_[i].value;
        if (sumOf(0, bodyEnd) != sum16At(bodyEnd) || x != bytes_[bodyEnd + 2].value) {
            ++counters_.refusedBlocks;
            return Step::Skip;
        }
        out->kind = ParsedFrame::Kind::Coefficient;
        for (std::size_t i = 10; i < bodyEnd; ++i) out->payload.push_back(bytes_[i].value);
        *length = total;
    } else {
        // Lengths 0 to 4 and 7 to 10 match no layout.
        ++counters_.badFrames;
        return Step::Skip;
    }
    out->address = bytes_[3].value;
    out->code = bytes_[4].value;
    out->start = bytes_[0].at;
    out->end = bytes_[*length - 1].at;
    return Step::Frame;
}

}  // namespace tiltlink::sim
