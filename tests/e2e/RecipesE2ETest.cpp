// The README's recipes followed word for word through the real window: each recipe's command
// line read by the program's own option reader, the demo it starts, the buttons it names
// pressed and the fields it names typed, and what a newcomer should then see checked: live
// values that move, a run that starts and ends with its records, a bus scan that finds every
// sensor, a certificate on disk. The simulator on its own runs as its own process.
//
// TILTLINK_E2E_SHOTS=<folder> keeps pictures of the windows on the way, to look at.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "BubbleLevel.h"
#include "BusScanWindow.h"
#include "EventLoopWait.h"
#include "LiveDisplay.h"
#include "RecipeRig.h"
#include "SimBus.h"
#include "SimProcess.h"
#include "ToolWindows.h"
#include "Typing.h"

using namespace tiltlink;
using namespace tiltlink::testing;

namespace {

QByteArray ReadAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Shot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("TILTLINK_E2E_SHOTS");
    if (dir.isEmpty() || !w) return;
    QCoreApplication::processEvents();
    w->grab().save(dir + "/" + name + ".png");
}

double Shown(QLabel* l) { return l->text().toDouble(); }

}  // namespace

class RecipesE2ETest : public QObject {
    Q_OBJECT
  private slots:
    // "./scripts/demo.sh" starts "tiltlink-factory --demo"; "tiltlink --demo" is the user
    // edition's. Press "打开串口" and the live angles and the bubble move within a second.
    void demo_data() {
        QTest::addColumn<QStringList>("commandLine");
        QTest::addColumn<bool>("ideal");
        QTest::newRow("factory edition (demo.sh)")
            << QStringList{"tiltlink-factory", "--demo"} << false;
        QTest::newRow("user edition") << QStringList{"tiltlink", "--demo"} << true;
    }
    void demo() {
        QFETCH(QStringList, commandLine);
        QFETCH(bool, ideal);
        RecipeRig r(commandLine);
        QVERIFY2(r.started, qPrintable(r.error));
        QVERIFY(r.demo->Controls() && r.demo->Controls()->isVisible());
        // The factory edition's sensor is a real uncalibrated unit, for a trainee to calibrate.
        const auto state = r.Bus().State(2);
        QVERIFY(state);
        QCOMPARE(state->marks.precision, false);
        QCOMPARE(r.Bus().States().size(), std::size_t{1});

        r.L().Command1->click();
        QVERIFY(r.link->IsOpen());
        WAIT_COMPARE(r.L().Label7->text(), QString("2"), 1000);
        QCOMPARE(r.L().Label14->text(), QString("数据校验正确"));
        const float bubbleLeft = r.L().Bubble->Shape3Left(), bubbleTop = r.L().Bubble->Shape3Top();

        // The control window tilts the virtual sensor: the angles and the bubble follow.
        r.Controls().ShowFreeTilt(12, -7);
        const double tolerance = ideal ? 0.011 : 1.0;  // an uncalibrated unit is off a little
        WAIT_VERIFY(std::abs(Shown(r.L().Label10) - 12) < tolerance &&
                        std::abs(Shown(r.L().Label11) + 7) < tolerance,
                    1000);
        QVERIFY(r.L().Bubble->Shape3Left() != bubbleLeft || r.L().Bubble->Shape3Top() != bubbleTop);
        QVERIFY(!ideal || std::abs(Shown(r.L().Label10) - 12) < 0.011);
        Shot(r.window.get(), QString("recipe-demo-%1").arg(ideal ? "user" : "factory"));
    }

