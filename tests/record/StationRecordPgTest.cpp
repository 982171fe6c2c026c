// The station record on a real PostgreSQL server that the test starts itself (PgCluster.h):
// rows read back bit for bit, two stations writing at once, the server stopped in the middle
// of a station's work and started again, tampering found, an older schema migrated.
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>

#include "PgCluster.h"
#include "RecordTestRows.h"
#include "StationRecord.h"

using namespace tiltlink::record;
using namespace tiltlink::testing;

// Runs the station record against one PostgreSQL server that initTestCase creates and
// cleanupTestCase stops. Each case takes its own database from NewDatabase, so rows and schema
// versions do not leak from one case to the next. The server itself is shared: a case that stops
// it has to start it again, or the cases after it find nothing to connect to. Results are checked
// through StationRecord, through a Raw connection that goes around it, and in some cases through
// the exit code and output of the command line tool.
class StationRecordPgTest : public QObject {
    Q_OBJECT

    PgCluster cluster_;
    // Counted up before use, so the first database is records1 and no name comes twice on this
    // server.
    int databases_ = 0;

    // A fresh database for each case.
    QString NewDatabase() {
        const QString name = QStringLiteral("records%1").arg(++databases_);
        // An empty name means the database was not made; callers must check for it before building
        // a URL, and the reason is in cluster_.Error().
        if (!cluster_.CreateDatabase(name)) return {};
        return name;
    }

    // A plain connection beside the record's own (the tampering, the raw checks).
    struct Raw {
        // Set before the constructor body runs, so addDatabase already has it. It must be unique,
        // because adding a connection under a name in use replaces the earlier one.
        QString name = QStringLiteral("raw-") + NewRowId();
        Raw(const PgCluster& c, const QString& database) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            // Given a folder instead of a host, the PostgreSQL client uses the Unix socket in it;
            // the port then only selects the socket's file name.
            db.setHostName(c.SocketFolder());
            db.setPort(5432);
            db.setUserName(QStringLiteral("tiltlink"));
            db.setDatabaseName(database);
            db.open();
        }
        ~Raw() {
            // No QSqlDatabase handle may outlive this statement, or removeDatabase warns that the
            // connection is still in use. Queries on it must be gone too, so cases declare them
            // after the Raw object.
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
        // The false keeps the lookup from opening a closed connection behind the caller's back.
        QSqlDatabase Db() const { return QSqlDatabase::database(name, false); }
    };

  private slots:
    void initTestCase() {
        // A failure in initTestCase makes Qt Test skip the cases, so a missing driver is reported
        // once, by name, and not as a connection error in each case.
        QVERIFY2(QSqlDatabase::isDriverAvailable("QPSQL"), "Qt's QPSQL driver is not installed");
        QVERIFY2(cluster_.Create(), qPrintable(cluster_.Error()));
    }
    void cleanupTestCase() { QVERIFY2(cluster_.Stop(), qPrintable(cluster_.Error())); }

    void roundTrip() {
        const QString db = NewDatabase();
        QVERIFY2(!db.isEmpty(), qPrintable(cluster_.Error()));
        CheckRoundTrip(cluster_.Url(db));
    }

    void twoStationsAtOnce() {
        const QString db = NewDatabase();
        QVERIFY(!db.isEmpty());
        const QString url = cluster_.Url(db);
        constexpr int kRows = 150;
        std::atomic<int> failures{0};
        // The name is copied into the thread's function because the argument is a temporary that
        // is gone before the thread starts. The url and the counter are shared by reference and
        // must outlive both threads.
        auto station = [&](const QString& name) {
            return QThread::create([&, name] {
                StationRecord rec;  // its own connection, in its own thread
                if (!rec.Open(url)) {
                    ++failures;
                    return;
                }
                for (int i = 0; i < kRows; ++i) {
                    RecordRow r = SampleRows(name)[i % 10];
                    r.utcTime.clear();
                    if (!rec.Append(r).ok) ++failures;
                }
            });
        };
        QThread* a = station(QStringLiteral("站 1"));
        QThread* b = station(QStringLiteral("站 2"));
        a->start();
        b->start();
        // Both threads must have ended before the counter is compared and the thread objects are
        // deleted.
        QVERIFY(a->wait(45000));
        QVERIFY(b->wait(45000));
        delete a;
        delete b;
        QCOMPARE(failures.load(), 0);
        StationRecord rec;
        QVERIFY(rec.Open(url));
        QCOMPARE(rec.Count(), qint64(2 * kRows));
        // 300 rows and no faults: neither station lost a row or broke the chain the two of them
        // share.
        QVERIFY(rec.Verify().empty());
        // The writes really ran side by side: the stations' rows are interleaved.
        Raw raw(cluster_, db);
        QSqlQuery q(raw.Db());
        // Counts the places where the station changes from one row to the next. The first row has
        // no predecessor, so its comparison is NULL and is not counted. Stations writing one after
        // the other (1 1 2 2) give 1, while 1 2 1 2 gives 3, hence the test for more than 1.
        QVERIFY(q.exec("SELECT COUNT(*) FROM (SELECT station, LAG(station) OVER (ORDER BY seq) AS "
                       "before FROM record_rows) s WHERE station <> before") &&
                q.next());
        QVERIFY2(q.value(0).toInt() > 1, "the two stations did not write at the same time");
    }

