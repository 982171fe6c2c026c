// The main window's station record: opened at start in the data folder, or kept there and
// forwarded to a server; the status bar's record label tells how many rows wait while the
// server is away, and that they went once it is back; a record that cannot be opened is told
// and the window works on.
#include <QDir>
#include <QLabel>
#include <QtTest>
#include <memory>

#include "MainWindow.h"
#include "PgCluster.h"
#include "StationLog.h"
#include "StationRecord.h"

using namespace tiltlink;

namespace {
struct Window {
    explicit Window(const QString& db) : paths(dir.path()) {
        window = std::make_unique<ui::MainWindow>(true, link, ports, clock, paths, &chamberLink);
        window->SetOperator(op);
        window->SetRecordTarget(db);
        window->SetSyncIntervalMs(100);
        window->show();
        window->StartUp();
    }
    QString Label() const {
        auto* l = window->findChild<QLabel*>(QStringLiteral("RecordState"));
        return l ? l->text() : QStringLiteral("(no label)");
    }
    QTemporaryDir dir;
    MemorySerialLink link, chamberLink;
    PortMap ports;
    WallClock clock;
    UserPaths paths;
    ScriptedOperator op;
    std::unique_ptr<ui::MainWindow> window;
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
        QVERIFY(w.window->StationLog()->Write(Row(2)).ok);
        QVERIFY(QFile::exists(w.paths.DataRoot() + "/tiltlink.db"));
        QVERIFY(w.Label().isEmpty());  // nothing waits without a server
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
        QVERIFY(w.window->StationLog()->Write(Row(2)).ok);
        QVERIFY(w.window->StationLog()->Write(Row(3)).ok);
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
