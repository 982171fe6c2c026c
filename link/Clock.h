// The millisecond clock (milliseconds since local midnight) and the waits built on it.
// Waits run a nested event loop that sleeps until a timer or a wake-up (bytes arrived, a flag
// changed) ends it, so the window keeps processing its events (timers, buttons) while a
// handler waits, without spinning a core.
//
// Program time and wall time: a clock may run faster than the wall clock by its time scale
// (60 means one minute of program time passes in one second of wall time), so a work flow
// whose waits add up to hours runs in seconds in tests and in the demo. Every duration the
// waits take (WaitMs, the time-out of ReplyWait) is in program milliseconds; the waits turn
// it into a wall-time sleep of duration / scale.
#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace tiltlink {

inline constexpr int DayMs = 86'400'000;
// The largest time scale: a day of program time in under a second of wall time. Beyond it
// the clock could pass a whole day between two looks, and the midnight rule would not hold.
inline constexpr double MaxTimeScale = 100'000;

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds of program time since local midnight, 0 to 86,399,999.
    virtual int NowMs() const = 0;
    // How many times faster than the wall clock program time runs.
    virtual double Scale() const { return 1.0; }
};

class WallClock final : public Clock {
  public:
    int NowMs() const override;
};

// Program time that starts at a time of day and then runs scale times faster than the wall
// clock, wrapping at midnight. At scale 1 it runs in real time.
class ScaledClock : public Clock {
  public:
    // Starts at the local time of day now. scale must lie in (0, MaxTimeScale].
    explicit ScaledClock(double scale);
    ScaledClock(double scale, int startMs) : scale_(scale) { Set(startMs); }
    // Restarts the clock at the given time of day.
    void Set(int startMs) {
        start_ = startMs;
        elapsed_.start();
    }
    int NowMs() const override;
    double Scale() const override { return scale_; }

  private:
    double scale_;
    long long start_ = 0;
    QElapsedTimer elapsed_;
};

// A clock that starts at a chosen time of day; tests use it to put a wait across midnight.
class FakeClock final : public ScaledClock {
  public:
    explicit FakeClock(int startMs = 0, double scale = 1.0) : ScaledClock(scale, startMs) {}
};

// Reads a time scale from the command line: a finite number above 0, at most MaxTimeScale.
// Returns nullopt for anything else.
std::optional<double> ParseTimeScale(const QString& text);

enum class ReplyResult { Complete, TimedOut };

// The minimum wall length of a wait that the program and the test rigs use on a fast clock.
inline constexpr int ScaledWaitMinimumWallMs = 10;

class Waits : public QObject {
    Q_OBJECT
  public:
    explicit Waits(const Clock& clock, QObject* parent = nullptr)
        : QObject(parent), clock_(&clock) {}
    void SetClock(const Clock& clock) { clock_ = &clock; }
    double Scale() const { return clock_->Scale(); }
    // The wall-clock milliseconds a sleep of programMs takes at the clock's scale (at least 1).
    int WallMs(int programMs) const;
    // On a fast clock a wait still lasts at least this many wall milliseconds (or its own
    // length, when shorter): a device answering in real time, and the operating system
    // scheduling it, need that long however fast the program's time runs. 0 (the default)
    // for none; at scale 1 it changes nothing.
    void SetMinimumWallMs(int ms) { minimumWallMs_ = ms; }

    // Reads the clock into ClockMs.
    void ReadClock() { clockMs_ = clock_->NowMs(); }
    int ClockMs() const { return clockMs_; }

    // Waits n program milliseconds while the window processes its events.
    void WaitMs(int n);
    // Waits until count() == expected (Complete) or until more than timeoutMs program
    // milliseconds have passed (TimedOut); the time-out test comes before the count test in
    // each pass.
    ReplyResult ReplyWait(const std::function<int()>& count, int expected, int timeoutMs);
    // Waits, processing events, until done() holds. Whoever changes the condition calls Wake().
    void WaitUntil(const std::function<bool()>& done);

    // Ends the current sleep of every running wait so it checks its condition again.
    void Wake() { emit Woken(); }
    // Number of waits currently running (nested waits count each).
    int Depth() const { return depth_; }

  signals:
    void Woken();

  private:
    // Sleeps on a nested event loop for at most wallMs wall-clock milliseconds, or until
    // Wake(). A fixed wait is not wakeable: bytes arriving need not end its sleep.
    void Sleep(int wallMs, bool wakeable);
    // Elapsed program time since start with the midnight rule: when the clock reads below the
    // start, the start becomes 0, so a wait across midnight ends its own length after midnight.
    int Elapsed(int& start);

    const Clock* clock_;
    int clockMs_ = 0;
    int depth_ = 0;
    int minimumWallMs_ = 0;
};

}  // namespace tiltlink
