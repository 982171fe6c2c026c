// The figure window on real results of the precision and orthogonal calculations: charts,
// Chinese titles and series, merits, axis ranges, the close signal and the drawing.
// With TILTLINK_FIGURE_PNG_DIR set, pictures of the windows are saved there for a look.
#include <QChart>
#include <QCloseEvent>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

#include "Calc.h"
#include "FigureWindow.h"
#include "Physics.h"
#include "RecordFormats.h"
#include "SensorModel.h"

using namespace tiltlink;

namespace {

constexpr double D = std::numbers::pi / 180;

std::string WriteFile(const QTemporaryDir& dir, const char* name, const std::string& bytes) {
    const std::string path = dir.filePath(name).toStdString();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// A precision sweep file from a unit with bias, scale and cross-axis errors, so the errors
// before the calibration are clearly larger than after.
std::string PrecisionFile(double start, double end, double interval) {
    const sim::SensorModel firmware;
    std::string file = RecordFileHead();
    long long number = 2;
    for (int axis = 0; axis < 2; ++axis)
        for (double a = start; a <= end + 1e-9; a += interval) {
            const double s = std::sin(a * D), c = std::cos(a * D);
            const double gx = axis == 0 ? s : 0.0, gy = axis == 0 ? 0.0 : s;
            const sim::RawSample raw{1.004 * gx + 0.003 * gy + 0.006,
                                     0.995 * gy - 0.002 * gx - 0.004, 1.002 * c + 0.01, 24.0};
            file += AccelRecordLine(number++, firmware.AccelLine(raw));
        }
    return file;
}

// An orthogonal file (zero plane twice, left side face twice, one slope at eight headings)
// from a unit whose x and y readings are not quite orthogonal.
std::string OrthogonalFile() {
    const auto reads = [](const sim::Vec3& up) {
        const double gx = up.x + 0.012 * up.y, gy = 0.994 * up.y;
        const auto angle = [](double v) {
            return QString::number(std::asin(std::clamp(v, -1.0, 1.0)) / D, 'f', 2).toStdString();
        };
        return std::make_pair(angle(gx), angle(gy));
    };
    std::vector<sim::Vec3> poses = {sim::OnPlane(0.3, -0.2, 0), sim::OnPlane(0.3, -0.2, 180),
                                    sim::OnLeftSideFace(0.3, -0.2, false),
                                    sim::OnLeftSideFace(0.3, -0.2, true)};
    for (int h = 0; h < 360; h += 45) poses.push_back(sim::OnSlope(10, h));
    std::string file = RecordFileHead();
    for (std::size_t i = 0; i < poses.size(); ++i) {
        const auto [x, y] = reads(poses[i]);
        file += OrthoRecordLine(static_cast<int>(i) + 1, x, y);
    }
    return file;
}

calc::Result HandResult(std::vector<calc::Point> points) {
    calc::Result r;
    r.ok = true;
    r.figures = {{"a new figure", "position (deg)", "error (deg)", {{"before", points}}}};
    r.merits = {{"something new (deg)", 0.5}};
    return r;
}

QImage Picture(QWidget& w, const QString& name) {
    w.show();
    QCoreApplication::processEvents();
    const QImage image = w.grab().toImage();
    const QByteArray dir = qgetenv("TILTLINK_FIGURE_PNG_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name + ".png"));
    }
    return image;
}

// The texts of all labels of the window, as a person reads them.
QString ShownText(const QWidget& w) {
    QStringList texts;
    for (const QLabel* label : w.findChildren<QLabel*>()) texts << label->text();
    return texts.join(QStringLiteral("    "));
}

// The number shown after `word` on the merit line; NaN when the word or the number is missing.
double MeritShown(const QString& merits, const char* word) {
    const int at = merits.indexOf(QString::fromUtf8(word));
    if (at < 0) return std::nan("");
    const QString shown = merits.mid(at).section(QStringLiteral("："), 1, 1).section(' ', 0, 0);
    bool number = false;
    const double value = shown.toDouble(&number);
    return number ? value : std::nan("");
}

bool Near(double shown, double value) {
    return std::abs(shown - value) <= 1e-6 + 1e-3 * std::abs(value);
}

int DistinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

}  // namespace

class FigureWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void PrecisionResult();
    void OrthogonalResult();
    void Texts_data();
    void Texts();
    void AxisRanges_data();
    void AxisRanges();
    void NothingToDraw();
    void ManyFigures();
    void ClosedOnce_data();
    void ClosedOnce();
};

