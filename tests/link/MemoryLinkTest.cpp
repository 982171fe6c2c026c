// The in-memory link's faults, as the work flows meet them: the device pulled away while
// open, and writes that fail; and the traffic tap, which sees every block without changing any.
#include <QSignalSpy>
#include <QtTest>
#include <stdexcept>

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

    // One conversation, run with and without taps: the taps see each accepted write and each
    // non-empty read in order, with its direction and a time that never goes back, and what is
    // sent and what the reader gets is the same either way.
    void tapSeesEveryBlockInOrderAndChangesNothing() {
        struct Seen {
            LinkDirection direction;
            QByteArray bytes;
            qint64 atMs;
        };
        auto run = [](bool tapped, QList<Seen>* seen, QList<QByteArray>* reads,
                      QList<QByteArray>* writes) {
            MemorySerialLink link;
            link.responder = [](const QByteArray& w) { return QByteArray("re:") + w; };
            QList<Seen> second;
            if (tapped) {
                link.AddTap([seen](const LinkBlock& b) {
                    seen->append({b.direction, b.bytes, b.atMs});
                });
                // A tap that fails must not reach the writer or the reader.
                link.AddTap([](const LinkBlock&) { throw std::runtime_error("observer failed"); });
                link.AddTap([&second](const LinkBlock& b) {
                    second.append({b.direction, b.bytes, b.atMs});
                });
            }
            QVERIFY(!link.Write("closed"));  // refused: not a block on the line
            link.Open(1);
            QVERIFY(link.Write("a"));
            link.FailNextWrites(1);
            QVERIFY(!link.Write("lost"));  // failed: not a block on the line
            QVERIFY(link.Write("b"));
            reads->append(link.ReadAll());  // nothing yet: an empty read is not a block
            QTRY_COMPARE_WITH_TIMEOUT(link.BytesWaiting(), 8, 2000);
            reads->append(link.ReadAll());
            link.Inject("xyz");
            link.Inject("!");
            reads->append(link.ReadAll());
            *writes = link.Writes();
            if (tapped) {
                QCOMPARE(second.size(), seen->size());
                for (int i = 0; i < second.size(); ++i) QCOMPARE(second[i].bytes, (*seen)[i].bytes);
            }
        };
        QList<Seen> seen;
        QList<QByteArray> plainReads, tappedReads, plainWrites, tappedWrites;
        run(false, nullptr, &plainReads, &plainWrites);
        run(true, &seen, &tappedReads, &tappedWrites);
        QCOMPARE(tappedReads, plainReads);
        QCOMPARE(tappedWrites, plainWrites);
        QCOMPARE(plainReads, (QList<QByteArray>{"", "re:are:b", "xyz!"}));

        using D = LinkDirection;
        const QList<QPair<D, QByteArray>> expected = {
            {D::Sent, "a"}, {D::Sent, "b"}, {D::Received, "re:are:b"}, {D::Received, "xyz!"}};
        QCOMPARE(seen.size(), expected.size());
        for (int i = 0; i < seen.size(); ++i) {
            QCOMPARE(seen[i].direction, expected[i].first);
            QCOMPARE(seen[i].bytes, expected[i].second);
            QVERIFY(seen[i].atMs > 0);
            if (i > 0) QVERIFY(seen[i].atMs >= seen[i - 1].atMs);
        }
    }

    void tapsComeAndGoEvenWhileCalled() {
        MemorySerialLink link;
        link.Open(1);
        QStringList calls;
        int self = 0;
        self = link.AddTap([&](const LinkBlock& b) {
            calls << QStringLiteral("once:") + QString::fromLatin1(b.bytes);
            link.RemoveTap(self);  // removing itself while called
            link.AddTap([&](const LinkBlock& c) {
                calls << QStringLiteral("late:") + QString::fromLatin1(c.bytes);
            });
        });
        const int kept = link.AddTap([&](const LinkBlock& b) {
            calls << QStringLiteral("kept:") + QString::fromLatin1(b.bytes);
        });
        QCOMPARE(link.TapCount(), 2);
        link.Write("1");
        link.Write("2");
        link.RemoveTap(kept);
        link.RemoveTap(kept);  // twice: nothing more happens
        link.Write("3");
        // The tap added during the first block sees the blocks from the next one on.
        QCOMPARE(calls, (QStringList{"once:1", "kept:1", "kept:2", "late:2", "late:3"}));
        QCOMPARE(link.TapCount(), 1);
    }
};

QTEST_GUILESS_MAIN(MemoryLinkTest)
#include "MemoryLinkTest.moc"