    void serverAwayAndBack() {
        const QString db = NewDatabase();
        QVERIFY(!db.isEmpty());
        QTemporaryDir local;
        StationRecord rec;
        QVERIFY2(rec.Open(StationRecord::LocalDatabasePath(local.path()), cluster_.Url(db)),
                 qPrintable(rec.ErrorDetail()));
        std::vector<QString> ids;
        auto write = [&](int n) {
            for (int i = 0; i < n; ++i) {
                // The samples carry on across calls: write(5) takes 0 to 4, write(7) takes 5 to 9
                // and then 0 and 1, write(1) takes 2.
                const AppendResult a =
                    rec.Append(SampleRows(QStringLiteral("站 F"))[ids.size() % 10]);
                QVERIFY(a.ok);
                ids.push_back(a.row.id);
            }
        };
        write(5);
        SyncResult s = rec.Sync();
        QVERIFY2(s.ok, qPrintable(s.detail));
        QCOMPARE(s.sent, 5);
        QCOMPARE(rec.Waiting(), 0);

        QVERIFY2(cluster_.Stop(), qPrintable(cluster_.Error()));
        // Appending needs only the local file, so these rows succeed with the server down and
        // queue up for the next Sync.
        write(7);
        s = rec.Sync();
        QVERIFY(!s.ok);
        QCOMPARE(s.waiting, 7);
        QVERIFY2(s.message.contains(QStringLiteral("7 条记录在本机等待发送")),
                 qPrintable(s.message));
        QVERIFY(!s.detail.isEmpty());
        write(1);
        // The failed Sync took nothing off the queue: 7 rows plus the new one.
        QCOMPARE(rec.Waiting(), 8);

        QVERIFY2(cluster_.Start(), qPrintable(cluster_.Error()));
        // The same StationRecord object is used without reopening it, so Sync has to get over the
        // lost connection by itself.
        s = rec.Sync();
        QVERIFY2(s.ok, qPrintable(s.message + " / " + s.detail));
        QCOMPARE(s.sent, 8);
        QCOMPARE(rec.Waiting(), 0);
        // Sent again (a Sync cut off before the outbox was cleared): nothing twice.
        {
            QSqlDatabase localDb = QSqlDatabase::addDatabase("QSQLITE", "again");
            localDb.setDatabaseName(StationRecord::LocalDatabasePath(local.path()));
            QVERIFY(localDb.open());
            QSqlQuery q(localDb);
            // Puts two rows the server already holds back in the queue, one from the first Sync
            // (index 2) and one from the second (index 9).
            QVERIFY(q.exec(QStringLiteral("INSERT INTO outbox (id) VALUES ('%1'), ('%2')")
                               .arg(ids[2], ids[9])));
            localDb.close();
        }
        QSqlDatabase::removeDatabase("again");
        QCOMPARE(rec.Waiting(), 2);
        s = rec.Sync();
        QVERIFY(s.ok);
        QCOMPARE(rec.Waiting(), 0);

        StationRecord server;
        QVERIFY(server.Open(cluster_.Url(db)));
        // Still 5 + 7 + 1 = 13 rows, so the two sent again were not stored a second time.
        QCOMPARE(server.Count(), qint64(ids.size()));
        QVERIFY(server.Verify().empty());
        Raw raw(cluster_, db);
        QSqlQuery q(raw.Db());
        QVERIFY(q.exec("SELECT id FROM record_rows ORDER BY seq"));
        std::vector<QString> order;
        while (q.next()) order.push_back(q.value(0).toString());
        QVERIFY(order == ids);  // in the order written
        // Dereferencing relies on the order check before it, which has shown each id to be on the
        // server.
        for (const QString& id : ids) QVERIFY(SameRow(*server.Row(id), *rec.Row(id)));

        // tiltlink-records sync: the same from the command line, nothing left to send.
        QProcess cli;
        cli.start(QStringLiteral(TILTLINK_RECORDS_EXE),
                  {"--data", local.path(), "--db", cluster_.Url(db), "sync"});
        QVERIFY(cli.waitForFinished(20000));
        QCOMPARE(cli.exitCode(), 0);
    }

    void tamperedRowFound() {
        const QString db = NewDatabase();
        QVERIFY(!db.isEmpty());
        {
            Raw raw(cluster_, db);
            CheckTamperFound(cluster_.Url(db), raw.Db(), true);
            // A failed check inside the helper returns only from the helper, so the case has to
            // ask and stop here itself.
            if (QTest::currentTestFailed()) return;
        }
        QProcess cli;
        cli.start(QStringLiteral(TILTLINK_RECORDS_EXE), {"--db", cluster_.Url(db), "verify"});
        QVERIFY(cli.waitForFinished(20000));
        QCOMPARE(cli.exitCode(), 1);
        QVERIFY(QString::fromUtf8(cli.readAllStandardOutput())
                    .contains(QStringLiteral("发现 2 处问题")));
    }

    void olderSchemaMigrated() {
        const QString db = NewDatabase();
        QVERIFY(!db.isEmpty());
        {
            StationRecord make;
            // Builds the schema one version short of the current one. The scope closes this record
            // before the migration check opens the same database.
            QVERIFY(make.Open(cluster_.Url(db), {}, StationRecord::kSchemaVersion - 1));
        }
        Raw raw(cluster_, db);
        CheckMigration(cluster_.Url(db), raw.Db(), true);
    }
};

QTEST_GUILESS_MAIN(StationRecordPgTest)
#include "StationRecordPgTest.moc"
