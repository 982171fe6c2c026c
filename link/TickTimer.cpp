#include "TickTimer.h"

namespace tiltlink {

TickTimer::TickTimer(int intervalMs, std::function<bool()> tick, QObject* parent)
    : QObject(parent), tick_(std::move(tick)) {
    timer_.setInterval(intervalMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TickTimer::OnTimeout);
}

void TickTimer::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (on)
        timer_.start();
    else
        timer_.stop();
}

void TickTimer::Wake() {
    if (enabled_ && !timer_.isActive() && !inTick_) timer_.start();
}

void TickTimer::OnTimeout() {
    // A tick runs to its end before the next tick of the same timer starts, even when it
    // waits inside (nested event loops deliver further timeouts meanwhile).
    if (inTick_) return;
    inTick_ = true;
    ++ticks_;
    const bool more = tick_();
    inTick_ = false;
    if (!more)
        timer_.stop();
    else if (enabled_ && !timer_.isActive())
        timer_.start();
}

}  // namespace tiltlink
