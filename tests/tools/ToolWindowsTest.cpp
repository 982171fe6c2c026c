// The tool windows of the main window: the protocol monitor shows what went over both ports,
// decoded, filtered, paused, capped and saved, while the readers get what they always got; the
// trend chart has every reading in its data and its series, reads values under its cursor and
// between two marks, scales, pauses and exports the shown range, moves its time axis in whole
// ticks, draws nothing while hidden or minimised, and shows a chamber run on its second page.
#include <QAction>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QtTest>

#include "ByteText.h"
#include "ChamberConnection.h"
#include "ChamberFrames.h"
#include "ChamberRun.h"
#include "EventLoopWait.h"
#include "Form1Layout.h"
#include "Frames.h"
#include "LiveDisplay.h"
#include "MainWindow.h"
#include "OpCodes.h"
#include "PortSettingsDialog.h"
#include "ProtocolMonitor.h"
#include "ToolWindowRigs.h"
#include "TrendWindow.h"

using namespace tiltlink;
using namespace tiltlink::testing;
using tiltlink::ui::MainWindow;
using tiltlink::ui::ProtocolMonitor;
using tiltlink::ui::TrendWindow;
using Rig = ToolWindowRig;

using PortRows = QMap<int, QString>;

class ToolWindowsTest : public QObject {
    Q_OBJECT
  private slots:
    // 串口设置: rows that can be kept become the mapping; a device outside /dev or a port number
    // given twice is named and 确定 keeps the dialog open.
    void portSettingsKeepGoodRowsAndNameBadOnes_data() {
        QTest::addColumn<PortRows>("rows");  // port -> device, as typed
        QTest::addColumn<QString>("edit");   // typed into the last row's device box
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("problem");
        const PortRows two{{1, "/dev/serial/by-id/usb-FTDI_A1-if00-port0"}, {3, "/dev/ttyUSB1"}};
        QTest::newRow("good rows") << two << QString("/dev/ttyS4") << true << QString();
        QTest::newRow("not a device")
            << two << QString("COM3") << false
            << QString("第3行: 设备应是 /dev/ 下的串口设备,例如 /dev/ttyUSB0");
        QTest::newRow("empty row keeps nothing") << two << QString() << true << QString();
    }
    void portSettingsKeepGoodRowsAndNameBadOnes() {
        QFETCH(PortRows, rows);
        QFETCH(QString, edit);
        QFETCH(bool, accepted);
        QFETCH(QString, problem);
        ui::PortSettingsDialog d(rows);
        d.show();
        auto* add = [&]() -> QPushButton* {
            for (auto* b : d.findChildren<QPushButton*>())
                if (b->text() == "添加") return b;
            return nullptr;
        }();
        QVERIFY(add);
        add->click();
        auto* table = d.findChild<QTableWidget*>("PortTable");
        QCOMPARE(table->rowCount(), rows.size() + 1);
        // The new row takes the first free number.
        QCOMPARE(qobject_cast<QSpinBox*>(table->cellWidget(rows.size(), 0))->value(), 2);
        qobject_cast<QComboBox*>(table->cellWidget(rows.size(), 1))->setEditText(edit);
        QDialogButtonBox* box = d.findChild<QDialogButtonBox*>();
        box->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(d.result() == QDialog::Accepted, accepted);
        QCOMPARE(d.Problem(), problem);
        QCOMPARE(d.findChild<QLabel*>("PortProblem")->isVisible(), !problem.isEmpty());
        QMap<int, QString> expected = rows;
        if (edit.startsWith("/dev/")) expected[2] = edit;
        QCOMPARE(d.Mapping(), expected);
        if (!accepted) SavePicture(d, "port-settings-problem.png");
        // A number given twice is named too.
        qobject_cast<QSpinBox*>(table->cellWidget(rows.size(), 0))->setValue(3);
        qobject_cast<QComboBox*>(table->cellWidget(rows.size(), 1))->setEditText("/dev/ttyS4");
        QCOMPARE(d.Problem(), QString("第2行和第3行: 串口号3重复"));
    }

