// The certificate made after real calibrations of a scripted sensor through the flows, with the
// station record in a real SQLite file: the certificate leaves its own row (number, U and
// verdict as printed, the PDF's SHA-256, the rows it came from), and the PDF and CSV show the
// downloaded block, the record files' SHA-256 and the row ids the record holds. Without a
// record, with a record that holds nothing, or when the PDF cannot be written, the certificate
// still behaves: "—" where nothing is known, and no row for a certificate that was not written.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include "CertificateJob.h"
#include "CertificateRecord.h"
#include "FlowTestHost.h"
#include "OrthogonalFlow.h"
#include "PrecisionFlow.h"
#include "RecordFixtures.h"
#include "StationLog.h"

using namespace tiltlink;
using testing::FlowTestHost;

namespace {

const QByteArray Ready = QByteArray::fromHex("aa000000");
const QString Code = QStringLiteral("KB417-PMFANAFAAH24-06-01042F");

QString WriteFile(FlowTestHost& h, const QString& name, const std::string& text) {
    const QString file = h.File(name);
    if (!CreateFileWith(file, QByteArray::fromStdString(text)).isEmpty()) qFatal("cannot write");
    return file;
}

// The CSV's lines as "section,name" -> value; a name met twice keeps every value in order.
QMultiMap<QString, QString> CsvValues(const QString& path) {
    QFile f(path);
    QMultiMap<QString, QString> out;
    if (!f.open(QIODevice::ReadOnly)) return out;
    QByteArray body = f.readAll();
    if (body.startsWith("\xEF\xBB\xBF")) body.remove(0, 3);
    const QStringList lines = QString::fromUtf8(body).split(QStringLiteral("\r\n"));
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QStringList f3 = it->split(QLatin1Char(','));
        if (f3.size() >= 3) out.insert(f3[0] + "," + f3[1], f3.mid(2).join(','));
    }
    return out;
}

QString PdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {"-layout", "-enc", "UTF-8", pdf, "-"});
    if (!p.waitForFinished(20000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput()).remove(QRegularExpression("\\s"));
}

QString Sha256(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(
        QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
}

std::vector<record::RecordRow> RowsOfKind(FlowTestHost& h, const QString& kind) {
    record::RecordQuery q;
    q.kind = kind;
    return h.stationLog.Record().Find(q);
}

ui::CertificateResult Issue(FlowTestHost& h, const ui::ProductCodeBook& codes, StationLog* log) {
    ui::CertificateRequest request;
    request.dataRoot = h.File("data");
    request.address = 2;
    request.at = QDateTime::currentDateTime();
    request.station = QStringLiteral("test-station");
    return ui::IssueCertificate(
        request,
        {h.calibrationLog, codes, [](std::uint8_t) { return ProductCodeRead{}; }, {}, log});
}

QJsonObject FiguresOf(const record::RecordRow& row) {
    return QJsonDocument::fromJson(row.figures.toUtf8()).object();
}

}  // namespace

