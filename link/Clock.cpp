#include "Clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTime>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cmath>

namespace tiltlink {

int WallClock::NowMs() const { return QTime::currentTime().msecsSinceStartOfDay(); }

ScaledClock::ScaledClock(double scale)
    : ScaledClock(scale, QTime::currentTime().msecsSinceStartOfDay()) {}

int ScaledClock::NowMs() const {
    // Nanoseconds keep a fast clock smooth: at scale 100 one wall millisecond is 100 ms.
    const double wallMs = static_cast<double>(elapsed_.nsecsElapsed()) / 1e6;
    const auto programMs = start_ + static_cast<long long>(wallMs * scale_);
    return static_cast<int>(programMs % DayMs);
}

std::optional<double> ParseTimeScale(const QString& text) {
    bool ok = false;
    const double scale = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(scale) || scale <= 0 || scale > MaxTimeScale) return std::nullopt;
    return scale;
}

int Waits::WallMs(int programMs) const {
    const double wall = std::ceil(static_cast<double>(programMs) / clock_->Scale());
    return static_cast<int>(std::clamp(wall, 1.0, static_cast<double>(INT_MAX)));
}

int Waits::Elapsed(int& start) {
    ReadClock();
    if (clockMs_ < start) start = 0;
    return clockMs_ - start;
}

void Waits::Sleep(int wallMs, bool wakeable) {
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (wakeable) QObject::connect(this, &Waits::Woken, &loop, &QEventLoop::quit);
    timer.start(wallMs);
    // A wait nested inside this one (a timer tick or a button that waits too) runs to its end
    // inside exec(); when this timer fires meanwhile, exec() returns once the inner wait has
    // returned, and the loop of the caller checks its own condition again.
    loop.exec();
}

void Waits::WaitMs(int n) {
    ++depth_;
    ReadClock();
    int start = clockMs_;
    QElapsedTimer wall;
    wall.start();
    const int floor = std::min(n, minimumWallMs_);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    for (int elapsed = Elapsed(start); elapsed < n || wall.elapsed() < floor;
         elapsed = Elapsed(start))
        Sleep(elapsed < n ? WallMs(n - elapsed) : static_cast<int>(floor - wall.elapsed()), false);
    --depth_;
}

ReplyResult Waits::ReplyWait(const std::function<int()>& count, int expected, int timeoutMs) {
    ++depth_;
    ReadClock();
    int start = clockMs_;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QElapsedTimer wall;
    wall.start();
    const int floor = std::min(timeoutMs, minimumWallMs_);
    ReplyResult result;
    for (;;) {
        const int elapsed = Elapsed(start);
        if (elapsed > timeoutMs && wall.elapsed() >= floor) {
            result = ReplyResult::TimedOut;
            break;
        }
        if (count() == expected) {
            result = ReplyResult::Complete;
            break;
        }
        // Bytes arriving wake the sleep early; otherwise it ends just past the time-out.
        const long long left = elapsed > timeoutMs
                                   ? (floor - wall.elapsed()) * static_cast<long long>(Scale())
                                   : static_cast<long long>(timeoutMs) - elapsed + 1;
        Sleep(WallMs(static_cast<int>(std::clamp(left, 1LL, static_cast<long long>(INT_MAX)))),
              true);
    }
    --depth_;
    return result;
}

void Waits::WaitUntil(const std::function<bool()>& done) {
    ++depth_;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The periodic re-check is only a safety net; Wake() normally ends the sleep. It is wall
    // time: this wait has no length of its own to scale.
    while (!done()) Sleep(250, true);
    --depth_;
}

}  // namespace tiltlink
