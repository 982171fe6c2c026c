// A precision and an orthogonal calibration through the main window of a station pointed at a
// real PostgreSQL server (a throwaway cluster the test starts itself): the rows land in the
// station's own <data>/tiltlink.db and on the server, the same rows in both, once each; every
// download row carries the block the simulated sensor took into its firmware, byte for byte,
// and every calibration row the figures the calculation gives for its record file. The server
// is stopped before the orthogonal calibration: the status line counts the rows that wait,
// and they arrive, once, when it is started again.
#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSet>
#include <QtTest>
#include <bit>
#include <memory>

#include "Calc.h"
#include "CalibrationRig.h"
#include "Frames.h"
#include "MainWindow.h"
#include "OpCodes.h"
#include "PgCluster.h"
#include "StationRecord.h"

using namespace tiltlink;
using Rig = testing::CalibrationRig;
using testing::WaitFor;

namespace {

// The values as the firmware keeps them, back to the bytes of a download payload: binary32,
// least significant byte first, whatever the host's byte order.
template <std::size_t N>
Bytes LittleEndian(const std::array<float, N>& values) {
    Bytes out;
    for (float v : values) {
        const auto bits = std::bit_cast<std::uint32_t>(v);
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(bits >> (8 * k)));
    }
    return out;
}

QString HexOf(const Bytes& b) {
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<int>(b.size())).toHex());
}

QString Sha256Of(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(
        QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
}

QJsonObject Figures(const record::RecordRow& row) {
    return QJsonDocument::fromJson(row.figures.toUtf8()).object();
}

// The last row of a kind (for a download: of the calibration it carries).
const record::RecordRow* Last(const std::vector<record::RecordRow>& rows, const QString& kind,
                              const QString& calibration = {}) {
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (it->kind == kind &&
            (calibration.isEmpty() || Figures(*it).value("calibration").toString() == calibration))
            return &*it;
    return nullptr;
}

}  // namespace

class CalibrationRecordsE2ETest : public QObject {
    Q_OBJECT

