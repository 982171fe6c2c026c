// The protocol firmware of one simulated tilt sensor at one bus address: it obeys the command
// frames, pairs and download blocks addressed to it, keeps its settings, and produces its
// output (HEX frames, ASCII lines, acceleration lines, replies). Physics and the correction
// firmware are SensorModel's. No I/O and no threads: the bus feeds it bytes and time, and
// takes its output; tests drive it the same way with a clock of their own.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "FrameParser.h"
#include "SensorModel.h"

namespace tiltlink::sim {

enum class OutputMode { Hex, Ascii, Accel };
const char* OutputModeName(OutputMode mode);

// Output rates of the five speed settings (OpSpeed1 .. OpSpeed5), readings per second.
inline constexpr std::array<double, 5> SpeedRatesHz = {2.0, 5.0, 10.0, 25.0, 50.0};
// The sensing element is sampled at this rate; filter n averages the last 2^n samples.
inline constexpr double InternalSampleHz = 100.0;
// A pair's operation frame must start within this time after its enabling frame ended.
inline constexpr auto PairGap = std::chrono::milliseconds(10);
// X0+ / X0- / Y0+ / Y0- move a zero offset by this much, in degrees.
inline constexpr double ZeroNudgeDeg = 0.01;
inline constexpr int DefaultBaud = 9600;
inline constexpr int DefaultSpeed = 3;

// The 4-20 mA settings as the sensor stores them. A recorded point holds the data value that
// was current when the record command came; empty until recorded.
struct CurrentLoopState {
    std::uint16_t dataX = 0, dataY = 0;
    std::optional<std::uint16_t> point4mAX, point20mAX, point4mAY, point20mAY;
    std::uint8_t rangeX = 0, rangeY = 0;
    bool rangeWritten = false;
    // An axis drives its data value from the moment one arrives (the operator is finding the
    // 4 mA and 20 mA codes) until the ranges are written; otherwise it follows its angle.
    bool drivingDataX = false, drivingDataY = false;
};

// What a unit that was never calibrated uses: the codes an ideal converter needs for 4 and
// 20 mA, and the angle range the factory sets.
inline constexpr std::uint16_t NominalCode4mA = 10000, NominalCode20mA = 50000;
inline constexpr int FactoryRangeDeg = 15;

// The converter code an axis (0 X, 1 Y) puts out for its reported angle: the data value
// while it is driven, else code4 + (code20 - code4) * (angle + R) / (2R) held between the two
// codes, R the axis' range (0: the middle of the two codes).
std::uint16_t LoopCode(const CurrentLoopState& loop, int axis, double angleDeg);

struct SensorCounters {
    std::uint64_t framesReceived = 0;   // valid frames addressed to this sensor
    std::uint64_t framesIgnored = 0;    // valid frames for other addresses
    std::uint64_t badFrames = 0;        // headers whose frame failed its checks
    std::uint64_t blocksAccepted = 0;   // download blocks stored
    std::uint64_t blocksRefused = 0;    // download blocks refused (checks, guard, pairing, payload)
    std::uint64_t framesQueued = 0;     // output frames produced
    std::uint64_t framesSent = 0;       // output frames whose last byte left (counted by the bus)
    std::uint64_t readingsSkipped = 0;  // streaming readings skipped because the line was busy
};

// A snapshot of everything the sensor keeps, for tests and the control window.
struct SensorState {
    // The last download block stored, as it came off the line: its enabling frame, then its
    // coefficient frame (empty before the first).
    std::vector<std::uint8_t> lastBlock;
    std::uint8_t address = 0;
    int baud = DefaultBaud;
    OutputMode mode = OutputMode::Hex;
    bool continuous = true;
    int speed = DefaultSpeed;         // 1..5
    int filter = 0;                   // 0 = off, 1..8
    int powerOnDelaySeconds = 0;      // 0, 1, 3 or 5
    bool starting = false;            // inside the power-on delay
    double zeroX = 0.0, zeroY = 0.0;  // offsets subtracted from the corrected angles
    bool reverseX = false, reverseY = false;
    std::string productCode;
    CurrentLoopState currentLoop;
    // The current each output drives now (mA), from its code through the unit's converter.
    double currentXmA = 0.0, currentYmA = 0.0;
    Marks marks;
    Tilt tilt;  // the true tilt
    double ambientC = 25.0;
    SensorCounters counters;
};

// One output frame and the rate it leaves at (a baud change applies to frames after it).
struct OutputFrame {
    std::vector<std::uint8_t> bytes;
    int baud = DefaultBaud;
    bool streamed = false;  // a reading of continuous output (not an answer to a command)
};

// One reading after correction, zero, reversal and filter, before rounding to a format.
struct Reading {
    double xDeg = 0.0, yDeg = 0.0, temperatureC = 0.0;
    RawSample raw;  // the averaged raw sample behind it (for the acceleration line)
};

class SimSensor {
  public:
    SimSensor(std::uint8_t address, std::uint32_t seed, TimePoint now);

