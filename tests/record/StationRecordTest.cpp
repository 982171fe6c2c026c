// The station record on real SQLite files in temporary folders: rows read back bit for bit,
// the triggers, tampering and deletion found by Verify() and by tiltlink-records verify, an
// older schema migrated, a writer killed in a burst, the searches, writing while the server
// cannot be reached, and the command line's export.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>
#include <QTest>

#include "RecordExport.h"
#include "RecordTestRows.h"
#include "RecordWriter.h"
#include "StationRecord.h"

using namespace tiltlink::record;
using namespace tiltlink::testing;

namespace {

// A plain connection to the same file, beside the record's own.
class RawSqlite {
  public:
    // The local handle ends with the constructor, but the connection stays registered under name_,
    // which is how Db() and the destructor find it again.
    explicit RawSqlite(const QString& path) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        db.open();
    }
    // Closing comes first, and through a temporary handle, so that none is left when the name is
    // removed. A query made on Db() has to be destroyed before this object, which declaring it
    // later in the same scope ensures.
    ~RawSqlite() {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    QSqlDatabase Db() const { return QSqlDatabase::database(name_, false); }

  private:
    // A new id for each object lets several raw connections exist in one process without replacing
    // one another.
    QString name_ = QStringLiteral("raw-") + NewRowId();
};

// The outcome of one command line run. A code of -1 stands for a run that did not start, did not
// finish in time or crashed, so it can't match the 0, 1 or 2 that the cases expect.
struct CliRun {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

CliRun RunCli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(TILTLINK_RECORDS_EXE), args);
    CliRun r;
    // Up to 5 seconds to start and 20 to finish. After that the process is killed and waited for,
    // so it isn't still running when the QProcess is destroyed, and the untouched result with code
    // -1 goes back.
    if (!p.waitForStarted(5000) || !p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished(2000);
        return r;
    }
    // exitCode() means nothing after a crash, so the exit status is looked at first.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

}  // namespace

// Each case works in its own temporary folder, so the cases share no state and can be run singly.
// The folder is declared before the records and connections that use it, so it is removed only
// after they have closed their files.
class StationRecordTest : public QObject {
    Q_OBJECT
  private slots:
    void roundTrip() {
        QTemporaryDir dir;
        const QString path = StationRecord::LocalDatabasePath(dir.filePath("data"));
        CheckRoundTrip(path);  // the data folder is made on first open
    }

    void appendRules() {
        QTemporaryDir dir;
        StationRecord rec;
        QVERIFY(rec.Open(dir.filePath("t.db")));
        RecordRow r = SampleRows(QStringLiteral("站 B"))[0];
        // Each bad row is a copy of a valid one with a single change, so only that change can be
        // the reason for the refusal: an unknown kind, an unknown verdict, no station, and a
        // correction of a row that does not exist.
        RecordRow badKind = r;
        badKind.kind = QStringLiteral("calibration");
        RecordRow badVerdict = r;
        badVerdict.verdict = QStringLiteral("pass");
        RecordRow noStation = r;
        noStation.station.clear();
        RecordRow wrongFix = r;
        wrongFix.corrects = NewRowId();
        for (const RecordRow& bad : {badKind, badVerdict, noStation, wrongFix}) {
            const AppendResult a = rec.Append(bad);
            QVERIFY(!a.ok);
            QVERIFY(!a.message.isEmpty());
        }
        // The refused rows left nothing behind.
        QCOMPARE(rec.Count(), qint64(0));

        // The unchanged row is accepted, which shows that the refusals came from the changes and
        // not from the base row.
        const AppendResult first = rec.Append(r);
        QVERIFY(first.ok);
        // The same id again (a retried write) is not a second row.
        RecordRow retry = r;
        retry.id = first.row.id;
        // Different content under the same id: the append still counts as ok, but the stored row
        // wins and is what comes back.
        retry.figures = QStringLiteral("{}");
        const AppendResult again = rec.Append(retry);
        QVERIFY(again.ok && again.alreadyThere);
        QVERIFY(SameRow(again.row, first.row));
        QCOMPARE(rec.Count(), qint64(1));
        // A correction is a new row pointing at the old one.
        RecordRow fix = r;
        fix.corrects = first.row.id;
        fix.verdict = QStringLiteral("不合格");
        const AppendResult corrected = rec.Append(fix);
        QVERIFY(corrected.ok);
        // The correction takes the next place in the chain, so its prevHash is the hash of the row
        // written just before it, which here is also the row it corrects.
        QCOMPARE(corrected.row.prevHash, first.row.hash);
        QCOMPARE(rec.Count(), qint64(2));
        QVERIFY(SameRow(*rec.Row(first.row.id), first.row));
        QVERIFY(rec.Verify().empty());
    }

