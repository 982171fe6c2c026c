// Waits for tests that run against the simulator. QTest's own waits poll in 10 ms steps,
// which starves the 3 ms reader at the fastest output rates; these run the real event loop,
// as the program does, and every wait has a bound.
#pragma once
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QVariant>
#include <functional>

namespace tiltlink::testing {

inline void Spin(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

inline bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        Spin(5);
    }
    return true;
}

}  // namespace tiltlink::testing

#define WAIT_COMPARE(actual, expected, ms)                                        \
    QVERIFY2(                                                                     \
        ::tiltlink::testing::WaitFor([&] { return (actual) == (expected); }, ms), \
        qPrintable(QStringLiteral(#actual " is %1").arg(QVariant::fromValue(actual).toString())))
#define WAIT_VERIFY(cond, ms) \
    QVERIFY2(::tiltlink::testing::WaitFor([&] { return bool(cond); }, ms), #cond)
