// Receive side of the simulated sensor firmware: cuts the incoming byte stream into the frames
// the sensor understands. It knows the layouts only (command frame, address frame, coefficient
// frame); what a frame means, and whether it is addressed to this sensor, is SimSensor's job.
// Frames for other sensors are parsed too, so their payloads are never mistaken for commands.
#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace tiltlink::sim {

using SimClock = std::chrono::steady_clock;
using TimePoint = SimClock::time_point;

struct ParsedFrame {
    enum class Kind { Command, Address, Coefficient };
    Kind kind = Kind::Command;
    std::uint8_t address = 0;  // byte 3: the addressed sensor (the new address in an address frame)
    std::uint8_t code = 0;     // byte 4: operation or enabling code, 0xFF in an address frame
    std::vector<std::uint8_t> payload;  // coefficient frames: the bytes after the write guard
    std::vector<std::uint8_t> bytes;    // the whole frame as it arrived
    TimePoint start{};                  // arrival of the first and of the last byte
    TimePoint end{};
};

struct ParserCounters {
    std::uint64_t badFrames = 0;       // a header whose frame failed its sum or layout
    std::uint64_t refusedBlocks = 0;   // coefficient frames with the guard but a wrong sum/XOR
    std::uint64_t discardedBytes = 0;  // bytes that belonged to no frame
};

class FrameParser {
  public:
    // An incomplete frame whose next byte does not come within this time is given up, so a
    // stray header byte cannot hold back the commands behind it for long.
    static constexpr auto GapTimeout = std::chrono::milliseconds(20);

    // Adds bytes that arrived at the given time and returns the frames completed by them.
    std::vector<ParsedFrame> Feed(std::span<const std::uint8_t> bytes, TimePoint at);
    // Gives up an incomplete frame that has waited longer than GapTimeout; returns frames that
    // the remaining bytes complete.
    std::vector<ParsedFrame> Expire(TimePoint now);
    void Reset();

    const ParserCounters& Counters() const { return counters_; }
    std::size_t Buffered() const { return bytes_.size(); }

  private:
    struct Byte {
        std::uint8_t value;
        TimePoint at;
    };
    enum class Step { Frame, NeedMore, Skip };
    Step TryFrame(ParsedFrame* out, std::size_t* length);
    void Parse(std::vector<ParsedFrame>* out);
    void Drop(std::size_t n, bool discarded);

    std::deque<Byte> bytes_;
    ParserCounters counters_;
};

}  // namespace tiltlink::sim