void FigureWindowTest::PrecisionResult() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const calc::Result r =
        calc::Precision(WriteFile(dir, "p.txt", PrecisionFile(-30, 30, 5)), -30, 30, 5);
    QVERIFY2(r.ok, r.error.c_str());

    ui::FigureWindow w(QStringLiteral("精度标定结果"), r);
    QCOMPARE(w.windowTitle(), QStringLiteral("精度标定结果"));
    QCOMPARE(w.ChartCount(), 2);
    for (int c = 0; c < 2; ++c) {
        QCOMPARE(w.SeriesNames(c), (QStringList{"补偿前", "补偿后"}));
        QCOMPARE(w.AxisTitle(c, Qt::Horizontal), QStringLiteral("位置 (°)"));
        QVERIFY2(w.AxisTitle(c, Qt::Vertical).endsWith(QStringLiteral("角度误差 (°)")),
                 qPrintable(w.AxisTitle(c, Qt::Vertical)));
    }
    QVERIFY(w.AxisTitle(0, Qt::Vertical).startsWith('X'));
    QVERIFY(w.AxisTitle(1, Qt::Vertical).startsWith('Y'));

    // Every merit of the result is on the line, in Chinese, with its value.
    const QString merits = ShownText(w);
    const char* words[] = {"补偿前最大误差", "补偿后最大误差", "补偿后均方根误差", "参考温度"};
    QCOMPARE(r.merits.size(), std::size(words));
    for (std::size_t k = 0; k < r.merits.size(); ++k)
        QVERIFY2(Near(MeritShown(merits, words[k]), r.merits[k].value),
                 qPrintable(merits + " / " + QString::number(r.merits[k].value)));
    // The calibration improves the unit a lot; both figures must show it, not round to zero.
    QVERIFY(r.rows[26] > 10 * r.rows[27]);
    QVERIFY(MeritShown(merits, "补偿后最大误差") > 0);
    QVERIFY2(!merits.contains("deg") && !merits.contains("before"), qPrintable(merits));

    const QImage image = Picture(w, "precision");
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), w.size() * w.devicePixelRatioF());
    QVERIFY2(DistinctColours(image) > 20, "the window draws nearly nothing");
}

void FigureWindowTest::OrthogonalResult() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const calc::Result r = calc::Orthogonal(WriteFile(dir, "o.txt", OrthogonalFile()));
    QVERIFY2(r.ok, r.error.c_str());
    QCOMPARE(r.rows.size(), 14u);

    ui::FigureWindow w(QStringLiteral("正交标定结果"), r);
    QCOMPARE(w.ChartCount(), 1);
    QCOMPARE(w.SeriesNames(0), (QStringList{"补偿前", "补偿后"}));
    QCOMPARE(w.AxisTitle(0, Qt::Horizontal), QStringLiteral("记录号"));
    QVERIFY2(w.AxisTitle(0, Qt::Vertical).startsWith(QStringLiteral("合成倾角")),
             qPrintable(w.AxisTitle(0, Qt::Vertical)));

    // The four figures of merit of the main window, each with the value of its row.
    const QString merits = ShownText(w);
    const char* words[] = {"补偿前最大值", "补偿前最小值", "补偿后最大值", "补偿后最小值"};
    for (int k = 0; k < 4; ++k)
        QVERIFY2(Near(MeritShown(merits, words[k]), r.rows[10 + k]),
                 qPrintable(merits + " / row " + QString::number(r.rows[10 + k])));

    const QImage image = Picture(w, "orthogonal");
    QVERIFY(!image.isNull());
    QVERIFY2(DistinctColours(image) > 20, "the window draws nearly nothing");
}

void FigureWindowTest::Texts_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("shown");
    QTest::newRow("series before") << "before"
                                   << "补偿前";
    QTest::newRow("series after") << "after"
                                  << "补偿后";
    QTest::newRow("position axis") << "table angle (deg)"
                                   << "位置 (°)";
    QTest::newRow("record axis") << "record number"
                                 << "记录号";
    QTest::newRow("merit") << "smallest deviation after (deg)"
                           << "补偿后最小值 (°)";
    QTest::newRow("unknown kept") << "pitch"
                                  << "pitch";
    QTest::newRow("near miss kept") << "Before"
                                    << "Before";
    QTest::newRow("empty") << ""
                           << "";
}

void FigureWindowTest::Texts() {
    QFETCH(QString, given);
    QFETCH(QString, shown);
    QCOMPARE(ui::FigureText(given.toStdString()), shown);
}

void FigureWindowTest::AxisRanges_data() {
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<double>("xLo");  // the data range, all finite points
    QTest::addColumn<double>("xHi");
    QTest::addColumn<double>("yLo");
    QTest::addColumn<double>("yHi");
    QTest::newRow("sweep") << QList<QPointF>{{-90, 0.2}, {0, -0.05}, {90, 0.31}} << -90.0 << 90.0
                           << -0.05 << 0.31;
    QTest::newRow("tiny errors") << QList<QPointF>{{1, 2e-6}, {2, -3e-6}, {3, 1e-6}} << 1.0 << 3.0
                                 << -3e-6 << 2e-6;
    QTest::newRow("flat line") << QList<QPointF>{{6, 0.0}, {7, 0.0}, {8, 0.0}} << 6.0 << 8.0 << 0.0
                               << 0.0;
    QTest::newRow("single point") << QList<QPointF>{{5, 1.5}} << 5.0 << 5.0 << 1.5 << 1.5;
    QTest::newRow("not a number skipped")
        << QList<QPointF>{{1, 0.1}, {2, std::nan("")}, {3, 0.3}, {HUGE_VAL, 9.0}} << 1.0 << 3.0
        << 0.1 << 0.3;
}

