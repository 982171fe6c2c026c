// The serial link over QSerialPort on real pseudo-terminals: open and close, a missing
// device, a device held by another process, bytes in both directions, draining before a
// close, and a device that disappears while open.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <thread>

#include "QtSerialLink.h"
#include "RawPty.h"

using namespace tiltlink;

using Pty = tiltlink::testing::RawPty;

// A timer of the window thread that counts its ticks and the longest gap between two of them,
// so a test sees whether events were served while something ran.
struct TickWatch {
    TickWatch() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (ticks > 0) longestGapMs = std::max(longestGapMs, sinceLast.elapsed());
            sinceLast.restart();
            ++ticks;
        });
        timer.start(10);
        sinceLast.start();
    }
    QTimer timer;
    QElapsedTimer sinceLast;
    int ticks = 0;
    qint64 longestGapMs = 0;
};

class PortTest : public QObject {
    Q_OBJECT
  private slots:
    void openCloseAndMissing() {
        Pty pty;
        PortMap map;
        map.Map(1, pty.slave);
        map.Map(2, "/dev/tiltlink-no-such-device");
        QtSerialLink link(map);
        QCOMPARE(link.Open(1), OpenResult::Ok);
        QVERIFY(link.IsOpen());
        link.Close();
        QVERIFY(!link.IsOpen());
        QCOMPARE(link.Open(2), OpenResult::NotFound);
        QVERIFY(!link.IsOpen());
        QCOMPARE(link.Open(0), OpenResult::NotFound);
        QCOMPARE(map.Device(7), QString("/dev/ttyS6"));
    }