    // The temperature calibration practice, as the README gives it.
    void temperaturePractice() {
        QElapsedTimer wall;
        wall.start();
        RecipeRig r({"tiltlink-factory", "--demo", "--demo-addresses", "2,3,4", "--demo-calibrated",
                     "--time-scale", "60"});
        QVERIFY2(r.started, qPrintable(r.error));
        auto& L = r.L();
        for (int a : {2, 3, 4}) QVERIFY(r.Bus().State(a)->marks.precision);
        // Open both ports: the sensor port, and the chamber port of the "温度标定" tab (3).
        L.Command1->click();
        QVERIFY(r.link->IsOpen());
        L.SSTab2->setCurrentIndex(1);  // 工厂命令
        L.SSTab3->setCurrentIndex(1);  // 温度标定
        QCOMPARE(L.SSTab3->tabText(1), QString("温度标定"));
        QCOMPARE(L.Text24->text(), QString("3"));
        L.Command74->click();
        QCOMPARE(L.Command74->text(), QString("关闭串口"));
        // Single output for each address: the address in "地址", then "单次输出".
        for (const char* a : {"2", "3", "4"}) {
            Type(L.Text5, a);
            WAIT_COMPARE(int(r.window->Address().Address()), QString(a).toInt(), 1000);
            r.Button("Command34")->click();
        }
        WAIT_VERIFY(!r.Bus().State(2)->continuous && !r.Bus().State(3)->continuous &&
                        !r.Bus().State(4)->continuous,
                    2000);
        // The short programme: 20 to 40 degrees in steps of 10, 2 minutes up, 5 held.
        Type(L.Text26, "20");
        Type(L.Text27, "40");
        Type(L.Text31, "10");
        Type(L.Text32, "2");
        Type(L.Text33, "5");
        L.Command78->click();
        QCOMPARE(r.op.Messages().value(0), QString("温箱设置成功，请检查！预计总时间5小时."));
        // The run for addresses 2 to 4, its records beside run.txt.
        Type(L.Text29, "2");
        Type(L.Text30, "4");
        const QString base = r.dir.filePath("run.txt");
        r.op.files = {base};
        r.op.asked.clear();
        L.Command75->click();
        QCOMPARE(r.op.Messages(),
                 (QStringList{"2号地址倾角可做温度标定!", "3号地址倾角可做温度标定!",
                              "4号地址倾角可做温度标定!"}));
        QCOMPARE(r.window->Run().State(), RunState::Polling);
        QVERIFY(L.StopRun->isEnabled());
        Shot(r.window.get(), "recipe-temperature-run");
        QVERIFY2(WaitFor([&] { return r.window->Run().State() == RunState::Finished; }, 90000),
                 qPrintable(RunStateName(r.window->Run().State()) + " " + r.window->StatusText()));
        QCOMPARE(L.Label54->text(), QString("温度标定结束!"));
        // Every address: 20 passes at each of the three soaks, one whole line each.
        static const QRegularExpression line(
            R"(^(\d+)  \$ACC,[^\r]*\*[0-9A-F]{2}\r  X:(-?\d+\.\d\d)  Y:(-?\d+\.\d\d)  T:(-?\d+))"
            R"(  TSP:(-?\d+(\.\d)?)   \d\d-\d\d-\d\d  \d\d:\d\d:\d\d$)");
        for (int a : {2, 3, 4}) {
            const QString file = r.dir.filePath(QString("run%1").arg(a));
            const QByteArray text = ReadAll(file);
            QVERIFY2(text.endsWith("\r\n"), qPrintable(file));
            const QList<QByteArray> lines = text.chopped(2).split('\n');
            QCOMPARE(lines.size(), 60);
            for (int k = 0; k < lines.size(); ++k) {
                const QByteArray l = lines[k].endsWith('\r') ? lines[k].chopped(1) : lines[k];
                const auto m = line.match(QString::fromLatin1(l));
                QVERIFY2(m.hasMatch(), qPrintable(QString("%1 line %2: %3")
                                                      .arg(file)
                                                      .arg(k + 1)
                                                      .arg(QString::fromLatin1(l))));
                QCOMPARE(m.captured(1).toInt(), k % 20 + 1);
                const double step = 20 + 10 * (k / 20);
                QVERIFY2(std::abs(m.captured(5).toDouble() - step) <= 10, qPrintable(l));
            }
        }
        qInfo("temperature practice: %lld ms wall", static_cast<long long>(wall.elapsed()));
    }

