// The watcher that brings a lost port back, on the in-memory link: it reopens only the port
// and path the user had open, keeps waiting while the device is away or busy, points out an
// adapter that came back under another name without taking it, and stops when the user
// closes the port or the port number now stands for another device.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "EventLoopWait.h"
#include "PortWatcher.h"
#include "SerialLink.h"

using namespace tiltlink;

namespace {

// A link, a port map of one port and a watcher armed on it, after the user opened port 1.
struct Rig {
    explicit Rig(QString device = QStringLiteral("/dev/ttyUSB0"))
        : device(std::move(device)), watcher(link, [this](int n) {
              return n == 1 ? this->device : QStringLiteral("/dev/ttyUSB%1").arg(n + 5);
          }) {
        watcher.SetAliasFolder(aliases.path() + "/by-id");
        link.Open(1);
        watcher.Arm(1);
    }
    QTemporaryDir aliases;
    MemorySerialLink link;
    QString device;
    PortWatcher watcher;
    QSignalSpy waiting{&watcher, &PortWatcher::WaitingFor};
    QSignalSpy failed{&watcher, &PortWatcher::TryFailed};
    QSignalSpy reopened{&watcher, &PortWatcher::Reopened};
    QSignalSpy elsewhere{&watcher, &PortWatcher::SeenElsewhere};
    QSignalSpy gaveUp{&watcher, &PortWatcher::GaveUp};
};

// A fake /dev: device nodes are plain files, aliases are symlinks in by-id.
void MakeNode(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}
void Alias(const QString& folder, const QString& name, const QString& target) {
    QDir().mkpath(folder);
    QFile::remove(folder + "/" + name);
    QVERIFY(QFile::link(target, folder + "/" + name));
}

}  // namespace