    void toolsMenuOpensBothWindowsInBothEditions() {
        for (bool factory : {false, true}) {
            Rig r(factory);
            const QSize layout = r.L().Window()->size();
            QVERIFY(r.Action("TrendAction") && r.Action("MonitorAction"));
            QCOMPARE(r.Action("TrendAction")->text(), QString("趋势图"));
            QCOMPARE(r.Action("MonitorAction")->text(), QString("通信监视"));
            r.Action("MonitorAction")->trigger();
            r.Action("TrendAction")->trigger();
            QVERIFY(r.Monitor().isVisible() && r.Trend().isVisible());
            QCOMPARE(r.Monitor().windowTitle(), QString("通信监视"));
            QCOMPARE(r.Trend().windowTitle(), QString("趋势图"));
            // The menu opens from the menu bar: the layout keeps its size and lies wholly
            // below the bar, so the bar hides nothing of it.
            QCOMPARE(r.L().Window()->size(), layout);
            QVERIFY(r.window->menuBar()->isVisible());
            QVERIFY(r.window->menuBar()->geometry().bottom() < r.L().Window()->geometry().top());
            QCOMPARE(r.window->ToolsMenu()->menuAction()->text(), QString("工具(&T)"));
            // Only the factory edition watches the chamber port too.
            auto* port = r.Monitor().findChild<QComboBox*>("MonitorPort");
            QCOMPARE(port->count(), factory ? 3 : 2);
            QCOMPARE(port->isVisible(), factory);
        }
    }