    void deviceHeldByAnotherProcessIsBusy() {
        Pty pty;
        PortMap map;
        map.Map(1, pty.slave);
        QProcess holder;
        holder.start(QCoreApplication::applicationDirPath() + "/tiltlink-portholder", {pty.slave});
        QVERIFY(holder.waitForStarted(5000));
        QVERIFY(holder.waitForReadyRead(5000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));
        QtSerialLink link(map);
        QCOMPARE(link.Open(1), OpenResult::Busy);
        QVERIFY(!link.IsOpen());
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(5000));
        QCOMPARE(link.Open(1), OpenResult::Ok);  // free again once the other program lets go
    }

    void deviceTheUserMayNotOpenSaysSo() {
        if (::geteuid() != 0) QSKIP("needs root to run the open as another user");
        Pty pty;
        QVERIFY(::chmod(pty.slave.toLocal8Bit().constData(), 0600) == 0);  // root's alone
        // The other user must be able to run the probe wherever the build lives.
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        QFile::setPermissions(bin.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther);
        const QString tool = bin.path() + "/tiltlink-portprobe";
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/tiltlink-portprobe", tool));
        QFile::setPermissions(
            tool, QFile::permissions(tool) | QFileDevice::ReadOther | QFileDevice::ExeOther);
        auto probe = [&](const QStringList& prefix) {
            QProcess p;
            if (prefix.isEmpty())
                p.start(tool, {pty.slave});
            else
                p.start(prefix.first(), prefix.mid(1) + QStringList{tool, pty.slave});
            if (!p.waitForFinished(10000)) return QByteArray("timeout");
            return p.readAllStandardOutput().trimmed();
        };
        QCOMPARE(probe({}), QByteArray("ok"));
        // A user outside the device's group gets its own answer, not "busy".
        QCOMPARE(probe({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"}),
                 QByteArray("no-permission"));
    }

    void bytesBothWaysAndDrainBeforeClose() {
        Pty pty;
        PortMap map;
        map.Map(1, pty.slave);
        QtSerialLink link(map);
        QVERIFY(link.SetSettings("38400,N,8,1"));
        QCOMPARE(link.Open(1), OpenResult::Ok);
        QSignalSpy arrived(&link, &SerialLink::BytesArrived);
        QCOMPARE(::write(pty.master, "\x01\x02\x03", 3), 3);
        QTRY_COMPARE_WITH_TIMEOUT(link.BytesWaiting(), 3, 2000);
        QVERIFY(arrived.count() >= 1);
        QCOMPARE(link.ReadAll(), QByteArray("\x01\x02\x03"));
        QCOMPARE(link.BytesWaiting(), 0);

        termios t{};
        QCOMPARE(tcgetattr(pty.keep, &t), 0);
        QCOMPARE(cfgetospeed(&t), speed_t(B38400));

        // A block written just before the close still leaves in full.
        const QByteArray block(14, '\xAA');
        QVERIFY(link.Write(block));
        link.Close();
        QCOMPARE(pty.Read(14, 2000), block);
        QVERIFY(!link.Write(block));  // closed: refused, nothing sent
    }

    // The tap of the real link sees what was written and what the reader took, in order, and
    // the bytes on the wire and in the reader are the ones it would have had without the tap.
    void tapSeesWritesAndReads() {
        Pty pty;
        PortMap map;
        map.Map(1, pty.slave);
        QtSerialLink link(map);
        QList<QPair<LinkDirection, QByteArray>> seen;
        link.AddTap([&](const LinkBlock& b) { seen.append({b.direction, b.bytes}); });
        QCOMPARE(link.Open(1), OpenResult::Ok);
        QVERIFY(link.Write("\xAA\xAA\x05"));
        QCOMPARE(pty.Read(3, 2000), QByteArray("\xAA\xAA\x05"));
        QCOMPARE(::write(pty.master, "\x68\x0C", 2), 2);
        QTRY_COMPARE_WITH_TIMEOUT(link.BytesWaiting(), 2, 2000);
        QCOMPARE(link.ReadAll(), QByteArray("\x68\x0C"));
        QCOMPARE(link.ReadAll(), QByteArray());
        link.Close();
        QVERIFY(!link.Write("x"));
        const QList<QPair<LinkDirection, QByteArray>> expected = {
            {LinkDirection::Sent, "\xAA\xAA\x05"}, {LinkDirection::Received, "\x68\x0C"}};
        QCOMPARE(seen, expected);
    }

    // Frames that come with pauses between them while the window thread is held up reach the
    // HEX reader as separate blocks, because the link stamps bytes as they arrive; bytes that
    // come back to back stay one block.
    void blocksKeepTheirPausesWhileTheWindowIsBusy() {
        Pty pty;
        PortMap map;
        map.Map(1, pty.slave);
        QtSerialLink link(map);
        QCOMPARE(link.Open(1), OpenResult::Ok);
        const QByteArray frames[] = {QByteArray(12, '\x11'), QByteArray(12, '\x22'),
                                     QByteArray(12, '\x33')};
        // The far end writes from its own thread while this thread does not serve events.
        std::thread sender([&] {
            for (const QByteArray& f : frames) {
                [[maybe_unused]] const auto n = ::write(pty.master, f.constData(), f.size());
                ::usleep(20'000);
            }
            [[maybe_unused]] const auto n = ::write(pty.master, "\x44\x44", 2);
            [[maybe_unused]] const auto m = ::write(pty.master, "\x55\x55", 2);
        });
        ::usleep(150'000);  // the window thread is busy
        sender.join();
        QTRY_COMPARE_WITH_TIMEOUT(link.BytesWaiting(), 40, 2000);
        const auto blocks = link.ReadBlocks();
        QList<QByteArray> got;
        for (const ArrivedBlock& b : blocks) got.append(b.bytes);
        const QList<QByteArray> expected = {frames[0], frames[1], frames[2],
                                            QByteArray("\x44\x44\x55\x55")};
        QCOMPARE(got, expected);
        for (std::size_t i = 1; i < blocks.size(); ++i)
            QVERIFY(blocks[i].firstUs - blocks[i - 1].lastUs >= QuietGapUs);
    }

    void closeOnAStuckLineIsBoundedAndServesEvents() {
        enum Stuck { Held, Full };  // the far end holds the line (XOFF) / stops reading
        struct Case {
            const char* name;
            Stuck stuck;
            int bytes;
            const char* settings;
            int releaseAfterMs;  // the far end lets the line go; 0: never
            int minMs, maxMs;    // how long Close() may take
        } cases[] = {
            // The bytes need 625 ms at 9600 baud, plus the 100 ms margin.
            {"held, line time", Held, 600, "9600,N,8,1", 0, 715, 1500},
            // 2.6 s at 38400 baud: the cap of 2 s.
            {"held, capped", Held, 10'000, "38400,N,8,1", 0, 1990, 3500},
            // Released after 100 ms: the drain ends as soon as the bytes have left.
            {"held, then released", Held, 600, "9600,N,8,1", 100, 95, 600},
            {"far end full", Full, 200'000, "38400,N,8,1", 0, 1990, 3500},
        };
        for (const auto& c : cases) {
            Pty pty;
            PortMap map;
            map.Map(1, pty.slave);
            QtSerialLink link(map);
            QVERIFY(link.SetSettings(c.settings));
            QCOMPARE(link.Open(1), OpenResult::Ok);
            QSignalSpy lost(&link, &SerialLink::Lost);
            if (c.stuck == Held) QCOMPARE(::tcflow(pty.keep, TCOOFF), 0);
            const QByteArray block(c.bytes, '\x5A');
            QVERIFY2(link.Write(block), c.name);
            if (c.releaseAfterMs)
                QTimer::singleShot(c.releaseAfterMs, [&] { ::tcflow(pty.keep, TCOON); });

            TickWatch watch;
            QElapsedTimer t;
            t.start();
            link.Close();
            const qint64 took = t.elapsed();
            QVERIFY2(!link.IsOpen(), c.name);
            QVERIFY2(took >= c.minMs && took < c.maxMs,
                     qPrintable(QString("%1: Close took %2 ms").arg(c.name).arg(took)));
            // The window's timers kept ticking all along.
            QVERIFY2(watch.ticks >= took / 10 / 3 && watch.longestGapMs < 250,
                     qPrintable(QString("%1: %2 ticks, longest gap %3 ms")
                                    .arg(c.name)
                                    .arg(watch.ticks)
                                    .arg(watch.longestGapMs)));
            QVERIFY2(lost.isEmpty(), c.name);  // a full line is not a lost device

            ::tcflow(pty.keep, TCOON);
            const QByteArray arrived = pty.Read(c.bytes, c.releaseAfterMs ? 2000 : 200);
            if (c.releaseAfterMs)
                QVERIFY2(arrived == block, c.name);
            else if (c.stuck == Held)
                QVERIFY2(arrived.isEmpty(), c.name);  // dropped at the bound, never sent later
        }
    }

    void eventsDuringTheDrainCannotBreakIt() {
        enum Action { WriteMore, CloseAgain, OpenAgain, Unplug };
        struct Case {
            const char* name;
            Action action;
            int minMs, maxMs;  // how long the outer Close() may take
        } cases[] = {
            {"write", WriteMore, 1990, 3500},  // refused; the drain runs to its bound
            {"close", CloseAgain, 95, 900},
            {"open", OpenAgain, 95, 900},
            {"unplug", Unplug, 95, 1500},
        };
        for (const auto& c : cases) {
            Pty pty;
            PortMap map;
            map.Map(1, pty.slave);
            QtSerialLink link(map);
            QVERIFY(link.SetSettings("38400,N,8,1"));
            QCOMPARE(link.Open(1), OpenResult::Ok);
            QSignalSpy lost(&link, &SerialLink::Lost);
            QCOMPARE(::tcflow(pty.keep, TCOOFF), 0);
            QVERIFY(link.Write(QByteArray(10'000, '\x5A')));  // 2.6 s of line time: the 2 s cap

            bool wrote = true, openAfterNested = false;
            OpenResult reopened = OpenResult::Other;
            QTimer::singleShot(100, [&] {
                switch (c.action) {
                    case WriteMore:
                        wrote = link.Write("late");
                        break;
                    case CloseAgain:
                        link.Close();
                        openAfterNested = link.IsOpen();
                        break;
                    case OpenAgain:
                        reopened = link.Open(1);
                        break;
                    case Unplug:
                        pty.Unplug();
                        break;
                }
            });
            QElapsedTimer t;
            t.start();
            link.Close();
            const qint64 took = t.elapsed();
            QVERIFY2(took >= c.minMs && took < c.maxMs,
                     qPrintable(QString("%1: Close took %2 ms").arg(c.name).arg(took)));
            switch (c.action) {
                case WriteMore:
                    QVERIFY(!wrote);
                    QVERIFY(!link.IsOpen());
                    break;
                case CloseAgain:
                    QVERIFY(!openAfterNested);  // the nested Close() closed at once
                    QVERIFY(!link.IsOpen());
                    break;
                case OpenAgain: {
                    // The new session survives the outer Close(), starts empty and works.
                    QCOMPARE(reopened, OpenResult::Ok);
                    QVERIFY(link.IsOpen());
                    ::tcflow(pty.keep, TCOON);
                    QVERIFY(link.Write("\x01\x02"));
                    QCOMPARE(pty.Read(10'002, 500), QByteArray("\x01\x02"));
                    link.Close();
                    break;
                }
                case Unplug:
                    QVERIFY(!link.IsOpen());
                    QTest::qWait(50);
                    QCOMPARE(lost.count(), 1);
                    break;
            }
            if (c.action != Unplug) QVERIFY2(lost.isEmpty(), c.name);
        }
    }

    void unplugClosesTheLinkAndTellsWhy() {
        Pty pty;
        PortMap map;
        map.Map(1, pty.slave);
        QtSerialLink link(map);
        QCOMPARE(link.Open(1), OpenResult::Ok);
        QSignalSpy lost(&link, &SerialLink::Lost);
        pty.Unplug();
        QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 3000);
        QVERIFY(!link.IsOpen());
        QTest::qWait(100);
        QCOMPARE(lost.count(), 1);  // once, not a storm
        QVERIFY(!link.Write("x"));
    }
};

QTEST_GUILESS_MAIN(PortTest)
#include "PortTest.moc"
