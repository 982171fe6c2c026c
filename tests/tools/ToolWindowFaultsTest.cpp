// Faults a technician met in the tool windows, each driven through the real window offscreen:
// the protocol monitor keeps following the newest line (a filter change, the 20 000 line cap, the
// operator's own scrolling), keeps its lines in time order with no negative gap (reads stamped
// before a write, two ports), shows a whole frame in its hex column and says where "保存" wrote;
// the trend chart's exports get their suffix and say where they went, a legend entry hides its
// series, the wheel zooms the time axis and "复位" undoes it, and the temperature on its own
// right-hand axis neither squeezes nor covers an angle line.
// TILTLINK_TOOLS_PNG_DIR=<folder> saves pictures of both windows.
#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QtTest>

#include "ByteText.h"
#include "ChamberFrames.h"
#include "EventLoopWait.h"
#include "Frames.h"
#include "OpCodes.h"
#include "ProtocolMonitor.h"
#include "StationScreen.h"
#include "ToolWindowRigs.h"
#include "TrendWindow.h"

using namespace tiltlink;
using namespace tiltlink::testing;
using tiltlink::ui::MonitorLine;
using tiltlink::ui::ProtocolMonitor;
using tiltlink::ui::TrendWindow;

namespace {

// The chart on two minutes of readings at 25 ℃, drawn.
struct ChartRig : TrendRig {
    ChartRig() {
        AddTwoMinutes([](int) { return 25.0; });
        if (!Show()) qWarning("chart not exposed");
        window->Redraw();
    }
};

}  // namespace