    void tamperedAndDeletedRowsFound() {
        QTemporaryDir dir;
        const QString path = StationRecord::LocalDatabasePath(dir.path());
        {
            StationRecord rec;
            QVERIFY(rec.Open(path));
            QVERIFY(rec.Append(SampleRows(QStringLiteral("站 C"))[0]).ok);
        }
        // A first run on the untouched file shows that exit code 0 is possible, so the 1 further
        // down is due to the tampering.
        const CliRun clean = RunCli({"--data", dir.path(), "verify"});
        QCOMPARE(clean.code, 0);
        QVERIFY(QString::fromUtf8(clean.out).contains(QStringLiteral("校验通过")));
        {
            RawSqlite raw(path);
            CheckTamperFound(path, raw.Db(), false);
            // The helper's failed checks return only from the helper, so the case stops itself
            // here.
            if (QTest::currentTestFailed()) return;
        }
        const CliRun run = RunCli({"--data", dir.path(), "verify"});
        QCOMPARE(run.code, 1);
        StationRecord rec;
        QVERIFY(rec.Open(path));
        // The tool runs in its own process on the same file and has to name each row that Verify()
        // reports here.
        for (const RecordFault& f : rec.Verify()) QVERIFY(run.out.contains(f.id.toUtf8()));
        QVERIFY(QString::fromUtf8(run.out).contains(QStringLiteral("内容被改动")));
        QVERIFY(QString::fromUtf8(run.out).contains(QStringLiteral("记录链断开")));
    }

    void olderSchemaMigrated() {
        QTemporaryDir dir;
        const QString path = dir.filePath("old.db");
        {
            StationRecord make;  // the file exists before the raw connection opens it
            // The empty second argument means no server, and the third stops the schema one
            // version short so that there is something to migrate.
            QVERIFY(make.Open(path, {}, StationRecord::kSchemaVersion - 1));
        }
        RawSqlite raw(path);
        CheckMigration(path, raw.Db(), false);
    }

