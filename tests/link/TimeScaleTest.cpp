// Program time that runs faster than the wall clock: the waits take their length in program
// time and sleep length / scale of wall time, keep the midnight rule, stay wakeable and keep
// the order of nested waits.
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>
#include <ctime>

#include "Clock.h"
#include "SerialLink.h"

using namespace tiltlink;

static double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Program milliseconds from a to b on a clock that may have wrapped once at midnight.
static int ProgramSpan(int a, int b) { return b >= a ? b - a : b + DayMs - a; }

class TimeScaleTest : public QObject {
    Q_OBJECT
  private slots:
    void aScaledWaitLastsAtLeastTheMinimumWallTime() {
        // At scale 100 a 200 ms wait would be 2 ms of wall time, too short for a device that
        // answers in real time; with a minimum of 30 ms it lasts 30 ms, and a reply inside it
        // still ends a reply wait at once.
        FakeClock clock(12 * 3600 * 1000, 100);
        Waits waits(clock);
        waits.SetMinimumWallMs(30);
        MemorySerialLink link;
        link.Open(1);
        QObject::connect(&link, &SerialLink::BytesArrived, &waits, &Waits::Wake);
        QElapsedTimer t;
        t.start();
        waits.WaitMs(200);
        QVERIFY2(t.elapsed() >= 29 && t.elapsed() < 400, qPrintable(QString::number(t.elapsed())));
        t.restart();
        QCOMPARE(waits.ReplyWait([&] { return link.BytesWaiting(); }, 4, 200), ReplyResult::TimedOut);
        QVERIFY2(t.elapsed() >= 29 && t.elapsed() < 400, qPrintable(QString::number(t.elapsed())));
        QTimer::singleShot(10, &link, [&] { link.Inject("abcd"); });
        t.restart();
        QCOMPARE(waits.ReplyWait([&] { return link.BytesWaiting(); }, 4, 200), ReplyResult::Complete);
        QVERIFY2(t.elapsed() < 29, qPrintable(QString::number(t.elapsed())));
        // A wait longer than the minimum keeps its scaled length.
        t.restart();
        waits.WaitMs(6000);
        QVERIFY2(t.elapsed() >= 59 && t.elapsed() < 460, qPrintable(QString::number(t.elapsed())));
    }

    void waitsSleepTheirLengthOverTheScale() {
        QCOMPARE(WallClock().Scale(), 1.0);
        enum Kind { Fixed, ReplyTimeOut };
        struct Case {
            double scale;
            Kind kind;
            int programMs;
            int wallMs;  // what the wait should take on the wall clock
        } cases[] = {
            {100, Fixed, 5000, 50},
            {100, ReplyTimeOut, 20000, 200},
            {60, Fixed, 30000, 500},
            {1, Fixed, 300, 300},
            {1, ReplyTimeOut, 200, 200},
            {0.5, Fixed, 100, 200},  // slower than real time works the same way
        };
        MemorySerialLink link;
        link.Open(1);
        for (const auto& c : cases) {
            FakeClock clock(12 * 3600 * 1000, c.scale);  // noon: no midnight inside
            Waits waits(clock);
            QObject::connect(&link, &SerialLink::BytesArrived, &waits, &Waits::Wake);
            const QString row = QString("scale %1, %2 ms").arg(c.scale).arg(c.programMs);
            const double cpu0 = CpuSeconds();
            const int program0 = clock.NowMs();
            QElapsedTimer t;
            t.start();
            if (c.kind == Fixed)
                waits.WaitMs(c.programMs);
            else
                QCOMPARE(waits.ReplyWait([&] { return link.BytesWaiting(); }, 4, c.programMs),
                         ReplyResult::TimedOut);
            const qint64 wall = t.elapsed();
            const int program = ProgramSpan(program0, waits.ClockMs());
            // Generous upper bounds: a loaded 2-core CI machine wakes timers late.
            QVERIFY2(wall >= c.wallMs - 2 && wall < c.wallMs + 400,
                     qPrintable(row + QString(": %1 ms wall").arg(wall)));
            QVERIFY2(program >= c.programMs,
                     qPrintable(row + QString(": %1 program ms").arg(program)));
            QVERIFY2(CpuSeconds() - cpu0 < 0.1, qPrintable(row + ": the wait spun"));
            QObject::disconnect(&link, nullptr, &waits, nullptr);
        }
    }

    void scaledReplyWaitStillWakesOnBytes() {
        FakeClock clock(0, 100);
        Waits waits(clock);
        MemorySerialLink link;
        link.Open(1);
        QObject::connect(&link, &SerialLink::BytesArrived, &waits, &Waits::Wake);
        QTimer::singleShot(30, [&] { link.Inject("abcd"); });
        QElapsedTimer t;
        t.start();
        // 60 s of program time is 600 ms of wall time; the bytes end it long before.
        QCOMPARE(waits.ReplyWait([&] { return link.BytesWaiting(); }, 4, 60000),
                 ReplyResult::Complete);
        QVERIFY2(t.elapsed() < 300, qPrintable(QString::number(t.elapsed())));
    }

