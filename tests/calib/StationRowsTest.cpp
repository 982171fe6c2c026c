// The rows the precision and orthogonal flows leave in the station record (a real SQLite file
// in the host double's folder): one row of the calibration with its verdict and one download
// row whose payload is the block the sensor received, byte for byte.
#include <QtTest>

#include "FlowTestHost.h"
#include "OrthogonalFlow.h"
#include "PrecisionFlow.h"
#include "RecordFixtures.h"
#include "StationLog.h"

using namespace tiltlink;
using testing::FlowTestHost;
using testing::Q;

static const QByteArray Ready = QByteArray::fromHex("aa000000");

static QString Write(FlowTestHost& h, const QString& name, const std::string& text) {
    const QString file = h.File(name);
    if (!CreateFileWith(file, QByteArray::fromStdString(text)).isEmpty()) qFatal("cannot write");
    return file;
}

// The one write of the given size the scripted sensor received, as hex.
static QString ReceivedBlock(const FlowTestHost& h, int size) {
    QStringList found;
    for (const QByteArray& w : h.sensor.received)
        if (w.size() == size) found.append(QString::fromLatin1(w.toHex()));
    return found.size() == 1 ? found[0] : QStringLiteral("(%1 blocks)").arg(found.size());
}

class StationRowsTest : public QObject {
    Q_OBJECT
  private slots:
    void calibrationsLeaveTheirRows_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("writeFails");  // the line fails after the sensor is in HEX
        QTest::newRow("precision") << "precision" << false;
        QTest::newRow("precision, block not sent") << "precision" << true;
        QTest::newRow("orthogonal") << "orthogonal" << false;
    }
    void calibrationsLeaveTheirRows() {
        QFETCH(QString, kind);
        QFETCH(bool, writeFails);
        FlowTestHost h;
        h.stationLog.productCodeOf = [](std::uint8_t a) {
            return a == 2 ? QStringLiteral("KB417-A") : QString();
        };
        QString file;
        bool downloaded = false, passed = false;
        int blockSize = 0;
        if (kind == "precision") {
            file = Write(h, "p.txt", testing::IdealPrecisionFile(-90, 90, 5));
            h.op.files = {file};
            if (writeFails)
                h.sensor.onReceive = [&](const QByteArray& w) {
                    if (w == Q(CommandPair(2, EnableOutputMode, OpHexOutput)))
                        h.link.FailWrites(true);
                };
            PrecisionFlow flow(h);
            const PrecisionOutcome o = flow.AngleCompensation({-90, 90, 5});
            downloaded = o.downloaded;
            passed = o.passed;
            blockSize = 124;
        } else {
            file = Write(h, "o.txt", testing::IdealOrthogonalFile());
            h.op.files = {file};
            h.sensor.statusReplies = {Ready, Ready};
            OrthogonalFlow flow(h);
            const OrthogonalOutcome o = flow.Compensate();
            downloaded = o.downloaded;
            passed = o.passed;
            blockSize = 60;
        }
        QCOMPARE(downloaded, !writeFails);

        // Read back through a second connection to the same file: the rows are on disk.
        record::StationRecord reopened;
        QVERIFY2(reopened.Open(h.File("tiltlink.db")), qPrintable(reopened.ErrorDetail()));
        const std::vector<record::RecordRow> rows = reopened.Find({});
        QCOMPARE(int(rows.size()), 2);
        const record::RecordRow& calib = rows[0];
        const record::RecordRow& download = rows[1];
        QCOMPARE(calib.kind, kind);
        QCOMPARE(download.kind, QString("download"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString sha = QString::fromLatin1(
            QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
        for (const record::RecordRow& r : rows) {
            QCOMPARE(r.address, 2);
            QCOMPARE(r.productCode, QString("KB417-A"));
            QCOMPARE(r.station, QString("test-station"));
            QCOMPARE(r.operatorName, QString("tester"));
            QCOMPARE(r.programVersion, QString("0.0-test"));
            QCOMPARE(r.recordFile, QFileInfo(file).fileName());
            QCOMPARE(r.recordSha256, sha);
        }
        // The row carries the result's verdict; a block that did not go out ends the flow before
        // the outcome shows it, and the ideal files pass.
        if (downloaded) QVERIFY(passed);
        QCOMPARE(calib.verdict, QString("合格"));
        const QJsonObject figures = QJsonDocument::fromJson(calib.figures.toUtf8()).object();
        QVERIFY2(figures.contains("decision rule"), qPrintable(calib.figures));
        QVERIFY(download.verdict.isEmpty());
        QCOMPARE(download.acknowledged, downloaded);
        QCOMPARE(download.payload.size(), 2 * blockSize);
        if (downloaded) QCOMPARE(download.payload, ReceivedBlock(h, blockSize));
        QVERIFY(reopened.Verify().empty());
    }

    void aFailedCalculationLeavesNoRow() {
        FlowTestHost h;
        h.op.files = {Write(h, "p.txt", "\r\n 1            $ACC,0.1\r\n")};
        PrecisionFlow flow(h);
        QVERIFY(!flow.AngleCompensation({-90, 90, 5}).downloaded);
        QCOMPARE(int(h.StationRows().size()), 0);
    }
};

QTEST_GUILESS_MAIN(StationRowsTest)
#include "StationRowsTest.moc"
