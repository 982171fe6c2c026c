// The journal of a temperature run and the repair of its records after a crash: the run's
// place survives as a whole file, and a resumed run writes no pass twice and leaves none out.
#include <QTemporaryDir>
#include <QtTest>

#include "RunJournal.h"
#include "UserPaths.h"

using namespace tiltlink;

static QByteArray ReadAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

class RunJournalTest : public QObject {
    Q_OBJECT
  private slots:
    void journalRoundTrip() {
        QTemporaryDir dir;
        RunJournal journal(dir.filePath("data"));
        QVERIFY(!journal.Pending());
        const RunSnapshot run{RunState::Sampling, 7, dir.filePath("t.txt"), {2, 11}};
        QVERIFY(journal.Save(run, 4));
        QCOMPARE(RunJournal::PathFor(run.recordBasePath), dir.filePath("t.run"));
        const auto e = RunJournal(dir.filePath("data")).Pending();  // as a new program sees it
        QVERIFY(e.has_value());
        QCOMPARE(e->run.state, RunState::Sampling);
        QCOMPARE(e->run.sampleCount, 7);
        QCOMPARE(e->run.recordBasePath, run.recordBasePath);
        QCOMPARE(e->run.range.first, 2);
        QCOMPARE(e->run.range.last, 11);
        QCOMPARE(e->segment, 4);
        journal.Remove();
        QVERIFY(!journal.Pending());
        QVERIFY(!QFile::exists(dir.filePath("t.run")));

        // A damaged journal is no run to take up.
        QVERIFY(journal.Save(run, 4));
        QVERIFY(CreateFileWith(dir.filePath("t.run"), "base=x\nfirst=2\nlast=999\n").isEmpty());
        QVERIFY(!journal.Pending());
    }

    void recordsAfterACrash_data() {
        QTest::addColumn<QByteArray>("two");    // record of address 2 as the crash left it
        QTest::addColumn<QByteArray>("three");  // record of address 3
        QTest::addColumn<int>("next");
        QTest::addColumn<QByteArray>("twoAfter");
        QTest::addColumn<QByteArray>("threeAfter");
        const QByteArray p4 = "4  X:1.00  TSP:20   26-12-24  10:00:00\r\n";
        const QByteArray p5 = "5  X:1.00  TSP:20   26-12-24  10:00:09\r\n";
        QTest::newRow("a piece of pass 5 on address 3")
            << p4 + p5 << p4 + QByteArray("5  $ACC,+0.01") << 5 << p4 << p4;
        QTest::newRow("pass 5 done everywhere") << p4 + p5 << p4 + p5 << 6 << p4 + p5 << p4 + p5;
        QTest::newRow("pass 5 on address 2 only") << p4 + p5 << p4 << 5 << p4 << p4;
        QTest::newRow("before the first line")
            << QByteArray("5  ") << QByteArray() << 5 << QByteArray() << QByteArray();
    }
    void recordsAfterACrash() {
        QFETCH(QByteArray, two);
        QFETCH(QByteArray, three);
        QFETCH(int, next);
        QFETCH(QByteArray, twoAfter);
        QFETCH(QByteArray, threeAfter);
        QTemporaryDir dir;
        QVERIFY(CreateFileWith(dir.filePath("t2"), two).isEmpty());
        QVERIFY(CreateFileWith(dir.filePath("t3"), three).isEmpty());
        const RunSnapshot run{RunState::Sampling, 5, dir.filePath("t.txt"), {2, 3}};
        QCOMPARE(PrepareRecordsForResume(run), next);
        QCOMPARE(ReadAll(dir.filePath("t2")), twoAfter);
        QCOMPARE(ReadAll(dir.filePath("t3")), threeAfter);
    }
};

QTEST_GUILESS_MAIN(RunJournalTest)
#include "RunJournalTest.moc"
