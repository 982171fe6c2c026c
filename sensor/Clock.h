// The millisecond clock (milliseconds since local midnight) and the waits built on it.
// Waits run a nested event loop that sleeps until a timer or a wake-up (bytes arrived, a flag
// changed) ends it, so the window keeps processing its events (timers, buttons) while a
// handler waits, without spinning a core.
#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <functional>

namespace tiltlink {

inline constexpr int DayMs = 86'400'000;

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds since local midnight, 0 to 86,399,999.
    virtual int NowMs() const = 0;
};

class WallClock final : public Clock {
  public:
    int NowMs() const override;
};

// A clock that starts at a chosen time of day and then runs in real time, wrapping at
// midnight; tests use it to put a wait across midnight.
class FakeClock final : public Clock {
  public:
    explicit FakeClock(int startMs = 0) { Set(startMs); }
    void Set(int startMs) {
        start_ = startMs;
        elapsed_.start();
    }
    int NowMs() const override { return static_cast<int>((start_ + elapsed_.elapsed()) % DayMs); }

  private:
    long long start_ = 0;
    QElapsedTimer elapsed_;
};

enum class ReplyResult { Complete, TimedOut };

class Waits : public QObject {
    Q_OBJECT
  public:
    explicit Waits(const Clock& clock, QObject* parent = nullptr)
        : QObject(parent), clock_(&clock) {}
    void SetClock(const Clock& clock) { clock_ = &clock; }

    // Reads the clock into ClockMs.
    void ReadClock() { clockMs_ = clock_->NowMs(); }
    int ClockMs() const { return clockMs_; }

    // Waits n milliseconds while the window processes its events.
    void WaitMs(int n);
    // Waits until count() == expected (Complete) or until more than timeoutMs have passed
    // (TimedOut); the time-out test comes before the count test in each pass.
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
    // Sleeps on a nested event loop for at most ms milliseconds, or until Wake().
    // A fixed wait is not wakeable: bytes arriving need not end its sleep.
    void Sleep(int ms, bool wakeable);
    // Elapsed time since start with the midnight rule: when the clock reads below the start,
    // the start becomes 0, so a wait across midnight ends its own length after midnight.
    int Elapsed(int& start);

    const Clock* clock_;
    int clockMs_ = 0;
    int depth_ = 0;
};

}  // namespace tiltlink