    void killedWriterLeavesNoHalfRow() {
        QTemporaryDir dir;
        const QString path = dir.filePath("burst.db");
        QProcess writer;
        writer.start(QStringLiteral(TILTLINK_BURST_WRITER_EXE), {path});
        QVERIFY(writer.waitForStarted(5000));
        QStringList ids;
        QElapsedTimer t;
        t.start();
        // Stops at 40 ids, after 20 seconds, or when the writer ends by itself. The short wait
        // inside lets the other two conditions be looked at again even if no output comes.
        while (ids.size() < 40 && t.elapsed() < 20000 && writer.state() == QProcess::Running) {
            writer.waitForReadyRead(200);
            while (writer.canReadLine()) ids << QString::fromUtf8(writer.readLine()).trimmed();
        }
        QVERIFY2(ids.size() >= 40, writer.readAllStandardError().constData());
        writer.kill();  // SIGKILL, in the middle of the next rows
        // Ids printed before the kill may still be in the pipe, so they are read once more after
        // the process has ended. Without that, the row count could exceed the known ids by more
        // than the one row allowed below. A line cut in half is not taken, because canReadLine
        // wants the line end.
        QVERIFY(writer.waitForFinished(5000));
        while (writer.canReadLine()) ids << QString::fromUtf8(writer.readLine()).trimmed();

        StationRecord rec;
        // Opening the file is also the recovery: SQLite rolls back a transaction that the killed
        // process left unfinished.
        QVERIFY2(rec.Open(path), qPrintable(rec.ErrorDetail()));
        QVERIFY(rec.Verify().empty());
        // An id that was announced must be in the file, since announcing it is the writer's claim
        // that the row was kept.
        for (const QString& id : ids) QVERIFY2(rec.Row(id), qPrintable(id));
        // At most the row being committed when the kill came is there unannounced.
        QVERIFY(rec.Count() >= ids.size() && rec.Count() <= ids.size() + 1);
        RawSqlite raw(path);
        QSqlQuery q(raw.Db());
        // SQLite answers this with the single row "ok" when it finds no damage in the file.
        QVERIFY(q.exec("PRAGMA integrity_check") && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
        QVERIFY(q.exec("SELECT COUNT(*) FROM outbox") && q.next());
        // A row committed without its outbox entry, or an entry without its row, would make the
        // two counts differ.
        QCOMPARE(q.value(0).toLongLong(), rec.Count());  // row and outbox in one transaction
        // A payload cut short by the kill would show up here as a different length.
        QVERIFY(q.exec("SELECT COUNT(*) FROM record_rows WHERE length(payload) <> 8192") &&
                q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }

    void search_data() {
        // Qt Test runs search() once for each row of this table. The value is text for each field,
        // and search() converts it: a number for the address, and "from,until" as days of December
        // 2026 for the days.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("expected");
        // SampleRows: 10 rows, product code TL2-10(i%3)A, address i%4, verdicts cycle
        // "", 合格, 不合格, operators alternate, one row a day from the 10th.
        QTest::newRow("product code") << "product"
                                      << "TL2-100A" << 4;
        // For the codes, i % 3 = 0 holds for rows 0, 3, 6 and 9, which gives the 4 above. A code
        // that no row has must give an empty result and not an error.
        QTest::newRow("product code none") << "product"
                                           << "TL2-999A" << 0;
        // i % 4 = 1 holds for rows 1, 5 and 9.
        QTest::newRow("address") << "address"
                                 << "1" << 3;
        QTest::newRow("station") << "station"
                                 << "站 S" << 10;
        QTest::newRow("other station") << "station"
                                       << "站 X" << 0;
        QTest::newRow("operator") << "operator"
                                  << "张工" << 5;
        QTest::newRow("kind") << "kind"
                              << "download" << 1;
        // Rows 1, 4 and 7. The failing verdict contains the passing one as text, so a search by
        // part of the text would find 6 rows here instead of 3.
        QTest::newRow("verdict pass") << "verdict"
                                      << "合格" << 3;
        QTest::newRow("verdict fail") << "verdict"
                                      << "不合格" << 3;
        // The end is midnight at the start of the 15th and is not included, so the 12th, 13th and
        // 14th remain.
        QTest::newRow("days 12-14") << "days"
                                    << "12,15" << 3;
        // Nothing after the comma leaves the end open. The samples run from the 10th to the 19th,
        // so the 18th and 19th match.
        QTest::newRow("from day 18") << "days"
                                     << "18," << 2;
    }
    void search() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, expected);
        QTemporaryDir dir;
        StationRecord rec;
        QVERIFY(rec.Open(dir.filePath("s.db")));
        for (const RecordRow& r : SampleRows(QStringLiteral("站 S"))) QVERIFY(rec.Append(r).ok);
        // Only the field under test is set; one left at its default does not narrow the search.
        RecordQuery q;
        if (field == "product") q.productCode = value;
        if (field == "address") q.address = value.toInt();
        if (field == "station") q.station = value;
        if (field == "operator") q.operatorName = value;
        if (field == "kind") q.kind = value;
        if (field == "verdict") q.verdict = value;
        if (field == "days") {
            // Splitting "18," still gives two parts, the second one empty, so d[1] exists for both
            // rows of the table that use days.
            const QStringList d = value.split(',');
            q.from = QDateTime(QDate(2026, 12, d[0].toInt()), QTime(0, 0), Qt::UTC);
            if (!d[1].isEmpty())
                q.until = QDateTime(QDate(2026, 12, d[1].toInt()), QTime(0, 0), Qt::UTC);
        }
        QString error;
        const std::vector<RecordRow> rows = rec.Find(q, &error);
        // An empty result alone could also be a failed query, so the error text is checked before
        // the count, which matters most where 0 rows are expected.
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(int(rows.size()), expected);
        // Results come oldest first, and equal times are allowed. With no rows or one row the loop
        // has nothing to compare.
        for (size_t i = 1; i < rows.size(); ++i) QVERIFY(rows[i - 1].utcTime <= rows[i].utcTime);
    }