class ToolWindowFaultsTest : public QObject {
    Q_OBJECT
  private slots:
    // "跟随最新" ticked means the newest line is in view after every change; scrolling away
    // unticks it, scrolling back to the end ticks it again.
    void monitorFollowsTheNewestLine_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("filter to one direction and back") << "filter";
        QTest::newRow("past the cap in refreshes of 12") << "cap";
        QTest::newRow("past the cap, received only") << "cap-filtered";
        QTest::newRow("operator scrolls up, then to the end") << "scroll";
    }
    void monitorFollowsTheNewestLine() {
        QFETCH(QString, change);
        MonitorRig r;
        const qint64 t0 = QDateTime(QDate(2026, 3, 1), QTime(9, 0)).toMSecsSinceEpoch();
        QVERIFY(r.monitor.Following());
        auto* direction = r.monitor.findChild<QComboBox*>("MonitorDirection");
        if (change == "filter") {
            r.Append(300, t0);
            QVERIFY(r.NewestInView());
            direction->setCurrentIndex(2);  // received only
            QVERIFY(r.monitor.Following());
            QVERIFY(r.NewestInView());
            QCOMPARE(r.NewestText(), QString("line 299"));
            direction->setCurrentIndex(1);  // sent only
            QVERIFY(r.NewestInView());
            QCOMPARE(r.NewestText(), QString("line 298"));
            direction->setCurrentIndex(0);
            QVERIFY(r.NewestInView());
            r.Append(12, t0 + 300 * 20);
            QVERIFY(r.NewestInView());
            QCOMPARE(r.NewestText(), QString("line 311"));
        } else if (change.startsWith("cap")) {
            if (change == "cap-filtered") direction->setCurrentIndex(2);
            // A quarter of a second at 50 readings a second per refresh, past the cap by 600.
            const int total = int(ProtocolMonitor::MaxLines) + 600;
            for (int i = 0; i < total; i += 12) {
                r.Append(12, t0 + qint64(i) * 20);
                if (i + 12 >= int(ProtocolMonitor::MaxLines) - 24) {
                    QVERIFY2(r.NewestInView(), qPrintable(QString("after %1 lines").arg(i + 12)));
                    QVERIFY(r.monitor.Following());
                }
            }
            QCOMPARE(r.monitor.Held(), ProtocolMonitor::MaxLines);
            QCOMPARE(r.NewestText(), QString("line %1").arg(r.next_ - 1));
        } else {
            r.Append(300, t0);
            QScrollBar* bar = r.View()->verticalScrollBar();
            QWheelEvent up(QPointF(50, 50), r.View()->viewport()->mapToGlobal(QPointF(50, 50)),
                           QPoint(), QPoint(0, 360), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
            QApplication::sendEvent(r.View()->viewport(), &up);
            QCoreApplication::processEvents();
            QVERIFY(bar->value() < bar->maximum());
            QVERIFY(!r.monitor.Following());
            // Lines that come now leave the operator where they are.
            const int value = bar->value();
            r.Append(12, t0 + 300 * 20);
            QCOMPARE(bar->value(), value);
            QVERIFY(!r.NewestInView());
            // Back at the end: following again.
            bar->triggerAction(QAbstractSlider::SliderToMaximum);
            QCoreApplication::processEvents();
            QVERIFY(r.monitor.Following());
            r.Append(12, t0 + 312 * 20);
            QVERIFY(r.NewestInView());
        }
    }

    // The lines stand in time order whatever the order the taps saw them in, and each gap is the
    // time since the line before: never negative.
    void monitorGapsAreNeverNegative_data() {
        QTest::addColumn<QStringList>("steps");  // what happens, in order
        QTest::addColumn<QList<int>>("order");   // the steps' lines, in the order shown
        // "write S", "write C": a write on the sensor or chamber port, now;
        // "read S -N": bytes read on the sensor port that arrived N ms ago; "flush": a refresh.
        QTest::newRow("read stamped before a write")
            << QStringList{"write S", "read S -20", "flush"} << QList<int>{1, 0};
        QTest::newRow("two ports")
            << QStringList{"write C", "read S -15", "write S", "flush"} << QList<int>{1, 0, 2};
        QTest::newRow("late block after a refresh")
            << QStringList{"read S -40", "flush", "write S", "flush", "read S -25", "flush"}
            << QList<int>{0, 4, 2};
        QTest::newRow("in order already")
            << QStringList{"read S -30", "write S", "read S 0", "flush"} << QList<int>{0, 1, 2};
    }
    void monitorGapsAreNeverNegative() {
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, order);
        MonitorRig r;
        // Each step's bytes tell its line apart: a reading of X = step number.
        QMap<QString, int> stepOfText;
        QList<qint64> stamps;
        for (int i = 0; i < steps.size(); ++i) {
            const QStringList w = steps[i].split(' ');
            if (w[0] == "flush") {
                r.monitor.Flush();
                testing::Spin(5);
                continue;
            }
            if (w[0] == "write") {
                MemorySerialLink& link = w[1] == "S" ? r.sensor : r.chamber;
                if (w[1] == "S")
                    QVERIFY(link.Write(Q(CommandFrame(2, static_cast<std::uint8_t>(0x10 + i)))));
                else
                    QVERIFY(link.Write(QByteArray::fromStdString(ChamberFrameAsStored(
                        QString("01WRD,01,%1").arg(i, 4, 10, QChar('0')).toStdString()))));
            } else {
                const qint64 ago = -w[2].toLongLong();
                r.sensor.InjectAt(Q(BuildHexFrame(2, static_cast<std::int16_t>(i * 100), 0, 20)),
                                  SteadyEpochUs() - ago * 1000);
                r.sensor.ReadAll();
            }
            testing::Spin(3);  // the next step a little later
        }
        const auto& model = r.monitor.Model();
        QCOMPARE(model.rowCount(), order.size());
        for (int row = 0; row < model.rowCount(); ++row) {
            const MonitorLine& l = model.Shown(row);
            if (row == 0) {
                QCOMPARE(l.gapMs, qint64(0));
            } else {
                const MonitorLine& before = model.Shown(row - 1);
                QVERIFY2(l.gapMs >= 0, qPrintable(model.LineText(l)));
                QCOMPARE(l.gapMs, l.atMs - before.atMs);
            }
            // The right step at this row: a reading's X is its step number, a command's code
            // 0x10 + step, a chamber write names it.
            const int step = order[row];
            const QString hex = l.hexText;
            if (steps[step].startsWith("read"))
                QVERIFY2(l.decoded.text.contains(QString("X=%1.00°").arg(step)),
                         qPrintable(l.decoded.text));
            else if (steps[step] == "write S")
                QCOMPARE(hex.split(' ').value(4), QString("%1").arg(0x10 + step, 2, 16).toUpper());
            else
                QCOMPARE(l.port, 1);
        }
    }

    // A frame's hex is shown whole: no ellipsis for any frame of the sensor's protocol; a longer
    // block is elided but whole in its tooltip.
    void monitorHexColumnShowsAWholeFrame_data() {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<bool>("whole");
        QTest::newRow("command, 7 bytes") << Q(CommandFrame(2, OpSpeed5)) << true;
        QTest::newRow("HEX reading, 12 bytes") << Q(BuildHexFrame(2, -1234, 567, 25)) << true;
        Bytes pair = CommandFrame(2, OpSpeed1);
        const Bytes second = CommandFrame(2, OpSpeed2);
        pair.insert(pair.end(), second.begin(), second.end());
        QTest::newRow("command pair, 14 bytes") << Q(pair) << true;
        QTest::newRow("value reply, 15 bytes") << QByteArray(15, '\x68') << true;
        QTest::newRow("16 bytes") << QByteArray(16, '\xAA') << true;
        QTest::newRow("20 bytes") << QByteArray(20, '\xAA') << false;
        QTest::newRow("chamber reply, 38 bytes")
            << QByteArray::fromStdString(ChamberFrame("01RRD,OK,00FA,0002,0001,001E,0064"))
            << false;
    }
    void monitorHexColumnShowsAWholeFrame() {
        QFETCH(QByteArray, block);
        QFETCH(bool, whole);
        MonitorRig r;
        r.sensor.Inject(block);
        r.sensor.ReadAll();
        r.monitor.Flush();
        QCOMPARE(r.monitor.Model().rowCount(), 1);
        const QString hex = HexBytes(block);
        const QModelIndex cell = r.monitor.Model().index(0, ui::MonitorModel::Hex);
        QCOMPARE(cell.data(Qt::DisplayRole).toString(), hex);
        QCOMPARE(cell.data(Qt::ToolTipRole).toString(), hex);
        // The room the cell's painter has: the column less its margins on both sides.
        const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        const int margin =
            r.View()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, r.View()) + 1;
        const int room = r.View()->columnWidth(ui::MonitorModel::Hex) - 2 * margin;
        QCOMPARE(QFontMetrics(font).horizontalAdvance(hex) <= room, whole);
        // The decoded column keeps room for a reading's line.
        QVERIFY(r.View()->columnViewportPosition(ui::MonitorModel::Decoded) <
                r.View()->viewport()->width() - 300);
    }

    // "保存" adds ".txt" when the name lacks it, asks before the added suffix replaces a file,
    // and says under the table where it wrote.
    void monitorSaveAddsTheSuffixAndSaysWhere_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file");   // where it is written; empty: nowhere
        QTest::addColumn<bool>("existing");  // `file` is there before
        QTest::addColumn<bool>("replace");   // the answer to the question, when asked
        QTest::newRow("no suffix") << "log"
                                   << "log.txt" << false << false;
        QTest::newRow("with suffix") << "log.txt"
                                     << "log.txt" << false << false;
        QTest::newRow("upper case suffix") << "LOG.TXT"
                                           << "LOG.TXT" << false << false;
        QTest::newRow("another suffix") << "log.dat"
                                        << "log.dat.txt" << false << false;
        QTest::newRow("added suffix names a file, kept") << "log"
                                                         << "" << true << false;
        QTest::newRow("added suffix names a file, replaced") << "log"
                                                             << "log.txt" << true << true;
    }
    void monitorSaveAddsTheSuffixAndSaysWhere() {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        QFETCH(bool, existing);
        QFETCH(bool, replace);
        MonitorRig r;
        QTemporaryDir dir;
        if (existing) {
            QFile old(dir.filePath("log.txt"));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        r.sensor.Inject(Q(BuildHexFrame(2, 100, 0, 25)));
        r.sensor.ReadAll();
        r.monitor.Flush();
        r.op.files.push_back(dir.filePath(typed));
        r.op.answers.push_back(replace);
        auto* label = r.monitor.findChild<QLabel*>("MonitorSaved");
        QVERIFY(label && !label->isVisible());
        r.monitor.findChild<QPushButton*>("MonitorSave")->click();
        QCOMPARE(r.op.asked.filter("question:").size(), existing ? 1 : 0);
        if (file.isEmpty()) {
            QCOMPARE(ReadFile(dir.filePath("log.txt")), QByteArray("old"));
            QVERIFY(!label->isVisible());
            return;
        }
        const QByteArray saved = ReadFile(dir.filePath(file));
        QVERIFY(saved.startsWith("\xEF\xBB\xBF"));
        QVERIFY(QString::fromUtf8(saved).contains("X=1.00°"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{file});
        QVERIFY(label->isVisible());
        QCOMPARE(r.Saved(), QString("已保存到 %1 (1行)").arg(dir.filePath(file)));
        if (QTest::currentDataTag() == QByteArray("no suffix"))
            SavePicture(r.monitor, "monitor-saved.png");
    }

    // Both exports add their suffix when the name lacks it and say where they went.
    void trendExportsGetTheirSuffixAndSayWhere_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file");
        QTest::newRow("CSV without suffix") << "TrendExportCsv"
                                            << "trend"
                                            << "trend.csv";
        QTest::newRow("CSV with suffix") << "TrendExportCsv"
                                         << "trend.CSV"
                                         << "trend.CSV";
        QTest::newRow("PNG without suffix") << "TrendExportPng"
                                            << "chart"
                                            << "chart.png";
        QTest::newRow("PNG with suffix") << "TrendExportPng"
                                         << "chart.png"
                                         << "chart.png";
    }
    void trendExportsGetTheirSuffixAndSayWhere() {
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(QString, file);
        ChartRig r;
        QTemporaryDir dir;
        r.op.files.push_back(dir.filePath(typed));
        r.window->findChild<QPushButton*>(button)->click();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{file});
        if (button.endsWith("Csv"))
            QVERIFY(
                ReadFile(dir.filePath(file)).contains("2026-03-01 10:01:59.950,23.99,-12.00,25"));
        else
            QVERIFY(!QImage(dir.filePath(file)).isNull());
        QCOMPARE(r.Saved(), QString("已导出到 %1").arg(dir.filePath(file)));
        if (QTest::currentDataTag() == QByteArray("CSV without suffix"))
            SavePicture(*r.window, "trend-exported.png");
    }

    // A click on a legend entry hides its series and leaves it out of the scale; its entry stays
    // to be clicked again.
    void trendLegendClickHidesASeries() {
        ChartRig r;
        const QLineSeries* x = r.window->Series(0);
        QVERIFY(x->isVisible());
        QVERIFY(r.window->AngleAxis()->max() > 23.9);
        const auto entry = r.LegendEntry("X角度");
        QVERIFY(entry);
        QTest::mouseClick(r.window->View()->viewport(), Qt::LeftButton, {}, *entry);
        QVERIFY(!x->isVisible());
        QVERIFY(!r.window->SeriesShown(0));
        // Y alone (0 to -12) fills the angle axis now.
        QVERIFY2(r.window->AngleAxis()->max() < 5,
                 qPrintable(QString::number(r.window->AngleAxis()->max())));
        QVERIFY(r.window->AngleAxis()->min() <= -12);
        const auto again = r.LegendEntry("X角度");
        QVERIFY(again);
        QCOMPARE(*again, *entry);
        SavePicture(*r.window, "trend-x-hidden.png");
        QTest::mouseClick(r.window->View()->viewport(), Qt::LeftButton, {}, *again);
        QVERIFY(x->isVisible());
        QVERIFY(r.window->AngleAxis()->max() > 23.9);
        QCOMPARE(x->at(x->count() - 1).y(), 23.99);
        // The temperature too; the marks were not touched by the legend's clicks.
        const auto temp = r.LegendEntry("温度");
        QVERIFY(temp);
        QTest::mouseClick(r.window->View()->viewport(), Qt::LeftButton, {}, *temp);
        QVERIFY(!r.window->Series(2)->isVisible() && r.window->Series(0)->isVisible());
        QVERIFY(!r.window->MarksText().contains("A 10:"));
    }

    // The wheel zooms the time axis about the time under the pointer; "复位" goes back to the
    // rolling window.
    void trendWheelZoomsAndResetReturns() {
        ChartRig r;
        auto* reset = r.window->findChild<QPushButton*>("TrendResetZoom");
        QVERIFY(reset && reset->isVisible() && !reset->isEnabled());
        QCOMPARE(reset->text(), QString("复位"));
        const auto rolling = r.window->ShownRange();
        QCOMPARE(rolling.first, r.start + 60'000);
        // Three notches in at the middle of the plot: 10:01:30 stays under the pointer.
        const QPoint middle = r.PlotPoint(0.5);
        r.Wheel(middle, 3 * 120);
        QVERIFY(r.window->Zoomed() && reset->isEnabled());
        const auto zoomed = r.window->ShownRange();
        const std::int64_t axisFrom = r.window->TimeAxis()->min().toMSecsSinceEpoch();
        const std::int64_t axisTo = r.window->TimeAxis()->max().toMSecsSinceEpoch();
        QVERIFY2(axisTo - axisFrom < 45'000 && axisTo - axisFrom >= 30'000,
                 qPrintable(QString::number(axisTo - axisFrom)));
        QVERIFY(axisFrom <= r.start + 90'000 && axisTo >= r.start + 90'000);
        QVERIFY(zoomed.first > rolling.first);
        // The readings of the zoomed frame are drawn, every one of them (fewer than two a pixel).
        const QLineSeries* x = r.window->Series(0);
        QVERIFY(x->count() > 0);
        QVERIFY(x->at(0).x() >= double(axisFrom) && x->at(x->count() - 1).x() <= double(axisTo));
        QVERIFY(r.window->findChild<QLabel*>("TrendStatus")->text().contains("已缩放"));
        // New readings do not move a zoomed axis.
        r.data.Add({r.now + 50, 30, 0, 25});
        r.now += 50;
        r.window->Redraw();
        QCOMPARE(r.window->TimeAxis()->min().toMSecsSinceEpoch(), axisFrom);
        // Far in: never below a second; far out: never beyond the hour the data keeps.
        for (int i = 0; i < 30; ++i) r.Wheel(middle, 120);
        QVERIFY(r.window->TimeAxis()->max().toMSecsSinceEpoch() -
                    r.window->TimeAxis()->min().toMSecsSinceEpoch() >=
                TrendWindow::MinZoomMs);
        QCOMPARE(r.window->TimeAxis()->format(), QString("hh:mm:ss.zzz"));
        for (int i = 0; i < 40; ++i) r.Wheel(middle, -120);
        QVERIFY(r.window->TimeAxis()->max().toMSecsSinceEpoch() -
                    r.window->TimeAxis()->min().toMSecsSinceEpoch() <=
                2 * TrendData::KeepMs);
        reset->click();
        QVERIFY(!r.window->Zoomed() && !reset->isEnabled());
        QCOMPARE(r.window->ShownRange().second, r.now);
        QCOMPARE(r.window->TimeAxis()->max().toMSecsSinceEpoch() -
                     r.window->TimeAxis()->min().toMSecsSinceEpoch(),
                 60'000);
        QCOMPARE(r.window->ShownRange().first, r.window->TimeAxis()->min().toMSecsSinceEpoch());
        QVERIFY(!r.window->findChild<QLabel*>("TrendStatus")->text().contains("已缩放"));
        r.Wheel(r.PlotPoint(0.7), 3 * 120);
        SavePicture(*r.window, "trend-zoomed.png");
    }

    // The temperature is on its own axis on the right: the angle axis fits the angles alone, and
    // a temperature line at the same height as an angle line lies under it.
    void trendTemperatureHasItsOwnAxisUnderTheAngles() {
        TrendRig r;
        const std::int64_t start = r.start;
        for (int i = 0; i < 600; ++i) r.data.Add({start + i * 100, 0.0, 0.5, 25.0});
        r.now = start + 599 * 100;
        QVERIFY(r.Show());
        TrendWindow& t = *r.window;
        t.Redraw();
        const auto axes = const_cast<QLineSeries*>(t.Series(2))->attachedAxes();
        QVERIFY(axes.contains(const_cast<QValueAxis*>(t.TemperatureAxis())));
        QVERIFY(!axes.contains(const_cast<QValueAxis*>(t.AngleAxis())));
        QCOMPARE(t.TemperatureAxis()->alignment(), Qt::AlignRight);
        QCOMPARE(t.AngleAxis()->alignment(), Qt::AlignLeft);
        // Autoscaled, the angle axis holds 0 to 0.5, far from 25.
        QVERIFY(t.AngleAxis()->max() < 2 && t.AngleAxis()->min() > -2);
        QVERIFY(t.TemperatureAxis()->min() < 25 && t.TemperatureAxis()->max() > 25);
        // X = 0 on -1..1 and 25 ℃ on 0..50: the same row of the plot. The row shows X's colour.
        t.SetFixedScale(-1, 1, 0, 50);
        t.Redraw();
        QCoreApplication::processEvents();
        const QImage picture = t.View()->grab().toImage();
        const QPointF onX = t.View()->chart()->mapToPosition(QPointF(double(start + 30'000), 0.0),
                                                             const_cast<QLineSeries*>(t.Series(0)));
        const QPoint p = t.View()->mapFromScene(onX);
        const QColor xColour = t.Series(0)->color(), tColour = t.Series(2)->color();
        int xRows = 0, tRows = 0;
        for (int dy = -2; dy <= 2; ++dy) {
            const QColor c = picture.pixelColor(p.x(), p.y() + dy);
            xRows += c == xColour;
            tRows += c == tColour;
        }
        QVERIFY2(xRows > 0 && tRows == 0, qPrintable(QString("%1 %2").arg(xRows).arg(tRows)));
        SavePicture(t, "trend-temperature-under.png");
    }
};

// The monitor and chart at the size they have on a station's screen (StationScreen.h).
int main(int argc, char** argv) {
    const tiltlink::test::StationScreen screen;
    QApplication app(argc, argv);
    ToolWindowFaultsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "ToolWindowFaultsTest.moc"