    // Every tool is reachable from the keyboard: Alt+T opens the tools menu of the menu bar,
    // whose entries are the registered tools in their order, each named; Alt+H opens the help
    // menu, whose 关于 names the edition, the version and the data folder.
    void menuBarReachesEveryToolFromTheKeyboard() {
        const QStringList common = {"TrendAction", "MonitorAction", "BusScanAction"};
        const QStringList factoryOnly = {"CertificateAction", "AutoCertificateAction",
                                         "StationSettingsAction"};
        for (bool factory : {false, true}) {
            Rig r(factory);
            r.window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(r.window.get()));
            QStringList names;
            for (QAction* a : r.window->ToolsMenu()->actions()) {
                QVERIFY(!a->text().isEmpty());
                names << a->objectName();
            }
            QStringList expected = common;
            if (factory) expected += factoryOnly;
            expected << "RecordsAction"
                     << "PortSettingsAction";
            QCOMPARE(names, expected);
            QStringList registered;
            for (const ToolEntry& e : r.window->Tools().Entries()) registered << e.name;
            QCOMPARE(registered, expected);
            if (factory) {
                QAction* automatic =
                    r.window->ToolsMenu()->findChild<QAction*>("AutoCertificateAction");
                QVERIFY(automatic->isCheckable() && !automatic->isChecked());
            }

            QTest::keyClick(r.window.get(), Qt::Key_T, Qt::AltModifier);
            WAIT_VERIFY(r.window->ToolsMenu()->isVisible(), 2000);
            // The popup is a window of its own: the screen shows it over the main window.
            if (const QString dir = qEnvironmentVariable("TILTLINK_TOOLS_PNG_DIR");
                !dir.isEmpty() && QGuiApplication::primaryScreen()) {
                QTest::qWait(100);
                QDir().mkpath(dir);
                QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(
                    dir + (factory ? "/menu-factory.png" : "/menu-user.png")));
            }
            // The arrow keys walk the entries and Enter chooses one: its window opens.
            QSignalSpy chosen(r.window->ToolsMenu(), &QMenu::triggered);
            QTest::keyClick(r.window->ToolsMenu(), Qt::Key_Down);
            QAction* active = r.window->ToolsMenu()->activeAction();
            QVERIFY(active && (active->objectName() == "TrendAction" ||
                               active->objectName() == "MonitorAction"));
            QTest::keyClick(r.window->ToolsMenu(), Qt::Key_Return);
            WAIT_VERIFY(chosen.count() == 1, 2000);
            QCOMPARE(chosen.at(0).at(0).value<QAction*>(), active);
            QWidget* opened = r.window->Tools().Find(active->objectName())->window();
            QVERIFY(opened && opened->isVisible());
            opened->close();
            r.window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(r.window.get()));

            auto* help = r.window->menuBar()->findChild<QMenu*>("HelpMenu");
            QVERIFY(help);
            QCOMPARE(help->menuAction()->text(), QString("帮助(&H)"));
            QTest::keyClick(r.window.get(), Qt::Key_H, Qt::AltModifier);
            WAIT_VERIFY(help->isVisible(), 2000);
            help->findChild<QAction*>("AboutAction")->trigger();
            auto* about = r.window->findChild<QMessageBox*>("AboutBox");
            WAIT_VERIFY(about && about->isVisible(), 2000);
            QVERIFY(about->text().contains(factory ? "KB417倾角输出软件(工厂版)"
                                                   : "VX-20倾角输出软件"));
            QVERIFY(about->text().contains(QStringLiteral("版本 ") + TILTLINK_VERSION));
            QVERIFY(about->text().contains(QDir::toNativeSeparators(r.paths.DataRoot())));
            SavePicture(*about, factory ? "about-factory.png" : "about-user.png");
            about->close();
        }
    }

    void monitorShowsEveryBlockDecodedAndTheReadersGetTheirFrames() {
        Rig r;
        r.Open();
        r.Action("MonitorAction")->trigger();
        ProtocolMonitor& m = r.Monitor();

        r.L().Command18->click();  // 速度5
        QVERIFY(r.Feed(Q(BuildHexFrame(2, 123, -45, 25))));
        // The reader got the frame as it does without a monitor.
        QCOMPARE(r.L().Label10->text(), QString("1.23"));
        QCOMPARE(r.L().Label11->text(), QString("-0.45"));
        QCOMPARE(r.link.Writes(), QList<QByteArray>{Q(CommandFrame(2, OpSpeed5))});

        // The chamber port: a poll and its reply.
        QCOMPARE(r.chamberLink.Open(3), OpenResult::Ok);
        QVERIFY(r.window->Chamber().Send(ChamberFrameAsStored(ChamberPollBody)));
        r.chamberLink.Inject(
            QByteArray::fromStdString(ChamberFrame("01RRD,OK,00FA,0002,0001,001E,0064")));
        QCOMPARE(r.window->Chamber().ReadAll(), ChamberFrame("01RRD,OK,00FA,0002,0001,001E,0064"));

        WAIT_VERIFY(m.Held() >= 4, 2000);  // the refresh timer shows them
        const QStringList lines = m.ShownText();
        QCOMPARE(lines.size(), 4);
        auto column = [&](int line, int c) { return lines[line].split('\t').value(c); };
        QCOMPARE(column(0, 2), QString("传感器"));
        QCOMPARE(column(0, 3), QString("发送"));
        QCOMPARE(column(0, 4), QString("7"));
        QCOMPARE(column(0, 5), QString("AA AA 05 02 05 01 60"));
        QCOMPARE(column(0, 6), QString("命令 地址2 速度5(05) 和校验正确"));
        QCOMPARE(column(1, 3), QString("接收"));
        QCOMPARE(column(1, 6), QString("HEX数据 地址2 X=1.23° Y=-0.45° 温度25℃ 和校验正确"));
        QCOMPARE(column(2, 2), QString("温箱"));
        QCOMPARE(column(2, 6), QString("温箱请求 站01 读5个寄存器 1,26,27,28,39 和校验8E正确"));
        QVERIFY2(column(3, 6).startsWith("温箱回复 读 成功 R1=00FA(25℃)"), qPrintable(lines[3]));
        // Time to the millisecond, and the gaps between blocks never negative.
        QVERIFY(QTime::fromString(column(0, 0), "hh:mm:ss.zzz").isValid());
        for (int i = 0; i < 4; ++i) QVERIFY(column(i, 1).toLongLong() >= 0);

        // Filters: direction and port.
        auto* direction = m.findChild<QComboBox*>("MonitorDirection");
        auto* port = m.findChild<QComboBox*>("MonitorPort");
        direction->setCurrentIndex(2);  // received only
        QCOMPARE(m.ShownText().size(), 2);
        port->setCurrentIndex(1);  // sensor
        QCOMPARE(m.ShownText().size(), 1);
        QVERIFY(m.ShownText()[0].contains("HEX数据"));
        direction->setCurrentIndex(0);
        port->setCurrentIndex(2);  // chamber
        QCOMPARE(m.ShownText().size(), 2);
        port->setCurrentIndex(0);

        // Pause: blocks wait, then show in order.
        m.findChild<QPushButton*>("MonitorPause")->click();
        QVERIFY(m.Paused());
        QVERIFY(r.Feed(Q(BuildHexFrame(2, 500, 0, 26))));
        testing::Spin(3 * ProtocolMonitor::RefreshMs);
        QCOMPARE(m.ShownText().size(), 4);
        QCOMPARE(m.Queued(), std::size_t(1));
        QVERIFY(m.findChild<QLabel*>("MonitorStatus")->text().contains("已暂停"));
        QCOMPARE(r.L().Label10->text(), QString("5.00"));  // the reading went on
        m.findChild<QPushButton*>("MonitorPause")->click();
        QCOMPARE(m.ShownText().size(), 5);
        QVERIFY(m.ShownText()[4].contains("X=5.00°"));
        SavePicture(m, "monitor.png");

        // Save as text: the lines shown, with a header, CR LF.
        r.op.files.push_back(r.Save("monitor.txt"));
        m.findChild<QPushButton*>("MonitorSave")->click();
        const QByteArray saved = ReadFile(r.Save("monitor.txt"));
        QVERIFY(saved.startsWith("\xEF\xBB\xBF"));
        const QStringList savedLines =
            QString::fromUtf8(saved.mid(3)).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(savedLines.size(), 6);
        QCOMPARE(savedLines[0], QString("时间\t间隔(毫秒)\t端口\t方向\t字节数\t十六进制\t解析"));
        QCOMPARE(savedLines.mid(1), m.ShownText());

        // Clear, and a closed monitor stops looking.
        m.findChild<QPushButton*>("MonitorClear")->click();
        QCOMPARE(m.Held(), std::size_t(0));
        QCOMPARE(r.link.TapCount(), 1);
        m.close();
        QCOMPARE(r.link.TapCount(), 0);
        QVERIFY(r.Feed(Q(BuildHexFrame(2, 0, 0, 25))));
        m.Flush();
        QCOMPARE(m.Held(), std::size_t(0));
    }

    void monitorHoldsOnlyTheLastLines() {
        MonitorRig r;
        MemorySerialLink& link = r.sensor;
        ProtocolMonitor& m = r.monitor;
        // Received only: the cap must also drop lines the filter hides.
        m.findChild<QComboBox*>("MonitorDirection")->setCurrentIndex(2);
        const int total = int(ProtocolMonitor::MaxLines) + 25;
        for (int i = 0; i < total; ++i) {
            link.Write(Q(CommandFrame(2, OpSpeed1)));
            link.Inject(Q(BuildHexFrame(2, static_cast<std::int16_t>(i % 30000), 0, 20)));
            link.ReadAll();
            if (i % 5000 == 0) m.Flush();  // several batches, as the timer takes them
        }
        m.Flush();
        QCOMPARE(m.Held(), ProtocolMonitor::MaxLines);
        // 2 x total blocks went; the last MaxLines are held, half of them readings.
        QCOMPARE(m.ShownText().size(), int(ProtocolMonitor::MaxLines / 2));
        const int firstReading = total - int(ProtocolMonitor::MaxLines / 2);
        QVERIFY2(m.ShownText().first().contains(
                     QString("X=%1°").arg(QString::number(firstReading / 100.0, 'f', 2))),
                 qPrintable(m.ShownText().first()));
        m.findChild<QComboBox*>("MonitorDirection")->setCurrentIndex(0);
        QCOMPARE(m.ShownText().size(), int(ProtocolMonitor::MaxLines));
    }

    void trendChartHasEveryReadingThroughTheRealWindow() {
        Rig r;
        r.Open();
        const int n = 40;
        for (int i = 0; i < n; ++i)
            QVERIFY(r.Feed(Q(BuildHexFrame(2, static_cast<std::int16_t>(100 + i), -200, 25))));
        // A frame with a wrong sum is shown as such on the window, but not drawn.
        Bytes bad = BuildHexFrame(2, 9000, 0, 25);
        bad[11] ^= 1;
        QVERIFY(r.Feed(Q(bad)));
        QCOMPARE(r.window->TrendReadings().Added(), n);

        r.Action("TrendAction")->trigger();
        TrendWindow& t = r.Trend();
        t.Redraw();
        const QLineSeries* x = t.Series(0);
        QCOMPARE(x->count(), n);
        for (int i = 0; i < n; ++i) QCOMPARE(x->at(i).y(), (100 + i) / 100.0);
        QCOMPARE(t.Series(1)->at(0).y(), -2.0);
        QCOMPARE(t.Series(2)->at(0).y(), 25.0);
        // Autoscale holds every value.
        QVERIFY(t.AngleAxis()->min() <= -2.0 && t.AngleAxis()->max() >= 1.39);
        SavePicture(t, "trend.png");
    }

    void trendCursorMarksScaleWindowPauseAndExport() {
        TrendRig r;
        const std::int64_t start = r.start;
        // 20 readings a second for two minutes: X rises 0.01° a reading, Y falls, the
        // temperature steps up a degree every 30 s.
        r.AddTwoMinutes([](int i) { return 20.0 + i / 600; });
        QVERIFY(r.Show());
        ScriptedOperator& op = r.op;
        TrendData& data = r.data;
        std::int64_t& now = r.now;
        TrendWindow& t = *r.window;

        // The default window is a minute on ticks of ten seconds: the axis ends at the tick
        // after the newest reading (10:02:00) and the readings from its start are in the data
        // of the chart (drawn as an envelope as wide as the plot, with the extremes kept).
        t.Redraw();
        QCOMPARE(t.ShownRange(), std::make_pair(start + 60'000, now));
        QCOMPARE(t.TimeAxis()->min().toMSecsSinceEpoch(), start + 60'000);
        QCOMPARE(t.TimeAxis()->max().toMSecsSinceEpoch(), start + 120'000);
        QCOMPARE(t.TimeAxis()->tickCount(), 7);
        const QLineSeries* x = t.Series(0);
        QVERIFY(x->count() > 0 && x->count() <= 2 * 1000 + 2);
        QCOMPARE(x->at(0), QPointF(double(start + 60'000), 12.0));
        QCOMPARE(x->at(x->count() - 1).y(), 23.99);

        // Ten seconds on ticks of two: the 200 readings from 10:01:50, drawn one by one.
        t.SetWindowSeconds(10);
        QCOMPARE(t.ShownRange(), std::make_pair(start + 110'000, now));
        QCOMPARE(x->count(), 200);
        QCOMPARE(t.TimeAxis()->tickCount(), 6);
        QCOMPARE(t.findChild<QComboBox*>("TrendWindowLength")->currentText(), QString("10秒"));

        // Cursor and marks read the nearest reading.
        t.MoveCursorTo(start + 2300 * 50 + 10);
        QVERIFY2(t.CursorText().contains("10:01:55.000  X 23.00°  Y -11.50°  温度 23℃"),
                 qPrintable(t.CursorText()));
        t.Mark(start + 2300 * 50);
        t.Mark(start + 2380 * 50 - 20);
        QVERIFY2(t.MarksText().contains("B-A: 时间 4.000秒  X 0.80°  Y -0.40°  温度 0℃"),
                 qPrintable(t.MarksText()));
        SavePicture(t, "trend-marks.png");
        t.findChild<QPushButton*>("TrendClearMarks")->click();
        QVERIFY(!t.MarksText().contains("B-A"));

        // A mouse click on the plot marks too.
        const QPoint middle = t.View()->mapFromScene(t.View()->chart()->plotArea().center());
        QTest::mouseClick(t.View()->viewport(), Qt::LeftButton, {}, middle);
        QVERIFY2(t.MarksText().startsWith("A 10:01:"), qPrintable(t.MarksText()));

        // Fixed scale stays; autoscale again fits the data.
        t.SetFixedScale(-5, 5, 0, 40);
        t.Redraw();
        QCOMPARE(t.AngleAxis()->min(), -5.0);
        QCOMPARE(t.TemperatureAxis()->max(), 40.0);
        t.findChild<QCheckBox*>("TrendAutoScale")->setChecked(true);
        QVERIFY(t.AngleAxis()->min() < -11.9 && t.AngleAxis()->max() > 23.99);
        QVERIFY(t.AngleAxis()->max() < 40);

        // Pause freezes the picture while readings go on into the data.
        t.findChild<QPushButton*>("TrendPause")->click();
        const auto frozen = t.ShownRange();
        for (int i = 2400; i < 2440; ++i) data.Add({start + i * 50, i * 0.01, 0, 24});
        now = start + 2439 * 50;
        testing::Spin(200);
        t.Redraw();
        QCOMPARE(t.ShownRange(), frozen);
        QCOMPARE(x->at(x->count() - 1).y(), 23.99);
        t.findChild<QPushButton*>("TrendPause")->click();
        QCOMPARE(t.ShownRange().second, now);
        QCOMPARE(x->at(x->count() - 1).y(), 24.39);

        // CSV: every reading of the shown range, with its time.
        QTemporaryDir dir;
        op.files.push_back(dir.path() + "/trend.csv");
        t.findChild<QPushButton*>("TrendExportCsv")->click();
        const QByteArray csv = ReadFile(dir.path() + "/trend.csv");
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(csv.mid(3)).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1 + 200);
        QCOMPARE(lines[0], QString("时间,X角度(°),Y角度(°),温度(℃)"));
        QCOMPARE(lines[1], QString("2026-03-01 10:01:52.000,22.40,-11.20,23"));
        QCOMPARE(lines[2].left(29), QString("2026-03-01 10:01:52.050,22.41"));
        QCOMPARE(lines.last(), QString("2026-03-01 10:02:01.950,24.39,0.00,24"));

        // PNG of the chart.
        op.files.push_back(dir.path() + "/trend.png");
        t.findChild<QPushButton*>("TrendExportPng")->click();
        const QImage png(dir.path() + "/trend.png");
        QVERIFY(!png.isNull() && png.width() >= 640);
        // A cancelled dialog writes nothing.
        t.findChild<QPushButton*>("TrendExportCsv")->click();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }

    void trendAxisMovesInTicksAndNothingIsDrawnUnseen() {
        TrendRig r;
        const std::int64_t t0 = r.start;
        r.now = t0 + 1000;
        r.data.Add({r.now, 0.1, 0.2, 25});
        QVERIFY(r.Show());
        TrendData& data = r.data;
        std::int64_t& now = r.now;
        TrendWindow& t = *r.window;

        // Within a tick of ten seconds the axis keeps its range (its labels are not laid out
        // again); the picture still takes every reading. At the tick it moves on by one.
        t.Redraw();
        const long long moves = t.FrameMoves();
        QCOMPARE(t.TimeAxis()->min().toMSecsSinceEpoch(), t0 - 50'000);
        QCOMPARE(t.TimeAxis()->max().toMSecsSinceEpoch(), t0 + 10'000);
        for (int i = 1; i <= 8; ++i) {
            now = t0 + 1000 + i * 1000;
            data.Add({now, 0.1 * i, 0.2, 25});
            t.Redraw();
            QCOMPARE(t.FrameMoves(), moves);
            QCOMPARE(t.Series(0)->at(t.Series(0)->count() - 1), QPointF(double(now), 0.1 * i));
        }
        now = t0 + 10'000;
        t.Redraw();
        QCOMPARE(t.FrameMoves(), moves + 1);
        QCOMPARE(t.TimeAxis()->min().toMSecsSinceEpoch(), t0 - 40'000);
        QCOMPARE(t.TimeAxis()->format(), QString("hh:mm:ss"));

        // The timer draws new readings, but not while the window is minimised or hidden.
        const auto feed = [&] { data.Add({++now, 0.5, 0.5, 25}); };
        long long before = t.Redraws();
        feed();
        WAIT_VERIFY(t.Redraws() > before, 3000);
        t.showMinimized();
        testing::Spin(50);
        before = t.Redraws();
        for (int i = 0; i < 10; ++i) {
            feed();
            testing::Spin(60);
        }
        QCOMPARE(t.Redraws(), before);
        t.showNormal();
        WAIT_VERIFY(t.Redraws() > before, 3000);
        t.hide();
        before = t.Redraws();
        for (int i = 0; i < 10; ++i) {
            feed();
            testing::Spin(60);
        }
        QCOMPARE(t.Redraws(), before);
        t.show();
        QVERIFY(t.Redraws() > before);  // at once, with what came meanwhile
        QCOMPARE(t.ShownRange().second, now);
        // The pictures were measured, and their pace follows from it.
        QVERIFY(t.PictureCostMs() > 0);
        QVERIFY(t.RedrawIntervalMs() >= 33 && t.RedrawIntervalMs() <= 1000);
    }

    void trendRunPageShowsTheChamberAndOneAddress() {
        ScriptedOperator op;
        TrendData live;
        RunTrend run;
        const std::int64_t start = QDateTime(QDate(2026, 3, 1), QTime(8, 0)).toMSecsSinceEpoch();
        // Three hours: the chamber polled every minute, rising 0.1 ℃ a minute; twenty passes of
        // addresses 2 and 5 at the end of the first and the second hour.
        run.Start(start);
        for (int m = 0; m <= 180; ++m) run.AddChamber(start + m * 60'000, 20 + m * 0.1);
        for (int soak : {1, 2})
            for (int pass = 1; pass <= 20; ++pass)
                for (int a : {2, 5})
                    run.AddSample(
                        a, {start + soak * 3'600'000 + pass * 2000 + a * 100, pass, a + 0.01 * pass,
                            -0.02 * pass, 17.0 + soak * 6, 20.0 + soak * 6});
        std::int64_t now = start + 180 * 60'000;
        TrendWindow t(live, op);
        QVERIFY(!t.HasRunPage());
        t.AddRunPage(run, [&] { return now; });
        t.resize(1000, 620);
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        auto* pages = t.findChild<QTabBar*>("TrendPages");
        QVERIFY(pages && pages->isVisible());
        QCOMPARE(pages->tabText(0), QString("实时数据"));
        QCOMPARE(pages->tabText(1), QString("温箱运行"));
        QCOMPARE(t.Series(3)->isVisible(), false);

        pages->setCurrentIndex(1);
        QCOMPARE(t.CurrentPage(), TrendWindow::Page::Run);
        // The whole run on round half hours: 08:00 to 11:30.
        QCOMPARE(t.TimeAxis()->min().toMSecsSinceEpoch(), start);
        QCOMPARE(t.TimeAxis()->max().toMSecsSinceEpoch(), start + 7 * 1'800'000);
        QCOMPARE(t.TimeAxis()->tickCount(), 8);
        QCOMPARE(t.TimeAxis()->format(), QString("hh:mm"));
        const QLineSeries* chamber = t.Series(3);
        QVERIFY(chamber->isVisible());
        QCOMPARE(chamber->name(), QString("温箱温度"));
        QCOMPARE(chamber->count(), 181);
        QCOMPARE(chamber->at(180), QPointF(double(now), 38.0));
        // The first address is drawn; the combo offers the run's addresses.
        auto* address = t.findChild<QComboBox*>("TrendRunAddress");
        QVERIFY(address->isVisible() && !t.findChild<QComboBox*>("TrendWindowLength")->isVisible());
        QCOMPARE(address->count(), 2);
        QCOMPARE(t.RunAddress(), std::optional<int>(2));
        QCOMPARE(t.Series(0)->count(), 40);
        QCOMPARE(t.Series(0)->at(0).y(), 2.01);
        // The temperature holds in each soak: a flat line of two points each.
        QCOMPARE(t.Series(2)->count(), 4);
        QCOMPARE(t.Series(2)->at(3).y(), 29.0);
        QVERIFY(t.SetRunAddress(5));
        QCOMPARE(t.Series(0)->at(0).y(), 5.01);
        QCOMPARE(t.Series(1)->at(19).y(), -0.4);
        QCOMPARE(t.Series(0)->name(), QString("地址5 X角度"));
        QVERIFY(!t.SetRunAddress(9));
        QCOMPARE(t.RunAddress(), std::optional<int>(5));

        t.MoveCursorTo(start + 3'600'000 + 40'000 + 500);
        QVERIFY2(
            t.CursorText().contains("温箱 26.1℃ (09:01:00)  地址5 第20次 (09:00:40)  X 5.20°  Y "
                                    "-0.40°  温度 23℃"),
            qPrintable(t.CursorText()));
        SavePicture(t, "trend-run.png");

        // CSV: the chamber's polls and every address's samples of the shown range.
        QTemporaryDir dir;
        op.files.push_back(dir.path() + "/run.csv");
        t.findChild<QPushButton*>("TrendExportCsv")->click();
        const QStringList lines = QString::fromUtf8(ReadFile(dir.path() + "/run.csv").mid(3))
                                      .split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1 + 181 + 80);
        QCOMPARE(lines[0], QString("时间,地址,采样次数,X角度(°),Y角度(°),传感器温度(℃),温箱温度(℃),"
                                   "记录温度TSP(℃)"));
        QCOMPARE(lines[1], QString("2026-03-01 08:00:00.000,,,,,,20.0,"));
        const int at = int(lines.indexOf("2026-03-01 09:00:00.000,,,,,,26.0,"));
        QVERIFY(at > 0);
        QCOMPARE(lines[at + 1], QString("2026-03-01 09:00:02.200,2,1,2.01,-0.02,23,,26.0"));
        QCOMPARE(lines[at + 2], QString("2026-03-01 09:00:02.500,5,1,5.01,-0.02,23,,26.0"));
        op.files.push_back(dir.path() + "/run.png");
        t.findChild<QPushButton*>("TrendExportPng")->click();
        QVERIFY(!QImage(dir.path() + "/run.png").isNull());

        // The live page is still there, as it was.
        pages->setCurrentIndex(0);
        QCOMPARE(t.CurrentPage(), TrendWindow::Page::Live);
        QVERIFY(!t.Series(3)->isVisible() && !address->isVisible());
        QCOMPARE(t.Series(0)->name(), QString("X角度"));
        QCOMPARE(t.Series(0)->count(), 0);
    }

    void trendTurnsToTheRunWhenOneStarts() {
        {
            Rig user(false);
            QVERIFY(!user.Trend().HasRunPage());
        }
        Rig r(true);
        r.Action("TrendAction")->trigger();
        TrendWindow& t = r.Trend();
        QVERIFY(t.HasRunPage());
        QCOMPARE(t.CurrentPage(), TrendWindow::Page::Live);
        QCOMPARE(r.chamberLink.Open(3), OpenResult::Ok);
        const QByteArray reply =
            QByteArray::fromStdString(ChamberFrame("01RRD,OK,00FD,0002,0001,001E,0064"));
        r.chamberLink.responder = [&](const QByteArray& w) {
            return w == QByteArray::fromStdString(ChamberFrameAsStored(ChamberPollBody))
                       ? reply
                       : QByteArray();
        };
        // A run taken up goes the same way as one started: the chart turns to it.
        r.window->Run().Resume({RunState::Polling, 0, r.Save("run.txt"), {2, 3}});
        QCOMPARE(t.CurrentPage(), TrendWindow::Page::Run);
        QVERIFY(r.window->RunReadings().Started());
        // The poll timer asks the chamber: its temperature reaches the run page.
        WAIT_VERIFY(!r.window->RunReadings().Chamber().empty(), 3000);
        QCOMPARE(r.window->RunReadings().Chamber()[0].celsius, 25.3);
        t.Redraw();
        QCOMPARE(t.Series(3)->count(), 1);
        QCOMPARE(t.Series(3)->at(0).y(), 25.3);
        r.window->Run().Stop();
        QCOMPARE(t.CurrentPage(), TrendWindow::Page::Run);  // the stopped run stays to be read
    }
};

QTEST_MAIN(ToolWindowsTest)
#include "ToolWindowsTest.moc"
