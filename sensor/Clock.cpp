/*
 * Measures waits against a replaceable clock and sleeps between checks on a nested event loop. The
 * timed waits keep their start in a local, because handlers served during a sleep may begin waits
 * of their own and overwrite the shared clockMs_. depth_ goes up on entry and down on exit, so it
 * stays above zero until the outermost wait returns.
 */
#include "Clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTime>
#include <QTimer>
#include <algorithm>

namespace tiltlink {

int WallClock::NowMs() const { return QTime::currentTime().msecsSinceStartOfDay(); }

// With start 86,399,900 and a reading of 50, start becomes 0 and the result is 50; writing start
// back keeps later passes counting from midnight.
int Waits::Elapsed(int& start) {
    ReadClock();
    if (clockMs_ < start) start = 0;
    return clockMs_ - start;
}

void Waits::Sleep(int ms, bool wakeable) {
    if (ms <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (wakeable) QObject::connect(this, &Waits::Woken, &loop, &QEventLoop::quit);
    timer.start(ms);
    loop.exec();
}

void Waits::WaitMs(int n) {
    ++depth_;
    ReadClock();
    int start = clockMs_;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    for (int elapsed = Elapsed(start); elapsed < n; elapsed = Elapsed(start))
        Sleep(n - elapsed, false);
    --depth_;
}

ReplyResult Waits::ReplyWait(const std::function<int()>& count, int expected, int timeoutMs) {
    ++depth_;
    ReadClock();
    int start = clockMs_;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    ReplyResult result;
    for (;;) {
        const int elapsed = Elapsed(start);
        // At exactly timeoutMs the count is still tested, then a 1 ms sleep leads to the next
        // check.
        if (elapsed > timeoutMs) {
            result = ReplyResult::TimedOut;
            break;
        }
        if (count() == expected) {
            result = ReplyResult::Complete;
            break;
        }
        // Bytes arriving wake the sleep early; otherwise it ends just past the time-out.
        Sleep(std::max(1, timeoutMs - elapsed + 1), true);
    }
    --depth_;
    return result;
}

void Waits::WaitUntil(const std::function<bool()>& done) {
    ++depth_;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The periodic re-check is only a safety net; Wake() normally ends the sleep.
    while (!done()) Sleep(250, true);
    --depth_;
}

}  // namespace tiltlink
