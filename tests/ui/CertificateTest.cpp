// The calibration certificate made from real results of the three calculations: the CSV's
// coefficients are the downloaded single-precision values bit for bit, its figure lines are the
// results' series exactly and come after every older line; the PDF is a PDF of several pages
// that holds the coefficient texts and the chart titles. Then the product code through the real
// window: the composed code, the code read from a scripted sensor (quieted first when it
// streams), and a read that fails, which still gives a certificate and says why.
//
// TILTLINK_E2E_SHOTS=<folder> keeps the certificate of all three calibrations to look at.
#include <QAction>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <bit>
#include <cfloat>
#include <cstdlib>
#include <limits>

#include "ByteText.h"
#include "Calc.h"
#include "CalibrationLog.h"
#include "Certificate.h"
#include "CertificateNumber.h"
#include "Downloads.h"
#include "FactoryInfo.h"
#include "Form3.h"
#include "Frames.h"
#include "MemoryWindowRig.h"
#include "OpCodes.h"
#include "RecordFixtures.h"
#include "TemperatureFixtures.h"
#include "Uncertainty.h"
#include "Verdicts.h"

using namespace tiltlink;
using testing::Q;

namespace {

struct Line {
    QString section, name, value;
};

// The CSV as a program reads it: the mark off, CR LF lines, three fields.
QList<Line> Lines(const QByteArray& csv) {
    QList<Line> out;
    QByteArray body = csv;
    if (body.startsWith("\xEF\xBB\xBF")) body.remove(0, 3);
    for (const QString& l : QString::fromUtf8(body).split(QStringLiteral("\r\n"))) {
        if (l.isEmpty()) continue;
        const QStringList f = l.split(QLatin1Char(','));
        out.append({f.value(0), f.value(1), f.size() == 3 ? f.value(2) : QStringLiteral("?")});
    }
    return out;
}

QString Write(const QTemporaryDir& dir, const QString& name, const std::string& text) {
    const QString path = dir.filePath(name);
    if (!CreateFileWith(path, QByteArray::fromStdString(text)).isEmpty()) return {};
    return path;
}

std::string Std(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The three calculations on record files of a sensor the fixtures describe.
calc::Result PrecisionResult(const QTemporaryDir& dir) {
    return calc::Precision(Std(Write(dir, "p.txt", testing::IdealPrecisionFile(-90, 90, 10))), -90,
                           90, 10);
}
calc::Result OrthogonalResult(const QTemporaryDir& dir) {
    return calc::Orthogonal(Std(Write(dir, "o.txt", testing::IdealOrthogonalFile())));
}
calc::Result TemperatureResult(const QTemporaryDir& dir, int mode) {
    using namespace testing::drift;
    std::array<std::string, 5> paths;
    for (int f = 0; f < (mode == 1 ? 5 : 1); ++f)
        paths[static_cast<std::size_t>(f)] = Std(
            Write(dir, QString("t%1.txt").arg(f + 1), RunFile(Poses[static_cast<std::size_t>(f)])));
    return calc::Temperature(paths, StartC, EndC, RefC, 1.0, mode);
}

QString Text(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(20000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text as it stands on the pages, table rows kept on one line.
QString LayoutText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {"-layout", "-enc", "UTF-8", pdf, "-"});
    if (!p.waitForFinished(20000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of one page (1-based).
QString PageText(const QString& pdf, int page) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {"-f", QString::number(page), "-l", QString::number(page), "-enc", "UTF-8", pdf, "-"});
    if (!p.waitForFinished(20000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A tool's exit code and what it wrote; -1 when it did not finish in time.
std::pair<int, QString> Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(20000)) return {-1, {}};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAll())};
}

QString NoSpace(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); }

// A downloaded calibration of the day for `address`: a certificate needs one.
void AddCalibration(CalibrationLog& log, std::uint8_t address) {
    calc::Result r;
    r.ok = true;
    r.rows = {0.5, 0.25};
    log.Add(address, QStringLiteral("精度标定"), r, 1, 2);
}

}  // namespace

class CertificateTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

  private slots:
    void coefficientsAreTheDownloadedFloats_data() {
        QTest::addColumn<QList<double>>("rows");
        QTest::newRow("a third, a tenth, pi (need all nine digits)")
            << QList<double>{1.0 / 3, 0.1, 3.14159265358979, -2.0 / 3};
        QTest::newRow("negative zero and zero") << QList<double>{-0.0, 0.0};
        QTest::newRow("single-precision ends")
            << QList<double>{FLT_MAX, -FLT_MAX, FLT_MIN, -FLT_MIN};
        QTest::newRow("below the normal range")
            << QList<double>{1e-40, -3e-42, std::numeric_limits<float>::denorm_min()};
        QTest::newRow("one ulp above one, large integers")
            << QList<double>{1.0000001192092896, 16777217.0, 123456789.0};
    }
    void coefficientsAreTheDownloadedFloats() {
        QFETCH(QList<double>, rows);
        calc::Result r;
        r.ok = true;
        r.rows.assign(rows.begin(), rows.end());
        const int n = static_cast<int>(rows.size());
        QString invalid;
        const auto block =
            CoefficientBlock(2, EnablePrecision, OpWritePrecision, r.rows, 1, n, &invalid);
        QVERIFY2(block, qPrintable(invalid));
        CalibrationLog log;
        log.Add(2, QStringLiteral("精度标定"), r, 1, n);
        ui::CertificateInfo info;
        info.address = 2;
        info.at = QDateTime::currentDateTime();
        info.entries = log.Entries(2);
        const QList<Line> lines = Lines(ui::CertificateCsv(info));
        for (int i = 0; i < n; ++i) {
            // The block carries each value little-endian from byte 17 on.
            std::uint32_t sent = 0;
            for (int b = 3; b >= 0; --b) sent = sent << 8 | (*block)[17 + 4 * i + b];
            const auto it = std::find_if(lines.begin(), lines.end(), [&](const Line& l) {
                return l.section == "精度标定" && l.name == QString("系数%1").arg(i + 1);
            });
            QVERIFY2(it != lines.end(), qPrintable(QString::number(i + 1)));
            // Read back as a program would, with the C library.
            const float back = std::strtof(it->value.toLatin1().constData(), nullptr);
            QVERIFY2(std::bit_cast<std::uint32_t>(back) == sent,
                     qPrintable(QString("%1: %2 reads back as %3, sent %4")
                                    .arg(i + 1)
                                    .arg(it->value)
                                    .arg(std::bit_cast<std::uint32_t>(back), 8, 16)
                                    .arg(sent, 8, 16)));
        }
    }

    void figureLinesAreTheResultSeries_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("count");  // coefficients downloaded
        QTest::addColumn<int>("which");  // 0 precision, 1 orthogonal, 2/3 temperature full/zero
        // The chart and legend each series of the result is written under, in its order.
        QTest::addColumn<QStringList>("names");
        QTest::newRow("precision") << "精度标定" << PrecisionValues << 0
                                   << QStringList{"X 轴角度误差/标定前", "X 轴角度误差/标定后",
                                                  "Y 轴角度误差/标定前", "Y 轴角度误差/标定后"};
        QTest::newRow("orthogonal") << "正交标定" << OrthogonalValues << 1
                                    << QStringList{"各记录合成倾角（相对本坡均值）/标定前",
                                                   "各记录合成倾角（相对本坡均值）/标定后"};
        QStringList full;
        for (const char* g :
             {"零点 X轴", "零点 Y轴", "X轴+30°面", "X轴-30°面", "Y轴+30°面", "Y轴-30°面"})
            for (const char* phase : {"标定前", "标定后"})
                full << QString("角度随温度的变化：%1/%2").arg(g, phase);
        QTest::newRow("temperature, full") << "温度补偿" << TemperatureValues << 2 << full;
        QTest::newRow("temperature, zero point")
            << "温度补偿(零点)" << TemperatureValues << 3 << full.mid(0, 4);
    }
    void figureLinesAreTheResultSeries() {
        QFETCH(QString, kind);
        QFETCH(int, count);
        QFETCH(int, which);
        QFETCH(QStringList, names);
        const calc::Result r = which == 0   ? PrecisionResult(dir)
                               : which == 1 ? OrthogonalResult(dir)
                                            : TemperatureResult(dir, which == 2 ? 1 : 0);
        QVERIFY2(r.ok, r.error.c_str());
        CalibrationLog log;
        log.Add(2, kind, r, 1, count);
        ui::CertificateInfo info;
        info.productCode = "KB417-X";
        info.address = 2;
        info.at = QDateTime::currentDateTime();
        info.entries = log.Entries(2);
        const QByteArray csv = ui::CertificateCsv(info);

        // Every point, in order, under its chart and legend; x after the last "/", y as value.
        QList<Line> figure;
        for (const Line& l : Lines(csv))
            if (l.section == kind + "图") figure.append(l);
        int at = 0, series = 0;
        for (const calc::Figure& f : r.figures)
            for (const calc::Series& s : f.series) {
                QVERIFY(series < names.size());
                for (const calc::Point& p : s.points) {
                    QVERIFY2(at < figure.size(), qPrintable(names[series]));
                    const Line& l = figure[at++];
                    const qsizetype cut = l.name.lastIndexOf('/');
                    QCOMPARE(l.name.left(cut), names[series]);
                    // Exactly, not within QCOMPARE's tolerance for doubles.
                    const double x = l.name.mid(cut + 1).toDouble(), y = l.value.toDouble();
                    QVERIFY2(x == p.x && y == p.y, qPrintable(QString("%1,%2 written for %3, %4")
                                                                  .arg(l.name, l.value)
                                                                  .arg(p.x, 0, 'g', 17)
                                                                  .arg(p.y, 0, 'g', 17)));
                }
                ++series;
            }
        QCOMPARE(series, names.size());
        QCOMPARE(figure.size(), at);

        // A reader of the lines before the figures finds them exactly where they were.
        ui::CertificateInfo plain = info;
        plain.entries[0].figures.clear();
        const QByteArray old = ui::CertificateCsv(plain);
        QVERIFY(csv.startsWith(old));
        QVERIFY(Lines(csv.mid(old.size())).size() == figure.size());
    }

    void pdfHoldsTextsAndCharts() {
        CalibrationLog log;
        const calc::Result p = PrecisionResult(dir), o = OrthogonalResult(dir),
                           t = TemperatureResult(dir, 1);
        QVERIFY(p.ok && o.ok && t.ok);
        log.Add(2, "精度标定", p, 1, PrecisionValues);
        log.Add(2, "正交标定", o, 1, OrthogonalValues);
        log.Add(2, "温度补偿", t, 1, TemperatureValues);
        // A figure with points that are not numbers, or none at all, must still draw.
        calc::Result odd = o;
        odd.figures[0].series[0].points.push_back({std::nan(""), 1.0});
        odd.figures[0].series[1].points = {{1.0, std::numeric_limits<double>::infinity()}};
        log.Add(2, "正交标定", odd, 1, OrthogonalValues);
        ui::CertificateInfo info;
        info.productCode = "KB417-PMFANAFAAH24-06-01042F";
        info.address = 2;
        info.station = "工位1";
        info.at = QDateTime::currentDateTime();
        info.entries = log.Entries(2);
        QString error;
        const auto files = ui::MakeCertificate(dir.path(), info, &error);
        QVERIFY2(files, qPrintable(error));
        QVERIFY(files->at(0).endsWith("/证书/KB417-PMFANAFAAH24-06-01042F/2号-" +
                                      info.at.toString("yyyyMMdd") + ".pdf"));
        if (const QString keep = qEnvironmentVariable("TILTLINK_E2E_SHOTS"); !keep.isEmpty()) {
            QFile::remove(keep + "/certificate-all.pdf");
            QFile::copy(files->at(0), keep + "/certificate-all.pdf");
        }
        QFile f(files->at(0));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.trimmed().endsWith("%%EOF"));
        // Thirteen charts at most three to a page: the text breaks onto five pages or more.
        const qsizetype pages = bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                                bytes.count("/Type /Page ") + bytes.count("/Type /Page/");
        QVERIFY2(pages >= 5, qPrintable(QString::number(pages)));

        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed: the PDF's text is not checked");
        const QString text = NoSpace(Text(files->at(0)));
        QVERIFY(!text.isEmpty());
        QStringList wanted{"倾角传感器标定证书",
                           info.productCode,
                           "工位1",
                           "标定前",
                           "标定后",
                           "X轴角度误差",
                           "Y轴角度误差",
                           "各记录合成倾角（相对本坡均值）",
                           "角度随温度的变化：零点X轴",
                           "角度随温度的变化：Y轴-30°面",
                           "传感器温度(℃)",
                           "记录号",
                           QString("第%1页").arg(pages)};
        for (const CalibrationEntry& e : info.entries)
            for (std::size_t i = 0; i < e.coefficients.size(); ++i)
                wanted << QString("%1=%2").arg(i + 1).arg(
                    QString::number(e.coefficients[i], 'g', 9));
        for (const QString& w : wanted) QVERIFY2(text.contains(w), qPrintable(w));
    }

    // The product code through the window, ChanPin_XX empty: what the sensor answers to the
    // read, the code the certificate is made with and what the status line says.
    // The longest code a sensor holds stays whole on the page: it wraps instead of running off.
    void longProductCodeWraps() {
        QTemporaryDir dir;
        ui::CertificateInfo info;
        for (int i = 0; i < 24; ++i)
            info.productCode += QString("KB417X%1,").arg(i, 3, 10, QChar('0'));
        info.productCode.chop(1);
        info.address = 9;
        info.at = QDateTime::currentDateTime();
        CalibrationLog log;
        AddCalibration(log, 9);
        info.entries = log.Entries(9);
        QString error;
        const auto files = ui::MakeCertificate(dir.path(), info, &error);
        QVERIFY2(files, qPrintable(error));
        if (const QString keep = qEnvironmentVariable("TILTLINK_E2E_SHOTS"); !keep.isEmpty()) {
            QFile::remove(keep + "/certificate-long.pdf");
            QFile::copy(files->at(0), keep + "/certificate-long.pdf");
        }
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed: the PDF's text is not checked");
        QVERIFY(NoSpace(Text(files->at(0))).contains(info.productCode));
    }

    void productCodeReadFromTheSensor_data() {
        // set: the output button the operator pressed before (none, "单次输出", "连续输出").
        QTest::addColumn<QString>("set");
        QTest::addColumn<QByteArray>("reply");  // to the read request; empty: silent
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("status");  // what the status line starts with
        const QByteArray frame = Q(BuildHexFrame(2, 150, -75, 25));
        QTest::newRow("a code") << "" << QByteArray("$KB417-PMF24$\r\n") << "KB417-PMF24"
                                << "证书已保存: ";
        QTest::newRow("a streaming sensor is quieted first and streams again")
            << "Command35" << QByteArray("$KB417-PMF24$\r\n") << "KB417-PMF24"
            << "证书已保存: ";
        QTest::newRow("a sensor in single output stays there")
            << "Command34" << QByteArray("$KB417-PMF24$\r\n") << "KB417-PMF24"
            << "证书已保存: ";
        QTest::newRow("silent sensor")
            << "" << QByteArray() << ""
            << "证书已保存,产品编码未读出(2号地址传感器2500 ms内没有回答): ";
        QTest::newRow("an answer that is no factory information")
            << "" << frame << ""
            << "证书已保存,产品编码未读出(2号地址传感器的回答不是工厂信息): ";
        QTest::newRow("a sensor without a code")
            << "" << QByteArray("$$\r\n") << ""
            << "证书已保存,产品编码未读出(传感器里没有产品编码): ";
        QTest::newRow("a reply cut short")
            << "" << QByteArray("$KB4") << ""
            << "证书已保存,产品编码未读出(2号地址传感器的工厂信息不完整(收到4字节)): ";
    }
    void productCodeReadFromTheSensor() {
        QFETCH(QString, set);
        QFETCH(QByteArray, reply);
        QFETCH(QString, code);
        QFETCH(QString, status);
        testing::MemoryWindowRig r;
        r.Open();
        const QByteArray single = Q(CommandFrame(2, OpSingleOutput)),
                         request = Q(FactoryReadRequest(2)),
                         continuous = Q(CommandFrame(2, OpContinuousOutput));
        const QByteArray frame = Q(BuildHexFrame(2, 150, -75, 25));
        bool streaming = false;
        r.link.responder = [&](const QByteArray& w) {
            if (w == single) streaming = false;
            if (w == continuous) streaming = true;
            if (w == single) return frame;  // its one reading
            return w == request ? reply : QByteArray();
        };
        QTimer stream;
        QObject::connect(&stream, &QTimer::timeout, [&] {
            if (streaming) r.link.Inject(frame);
        });
        stream.start(20);
        if (!set.isEmpty()) {
            r.window->findChild<QPushButton*>(set)->click();
            r.link.TakeWrites();
        }
        QTest::qWait(50);
        AddCalibration(*r.window->Log(), 2);

        QElapsedTimer t;
        t.start();
        const auto files = r.window->MakeCertificate();
        QVERIFY(files);
        QVERIFY2(t.elapsed() < FactoryReadTimeoutMs + 2000,
                 qPrintable(QString::number(t.elapsed())));
        // Continuous output again only where the operator had it; a sensor whose output the
        // program never set stays in single output and the status line says how to go on.
        const QList<QByteArray> sent = set == "Command35"
                                           ? QList<QByteArray>{single, request, continuous}
                                           : QList<QByteArray>{single, request};
        QCOMPARE(r.link.TakeWrites(), sent);
        QCOMPARE(streaming, set == "Command35");
        QVERIFY2(r.window->StatusText().startsWith(status), qPrintable(r.window->StatusText()));
        QCOMPARE(
            r.window->StatusText().endsWith("2号地址传感器停在单次输出,按\"连续输出\"恢复显示"),
            set.isEmpty());
        QVERIFY(r.window->Timer(2).IsEnabled());  // the HEX reader runs again
        QVERIFY(!r.window->Timer(3).IsEnabled());
        QVERIFY(files->at(0).contains(
            QString("/证书/%1/2号-").arg(code.isEmpty() ? QString("无产品编码") : code)));
        QFile csv(files->at(1));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QVERIFY(Lines(csv.readAll()).value(1).value == code);
        if (code.isEmpty() && !QStandardPaths::findExecutable("pdftotext").isEmpty())
            QVERIFY(NoSpace(Text(files->at(0))).contains("产品编码:(未读出)"));
    }

    // A code composed in this session is the one the certificate takes; the sensor is not asked.
    void composedCodeWins() {
        testing::MemoryWindowRig r;
        r.Open();
        r.L().Command10->click();
        ui::Form3* form = nullptr;
        for (ui::Form3* f : r.window->findChildren<ui::Form3*>("Form3"))
            if (f->isVisible()) form = f;
        QVERIFY(form);
        const QString code = form->Label6->text();
        QVERIFY(!code.isEmpty());
        form->Command1->click();  // 确定: the code becomes ChanPin_XX
        AddCalibration(*r.window->Log(), 2);
        r.link.TakeWrites();
        // Through the tools menu, as the operator makes it.
        QAction* make = nullptr;
        for (QAction* a : r.window->ToolsMenu()->actions())
            if (a->text() == "生成证书") make = a;
        QVERIFY(make);
        make->trigger();
        QVERIFY(r.link.Writes().isEmpty());
        QVERIFY2(r.window->StatusText().startsWith("证书已保存: "),
                 qPrintable(r.window->StatusText()));
        QVERIFY(QFile::exists(r.paths.DataRoot() + "/证书/" + code.trimmed() + "/2号-" +
                              QDate::currentDate().toString("yyyyMMdd") + ".csv"));
    }

    // The certificate of an address takes the code known for that address, never the code of
    // another one. Steps: "c<a>" composes a code while the window follows a, "w<a>" writes the
    // composed code to a, "r<a>" reads a's factory information ("读工厂信息"); then the
    // certificate of `address`. Every sensor <a> holds "KB417-S<a>".
    void certificateTakesItsOwnAddressCode_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("address");
        QTest::addColumn<QString>("code");  // "composed", or the code expected
        QTest::addColumn<bool>("asked");    // the sensor is asked for its code
        QTest::newRow("composed for 2, certificate of 3")
            << QStringList{"c2"} << 3 << "KB417-S3" << true;
        QTest::newRow("composed for 2, certificate of 2")
            << QStringList{"c2"} << 2 << "composed" << false;
        QTest::newRow("composed at 2, written to 3, certificate of 3")
            << QStringList{"c2", "w3"} << 3 << "composed" << false;
        QTest::newRow("composed at 2, written to 3, certificate of 2")
            << QStringList{"c2", "w3"} << 2 << "KB417-S2" << true;
        QTest::newRow("composed and written at 4, certificate of 2")
            << QStringList{"c4", "w4"} << 2 << "KB417-S2" << true;
        QTest::newRow("read from 4, composed for 2, certificate of 4")
            << QStringList{"r4", "c2"} << 4 << "KB417-S4" << false;
        QTest::newRow("composed for 3, then read from 3: the sensor's code")
            << QStringList{"c3", "r3"} << 3 << "KB417-S3" << false;
    }
    void certificateTakesItsOwnAddressCode() {
        QFETCH(QStringList, steps);
        QFETCH(int, address);
        QFETCH(QString, code);
        QFETCH(bool, asked);
        testing::MemoryWindowRig r;
        r.Open();
        r.link.responder = [](const QByteArray& w) {
            for (int a = 0; a < 8; ++a)
                if (w == Q(FactoryReadRequest(static_cast<std::uint8_t>(a))))
                    return QByteArray("$KB417-S") + QByteArray::number(a) + "$\r\n";
            return QByteArray();
        };
        const auto follow = [&](int a) {
            r.L().Text5->setText(QString::number(a));
            return QTest::qWaitFor([&] { return r.window->Address().Address() == a; }, 2000);
        };
        QString composed;
        for (const QString& step : steps) {
            QVERIFY(follow(step.mid(1).toInt()));
            if (step[0] == 'c') {
                r.L().Command10->click();
                ui::Form3* form = nullptr;
                for (ui::Form3* f : r.window->findChildren<ui::Form3*>("Form3"))
                    if (f->isVisible()) form = f;
                QVERIFY(form);
                composed = form->Label6->text();
                form->Command1->click();  // 确定
            } else if (step[0] == 'w') {
                r.L().Command9->click();
            } else {
                r.L().Command7->click();
                for (ui::Form3* f : r.window->findChildren<ui::Form3*>("Form3"))
                    if (f->isVisible()) f->close();  // the read opened it for viewing
            }
        }
        QVERIFY(!composed.isEmpty());
        QVERIFY(composed != "KB417-S2" && composed != "KB417-S3");
        QVERIFY(follow(address));
        AddCalibration(*r.window->Log(), static_cast<std::uint8_t>(address));
        r.link.TakeWrites();
        const auto files = r.window->MakeCertificate();
        QVERIFY(files);
        const QList<QByteArray> writes = r.link.TakeWrites();
        QCOMPARE(writes.contains(Q(FactoryReadRequest(static_cast<std::uint8_t>(address)))), asked);
        for (int other = 0; other < 8; ++other)
            if (other != address)
                QVERIFY(!writes.contains(Q(FactoryReadRequest(static_cast<std::uint8_t>(other)))));
        const QString wanted = code == "composed" ? composed.trimmed() : code;
        QFile csv(files->at(1));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QCOMPARE(Lines(csv.readAll()).value(1).value.trimmed(), wanted);
        QVERIFY2(files->at(0).contains(QString("/证书/%1/%2号-").arg(wanted).arg(address)),
                 qPrintable(files->at(0)));
    }

    // Without a calibration of the day nothing is written and the operator is told why; the
    // window does not even ask the sensor for its code.
    void refusedWithoutACalibrationOfTheDay() {
        QTemporaryDir root;
        ui::CertificateInfo info;
        info.address = 4;
        info.at = QDateTime::currentDateTime();
        QString error;
        QVERIFY(!ui::MakeCertificate(root.path(), info, &error));
        QCOMPARE(error, QString("4号地址倾角今天没有做过标定,没有生成证书"));
        QVERIFY(QDir(root.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
        info.at = QDateTime(QDate(2024, 6, 1), QTime(9, 0));
        QVERIFY(!ui::MakeCertificate(root.path(), info, &error));
        QCOMPARE(error, QString("4号地址倾角2024-06-01没有做过标定,没有生成证书"));

        testing::MemoryWindowRig r;
        r.Open();
        r.link.TakeWrites();
        QVERIFY(!r.window->MakeCertificate());
        QCOMPARE(r.window->StatusText(), QString("2号地址倾角今天没有做过标定,没有生成证书"));
        QVERIFY(r.link.Writes().isEmpty());
        QVERIFY(!QDir(r.paths.DataRoot() + "/证书").exists());
    }

    // Each calibration with a pass mark says whether it passed and by which rule, after every
    // older line of the CSV, and in the PDF; 4-20 mA and antenna have no mark and no verdict.
    void verdictsAndTheirRules() {
        CalibrationLog log;
        const calc::Result p = PrecisionResult(dir), o = OrthogonalResult(dir),
                           t = TemperatureResult(dir, 1);
        QVERIFY(p.ok && o.ok && t.ok);
        calc::Result bad = p;
        bad.rows[27] = 0.25;  // largest error after: above the mark
        log.Add(2, "精度标定", p, 1, PrecisionValues, {}, Judge(JudgedCalibration::Precision, p));
        log.Add(2, "正交标定", o, 1, OrthogonalValues, {}, Judge(JudgedCalibration::Orthogonal, o));
        log.Add(2, "温度补偿", t, 1, TemperatureValues, {},
                Judge(JudgedCalibration::Temperature, t));
        log.Add(2, "精度标定", bad, 1, PrecisionValues, {},
                Judge(JudgedCalibration::Precision, bad));
        ui::CertificateInfo info;
        info.productCode = "KB417-V";
        info.address = 2;
        info.at = QDateTime::currentDateTime();
        info.entries = log.Entries(2);
        const QByteArray csv = ui::CertificateCsv(info);
        ui::CertificateInfo plain = info;
        for (CalibrationEntry& e : plain.entries) e.verdict.reset();
        const QByteArray old = ui::CertificateCsv(plain);
        QVERIFY(csv.startsWith(old));
        const QList<Line> added = Lines(csv.mid(old.size()));
        const QList<Line> wanted = {
            {"精度标定", "判定", "合格"},
            {"精度标定", "判定依据", "补偿后最大角度误差 < 0.1°"},
            {"精度标定", "判定数值", QString::number(p.rows[27], 'g', 9)},
            {"正交标定", "判定", "合格"},
            {"正交标定", "判定依据", "补偿后合成倾角偏差范围 < 0.2°"},
            {"正交标定", "判定数值", QString::number(o.rows[12] - o.rows[13], 'g', 9)},
            {"温度补偿", "判定", "合格"},
            {"温度补偿", "判定依据", "补偿后最大角度变化 < 0.1°"},
            {"温度补偿", "判定数值", QString::number(t.merits[1].value, 'g', 9)},
            {"精度标定", "判定", "不合格"},
            {"精度标定", "判定依据", "补偿后最大角度误差 < 0.1°"},
            {"精度标定", "判定数值", "0.25"},
        };
        QCOMPARE(added.size(), wanted.size());
        for (int i = 0; i < wanted.size(); ++i) {
            QCOMPARE(added[i].section, wanted[i].section);
            QCOMPARE(added[i].name, wanted[i].name);
            QCOMPARE(added[i].value, wanted[i].value);
        }
        QString error;
        QTemporaryDir root;
        const auto files = ui::MakeCertificate(root.path(), info, &error);
        QVERIFY2(files, qPrintable(error));
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed: the PDF's text is not checked");
        const QString text = NoSpace(Text(files->at(0)));
        QCOMPARE(text.count("判定:合格"), 3);
        QCOMPARE(text.count("判定:不合格"), 1);
        QVERIFY(text.contains("判定依据:补偿后最大角度误差<0.1°"));
    }

    // U from s_res and the 0.01° resolution, to two significant digits, and the place the
    // results are rounded to: a carry into the next decade keeps two digits, not three.
    void uncertaintyHasTwoSignificantDigits_data() {
        QTest::addColumn<double>("sres");
        QTest::addColumn<QString>("U");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("result");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no scatter: the resolution alone")
            << 0.0 << "0.0058" << 4 << 0.0123456789 << "0.0123";
        QTest::newRow("scatter and resolution") << 0.003 << "0.0083" << 4 << -0.04999 << "-0.0500";
        // 2u = 0.0996...: rounds to 0.10, two digits.
        QTest::newRow("carry into the next decade")
            << std::sqrt(0.0498 * 0.0498 - 1e-4 / 12) << "0.10" << 2 << 0.0949 << "0.09";
        QTest::newRow("a degree") << 0.5 << "1.0" << 1 << 0.04 << "0.0";
        QTest::newRow("tens of degrees") << 60.0 << "120" << -1 << 123.4 << "120";
        QTest::newRow("a tiny negative result has no sign")
            << 0.0 << "0.0058" << 4 << -0.00001 << "0.0000";
    }
    void uncertaintyHasTwoSignificantDigits() {
        QFETCH(double, sres);
        QFETCH(QString, U);
        QFETCH(int, decimals);
        QFETCH(double, result);
        QFETCH(QString, shown);
        const auto u = ui::UncertaintyFrom(sres);
        QVERIFY(u);
        QCOMPARE(u->standard, std::sqrt(sres * sres + 1e-4 / 12));
        QCOMPARE(ui::Rounded(u->expanded, u->decimals), U);
        QCOMPARE(u->decimals, decimals);
        QCOMPARE(ui::Rounded(result, u->decimals), shown);
        QVERIFY(!ui::UncertaintyFrom(std::nan("")));
        QVERIFY(!ui::UncertaintyFrom(-1.0));
    }

    // A certificate of a precision and a temperature calibration as an auditor reads it: one
    // number on every page, "第 n 页 共 N 页" on each, the end marked on the last; the
    // turntable past its due date flagged, the chamber not; U with two significant digits
    // and the results to its place; the block as sent and the record file's SHA-256; a valid
    // PDF with every font embedded. A second certificate takes the next number, and a
    // counter that cannot be read stops the certificate rather than start again at 1.
    void auditorReadsNumberPagesReferencesAndUncertainty() {
        QTemporaryDir root;
        CalibrationLog log;
        const calc::Result p = PrecisionResult(dir), t = TemperatureResult(dir, 1);
        QVERIFY(p.ok && t.ok);
        log.Add(2, "精度标定", p, 1, PrecisionValues, {}, Judge(JudgedCalibration::Precision, p));
        log.Add(2, "温度补偿", t, 1, TemperatureValues, {},
                Judge(JudgedCalibration::Temperature, t));
        ui::CertificateInfo info;
        info.productCode = "KB417-PMFANAFAAH24-06-01042F";
        info.address = 2;
        info.station = "Line 3/A";
        info.operatorName = "张工";
        info.roomTemperatureC = 23.5;
        info.at = QDateTime(QDate(2025, 3, 10), QTime(10, 0));
        info.entries = log.Entries(2);
        for (CalibrationEntry& e : info.entries) e.at = info.at;
        info.references[0] = {"TT-90 转台", "SN-001", QDate(2025, 3, 9)};     // a day past
        info.references[1] = {"GDW-100 温箱", "SN-002", QDate(2025, 3, 10)};  // due today
        QString invalid;
        const auto block = CoefficientBlock(2, EnablePrecision, OpWritePrecision, p.rows, 1,
                                            PrecisionValues, &invalid);
        QVERIFY(block);
        const QString record = Write(dir, "p-record.txt", testing::IdealPrecisionFile(-90, 90, 10));
        const QByteArray sent(reinterpret_cast<const char*>(block->data()),
                              static_cast<qsizetype>(block->size()));
        ui::EntryTrace trace;
        trace.blockSent = sent;
        trace.recordFiles = {record};
        info.traces = {trace};
        QString error;
        const auto files = ui::MakeCertificate(root.path(), info, &error);
        QVERIFY2(files, qPrintable(error));
        const QString number = "TL-Line_3_A-20250310-0001";
        if (const QString keep = qEnvironmentVariable("TILTLINK_E2E_SHOTS"); !keep.isEmpty()) {
            QFile::remove(keep + "/certificate-audit.pdf");
            QFile::copy(files->at(0), keep + "/certificate-audit.pdf");
        }

        // The CSV: the older lines exactly as before, then the new ones.
        QFile csvFile(files->at(1));
        QVERIFY(csvFile.open(QIODevice::ReadOnly));
        const QByteArray csv = csvFile.readAll();
        ui::CertificateInfo numbered = info;
        numbered.number = number;
        QVERIFY(csv.startsWith(ui::CertificateCsv(numbered)));
        QMap<QString, QString> added;
        for (const Line& l : Lines(csv.mid(ui::CertificateCsv(numbered).size())))
            added.insert(l.section + "," + l.name, l.value);
        QCOMPARE(added.value("证书,编号"), number);
        QCOMPARE(added.value("传感器,型号"), QString("KB417"));
        QCOMPARE(added.value("证书,操作员"), QString("张工"));
        QCOMPARE(added.value("环境,室温(℃)"), QString("23.5"));
        QCOMPARE(added.value("参考设备,转台状态"), QString("已过校准有效期"));
        QCOMPARE(added.value("参考设备,温箱状态"), QString("有效"));
        QVERIFY(!added.contains("参考设备,电流表(4-20 mA)状态"));  // no 4-20 mA calibration
        // s_res 0: U is the resolution's alone, 0.0058, the results to four places.
        QCOMPARE(added.value("精度标定,扩展不确定度U(k=2)(度)"), QString("0.0058"));
        QCOMPARE(added.value("精度标定,调整前最大角度误差(度)"),
                 QString::number(p.rows[26], 'f', 4));
        QCOMPARE(added.value("精度标定,调整后最大角度误差(度)"), ui::Rounded(p.rows[27], 4));
        const QString tU = added.value("温度补偿,扩展不确定度U(k=2)(度)");
        QVERIFY2(QRegularExpression("^0\\.0*[1-9][0-9]$").match(tU).hasMatch(), qPrintable(tU));
        const int tPlaces = static_cast<int>(tU.size() - 2);
        QCOMPARE(added.value("温度补偿,调整后最大角度变化(度)").section('.', 1).size(), tPlaces);
        QCOMPARE(added.value("精度标定,下载数据块"), QString(sent.toHex(' ').toUpper()));
        QCOMPARE(added.value("温度补偿,下载数据块"), QString("—"));
        QFile rf(record);
        QVERIFY(rf.open(QIODevice::ReadOnly));
        QCOMPARE(
            added.value("精度标定,记录文件SHA-256"),
            QString(QCryptographicHash::hash(rf.readAll(), QCryptographicHash::Sha256).toHex()));
        QCOMPARE(added.value("温度补偿,温箱程序"), QString("—"));
        QCOMPARE(added.value("精度标定,数据库记录"), QString("—"));

        // The PDF, page by page.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty() ||
            QStandardPaths::findExecutable("qpdf").isEmpty() ||
            QStandardPaths::findExecutable("pdffonts").isEmpty())
            QSKIP("poppler-utils or qpdf is not installed: the PDF is not checked");
        const auto [checked, checkOut] = Run("qpdf", {"--check", files->at(0)});
        QVERIFY2(checked == 0, qPrintable(checkOut));
        const auto [listed, fonts] = Run("pdffonts", {files->at(0)});
        QCOMPARE(listed, 0);
        const QStringList fontRows = fonts.split('\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fontRows.isEmpty());
        for (const QString& row : fontRows) {
            // name, type (may hold blanks), encoding, then emb sub uni: "yes" or "no".
            const QStringList f = row.simplified().split(' ');
            QVERIFY2(f.size() >= 6 && f[f.size() - 5] == "yes", qPrintable(row));
        }
        const auto [infoRc, pdfInfo] = Run("pdfinfo", {files->at(0)});
        QCOMPARE(infoRc, 0);
        const int pages = QRegularExpression("Pages:\\s+(\\d+)").match(pdfInfo).captured(1).toInt();
        QVERIFY2(pages >= 3, qPrintable(pdfInfo));
        {
            // PDF/A-1b: the identification in the metadata and an output intent.
            QFile pdf(files->at(0));
            QVERIFY(pdf.open(QIODevice::ReadOnly));
            const QByteArray bytes = pdf.readAll();
            QVERIFY(bytes.contains("pdfaid:part=\"1\" pdfaid:conformance=\"B\""));
            QVERIFY(bytes.contains("/OutputIntents"));
        }
        for (int n = 1; n <= pages; ++n) {
            const QString page = NoSpace(PageText(files->at(0), n));
            QVERIFY2(page.contains(QString("第%1页共%2页").arg(n).arg(pages)), qPrintable(page));
            QVERIFY2(page.contains("证书编号:" + number), qPrintable(QString::number(n)));
            QCOMPARE(page.contains("——证书结束——"), n == pages);
        }
        const QString text = NoSpace(LayoutText(files->at(0)));
        for (const QString& w :
             {QString("型号:KB417"), QString("操作员:张工"), QString("批准人:_"),
              QString("室温:23.5℃"), QString("转台TT-90转台SN-0012025-03-09已过校准有效期"),
              QString("温箱GDW-100温箱SN-0022025-03-10有效"),
              QString("判定规则:测量结果小于限值为合格"),
              QString("最大角度误差(度)%1%2 0.0058")
                  .arg(QString::number(p.rows[26], 'f', 4), ui::Rounded(p.rows[27], 4))
                  .remove(' '),
              QString(sent.toHex(' ').toUpper()).remove(' ')})
            QVERIFY2(text.contains(w), qPrintable(w));
        QCOMPARE(text.count("已过校准有效期"), 2);  // the turntable's row and the warning

        // The next certificate of the station takes the next number.
        const auto again = ui::MakeCertificate(root.path(), info, &error);
        QVERIFY2(again, qPrintable(error));
        QFile second(again->at(1));
        QVERIFY(second.open(QIODevice::ReadOnly));
        QVERIFY(second.readAll().contains("证书,编号,TL-Line_3_A-20250310-0002\r\n"));
        // A counter that holds no count is not started again.
        QFile counter(root.filePath("证书编号/Line_3_A.txt"));
        QVERIFY(counter.open(QIODevice::WriteOnly | QIODevice::Truncate));
        counter.write("garbled");
        counter.close();
        QFile::remove(again->at(1));
        QVERIFY(!ui::MakeCertificate(root.path(), info, &error));
        QVERIFY2(error.contains("为免编号重复"), qPrintable(error));
        QVERIFY(!QFile::exists(again->at(1)));
    }
};

QTEST_MAIN(CertificateTest)
#include "CertificateTest.moc"