    // Reads the station's file and the server side by side: the same rows, field for field,
    // each id once, and Verify() finds nothing in either. rows: the rows as read.
    void SameRowsInBoth(const QString& localPath, const QString& url,
                        std::vector<record::RecordRow>* rows) {
        record::StationRecord local, server;
        QVERIFY2(local.Open(localPath), qPrintable(local.ErrorDetail()));
        QVERIFY2(server.Open(url), qPrintable(server.ErrorDetail()));
        QString error;
        const auto here = local.Find({}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const auto there = server.Find({}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QSet<QString> ids;
        for (const auto& row : there) ids.insert(row.id);
        QCOMPARE(ids.size(), int(there.size()));  // no row twice on the server
        QCOMPARE(int(there.size()), int(here.size()));
        for (const auto& row : here) {
            auto same = std::find_if(there.begin(), there.end(),
                                     [&](const record::RecordRow& r) { return r.id == row.id; });
            QVERIFY2(same != there.end(), qPrintable("not on the server: " + row.id));
            QVERIFY2(*same == row, qPrintable("differs on the server: " + row.id + " " + row.kind));
        }
        const auto localFaults = local.Verify(&error);
        QVERIFY2(error.isEmpty() && localFaults.empty(),
                 qPrintable(error + (localFaults.empty() ? QString() : localFaults[0].text)));
        const auto serverFaults = server.Verify(&error);
        QVERIFY2(error.isEmpty() && serverFaults.empty(),
                 qPrintable(error + (serverFaults.empty() ? QString() : serverFaults[0].text)));
        *rows = here;
    }

    // Bounded: the status line says the rows went and nothing waits in the station's file.
    static bool AllSent(Rig& r) {
        return WaitFor(
            [&] {
                return r.window->RecordStatusText().startsWith("记录已上传") &&
                       r.window->StationRecord().Waiting() == 0;
            },
            20000);
    }

  private slots:
    void bothCalibrationsReachBothDatabasesBitForBit() {
        if (testing::PgCluster::BinFolder().isEmpty()) QSKIP("no PostgreSQL server installed");
        QElapsedTimer wall;
        wall.start();
        testing::PgCluster cluster;
        QVERIFY2(cluster.Create(), qPrintable(cluster.Error()));
        QVERIFY2(cluster.CreateDatabase("station"), qPrintable(cluster.Error()));
        const QString url = cluster.Url("station");

        testing::SimRigOptions options;
        options.recordTarget = url;
        options.syncIntervalMs = 200;
        auto r = std::make_unique<Rig>(11, options);
        QVERIFY(r->started);
        QVERIFY(r->link->IsOpen());
        const QString localPath = record::StationRecord::LocalDatabasePath(r->paths.DataRoot());
        const auto blocksBefore = r->bus.State(2)->counters.blocksAccepted;

        // Precision with the server up: its rows are on the server at the next sync.
        QString title;
        QVERIFY(r->RunPrecision(&title, sim::Axes{0.004, -0.003, 0.002}));
        QCOMPARE(title, QString("精度标定结果"));
        QVERIFY(WaitFor([&] { return r->bus.State(2)->marks.precision; }, 2000));
        QCOMPARE(r->bus.State(2)->counters.blocksAccepted, blocksBefore + 1);
        const Bytes precisionWire = r->bus.State(2)->lastBlock;  // as the sensor took it
        QVERIFY2(
            WaitFor([&] { return Last(r->window->StationRecord().Find({}), "download"); }, 10000),
            "no download row");
        QVERIFY2(AllSent(*r), qPrintable(r->window->RecordStatusText()));
        std::vector<record::RecordRow> rows;
        SameRowsInBoth(localPath, url, &rows);
        if (QTest::currentTestFailed()) return;
        const int onServer = int(rows.size());
        QVERIFY(Last(rows, "precision") && Last(rows, "download", "precision"));

        // The server goes away; the orthogonal calibration is done meanwhile. Its rows wait in
        // the station's file and the status line counts them.
        QVERIFY2(cluster.Stop(), qPrintable(cluster.Error()));
        r->Button("Command29")->click();  // 滤波5: steadier records
        QVERIFY(r->RunOrthogonal(&title));
        QCOMPARE(title, QString("正交标定结果"));
        QVERIFY(WaitFor([&] { return r->bus.State(2)->marks.orthogonal; }, 2000));
        QCOMPARE(r->bus.State(2)->counters.blocksAccepted, blocksBefore + 2);
        const Bytes orthogonalWire = r->bus.State(2)->lastBlock;
        QVERIFY2(
            WaitFor(
                [&] { return Last(r->window->StationRecord().Find({}), "download", "orthogonal"); },
                10000),
            "no orthogonal download row");
        const int written = int(r->window->StationRecord().Count());
        QVERIFY(written >= onServer + 2);
        const QString waiting = QString("%1条记录等待上传").arg(written - onServer);
        QVERIFY2(WaitFor([&] { return r->window->RecordStatusText() == waiting; }, 10000),
                 qPrintable(r->window->RecordStatusText() + " / " + waiting));
        QCOMPARE(r->window->StationRecord().Waiting(), written - onServer);
        QVERIFY2(!r->window->RecordStatusTip().isEmpty(),
                 "the driver's text belongs in the tooltip");

        // Back again: every row there once, and nothing waits.
        QVERIFY2(cluster.Start(), qPrintable(cluster.Error()));
        QVERIFY2(AllSent(*r), qPrintable(r->window->RecordStatusText()));
        SameRowsInBoth(localPath, url, &rows);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(int(rows.size()), written);

        // What the sensor's firmware holds now: the precision block and the orthogonal block,
        // each taken once (the counters above), the later one not touching the earlier.
        sim::StoredCoefficients stored;
        QVERIFY(r->bus.WithSensor(2, [&](sim::SimSensor& s) { stored = s.Model().Stored(); }));
        QVERIFY(stored.precision && stored.orthogonal);

        struct Case {
            const char* kind;
            QString file;
            std::uint8_t enable, op;
            Bytes firmware;
            calc::Result result;
            std::vector<float> held;
            Bytes wire;  // the block as the simulated sensor received it off the line
        };
        const QString precisionFile = r->File("precision.txt"), orthoFile = r->File("ortho.txt");
        std::vector<Case> cases = {
            {"precision",
             precisionFile,
             fw::EnablePrecision,
             OpWritePrecision,
             LittleEndian(stored.p),
             calc::Precision(QFile::encodeName(precisionFile).toStdString(), -90, 90, 5),
             {stored.p.begin(), stored.p.end()},
             precisionWire},
            {"orthogonal",
             orthoFile,
             fw::EnableOrthogonal,
             OpWriteOrthogonal,
             LittleEndian(stored.o),
             calc::Orthogonal(QFile::encodeName(orthoFile).toStdString()),
             {stored.o.begin(), stored.o.end()},
             orthogonalWire},
        };
        for (const Case& c : cases) {
            const QString kind = c.kind;
            const auto* calibration = Last(rows, kind);
            const auto* download = Last(rows, "download", kind);
            QVERIFY2(calibration && download, c.kind);
            QCOMPARE(calibration->address, 2);
            QCOMPARE(download->address, 2);
            QCOMPARE(calibration->recordSha256, Sha256Of(c.file));
            QCOMPARE(download->recordSha256, Sha256Of(c.file));
            QVERIFY(download->acknowledged);
            // The download row is the block the sensor took off the line, byte for byte, and
            // that block is its enabling frame and coefficient frame around exactly the values
            // in the firmware.
            QVERIFY(!c.wire.empty());
            QCOMPARE(download->payload, HexOf(c.wire));
            QCOMPARE(HexOf(c.wire), HexOf(BuildDownloadBlock(2, c.enable, c.op, c.firmware)));
            // The firmware's values are the calculation's coefficients for the record file, and
            // the calibration row carries the calculation's figures of merit unchanged.
            QVERIFY2(c.result.ok, c.result.error.c_str());
            QVERIFY(c.result.rows.size() >= c.held.size());
            for (std::size_t k = 0; k < c.held.size(); ++k)
                QVERIFY2(std::bit_cast<std::uint32_t>(static_cast<float>(c.result.rows[k])) ==
                             std::bit_cast<std::uint32_t>(c.held[k]),
                         qPrintable(QString("%1 row %2: %3 vs %4")
                                        .arg(kind)
                                        .arg(k + 1)
                                        .arg(c.result.rows[k], 0, 'g', 17)
                                        .arg(c.held[k], 0, 'g', 9)));
            const QJsonObject figures = Figures(*calibration);
            QVERIFY(!c.result.merits.empty());
            for (const calc::Merit& m : c.result.merits) {
                const QString name = QString::fromStdString(m.name);
                QVERIFY2(figures.contains(name), qPrintable(kind + ": " + name));
                QCOMPARE(figures.value(name).toDouble(), m.value);
            }
            QCOMPARE(calibration->verdict, QString("合格"));
        }
        qInfo("precision and orthogonal through the window into SQLite and PostgreSQL: %lld ms",
              static_cast<long long>(wall.elapsed()));
        r.reset();  // the window lets go of the server before it stops
        QVERIFY2(cluster.Stop(), qPrintable(cluster.Error()));
    }
};

QTEST_MAIN(CalibrationRecordsE2ETest)
#include "CalibrationRecordsE2ETest.moc"