    void scaledWaitsAcrossMidnight() {
        struct Case {
            int startMs;  // program time of day when the wait starts
            bool reply;
            int programMs;
            int wallMs;  // to midnight, then the whole length again, at scale 100
        } cases[] = {
            {DayMs - 10'000, false, 20'000, 300},
            {DayMs - 5'000, true, 10'000, 150},
        };
        for (const auto& c : cases) {
            FakeClock clock(c.startMs, 100);
            Waits waits(clock);
            QElapsedTimer t;
            t.start();
            if (c.reply)
                QCOMPARE(waits.ReplyWait([] { return 0; }, 4, c.programMs), ReplyResult::TimedOut);
            else
                waits.WaitMs(c.programMs);
            const qint64 wall = t.elapsed();
            const QString row = QString("%1 ms from %2").arg(c.programMs).arg(c.startMs);
            QVERIFY2(wall >= c.wallMs - 3 && wall < c.wallMs + 400,
                     qPrintable(row + QString(": %1 ms wall").arg(wall)));
            // It ends its own length after midnight, not a day later and not at midnight.
            QVERIFY2(waits.ClockMs() >= c.programMs && waits.ClockMs() < c.programMs + 40'000,
                     qPrintable(row + QString(": ended at %1").arg(waits.ClockMs())));
        }
    }

    void scaledClockRunsFastAndWraps() {
        const WallClock wall;
        QElapsedTimer since;
        since.start();
        const int before = wall.NowMs();
        const ScaledClock now(1000);
        const int read = now.NowMs();
        // Starts at the time of day now: ahead of the wall clock by at most what the fast
        // clock ran since (a loaded machine may take milliseconds between the two readings).
        const long long slack = since.nsecsElapsed() / 1000 + 100;  // wall ns x 1000 in ms
        QVERIFY2(ProgramSpan(before, read) <= slack,
                 qPrintable(QString("%1 program ms apart").arg(ProgramSpan(before, read))));
        FakeClock clock(DayMs - 1000, 1000);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20) QTest::qSleep(5);
        // 20 ms of wall time is 20 s of program time: past midnight, about 19 s into the day.
        QVERIFY2(clock.NowMs() >= 19'000 && clock.NowMs() < 19'000 + 200'000,
                 qPrintable(QString::number(clock.NowMs())));
    }

    void nestedWaitsKeepTheirOrder() {
        FakeClock clock(0, 100);
        Waits waits(clock);
        MemorySerialLink outerLink, innerLink;
        outerLink.Open(1);
        innerLink.Open(1);
        QObject::connect(&innerLink, &SerialLink::BytesArrived, &waits, &Waits::Wake);
        QObject::connect(&outerLink, &SerialLink::BytesArrived, &waits, &Waits::Wake);
        enum Kind { Fixed, Reply };
        struct Case {
            const char* name;
            Kind outer;
            int outerMs;    // program ms
            int innerAtMs;  // wall ms after the outer starts
            Kind inner;
            int innerMs;  // program ms
        } cases[] = {
            // The inner wait ends first and returns first; the outer one still runs its length.
            {"short inner", Fixed, 3000, 2, Fixed, 500},
            // The inner wait outlasts the outer one: the outer returns right after it.
            {"long inner", Fixed, 500, 1, Fixed, 3000},
            // The inner reply completes and wakes every wait: the outer one, waiting for bytes
            // that never come, is not ended by that and times out at its own time.
            {"woken inner", Reply, 5000, 2, Reply, 20000},
        };
        for (const auto& c : cases) {
            QStringList order;
            int innerDepth = 0;
            ReplyResult innerResult = ReplyResult::TimedOut;
            ReplyResult outerResult = ReplyResult::Complete;
            int innerEnd = 0;
            QTimer::singleShot(c.innerAtMs, [&] {
                if (c.inner == Reply) QTimer::singleShot(5, [&] { innerLink.Inject("wxyz"); });
                innerDepth = waits.Depth() + 1;
                if (c.inner == Fixed)
                    waits.WaitMs(c.innerMs);
                else
                    innerResult =
                        waits.ReplyWait([&] { return innerLink.BytesWaiting(); }, 4, c.innerMs);
                innerEnd = clock.NowMs();
                order << "inner";
            });
            const int start = clock.NowMs();
            if (c.outer == Fixed)
                waits.WaitMs(c.outerMs);
            else
                outerResult =
                    waits.ReplyWait([&] { return outerLink.BytesWaiting(); }, 4, c.outerMs);
            order << "outer";
            const int end = clock.NowMs();
            innerLink.ReadAll();

            QCOMPARE(order, QStringList({"inner", "outer"}));
            QVERIFY2(innerDepth == 2, c.name);
            QCOMPARE(waits.Depth(), 0);
            QVERIFY2(end - start >= c.outerMs,
                     qPrintable(QString("%1: outer lasted %2").arg(c.name).arg(end - start)));
            QVERIFY2(end >= innerEnd, c.name);
            if (c.inner == Reply) {
                QCOMPARE(innerResult, ReplyResult::Complete);
                QCOMPARE(outerResult, ReplyResult::TimedOut);
            }
            // The outer wait ends soon after both its own length and the inner wait are over.
            const int due = std::max(c.outerMs, innerEnd - start);
            QVERIFY2(end - start < due + 30'000,
                     qPrintable(QString("%1: outer lasted %2").arg(c.name).arg(end - start)));
        }
    }

    void parsesTheTimeScaleOfTheCommandLine() {
        struct Case {
            const char* text;
            double scale;  // 0: refused
        } cases[] = {
            {"60", 60}, {" 0.5 ", 0.5}, {"1e3", 1000}, {"100000", 100000},
            {"1", 1},   {"0", 0},       {"-1", 0},     {"abc", 0},
            {"", 0},    {"nan", 0},     {"inf", 0},    {"100001", 0},
            {"1,5", 0}, {"60x", 0},
        };
        for (const auto& c : cases) {
            const auto r = ParseTimeScale(QString::fromLatin1(c.text));
            if (c.scale == 0)
                QVERIFY2(!r, c.text);
            else
                QVERIFY2(r && *r == c.scale, c.text);
        }
    }
};

QTEST_GUILESS_MAIN(TimeScaleTest)
#include "TimeScaleTest.moc"
