// A bus of simulated sensors on one pseudo-terminal, as if they hung on one serial line.
// The bus runs on its own thread: it reads what the program writes, hands each sensor the
// bytes as its receiver would decode them at its own baud rate, and puts the sensors' output
// on the line no faster than the wire allows (10 bit times per byte), in small paced chunks.
// A sensor whose baud differs from the line speed the program set is heard as garbage and
// hears garbage. Sensors that share an address both answer a frame for it; their answers
// overlap on the line and the program receives noise (a collision). The control API is
// thread-safe; tests and the control window use it.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "PtyEndpoint.h"
#include "SimSensor.h"
#include "TemperatureSource.h"
#include "WorkerThread.h"

namespace tiltlink::sim {

class SimChamber;

struct LineCounters {
    std::uint64_t bytesFromProgram = 0;
    std::uint64_t bytesToProgram = 0;
    std::uint64_t bytesDropped = 0;  // output lost because the program did not read (overrun)
    std::uint64_t collisions = 0;    // times two or more sensors' frames overlapped on the line
};

// How a sensor is set up before it is hung on the bus.
struct SensorSetup {
    int baud = DefaultBaud;  // 4800, 9600, 19200 or 38400
    bool continuous = true;  // false: in single output, silent until asked
    // Allows a second sensor at an address already on the bus (a commissioning mistake): both
    // obey every frame for it, and their answers collide.
    bool shareAddress = false;
};

class SimBus {
  public:
    // Called on the bus thread, outside the bus lock, when the last byte of a sensor's frame
    // has been written to the line.
    using FrameHook = std::function<void(std::uint8_t address, TimePoint lastByteWritten,
                                         const std::vector<std::uint8_t>& frame)>;

    // Unread output beyond this many bytes is lost, as in a receive buffer that overflows.
    static constexpr int ProgramBufferBytes = 2048;

    SimBus();
    ~SimBus();
    SimBus(const SimBus&) = delete;
    SimBus& operator=(const SimBus&) = delete;

    // Adds a sensor (before or after Start); false when the address is already on the bus.
    // seed 0 gives an ideal sensor without errors or noise.
    bool AddSensor(std::uint8_t address, std::uint32_t seed = 0);
    // The same with a set-up; false also for a baud the firmware cannot take. The set-up is
    // made through the sensor's own command frames, so its counters show them as received.
    bool AddSensor(std::uint8_t address, std::uint32_t seed, const SensorSetup& setup);

    // The bus's time (wire time, the sensors' rates, delays and filters) runs `scale` times
    // faster than the wall clock, as the program's waits do under the same scale.
    //
    // The line itself keeps its real capacity: on a fast clock every frame holds the line for
    // at least its real line time at its baud rate plus StreamPause of wall time, and a
    // reading of continuous output does not start before that slot of the frame before it
    // is over. So however fast the clock, a streaming sensor sends no faster than a real one
    // at its baud rate could, and the readers see a quiet line between frames (the HEX
    // reader's stability test, the calibration-output reader's 10 ms tick, the link's
    // parting of blocks all need one). An answer to a command is not held back: it comes as
    // fast as the program's scaled reply waits expect.
    void SetTimeScale(double scale);
    static constexpr std::chrono::milliseconds StreamPause{25};
    double TimeScale() const;

    // A USB serial adapter's latency timer: what the sensors send reaches the program in
    // chunks, each time the timer runs out (FTDI adapters: every 16 ms by default) or when a
    // 62-byte packet is full, cut wherever that falls in a frame. 0 (the default): as it
    // leaves the wire.
    void SetAdapterLatency(std::chrono::milliseconds latency);
    static constexpr std::size_t AdapterPacketBytes = 62;

    // Creates the pty (and the symlink, when given) and starts the bus thread.
    bool Start(const std::string& linkPath = {}, std::string* error = nullptr);
    // Stops the thread (within a few milliseconds) and removes the pty and the symlink.
    void Stop();
    bool Running() const { return worker_.Running(); }

    // The device the program opens, and the symlink to it (empty when none was asked for).
    std::string DevicePath() const;
    std::string LinkPath() const;
    // The line speed the program has set, in baud.
    int LineBaud() const;

    // Pulls the plug: the pty goes away, the program's open port reports an error. The
    // sensors keep running. Replug() makes a new pty (new device path, same symlink).
    void Unplug();
    bool Replug(std::string* error = nullptr);
    bool Plugged() const;

    // Sensor control by current address (first sensor with it); false when there is none.
    bool SetTilt(std::uint8_t address, Tilt tilt);
    bool SetAmbientTemperature(std::uint8_t address, double celsius);
    bool PowerCycle(std::uint8_t address);
    std::optional<SensorState> State(std::uint8_t address) const;
    // Every sensor, in the order they were added (addresses may have changed since).
    std::vector<SensorState> States() const;
    std::uint64_t FramesSent(std::uint8_t address) const;
    // Runs fn(SimSensor&) under the bus lock; false when there is no sensor at the address.
    bool WithSensor(std::uint8_t address, const std::function<void(SimSensor&)>& fn);