    void writesWhileServerUnreachable() {
        QTemporaryDir dir;
        StationRecord rec;
        // The host parameter points at a folder that is not created, so there is no socket to
        // connect to and the case needs no network.
        const QString server = QStringLiteral("postgresql://tiltlink@localhost/records?host=%1")
                                   .arg(dir.filePath("no-server"));
        // Open has to succeed with only the local file at hand; the missing server shows up in
        // Sync, not here.
        QVERIFY2(rec.Open(StationRecord::LocalDatabasePath(dir.path()), server),
                 qPrintable(rec.ErrorDetail()));
        for (int i = 0; i < 3; ++i) QVERIFY(rec.Append(SampleRows(QStringLiteral("站 D"))[i]).ok);
        QCOMPARE(rec.Waiting(), 3);
        const SyncResult s = rec.Sync();
        QVERIFY(!s.ok);
        QCOMPARE(s.sent, 0);
        // A failed Sync must leave the queue as it was: none sent, three still waiting.
        QCOMPARE(s.waiting, 3);
        QVERIFY2(s.message.contains(QStringLiteral("无法连接记录服务器")), qPrintable(s.message));
        QVERIFY(s.message.contains(QStringLiteral("3 条记录在本机等待发送")));
        QVERIFY(!s.detail.isEmpty());
        QVERIFY(rec.Verify().empty());
        // A second process opens the same folder while rec still has it open, and finds the same
        // three rows waiting.
        const CliRun cli = RunCli({"--data", dir.path(), "--db", server, "sync"});
        QCOMPARE(cli.code, 1);
        QVERIFY(QString::fromUtf8(cli.out).contains(QStringLiteral("3 条记录在本机等待发送")));
        QVERIFY(!cli.err.isEmpty());  // the driver's text
    }

    // Rows handed to the writer thread land in the order given, and closing right after the
    // last one loses none of them; each is reported back on the caller's thread.
    void writerKeepsOrderAndLosesNothingOnClose() {
        QTemporaryDir dir;
        const QString path = StationRecord::LocalDatabasePath(dir.path());
        std::vector<QString> ids;
        int reported = 0;
        {
            RecordWriter writer;
            QVERIFY2(writer.Open(path), qPrintable(writer.ErrorDetail()));
            // With this object as the context, the lambda runs in the test's own thread, so the
            // plain counter needs no lock.
            connect(&writer, &RecordWriter::Appended, this,
                    [&](const AppendResult& r, int) {
                        QVERIFY(r.ok);
                        QCOMPARE(QThread::currentThread(), thread());
                        ++reported;
                    });
            for (int i = 0; i < 300; ++i) {
                RecordRow r = SampleRows(QStringLiteral("站 W"))[std::size_t(i) % RowKinds().size()];
                // The id is chosen here and not taken from the report, so the expected order is
                // known even for rows whose report never arrives.
                r.id = NewRowId();
                r.address = i % 256;
                // Each row is one millisecond later than the last, up to 08:00:00.299. Find
                // returns rows by time, so equal times would leave the order checked below
                // undecided.
                r.utcTime = UtcText(QDateTime(QDate(2026, 12, 25), QTime(8, 0), QTimeZone::utc())
                                        .addMSecs(i));
                ids.push_back(r.id);
                writer.Append(r);
            }
            // Waits for the first report only. That proves the writer is at work while leaving as
            // many rows as possible in its queue when the scope ends. The wait also runs the event
            // loop, which reports from another thread need to be delivered.
            QVERIFY(QTest::qWaitFor([&] { return reported > 0; }, 10000));
        }  // closed with rows still queued
        StationRecord rec;
        QVERIFY(rec.Open(path));
        const auto rows = rec.Find({});
        // The count is taken from the reopened file and not from the reports, as those still under
        // way when the writer closed may not have been delivered.
        QCOMPARE(int(rows.size()), int(ids.size()));
        for (std::size_t i = 0; i < ids.size(); ++i) QCOMPARE(rows[i].id, ids[i]);
        QVERIFY(rec.Verify().empty());

        // A writer that cannot open says why and reports each row as not written.
        RecordWriter broken;
        QVERIFY(!broken.Open(path + QStringLiteral("/under-a-file.db")));  // path is a file
        QVERIFY(!broken.Error().isEmpty());
        bool refused = false;
        connect(&broken, &RecordWriter::Appended, this,
                [&](const AppendResult& r, int) { refused = !r.ok; });
        broken.Append(SampleRows(QStringLiteral("站 W"))[0]);
        // No event loop runs between Append and this check, so a writer that is not open has to
        // report the refusal before Append returns.
        QVERIFY(refused);
    }

