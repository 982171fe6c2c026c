// The serial link over QSerialPort on real pseudo-terminals: open and close, a missing
// device, a device held by another process, bytes in both directions, draining before a
// close, and a device that disappears while open.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QtTest>

#include "QtSerialLink.h"

using namespace tiltlink;

// The far end of a pseudo-terminal, as a device would hold it.
struct Pty {
    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master);
        unlockpt(master);
        slave = QString::fromLocal8Bit(ptsname(master));
        // Keep one slave descriptor so the line stays up between the program's opens.
        keep = ::open(ptsname(master), O_RDWR | O_NOCTTY);
        termios t{};
        tcgetattr(keep, &t);
        cfmakeraw(&t);
        tcsetattr(keep, TCSANOW, &t);
    }
    ~Pty() { Unplug(); }
    void Unplug() {
        if (keep >= 0) ::close(keep), keep = -1;
        if (master >= 0) ::close(master), master = -1;
    }
    QByteArray Read(int bytes, int timeoutMs) {
        QByteArray out;
        QElapsedTimer t;
        t.start();
        while (out.size() < bytes && t.elapsed() < timeoutMs) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) {
                char buf[256];
                const auto n = ::read(master, buf, sizeof buf);
                if (n > 0) out.append(buf, static_cast<int>(n));
            }
        }
        return out;
    }
    int master = -1, keep = -1;
    QString slave;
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
        QFile::setPermissions(bin.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther);
        const QString tool = bin.path() + "/tiltlink-portprobe";
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/tiltlink-portprobe", tool));
        QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ReadOther | QFileDevice::ExeOther);
        auto probe = [&](const QStringList& prefix) {
            QProcess p;
            if (prefix.isEmpty()) p.start(tool, {pty.slave});
            else p.start(prefix.first(), prefix.mid(1) + QStringList{tool, pty.slave});
            if (!p.waitForFinished(10000)) return QByteArray("timeout");
            return p.readAllStandardOutput().trimmed();
        };
        QCOMPARE(probe({}), QByteArray("ok"));
        // A user outside the device's group gets its own answer, not "busy".
        QCOMPARE(probe({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"}), QByteArray("no-permission"));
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
