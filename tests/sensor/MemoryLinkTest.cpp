// The in-memory link's faults, as the work flows meet them: the device pulled away while
// open, and writes that fail.
#include <QSignalSpy>
#include <QtTest>

#include "Commands.h"
#include "OpCodes.h"
#include "SerialLink.h"

using namespace tiltlink;

class MemoryLinkTest : public QObject {
    Q_OBJECT
  private slots:
    void unplugClosesOnceAndTheDeviceStaysGone() {
        MemorySerialLink link;
        int answered = 0;
        link.responder = [&](const QByteArray&) {
            ++answered;
            return QByteArray("ok");
        };
        QSignalSpy lost(&link, &SerialLink::Lost);
        link.Unplug("early");  // never opened: nothing to lose
        QCOMPARE(lost.count(), 0);
        link.Replug();

        QCOMPARE(link.Open(3), OpenResult::Ok);
        link.Inject("abc");
        link.Unplug(QStringLiteral("适配器已拔出"));
        QVERIFY(!link.IsOpen());
        QCOMPARE(lost.count(), 1);
        QCOMPARE(lost.at(0).at(0).toString(), QStringLiteral("适配器已拔出"));
        QCOMPARE(link.BytesWaiting(), 0);  // what was received went with the device
        link.Unplug("again");
        link.Close();
        QCOMPARE(lost.count(), 1);  // exactly once

        QVERIFY(!link.Write("x"));
        QVERIFY(link.Writes().isEmpty());
        QVERIFY(link.FailedWrites().isEmpty());  // refused as closed, not a failed write
        QCOMPARE(answered, 0);

        QCOMPARE(link.Open(3), OpenResult::NotFound);
        QVERIFY(!link.IsOpen());
        QCOMPARE(link.Open(4), OpenResult::Ok);  // another port is still there
        link.Close();
        link.Replug();
        QCOMPARE(link.Open(3), OpenResult::Ok);
        QVERIFY(link.Write("y"));
        QCOMPARE(link.Writes(), QList<QByteArray>{"y"});
        QCOMPARE(answered, 1);
    }

    void failedWritesSendNothingAndTheCallerSeesIt() {
        MemorySerialLink link;
        link.Open(1);
        QStringList answered;
        link.responder = [&](const QByteArray& w) {
            answered << QString::fromLatin1(w);
            return QByteArray("re:") + w;
        };
        Commands commands(link);
        QStringList notices;
        commands.SetNotice([&](const QString& t) { notices << t; });

        link.FailNextWrites(2);
        QVERIFY(!link.Write("a"));
        QVERIFY(!commands.SendCommand(2, OpSingleOutput));
        QVERIFY(link.Write("b"));  // the count is used up
        QCOMPARE(notices, QStringList{"命令发送失败"});
        QVERIFY(!commands.LastAddress());  // nothing went out to address 2
        QCOMPARE(link.FailedWrites().size(), 2);
        QCOMPARE(link.FailedWrites().at(0), QByteArray("a"));
        QCOMPARE(link.Writes(), QList<QByteArray>{"b"});
        QCOMPARE(answered, QStringList{"b"});  // the device never saw the failed ones

        link.FailWrites(true);
        for (int i = 0; i < 3; ++i) QVERIFY(!link.Write("c"));
        QVERIFY(link.IsOpen());  // a failed write does not close the link
        link.FailWrites(false);
        QVERIFY(link.Write("d"));
        QCOMPARE(link.Writes(), (QList<QByteArray>{"b", "d"}));
        QCOMPARE(link.FailedWrites().size(), 5);

        // Only the replies to the writes that went out arrive.
        QTRY_COMPARE_WITH_TIMEOUT(link.BytesWaiting(), 8, 2000);
        QTest::qWait(20);
        QCOMPARE(link.ReadAll(), QByteArray("re:bre:d"));
    }
};

QTEST_GUILESS_MAIN(MemoryLinkTest)
#include "MemoryLinkTest.moc"