    void cliExport() {
        QTemporaryDir dir;
        std::vector<RecordRow> rows;
        {
            // Keeps the rows as Append returned them, with their hashes, to compare the exports
            // against. The scope closes the record before the tool opens the file.
            StationRecord rec;
            QVERIFY(rec.Open(StationRecord::LocalDatabasePath(dir.path())));
            for (const RecordRow& r : SampleRows(QStringLiteral("站 E")))
                rows.push_back(rec.Append(r).row);
        }
        // Rows are a day apart from 2026-12-10; 12th to 14th inclusive is three rows.
        const CliRun csv = RunCli({"--data", dir.path(), "export", "--since", "2026-12-12",
                                   "--until", "2026-12-14", "--format", "csv"});
        QCOMPARE(csv.code, 0);
        QVERIFY(
            csv.out.startsWith("\xEF\xBB\xBF"
                               "id,kind,product_code,address,"));
        // Row i is from the 10th + i, so the 12th to the 14th are rows 2, 3 and 4. The tool's
        // --until includes the named day, unlike RecordQuery::until, which stops short of it. The
        // output must match byte for byte.
        QCOMPARE(csv.out, RowsToCsv({rows[2], rows[3], rows[4]}));
        // A field with a comma or quotes is put in quotes and its inner quotes are doubled, so
        // O'Brien, "QA" comes out in this form.
        QVERIFY(csv.out.contains("\"O'Brien, \"\"QA\"\"\""));
        const QString out = dir.filePath("all.json");
        // The start lies before the first row and no end is given, so the ten rows are exported,
        // this time to a file.
        const CliRun json = RunCli({"--data", dir.path(), "export", "--since", "2026-12-01",
                                    "--format", "json", "--out", out});
        QCOMPARE(json.code, 0);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonArray array = QJsonDocument::fromJson(f.readAll()).array();
        QCOMPARE(array.size(), 10);
        // The array keeps the order of writing, so the same index finds the same row on both
        // sides.
        QCOMPARE(array[9].toObject()["hash"].toString(), rows[9].hash);
        QCOMPARE(array[5].toObject()["payload"].toString(), rows[5].payload);
        QCOMPARE(array[5].toObject()["acknowledged"].toBool(), rows[5].acknowledged);

        const CliRun help = RunCli({"--help"});
        QCOMPARE(help.code, 0);
        QVERIFY(QString::fromUtf8(help.out).contains(QStringLiteral("用法")));
        // An unknown format, an unknown command and no command at all are usage errors. They exit
        // with 2, which keeps them apart from the 1 that verify gives for faults and sync for
        // unsent rows.
        for (const QStringList& bad :
             {QStringList{"export", "--since", "2026-12-01", "--format", "xml"},
              QStringList{"frobnicate"}, QStringList{}}) {
            const CliRun r = RunCli(QStringList{"--data", dir.path()} + bad);
            QCOMPARE(r.code, 2);
            QVERIFY(!r.err.isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(StationRecordTest)
#include "StationRecordTest.moc"