void FigureWindowTest::AxisRanges() {
    QFETCH(QList<QPointF>, points);
    QFETCH(double, xLo);
    QFETCH(double, xHi);
    QFETCH(double, yLo);
    QFETCH(double, yHi);
    std::vector<calc::Point> given;
    for (const QPointF& p : points) given.push_back({p.x(), p.y()});
    ui::FigureWindow w("t", HandResult(given));
    QCOMPARE(w.ChartCount(), 1);
    // Unknown labels are shown as the calculation wrote them.
    QCOMPARE(w.AxisTitle(0, Qt::Horizontal), QStringLiteral("position (deg)"));
    QVERIFY(ShownText(w).contains("something new (deg)"));

    const QChart* chart = w.Chart(0);
    QVERIFY(chart);
    const auto check = [](const QAbstractAxis* a, double lo, double hi) {
        const auto* axis = qobject_cast<const QValueAxis*>(a);
        if (!axis) return QStringLiteral("not a value axis");
        const double span = std::max(hi - lo, std::abs(hi) * 0.1);
        const QString got = QStringLiteral("%1..%2 for data %3..%4")
                                .arg(axis->min())
                                .arg(axis->max())
                                .arg(lo)
                                .arg(hi);
        if (!std::isfinite(axis->min()) || !std::isfinite(axis->max())) return got;
        // Every point strictly inside (a margin), and the data still fills a good part.
        if (!(axis->min() < lo && axis->max() > hi)) return got;
        if (span > 0 && axis->max() - axis->min() > 4 * span) return got;
        return QString();
    };
    const QString x = check(chart->axes(Qt::Horizontal).value(0), xLo, xHi);
    const QString y = check(chart->axes(Qt::Vertical).value(0), yLo, yHi);
    QVERIFY2(x.isEmpty(), qPrintable("x " + x));
    QVERIFY2(y.isEmpty(), qPrintable("y " + y));
}

void FigureWindowTest::NothingToDraw() {
    calc::Result failed;
    failed.error = "o.txt: no record numbered 4 (left side face)";
    ui::FigureWindow w("正交标定结果", failed);
    QCOMPARE(w.ChartCount(), 0);
    QVERIFY(w.SeriesNames(0).isEmpty());
    QVERIFY(w.AxisTitle(-1, Qt::Vertical).isEmpty());
    QVERIFY(w.AxisTitle(0, Qt::Vertical).isEmpty());
    QVERIFY(!w.Chart(0));
    const QImage image = Picture(w, "failed");
    QVERIFY(!image.isNull());
}

void FigureWindowTest::ManyFigures() {
    // More figures than fit side by side go on tabs named by their titles.
    calc::Result r = HandResult({{1, 0.1}, {2, 0.2}});
    r.figures.push_back({"X sweep: angle error",
                         "table angle (deg)",
                         "X error (deg)",
                         {{"before", {{0, 1}}}, {"after", {{0, 0}}}}});
    r.figures.push_back({"third", "x", "y", {{"after", {{0, 0}}}}});
    ui::FigureWindow w("t", r);
    QCOMPARE(w.ChartCount(), 3);
    QCOMPARE(w.SeriesNames(1), (QStringList{"补偿前", "补偿后"}));
    QCOMPARE(w.SeriesNames(2), QStringList{"补偿后"});
    const QTabWidget* tabs = w.findChild<QTabWidget*>();
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(1), QStringLiteral("X 轴角度误差"));
    QVERIFY(DistinctColours(Picture(w, "tabs")) > 20);
}

void FigureWindowTest::ClosedOnce_data() {
    // How the window is closed first, and whether the caller's close() follows (as the
    // close-figure button does after the operator already used the close box).
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("thenClose");
    QTest::newRow("close()") << "close()" << false;
    QTest::newRow("close box") << "close box" << false;
    QTest::newRow("close box then close()") << "close box" << true;
    QTest::newRow("close() twice") << "close()" << true;
    // A close event sent straight to the widget, as an event filter or a test may do.
    QTest::newRow("widget close event then close()") << "widget event" << true;
}

void FigureWindowTest::ClosedOnce() {
    QFETCH(QString, first);
    QFETCH(bool, thenClose);
    QPointer<ui::FigureWindow> w = new ui::FigureWindow("t", HandResult({{1, 0.1}, {2, 0.2}}));
    QSignalSpy closed(w.data(), &ui::FigureWindow::Closed);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.data(), 2000));
    QVERIFY(w->windowHandle());

    QCloseEvent event;
    if (first == "close()") w->close();
    // The close box arrives as a close event on the native window.
    if (first == "close box") QCoreApplication::sendEvent(w->windowHandle(), &event);
    if (first == "widget event") QCoreApplication::sendEvent(w.data(), &event);
    QCOMPARE(closed.count(), 1);
    if (thenClose && w) w->close();
    QCOMPARE(closed.count(), 1);
    // The window deletes itself; a caller's QPointer sees it go.
    QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 2000);
    QCOMPARE(closed.count(), 1);
}

QTEST_MAIN(FigureWindowTest)
#include "FigureWindowTest.moc"