    // The bus scan in the demo with three sensors.
    void busScan() {
        RecipeRig r({"tiltlink-factory", "--demo", "--demo-addresses", "2,3,4"});
        QVERIFY2(r.started, qPrintable(r.error));
        r.L().Command1->click();
        QAction* opener = ToolAction(*r.window, "总线扫描");
        QVERIFY(opener);
        opener->trigger();
        ui::BusScanWindow* scan = ShownBusScan();
        QVERIFY(scan);
        // 9600 alone.
        for (int b : ScanBauds)
            scan->findChild<QCheckBox*>(qPrintable(QString("ScanBaud%1").arg(b)))
                ->setChecked(b == 9600);
        auto* start = scan->findChild<QPushButton*>("ScanStart");
        QCOMPARE(start->text(), QString("开始扫描"));
        QElapsedTimer wall;
        wall.start();
        start->click();  // returns when the scan is over
        qInfo("bus scan at 9600: %lld ms", static_cast<long long>(wall.elapsed()));
        QVERIFY(scan->Outcome().end.IsDone());
        auto* table = scan->findChild<QTableWidget*>("ScanTable");
        QCOMPARE(table->rowCount(), 3);
        const auto& found = scan->Outcome().found;
        for (std::size_t i = 0; i < found.size(); ++i) {
            QCOMPARE(found[i].address, int(i) + 2);
            QCOMPARE(found[i].baud, 9600);
            QCOMPARE(table->item(int(i), 6)->text(), QString("正常"));
        }
        Shot(scan, "recipe-bus-scan");
        // The sensor at address 3 for the main window, then "连续输出": its values are shown.
        table->selectRow(1);
        scan->findChild<QPushButton*>("ScanUse")->click();
        QCOMPARE(r.L().Text5->text(), QString("3"));
        WAIT_COMPARE(int(r.window->Address().Address()), 3, 1000);
        r.Controls().ShowFreeTilt(0, 0);
        r.Bus().SetTilt(3, {5, 6});
        r.Button("Command35")->click();
        WAIT_VERIFY(r.L().Label7->text() == "3" && std::abs(Shown(r.L().Label10) - 5) < 1 &&
                        std::abs(Shown(r.L().Label11) - 6) < 1,
                    1500);
        for (int a : {2, 4}) QVERIFY(!r.Bus().State(a)->continuous);
    }