    void SetFrameHook(FrameHook hook);
    // For tests that count frames between two quiet moments of the line: while held, the
    // sensors' readings of continuous output are skipped instead of sent (a frame already on
    // the line is finished); answers to commands still go out. Released, the streams go on
    // with their next reading.
    void HoldStreams(bool held);
    LineCounters Line() const;

    // Lag of a sensor's temperature behind the chamber air: the case and the mounting plate
    // take a while to warm through.
    static constexpr double DefaultSensorLagSeconds = 60.0;
    // From now on every sensor's ambient temperature follows the source, read on the bus
    // thread: each sensor approaches the source's temperature as a first-order lag of
    // lagSeconds on the source's own clock, starting from the temperature it has (lag 0: the
    // sensors take the source's temperature as it is). Sensors added later join in. While
    // following, SetAmbientTemperature is overwritten at the next wake-up.
    void FollowTemperature(TemperatureSource source, double lagSeconds = 0.0);
    // Follows the chamber's temperature on the chamber's clock. The chamber must outlive the
    // following: call StopFollowing() or Stop() before it goes.
    void FollowChamber(SimChamber& chamber, double lagSeconds = DefaultSensorLagSeconds);
    // Ends the following; the sensors keep the temperature they have. When it returns, the
    // source is no longer called.
    void StopFollowing();
    bool FollowingTemperature() const;

  private:
    struct Inbound {
        std::uint8_t value;
        TimePoint due;
        int baud;  // the line speed the program sent it at
    };
    struct WireFrame {
        std::size_t sensor;
        std::vector<std::uint8_t> bytes;
        int baud;
        TimePoint queued;  // when the sensor began to answer
        bool streamed = false;
    };
    struct InFlight {
        WireFrame frame;
        std::vector<WireFrame> colliding;  // other sensors' frames on the line at the same time
        std::vector<std::uint8_t> line;    // what the program receives (garbled on a mismatch)
        TimePoint start{};
        std::chrono::nanoseconds duration{};
        std::size_t written = 0;
    };
    struct Pending {
        std::uint8_t address;
        TimePoint at;
        std::vector<std::uint8_t> bytes;
    };

    void Run();
    void FollowSource();
    SimSensor* Find(std::uint8_t address) const;
    bool Transmitting(std::size_t sensor) const;
    void TakeInput(TimePoint now);
    void DeliverInput(TimePoint now);
    void Transmit(TimePoint now, std::vector<Pending>* sent);
    TimePoint NextWake(TimePoint now) const;
    std::vector<std::uint8_t> Garble(std::size_t count);
    // Takes out of the queue the frames of other sensors at the same address that start
    // while `first` is on the line; they and `first` collide.
    std::vector<WireFrame> TakeColliding(const WireFrame& first);

    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<SimSensor>> sensors_;
    std::vector<double> garbleCarry_;  // per sensor: fractional garbage bytes carried over
    PtyEndpoint pty_;
    std::string linkPath_;
    bool plugged_ = false;

    std::deque<Inbound> inbound_;
    void ToProgram(std::span<const std::uint8_t> chunk);
    void FlushAdapter(TimePoint now);
    std::chrono::milliseconds adapterLatency_{0};
    std::vector<std::uint8_t> adapterHeld_;
    TimePoint adapterFlushAt_{};

    // The bus's clock: wall time since the anchor, times the scale.
    TimePoint Now() const;
    TimePoint wallAnchor_, simAnchor_ = SimClock::now();
    double timeScale_ = 1.0;
    TimePoint inboundFreeAt_{};
    int lineBaudAtSleep_ = DefaultBaud;
    std::deque<WireFrame> wire_;
    std::optional<InFlight> inFlight_;
    TimePoint wireFreeAt_{};
    // On a fast clock: the end of the last frame's real slot (see SetTimeScale).
    TimePoint slotFreeAt_{};
    // The slot in bus time that a frame of the given line time holds on a fast clock.
    std::chrono::nanoseconds RealSlot(std::chrono::nanoseconds lineTime) const;
    // A streamed reading that may not start yet: the last frame's slot is not over.
    bool StreamWaits(const WireFrame& frame, TimePoint now) const;
    LineCounters line_;
    FrameHook hook_;
    bool streamsHeld_ = false;
    std::minstd_rand noise_{12345};

    // The temperature source is called under its own lock, never under the bus lock, so
    // StopFollowing() can wait for a call in progress without blocking the bus.
    mutable std::mutex followMutex_;
    TemperatureSource follow_;
    // Under the bus lock: the lag, each sensor's followed temperature (unset until its first
    // sample) and the source's clock at the last sample.
    std::uint64_t followGeneration_ = 0;
    double followLagSeconds_ = 0.0;
    std::vector<std::optional<double>> followC_;
    std::optional<double> followAt_;

    WorkerThread worker_;
};

}  // namespace tiltlink::sim
