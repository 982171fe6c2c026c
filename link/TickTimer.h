// A window timer (Timer1 .. Timer7) that may sleep while it has nothing to do. A reader timer
// whose tick would change nothing until bytes arrive stops its QTimer and is started again by
// Wake() (bytes arrived, a text edited); a tick then follows one interval later, as it would
// have with a free-running timer. This keeps the idle program near zero CPU.
#pragma once
#include <QObject>
#include <QTimer>
#include <functional>

namespace tiltlink {

class TickTimer : public QObject {
    Q_OBJECT
  public:
    // tick returns true when it wants the next tick even without a wake-up.
    TickTimer(int intervalMs, std::function<bool()> tick, QObject* parent = nullptr);

    void SetEnabled(bool on);
    bool IsEnabled() const { return enabled_; }
    int Interval() const { return timer_.interval(); }
    // There may be work: tick again one interval from now (when enabled and not ticking).
    void Wake();
    // For tests and benchmarks: number of ticks run.
    long long Ticks() const { return ticks_; }

  private:
    void OnTimeout();

    QTimer timer_;
    std::function<bool()> tick_;
    bool enabled_ = false;
    bool inTick_ = false;
    long long ticks_ = 0;
};

}  // namespace tiltlink