    // The certificate of an orthogonal calibration in the demo.
    void certificate() {
        RecipeRig r({"tiltlink-factory", "--demo", "--demo-calibrated"});
        QVERIFY2(r.started, qPrintable(r.error));
        auto& L = r.L();
        L.Command1->click();
        L.SSTab2->setCurrentIndex(1);
        L.SSTab3->setCurrentIndex(2);
        QCOMPARE(L.SSTab3->tabText(2), QString("正交标定"));
        const QString file = r.dir.filePath("ortho.txt");
        r.op.files = {file, file};
        L.Command56->click();  // 创建文件
        QVERIFY2(r.op.Messages().size() == 2, qPrintable(r.op.asked.join(" | ")));
        QCOMPARE(r.op.Messages(),
                 (QStringList{"2号倾角可以正交标定!", " 正交文件" + file + "创建成功!"}));
        auto record = [&] {
            Spin(500);
            L.Command54->click();
            return WaitFor([&] { return !r.window->RecorderRef().State().OrthoRecordPending; },
                           3000);
        };
        auto& c = r.Controls();
        c.ShowZeroPlane(0, 0, false);
        QVERIFY(record());
        c.ShowZeroPlane(0, 0, true);
        QVERIFY(record());
        c.ShowSideFace(0, 0, false);
        QVERIFY(record());
        c.ShowSideFace(0, 0, true);
        QVERIFY(record());
        for (int k = 0; k < 12; ++k) {
            c.ShowSlope(20, 30 * k);
            QVERIFY(record());
        }
        QCOMPARE(L.Command54->text(), QString("记录斜面数据13"));
        Shot(c.window(), "recipe-certificate-controls");
        // 正交补偿, then "关图 " once the figure is up.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (!r.window->FigureWindows().isEmpty()) {
                closer.stop();
                L.Command81[1]->click();
            }
        });
        closer.start(50);
        L.Command55->click();
        QVERIFY2(L.Label36->text().startsWith("正交控件版本号"), qPrintable(L.Label36->text()));
        QVERIFY(WaitFor([&] { return r.Bus().State(2)->marks.orthogonal; }, 2000));

        QAction* make = ToolAction(*r.window, "生成证书");
        QVERIFY(make);
        make->trigger();
        WAIT_VERIFY(r.window->StatusText().startsWith("证书已保存"), 5000);
        const QString base = r.paths.DataRoot() + "/证书/无产品编码/2号-" +
                             QDate::currentDate().toString("yyyyMMdd");
        QVERIFY2(ReadAll(base + ".pdf").startsWith("%PDF-"), qPrintable(r.window->StatusText()));
        const QStringList lines = QString::fromUtf8(ReadAll(base + ".csv")).split("\r\n");
        // The ten coefficients are those the firmware stored from the block, bit for bit.
        const auto stored = [&] {
            sim::StoredCoefficients s;
            r.Bus().WithSensor(2, [&](sim::SimSensor& unit) { s = unit.Model().Stored(); });
            return s;
        }();
        for (int i = 0; i < 10; ++i) {
            const QString prefix = QString("正交标定,系数%1,").arg(i + 1);
            const auto it = std::find_if(lines.begin(), lines.end(),
                                         [&](const QString& l) { return l.startsWith(prefix); });
            QVERIFY2(it != lines.end(), qPrintable(prefix));
            const float back = std::strtof(it->mid(prefix.size()).toLatin1().constData(), nullptr);
            QCOMPARE(std::bit_cast<std::uint32_t>(back),
                     std::bit_cast<std::uint32_t>(stored.o[static_cast<std::size_t>(i)]));
        }
    }

    // tiltlink-sim on its own, and the user edition on its link.
    void simulatorOnItsOwn() {
        QTemporaryDir dir;
        // The recipe's /tmp/tiltlink-sensor, in a folder of its own so runs do not meet.
        const QString link = dir.filePath("tiltlink-sensor");
        SimProcess sim;
        QVERIFY2(sim.Start({"--link", link, "--sensors", "2,3"}, 5000), qPrintable(sim.Error()));
        {
            RecipeRig r({"tiltlink", "--port", "1=" + link});
            QVERIFY2(r.started, qPrintable(r.error));
            QVERIFY(!r.demo);
            r.L().Command1->click();
            QVERIFY(r.link->IsOpen());
            // Both sensors stream at power-up and talk over one another, as on a real bus:
            // address 3 into single output, and the window shows sensor 2.
            Type(r.L().Text5, "3");
            WAIT_COMPARE(int(r.window->Address().Address()), 3, 1000);
            r.Button("Command34")->click();
            WAIT_VERIFY(r.L().Label7->text() == "2" && r.L().Label14->text() == "数据校验正确",
                        2000);
            const long long shown = r.window->Display().FramesShown();
            Spin(1000);
            // Sensor 2 streams on at 10 readings a second.
            QVERIFY2(r.window->Display().FramesShown() - shown >= 8,
                     qPrintable(QString::number(r.window->Display().FramesShown() - shown)));
            QCOMPARE(r.L().Label7->text(), QString("2"));
            QCOMPARE(r.L().Label10->text(), QString("0.00"));
            Shot(r.window.get(), "recipe-simulator");
        }
        QVERIFY(sim.Stop());
        QCOMPARE(sim.ExitCode(), 0);
        QVERIFY(!QFile::exists(link));
    }
};

QTEST_MAIN(RecipesE2ETest)
#include "RecipesE2ETest.moc"