    // Bytes as this sensor's receiver decoded them, arriving at the given time.
    void Receive(std::span<const std::uint8_t> bytes, TimePoint at);
    // Advances sampling, streaming and frame time-outs to now. transmitting tells whether the
    // sensor's previous output is still on the line; a streaming reading due then is skipped.
    void Tick(TimePoint now, bool transmitting);
    std::vector<OutputFrame> TakeOutput();
    // Power off and on: queued input is lost, the power-on delay runs, then continuous output
    // resumes in the stored mode. Settings, coefficients and the product code are kept.
    void PowerCycle(TimePoint now);

    void NoteFrameSent() { ++counters_.framesSent; }

    std::uint8_t Address() const { return address_; }
    int Baud() const { return baud_; }
    bool Starting(TimePoint now) const { return now < startedAt_; }
    // When Tick next has work to do (a sample or a streaming reading is due).
    TimePoint NextEventAt() const;
    SensorState State() const;
    // The current reading as the sensor would send it now (also used by OpZeroX/Y).
    Reading CurrentReading() const;
    // The current an output (0 X, 1 Y) drives now, mA.
    double LoopCurrentmA(int axis) const;

    SensorModel& Model() { return model_; }
    const SensorModel& Model() const { return model_; }

    // The text line of the ASCII output for a reading (X in characters 9-14, Y in 16-21).
    static std::string AsciiLine(std::uint8_t address, const Reading& r);
    // The reply to OpReadValues.
    static std::vector<std::uint8_t> ReadValuesReply(std::uint8_t address,
                                                     std::array<std::uint32_t, 2> values);

  private:
    struct Sample {
        RawSample raw;
        Tilt corrected;
    };
    static constexpr std::size_t MaxWindow = 256;

    void OnFrame(const ParsedFrame& f);
    void OnCommand(std::uint8_t code, TimePoint at);
    bool OnPairOperation(std::uint8_t enable, std::uint8_t op, TimePoint at);
    bool OnBlock(std::uint8_t enable, std::uint8_t op, std::span<const std::uint8_t> payload);
    void TakeSample();
    void SendReading(TimePoint at);
    void Queue(std::vector<std::uint8_t> bytes);
    double Period() const { return 1.0 / SpeedRatesHz[static_cast<std::size_t>(speed_ - 1)]; }

    SensorModel model_;
    FrameParser parser_;
    std::uint8_t address_;
    int baud_ = DefaultBaud;
    OutputMode mode_ = OutputMode::Hex;
    bool continuous_ = true;
    int speed_ = DefaultSpeed;
    int filter_ = 0;
    int powerOnDelaySeconds_ = 0;
    double zeroX_ = 0.0, zeroY_ = 0.0;
    // The zero offsets the unit left the factory with; OpFactoryZero goes back to them.
    double factoryZeroX_ = 0.0, factoryZeroY_ = 0.0;
    bool reverseX_ = false, reverseY_ = false;
    std::string productCode_;
    CurrentLoopState loop_;

    // Pair state: the enabling code last received for this sensor and when its frame ended.
    int armed_ = -1;  // -1: none
    TimePoint armedAt_{};
    std::vector<std::uint8_t> armedBytes_;  // the enabling frame as it came
    std::vector<std::uint8_t> lastBlock_;

    std::vector<Sample> samples_;  // ring buffer of the last MaxWindow samples
    std::size_t sampleNext_ = 0;
    TimePoint nextSampleAt_{};
    TimePoint nextOutputAt_{};
    TimePoint startedAt_{};  // end of the power-on delay
    TimePoint now_{};

    std::vector<OutputFrame> output_;
    SensorCounters counters_;
};

}  // namespace tiltlink::sim
