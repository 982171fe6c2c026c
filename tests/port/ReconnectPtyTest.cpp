// The port watcher over the real serial link on pseudo-terminals: a device that hangs up and
// comes back under the same path (a symlink, as /dev/serial/by-id names are) is opened again;
// one that comes back held by another program is left alone until that program lets it go.
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "EventLoopWait.h"
#include "PortWatcher.h"
#include "QtSerialLink.h"
#include "RawPty.h"

using namespace tiltlink;

namespace {

using Pty = tiltlink::testing::RawPty;

}  // namespace

class ReconnectPtyTest : public QObject {
    Q_OBJECT
  private slots:
    void samePathBackIsReopenedBusyIsNot() {
        QTemporaryDir dir;
        const QString path = dir.filePath("adapter");
        auto first = std::make_unique<Pty>();
        QVERIFY(QFile::link(first->slave, path));
        PortMap map;
        map.Map(1, path);
        QtSerialLink link(map);
        PortWatcher watcher(link, [&map](int n) { return map.Device(n); });
        QSignalSpy failed(&watcher, &PortWatcher::TryFailed);
        QSignalSpy reopened(&watcher, &PortWatcher::Reopened);
        QCOMPARE(link.Open(1), OpenResult::Ok);
        watcher.Arm(1);

        // Pulled: the line hangs up, the name goes.
        first->Unplug();
        WAIT_VERIFY(watcher.Watching(), 2000);
        QVERIFY(!link.IsOpen());
        QFile::remove(path);
        testing::Spin(2 * PortWatcher::IntervalMs);

        // Back under the same name, but another program got hold of it first.
        Pty second;
        QProcess holder;
        holder.start(QCoreApplication::applicationDirPath() + "/tiltlink-portholder",
                     {second.slave});
        QVERIFY(holder.waitForReadyRead(5000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));
        QVERIFY(QFile::link(second.slave, path));
        testing::WaitFor([&] { return failed.count() > 0 || reopened.count() > 0; }, 2000);
        QVERIFY2(failed.count() == 1,
                 qPrintable(QString("tries failed %1, reopened %2, device %3 held by the other")
                                .arg(failed.count())
                                .arg(reopened.count())
                                .arg(second.slave)));
        QCOMPARE(failed.at(0).at(2).value<OpenResult>(), OpenResult::Busy);
        testing::Spin(3 * PortWatcher::IntervalMs);
        QVERIFY(!link.IsOpen());  // never taken from the other program
        QVERIFY(watcher.Watching());

        // Let go: the watcher opens it within an interval or two.
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(5000));
        QElapsedTimer t;
        t.start();
        WAIT_VERIFY(link.IsOpen(), 2000);
        QVERIFY2(t.elapsed() < 2 * PortWatcher::IntervalMs + 200,
                 qPrintable(QString::number(t.elapsed())));
        QCOMPARE(reopened.count(), 1);
        QCOMPARE(link.DeviceName(), path);
        // And the line works: bytes from the device arrive.
        QVERIFY(::write(second.master, "abc", 3) == 3);
        WAIT_COMPARE(link.BytesWaiting(), 3, 2000);
    }
};

QTEST_GUILESS_MAIN(ReconnectPtyTest)
#include "ReconnectPtyTest.moc"