class PortWatcherTest : public QObject {
    Q_OBJECT
  private slots:
    void samePathBackIsReopened() {
        Rig r;
        r.link.Unplug(QStringLiteral("device hung up"));
        QVERIFY(r.watcher.Watching());
        QCOMPARE(r.waiting.count(), 1);
        QCOMPARE(r.waiting.at(0).at(0).toInt(), 1);
        QCOMPARE(r.waiting.at(0).at(1).toString(), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(r.waiting.at(0).at(2).toString(), QStringLiteral("device hung up"));
        for (int i = 0; i < 5; ++i) r.watcher.Check();  // still away
        QVERIFY(!r.link.IsOpen());
        QVERIFY(r.watcher.Watching());
        QCOMPARE(r.failed.count(), 0);  // absence is what is waited for, not a failure
        r.link.Replug();
        r.watcher.Check();
        QVERIFY(r.link.IsOpen());
        QCOMPARE(r.link.OpenedPort(), 1);
        QCOMPARE(r.reopened.count(), 1);
        QVERIFY(!r.watcher.Watching());
        // Still armed: a second loss is watched as well.
        r.link.Unplug();
        QVERIFY(r.watcher.Watching());
        r.link.Replug();
        r.watcher.Check();
        QVERIFY(r.link.IsOpen());
        QCOMPARE(r.reopened.count(), 2);
    }

    void theTimerLooksByItself() {
        Rig r;
        r.watcher.SetInterval(20);
        r.link.Unplug();
        testing::Spin(100);
        QVERIFY(!r.link.IsOpen());
        r.link.Replug();
        WAIT_VERIFY(r.link.IsOpen(), 2000);
        QCOMPARE(r.reopened.count(), 1);
    }

    void busyDeviceIsNotTakenAndTheWaitGoesOn() {
        Rig r;
        r.link.Unplug();
        r.link.Replug();
        r.link.SetOpenResult(1, OpenResult::Busy);  // another program holds it now
        for (int i = 0; i < 4; ++i) r.watcher.Check();
        QVERIFY(!r.link.IsOpen());
        QVERIFY(r.watcher.Watching());
        QCOMPARE(r.failed.count(), 1);  // said once, not at every look
        QCOMPARE(r.failed.at(0).at(2).value<OpenResult>(), OpenResult::Busy);
        r.link.SetOpenResult(1, OpenResult::NoPermission);
        r.watcher.Check();
        QCOMPARE(r.failed.count(), 2);
        r.link.SetOpenResult(1, OpenResult::Ok);  // released
        r.watcher.Check();
        QVERIFY(r.link.IsOpen());
        QCOMPARE(r.reopened.count(), 1);
    }

    void userClosingOrNeverOpeningStopsIt() {
        {
            Rig r;
            r.link.Unplug();
            QVERIFY(r.watcher.Watching());
            r.watcher.Disarm();  // "关闭串口"
            QVERIFY(!r.watcher.Watching());
            r.link.Replug();
            r.watcher.Check();
            testing::Spin(2 * PortWatcher::IntervalMs);
            QVERIFY(!r.link.IsOpen());
            QCOMPARE(r.reopened.count(), 0);
        }
        {
            // A port opened by something else than the user (the start-up probe) is not armed.
            MemorySerialLink link;
            PortWatcher w(link, [](int) { return QStringLiteral("/dev/ttyS0"); });
            link.Open(1);
            link.Unplug();
            QVERIFY(!w.Watching());
        }
        {
            // While port 1 is awaited, the user opens port 2: port 1 is left alone.
            Rig r;
            r.link.Unplug();
            QVERIFY(r.watcher.Watching());
            QCOMPARE(r.link.Open(2), OpenResult::Ok);
            r.watcher.Arm(2);
            QVERIFY(!r.watcher.Watching());
            r.link.Replug();
            r.watcher.Check();
            testing::Spin(2 * PortWatcher::IntervalMs);
            QCOMPARE(r.link.OpenedPort(), 2);
            QCOMPARE(r.reopened.count(), 0);
        }
    }

    void portNumberNowElsewhereEndsTheWait() {
        Rig r;
        r.link.Unplug();
        r.device = QStringLiteral("/dev/ttyUSB3");  // the port settings now map port 1 there
        r.link.Replug();
        r.watcher.Check();
        QVERIFY(!r.link.IsOpen());
        QVERIFY(!r.watcher.Watching());
        QVERIFY(!r.watcher.Armed());
        QCOMPARE(r.gaveUp.count(), 1);
    }

    void adapterUnderAnotherNameIsOnlyPointedOut() {
        QTemporaryDir dev;
        const QString usb0 = dev.filePath("ttyUSB0"), usb1 = dev.filePath("ttyUSB1");
        MakeNode(usb0);
        Rig r(usb0);
        const QString byId = r.aliases.path() + "/by-id";
        Alias(byId, "usb-FTDI_A", usb0);
        r.watcher.Arm(1);  // the aliases are learnt when the user opens
        r.link.Unplug();
        QFile::remove(usb0);
        MakeNode(usb1);
        Alias(byId, "usb-FTDI_A", usb1);  // the same adapter, now ttyUSB1
        r.watcher.Check();
        r.watcher.Check();
        QVERIFY(!r.link.IsOpen());
        QVERIFY(r.watcher.Watching());
        QCOMPARE(r.elsewhere.count(), 1);  // once
        QCOMPARE(r.elsewhere.at(0).at(2).toString(), QFileInfo(usb1).canonicalFilePath());
    }

    void oldPathNowAnotherAdaptersIsNotOpened() {
        QTemporaryDir dev;
        const QString usb0 = dev.filePath("ttyUSB0"), usb1 = dev.filePath("ttyUSB1");
        MakeNode(usb0);
        Rig r(usb0);
        const QString byId = r.aliases.path() + "/by-id";
        Alias(byId, "usb-FTDI_A", usb0);
        r.watcher.Arm(1);
        r.link.Unplug();
        // Another adapter is plugged first and takes ttyUSB0; ours comes as ttyUSB1.
        MakeNode(usb1);
        Alias(byId, "usb-FTDI_A", usb1);
        Alias(byId, "usb-Prolific_B", usb0);
        r.link.Replug();
        for (int i = 0; i < 2 * PortWatcher::AliasGraceLooks; ++i) r.watcher.Check();
        QVERIFY(!r.link.IsOpen());
        QVERIFY(r.watcher.Watching());
        QStringList pointed;
        for (const auto& call : r.elsewhere) pointed.append(call.at(2).toString());
        QVERIFY2(pointed.contains(usb0), qPrintable(pointed.join(", ")));
    }

    void devicesBackBeforeItsAliasWaitsBriefly() {
        QTemporaryDir dev;
        const QString usb0 = dev.filePath("ttyUSB0");
        MakeNode(usb0);
        Rig r(usb0);
        const QString byId = r.aliases.path() + "/by-id";
        Alias(byId, "usb-FTDI_A", usb0);
        r.watcher.Arm(1);
        r.link.Unplug();
        QFile::remove(byId + "/usb-FTDI_A");
        r.link.Replug();
        r.watcher.Check();  // the node is back, its alias not yet
        QVERIFY(!r.link.IsOpen());
        Alias(byId, "usb-FTDI_A", usb0);
        r.watcher.Check();
        QVERIFY(r.link.IsOpen());

        // No alias ever comes (a system without them): opened after a few looks anyway.
        r.link.Unplug();
        QFile::remove(byId + "/usb-FTDI_A");
        r.link.Replug();
        int looks = 0;
        while (!r.link.IsOpen() && looks < 10) {
            r.watcher.Check();
            ++looks;
        }
        QCOMPARE(looks, PortWatcher::AliasGraceLooks);
    }
};

QTEST_GUILESS_MAIN(PortWatcherTest)
#include "PortWatcherTest.moc"