class CertificateRowTest : public QObject {
    Q_OBJECT
  private slots:
    void certificateRowMatchesWhatItPrints() {
        FlowTestHost h;
        h.stationLog.productCodeOf = [](std::uint8_t a) { return a == 2 ? Code : QString(); };
        // A calibration of the same kind on another sensor at the address an hour before would
        // be wrong to show; a row of another code at this address is one such.
        const QString precisionFile =
            WriteFile(h, "p.txt", testing::IdealPrecisionFile(-90, 90, 5));
        h.op.files = {precisionFile};
        QVERIFY(PrecisionFlow(h).AngleCompensation({-90, 90, 5}).downloaded);
        const QString orthogonalFile = WriteFile(h, "o.txt", testing::IdealOrthogonalFile());
        h.op.files = {orthogonalFile};
        h.sensor.statusReplies = {Ready, Ready};
        QVERIFY(OrthogonalFlow(h).Compensate().downloaded);
        QCOMPARE(h.calibrationLog.Entries(2).size(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(RowsOfKind(h, "download").size() == 2, 10000);
        // Another sensor's row at the same address after them: not this certificate's.
        record::RecordRow stray = rows::Calibration("precision", 2, {}, {}, std::nullopt);
        stray.productCode = QStringLiteral("KB999-OTHER");
        h.stationLog.Write(stray, false);
        QTRY_VERIFY_WITH_TIMEOUT(RowsOfKind(h, "precision").size() == 2, 10000);

        ui::ProductCodeBook codes;
        codes.Note(2, Code, ui::ProductCodeBook::Origin::Read);
        const ui::CertificateResult made = Issue(h, codes, &h.stationLog);
        QVERIFY2(made.files, qPrintable(made.text));
        const QString pdf = made.files->at(0), csv = made.files->at(1);
        if (const QString keep = qEnvironmentVariable("TILTLINK_E2E_SHOTS"); !keep.isEmpty()) {
            QFile::remove(keep + "/certificate-rows.pdf");
            QFile::copy(pdf, keep + "/certificate-rows.pdf");
        }
        QTRY_VERIFY_WITH_TIMEOUT(RowsOfKind(h, "certificate").size() == 1, 10000);
        const record::RecordRow cert = RowsOfKind(h, "certificate")[0];
        const QJsonObject f = FiguresOf(cert);
        const QMultiMap<QString, QString> values = CsvValues(csv);

        QCOMPARE(cert.productCode, Code);
        QCOMPARE(cert.address, 2);
        QCOMPARE(cert.recordFile, QFileInfo(pdf).fileName());
        QCOMPARE(cert.recordSha256, Sha256(pdf));
        const QString number = f.value("certificate_number").toString();
        QVERIFY2(number.startsWith("TL-"), qPrintable(cert.figures));
        QCOMPARE(values.value("证书,编号"), number);
        QCOMPARE(f.value("pdf_path").toString(), QFileInfo(pdf).absoluteFilePath());
        QCOMPARE(f.value("csv_path").toString(), QFileInfo(csv).absoluteFilePath());
        QVERIFY(!f.value("decision_rule").toString().isEmpty());
        QVERIFY(values.value("证书,判定规则").contains(f.value("decision_rule").toString()));
        // The verdict: both calibrations judged and passed on the certificate.
        QCOMPARE(values.values("精度标定,判定"), QStringList{"合格"});
        QCOMPARE(values.values("正交标定,判定"), QStringList{"合格"});
        QCOMPARE(cert.verdict, QString("合格"));

        QJsonArray sources = f.value("source_rows").toArray();
        const QString textOfPdf =
            QStandardPaths::findExecutable("pdftotext").isEmpty() ? QString() : PdfText(pdf);
        for (const auto& [kind, entryKind] :
             {std::pair{QString("precision"), QString("精度标定")},
              std::pair{QString("orthogonal"), QString("正交标定")}}) {
            const QString u = f.value("uncertainty").toObject().value(entryKind).toString();
            QCOMPARE(u, values.value(entryKind + ",扩展不确定度U(k=2)(度)"));
            QVERIFY2(u.startsWith("0."), qPrintable(u));
            // The calibration's own row, not the other sensor's written after it.
            record::RecordRow calibration;
            for (const record::RecordRow& r : RowsOfKind(h, kind))
                if (r.productCode == Code) calibration = r;
            record::RecordRow download;
            for (const record::RecordRow& r : RowsOfKind(h, "download"))
                if (FiguresOf(r).value("calibration").toString() == kind) download = r;
            QVERIFY(!calibration.id.isEmpty() && !download.id.isEmpty());
            QVERIFY2(sources.contains(calibration.id), qPrintable(cert.figures));
            QVERIFY2(sources.contains(download.id), qPrintable(cert.figures));
            QCOMPARE(values.value(entryKind + ",数据库记录"), calibration.id);
            QCOMPARE(values.value(entryKind + ",下载数据库记录"), download.id);
            const QString blockHex = QString::fromLatin1(
                QByteArray::fromHex(download.payload.toLatin1()).toHex(' ').toUpper());
            QCOMPARE(values.value(entryKind + ",下载数据块"), blockHex);
            QCOMPARE(values.value(entryKind + ",记录文件"), calibration.recordFile);
            QCOMPARE(values.value(entryKind + ",记录文件SHA-256"), calibration.recordSha256);
            QCOMPARE(calibration.recordSha256,
                     Sha256(kind == "precision" ? precisionFile : orthogonalFile));
            if (!textOfPdf.isEmpty()) {
                QVERIFY2(textOfPdf.contains(QString(blockHex).remove(' ')), qPrintable(kind));
                QVERIFY2(textOfPdf.contains(calibration.id), qPrintable(calibration.id));
                QVERIFY2(textOfPdf.contains(download.id), qPrintable(download.id));
                QVERIFY2(textOfPdf.contains(calibration.recordSha256), qPrintable(kind));
                QVERIFY(textOfPdf.contains("证书编号:" + number));
            }
        }
        QCOMPARE(sources.size(), 4);
        if (!QStandardPaths::findExecutable("qpdf").isEmpty()) {
            QProcess q;
            q.start("qpdf", {"--check", pdf});
            QVERIFY(q.waitForFinished(20000));
            QVERIFY2(q.exitCode() == 0, q.readAllStandardOutput().constData());
        }
        QVERIFY(h.stationLog.Record().Verify().empty());
    }

    // The record does not hold the calibration (no log, or a log of another session): the
    // certificate is made with "—" where the record would have filled in.
    void withoutRowsTheFieldsStayEmpty_data() {
        QTest::addColumn<bool>("withLog");
        QTest::newRow("no station record") << false;
        QTest::newRow("record without the calibration") << true;
    }
    void withoutRowsTheFieldsStayEmpty() {
        QFETCH(bool, withLog);
        FlowTestHost h;
        calc::Result r;
        r.ok = true;
        r.rows = {0.5, 0.25};
        h.calibrationLog.Add(2, QStringLiteral("温度补偿"), r, 1, 2);
        ui::ProductCodeBook codes;
        codes.Note(2, Code, ui::ProductCodeBook::Origin::Read);
        const ui::CertificateResult made = Issue(h, codes, withLog ? &h.stationLog : nullptr);
        QVERIFY2(made.files, qPrintable(made.text));
        const QMultiMap<QString, QString> values = CsvValues(made.files->at(1));
        for (const QString& name : {"下载数据块", "记录文件SHA-256", "数据库记录", "下载数据库记录",
                                    "温箱程序", "达到温度", "温箱运行数据库记录"})
            QCOMPARE(values.value(QStringLiteral("温度补偿,") + name), QString("—"));
        if (withLog) {
            QTRY_VERIFY_WITH_TIMEOUT(RowsOfKind(h, "certificate").size() == 1, 10000);
            const QJsonObject f = FiguresOf(RowsOfKind(h, "certificate")[0]);
            QCOMPARE(f.value("source_rows").toArray().size(), 0);
            QCOMPARE(RowsOfKind(h, "certificate")[0].verdict, QString());  // nothing judged
        } else {
            QCOMPARE(int(h.StationRows().size()), 0);
        }
    }

    // A temperature calibration shows the chamber run over its address: the programme and
    // the temperatures the run's row carries, and the row itself.
    void temperatureShowsItsChamberRun() {
        FlowTestHost h;
        record::RecordRow run;
        run.kind = QStringLiteral("temperature_run");
        run.address = 1;  // the run's first address; the sensor is the second of the range
        QJsonObject f;
        f.insert("event", "end");
        f.insert("first address", 1);
        f.insert("last address", 3);
        f.insert("programme", "-40 ~ 80 ℃, 步长 20 ℃");
        f.insert("temperatures reached", QJsonArray{-39.8, -20.1, 0.2});
        run.figures = rows::Json(f);
        run.id = record::NewRowId();
        h.stationLog.Write(run);
        QTRY_VERIFY_WITH_TIMEOUT(RowsOfKind(h, "temperature_run").size() == 1, 10000);
        calc::Result r;
        r.ok = true;
        r.rows = {0.5, 0.25};
        QTest::qWait(5);  // the log's entry comes after the run's row
        h.calibrationLog.Add(2, QStringLiteral("温度补偿"), r, 1, 2);
        ui::ProductCodeBook codes;
        codes.Note(2, Code, ui::ProductCodeBook::Origin::Read);
        const ui::CertificateResult made = Issue(h, codes, &h.stationLog);
        QVERIFY2(made.files, qPrintable(made.text));
        const QMultiMap<QString, QString> values = CsvValues(made.files->at(1));
        QCOMPARE(values.value("温度补偿,温箱程序"), QString("\"-40 ~ 80 ℃, 步长 20 ℃\""));
        QCOMPARE(values.value("温度补偿,达到温度"), QString("-39.8 / -20.1 / 0.2 ℃"));
        QCOMPARE(values.value("温度补偿,温箱运行数据库记录"), run.id);
        QTRY_VERIFY_WITH_TIMEOUT(RowsOfKind(h, "certificate").size() == 1, 10000);
        QVERIFY(FiguresOf(RowsOfKind(h, "certificate")[0])
                    .value("source_rows")
                    .toArray()
                    .contains(run.id));
    }

    // A PDF that cannot be written: no certificate, and no row that claims one.
    void unwrittenCertificateLeavesNoRow() {
        FlowTestHost h;
        calc::Result r;
        r.ok = true;
        r.rows = {0.5, 0.25};
        h.calibrationLog.Add(2, QStringLiteral("精度标定"), r, 1, 2);
        ui::ProductCodeBook codes;
        codes.Note(2, Code, ui::ProductCodeBook::Origin::Read);
        ui::CertificateInfo info;
        info.productCode = Code;
        info.address = 2;
        info.at = QDateTime::currentDateTime();
        // A folder where the PDF would go.
        QVERIFY(QDir().mkpath(ui::CertificateBase(h.File("data"), info) + ".pdf"));
        const ui::CertificateResult made = Issue(h, codes, &h.stationLog);
        QVERIFY(!made.files);
        QVERIFY(made.alert);
        // A row would be stamped before Issue returned; the record gets time to take it.
        QTest::qWait(200);
        QCOMPARE(RowsOfKind(h, "certificate").size(), std::size_t(0));
    }

    void verdictOfTheCertificate_data() {
        QTest::addColumn<QList<int>>("marks");  // per calibration: -1 none, 0 failed, 1 passed
        QTest::addColumn<QString>("verdict");
        QTest::newRow("all passed") << QList<int>{1, 1} << "合格";
        QTest::newRow("one failed") << QList<int>{1, 0} << "不合格";
        QTest::newRow("failed among unjudged") << QList<int>{-1, 0} << "不合格";
        QTest::newRow("passed among unjudged") << QList<int>{-1, 1} << "合格";
        QTest::newRow("none judged") << QList<int>{-1} << "";
    }
    void verdictOfTheCertificate() {
        QFETCH(QList<int>, marks);
        QFETCH(QString, verdict);
        ui::CertificateInfo info;
        for (int m : marks) {
            CalibrationEntry e;
            e.kind = QStringLiteral("精度标定");
            if (m >= 0) e.verdict = JudgeFigure(JudgedCalibration::Precision, m ? 0.001 : 5.0);
            info.entries.append(e);
        }
        QCOMPARE(ui::CertificateRow(info, {}, {}).verdict, verdict);
    }
};

QTEST_MAIN(CertificateRowTest)
#include "CertificateRowTest.moc"
