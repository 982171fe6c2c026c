// A simulated temperature-chamber controller on its own pseudo-terminal. It answers the
// controller's ASCII register protocol (reads of listed registers, writes of listed or
// consecutive registers), keeps the programme written into it and runs it after the start
// write: segments of ramp and soak with their times in minutes, the set point moving linearly
// to each segment's temperature over its time, the chamber temperature following the set
// point with a first-order lag. Time is the controller's own clock: the pty thread advances it
// by wall time times the time scale; tests advance it with Advance() and need no thread.
// The control API is thread-safe. docs/firmware-model.md describes registers and replies.
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "PtyEndpoint.h"
#include "TemperatureSource.h"
#include "WorkerThread.h"

namespace tiltlink::sim {

enum class ChamberMode {
    Holding,  // no programme running: the set point stays where it is
    Running,
    Ended,  // the last segment is over: the last set point is held
};

// Codes of the error reply STX "01" command ",NG," code sum CR LF.
enum class ChamberError {
    Malformed = 1,        // unknown command, bad count, a field that is not a number or word
    BadSum = 2,           // the request carried a sum and it is wrong
    UnknownRegister = 3,  // a register the controller does not have
    ReadOnly = 4,         // a write to a register that can only be read
};

struct ChamberState {
    ChamberMode mode = ChamberMode::Holding;
    int segment = 0;      // register 26: from 1 while running, the last one once ended, else 0
    int segments = 0;     // of the programme started last
    int minutesLeft = 0;  // in the running segment, whole minutes rounded up (27 x 60 + 28)
    double segmentSecondsLeft = 0.0;
    double setPointC = 25.0;
    double temperatureC = 25.0;
    double clockSeconds = 0.0;  // the controller's clock since it was made
    double runSeconds = 0.0;    // since the programme start, stops at its end
    double timeScale = 1.0;
    double lagSeconds = 0.0;
    std::uint64_t answered = 0;  // OK replies
    std::uint64_t refused = 0;   // error replies
};

class SimChamber {
  public:
    // Time constant of the chamber air behind the set point, on the controller's clock.
    static constexpr double DefaultLagSeconds = 180.0;

    SimChamber() = default;
    ~SimChamber();
    SimChamber(const SimChamber&) = delete;
    SimChamber& operator=(const SimChamber&) = delete;

    // Creates the pty (and the symlink, when given) and starts the thread, with the time
    // scale when one is given. False with a reason when running already, for a time scale
    // SetTimeScale refuses, or when the pty cannot be made.
    bool Start(const std::string& linkPath = {}, std::string* error = nullptr,
               std::optional<double> timeScale = std::nullopt);
    // Stops the thread and removes the pty; the programme and the registers are kept.
    void Stop();
    bool Running() const { return worker_.Running(); }
    std::string DevicePath() const;

    // Controller seconds per wall second on the thread: 1 is real time, 60 runs a programme
    // minute in a wall second, 0 leaves the clock to Advance(). False (nothing changes) for a
    // negative or non-finite factor.
    bool SetTimeScale(double scale);
    double TimeScale() const;
    // Moves the controller's clock on by this many seconds, running the programme through
    // every segment end on the way. Non-positive and non-finite values do nothing.
    void Advance(double seconds);
    // Time constant of the chamber temperature behind the set point (0: no lag). Negative or
    // non-finite values are ignored.
    void SetLag(double seconds);

    // The chamber is at this temperature now; while no programme runs it also holds it there.
    void SetTemperature(double celsius);
    double Temperature() const;
    double SetPoint() const;
    // Temperature and clock read together, for the sensors that follow the chamber.
    TemperatureSample Sample() const;
    ChamberState State() const;
    // The value of a register as a read would report it (0 for one the controller lacks).
    std::uint16_t Register(int number) const;
    std::uint64_t RequestsAnswered() const;

    // The reply to one request body (the text between STX and CR LF, with or without its
    // sum): a read or OK reply, an error reply, or empty when the request is for another
    // station.
    std::string Answer(const std::string& body);

  private:
    struct Segment {
        double targetC = 0.0;
        double seconds = 0.0;
    };
    struct Write {
        int reg;
        std::uint16_t value;
    };

    void Run();
    void StepLocked(double seconds);
    void FollowSetPoint(double seconds, double rate);
    void StartProgrammeLocked();
    void StopProgrammeLocked();
    void FinishSegmentsLocked();
    int MinutesLeftLocked() const;
    std::uint16_t RegisterLocked(int number) const;
    std::string ExecuteLocked(const std::string& command, const std::vector<int>& reads,
                              const std::vector<Write>& writes);

    mutable std::mutex mutex_;
    PtyEndpoint pty_;
    std::string pending_;  // worker thread only
    std::map<int, std::uint16_t> written_;

    double timeScale_ = 1.0;
    double lagSeconds_ = DefaultLagSeconds;
    double clockSeconds_ = 0.0;
    double runSeconds_ = 0.0;
    double temperatureC_ = 25.0;
    double setPointC_ = 25.0;

    ChamberMode mode_ = ChamberMode::Holding;
    std::vector<Segment> programme_;  // taken from the registers at the start
    std::size_t current_ = 0;         // index of the running segment
    double segmentElapsed_ = 0.0;
    double segmentStartC_ = 0.0;  // set point at the start of the running segment

    std::uint64_t answered_ = 0, refused_ = 0;
    WorkerThread worker_;
};

}  // namespace tiltlink::sim
