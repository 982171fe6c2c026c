// The main window's station record: opened at start in the data folder, or kept there and
// forwarded to a server; the status bar's record label tells how many rows wait while the
// server is away, and that they went once it is back; a record that cannot be opened is told
// and the window works on.
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <memory>

#include "MainWindow.h"
#include "MemoryWindowRig.h"
#include "PgCluster.h"
#include "StationLog.h"
#include "StationRecord.h"

using namespace tiltlink;

namespace {
// The window on in-memory links with its record at `db`, sending every 100 ms.
struct Window : testing::MemoryWindowRig {
    explicit Window(const QString& db) : MemoryWindowRig(true, db, 100) {}
    QString Label() const {
        auto* l = window->findChild<QLabel*>(QStringLiteral("RecordState"));
        return l ? l->text() : QStringLiteral("(no label)");
    }
};

record::RecordRow Row(int address) {
    record::RecordRow r;
    r.kind = QStringLiteral("factory_read");
    r.address = address;
    r.figures = QStringLiteral("{}");
    return r;
}
}  // namespace

class StationRecordStatusTest : public QObject {
    Q_OBJECT
  private slots:
    void theDefaultIsTheDataFolder() {
        Window w({});
        QVERIFY(w.window->StationLog());
        const record::RecordRow queued = w.window->StationLog()->Write(Row(2));
        QVERIFY(w.window->StationLog()->Flush(10000));
        QVERIFY(QFile::exists(w.paths.DataRoot() + "/tiltlink.db"));
        const auto stored = w.window->StationRecord().Row(queued.id);
        QVERIFY(stored);
        QCOMPARE(stored->utcTime, queued.utcTime);  // the time it happened, not when written
        QVERIFY(w.Label().isEmpty());  // nothing waits without a server
    }

    // The rows name the station and operator of the station settings once they are entered,
    // and the machine's when they are cleared.
    void rowsNameTheStationOfTheSettings() {
        Window w({});
        StationLog* log = w.window->StationLog();
        QVERIFY(log);
        const QString machine = log->Identity().station;
        log->SetNames(QStringLiteral("二号标定台"), QStringLiteral("张工"));
        const QString named = log->Write(Row(2)).id;
        log->SetNames({}, QStringLiteral("  "));
        const QString plain = log->Write(Row(3)).id;
        QVERIFY(log->Flush(10000));
        QCOMPARE(w.window->StationRecord().Row(named)->station, QString("二号标定台"));
        QCOMPARE(w.window->StationRecord().Row(named)->operatorName, QString("张工"));
        QCOMPARE(w.window->StationRecord().Row(plain)->station, machine);
        QVERIFY(!w.window->StationRecord().Row(plain)->operatorName.trimmed().isEmpty());
    }

    // A server that takes the connection and never answers (a dead host behind a firewall
    // looks like this) must not hold up the window: the send waits on its own thread, and rows
    // written meanwhile are in the local file at once.
    void aServerThatDoesNotAnswerDoesNotHoldUpTheWindow() {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QList<QTcpSocket*> held;  // accepted and left unanswered
        connect(&silent, &QTcpServer::newConnection, &silent, [&] {
            while (QTcpSocket* s = silent.nextPendingConnection()) held << s;
        });
        Window w(QStringLiteral("postgresql://station@127.0.0.1:%1/station").arg(silent.serverPort()));
        StationLog* log = w.window->StationLog();
        QVERIFY(log);
        const QString first = log->Write(Row(2)).id;
        QVERIFY(log->Flush(10000));
        QVERIFY(QTest::qWaitFor([&] { return !held.isEmpty(); }, 5000));  // a send has begun

        // While the send hangs, the window's event loop keeps turning and rows keep landing.
        QElapsedTimer gap;
        qint64 worst = 0;
        QTimer beat;
        beat.setInterval(5);
        connect(&beat, &QTimer::timeout, &beat, [&] {
            worst = std::max(worst, gap.restart());
        });
        gap.start();
        beat.start();
        const QString during = log->Write(Row(3)).id;
        QTest::qWait(1500);
        beat.stop();
        QVERIFY2(worst < 300, qPrintable(QString("the window stood still for %1 ms").arg(worst)));
        QVERIFY(w.window->StationRecord().Row(first));
        QVERIFY(w.window->StationRecord().Row(during));
        QVERIFY2(QTest::qWaitFor([&] { return w.Label() == "2条记录等待上传"; }, 15000),
                 qPrintable(w.Label()));
        qDeleteAll(held);
    }

    void aRecordThatCannotOpenIsToldAndTheWindowWorksOn() {
        QTemporaryDir scratch;
        const QString blocked = scratch.filePath("file");
        QFile f(blocked);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        Window w(blocked + "/under-a-file.db");  // its folder cannot be made
        QCOMPARE(w.Label(), QString("标定记录无法打开"));
        QVERIFY2(w.window->StatusText().startsWith("标定记录无法打开"),
                 qPrintable(w.window->StatusText()));
        QVERIFY(!w.window->StationLog());
        QVERIFY(w.window->isVisible());
    }

    void rowsWaitWhileTheServerIsAwayAndArriveWhenItIsBack() {
        testing::PgCluster cluster;
        if (testing::PgCluster::BinFolder().isEmpty()) QSKIP("no PostgreSQL server installed");
        QVERIFY2(cluster.Create(), qPrintable(cluster.Error()));
        QVERIFY2(cluster.CreateDatabase("station"), qPrintable(cluster.Error()));
        const QString url = cluster.Url("station");
        QVERIFY2(cluster.Stop(), qPrintable(cluster.Error()));

        Window w(url);
        QVERIFY(w.window->StationLog());
        w.window->StationLog()->Write(Row(2));
        w.window->StationLog()->Write(Row(3));
        QVERIFY(w.window->StationLog()->Flush(10000));
        QVERIFY(QFile::exists(w.paths.DataRoot() + "/tiltlink.db"));  // the rows are kept here
        QVERIFY2(QTest::qWaitFor([&] { return w.Label() == "2条记录等待上传"; }, 5000),
                 qPrintable(w.Label()));
        QVERIFY2(QTest::qWaitFor([&] { return !w.window->RecordStatusTip().isEmpty(); }, 5000),
                 "the driver's text belongs in the tooltip");

        QVERIFY2(cluster.Start(), qPrintable(cluster.Error()));
        QVERIFY2(QTest::qWaitFor([&] { return w.Label() == "记录已上传 (2条)"; }, 20000),
                 qPrintable(w.Label()));
        record::StationRecord server;
        QVERIFY2(server.Open(url), qPrintable(server.ErrorDetail()));
        const auto rows = server.Find({});
        QCOMPARE(int(rows.size()), 2);
        QCOMPARE(rows[0].address, 2);
        QCOMPARE(rows[1].address, 3);
        server.Close();
        w.window.reset();
        QVERIFY(cluster.Stop());
    }
};

QTEST_MAIN(StationRecordStatusTest)
#include "StationRecordStatusTest.moc"
