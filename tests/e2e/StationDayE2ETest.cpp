// A day at the station on one bus: three sensors with their own errors behind a USB adapter
// that delivers in 16 ms chunks, and the chamber, through the real window, one flow after
// another as a technician runs them: the bus scan, the precision and orthogonal calibration of
// each sensor, the temperature run with the zero-point compensation of each and the check run,
// the factory information of each, and the certificates. After every step the display shows
// the chosen sensor (its address and its angles), every record file has a line for every
// position or pass that was sampled, and at the end each certificate carries the coefficients
// as they were downloaded, bit for bit.
//
// The day's clock runs in real time except while the chamber runs, when it and the devices run
// 100 times faster (a real run takes hours).
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <map>

#include "BusScanWindow.h"
#include "EventLoopWait.h"
#include "Form1Layout.h"
#include "Form2.h"
#include "Form3.h"
#include "LiveDisplay.h"
#include "MainWindow.h"
#include "Physics.h"
#include "QtSerialLink.h"
#include "SimBus.h"
#include "SimChamber.h"
#include "TemperaturePanel.h"
#include "ToolWindows.h"
#include "Typing.h"

using namespace tiltlink;
using namespace tiltlink::testing;

namespace {

constexpr double RunScale = 100;
const std::uint8_t Addresses[] = {2, 3, 4};
const std::map<int, sim::Tilt> Rest = {{2, {3, -4}}, {3, {-6, 2}}, {4, {8, 5}}};

// Program time that runs in real time until told to run faster, without a jump.
class DayClock final : public Clock {
  public:
    DayClock() { wall_.start(); }
    int NowMs() const override {
        return static_cast<int>(static_cast<long long>(Elapsed()) % DayMs + StartMs) % DayMs;
    }
    double Scale() const override { return scale_; }
    void SetScale(double scale) {
        base_ = Elapsed();
        wall_.restart();
        scale_ = scale;
    }

  private:
    static constexpr int StartMs = 9 * 3'600'000;  // the day starts at nine
    double Elapsed() const {
        return base_ + static_cast<double>(wall_.nsecsElapsed()) / 1e6 * scale_;
    }
    QElapsedTimer wall_;
    double base_ = 0, scale_ = 1;
};

QByteArray ReadAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The record lines of a file the calibrations start with one empty line.
QList<QByteArray> RecordLines(const QString& file) {
    QByteArray text = ReadAll(file);
    if (!text.startsWith("\r\n") || !text.endsWith("\r\n")) return {};
    return text.mid(2).chopped(2).split('\n');
}

}  // namespace

class StationDayE2ETest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    sim::SimBus bus;
    sim::SimChamber chamber;
    PortMap ports;
    std::unique_ptr<UserPaths> paths;
    DayClock clock;
    std::unique_ptr<QtSerialLink> link;
    std::unique_ptr<ui::MainWindow> window;
    ScriptedOperator op;
    // What each download put into the firmware, read right after it.
    std::map<int, sim::StoredCoefficients> afterPrecision, afterOrthogonal, afterTemperature;
    std::map<int, QString> codes;

    ui::Form1Layout& L() { return window->Layout(); }
    QPushButton* Button(const char* name) { return window->findChild<QPushButton*>(name); }
    sim::StoredCoefficients Stored(int a) {
        sim::StoredCoefficients s;
        bus.WithSensor(static_cast<std::uint8_t>(a),
                       [&](sim::SimSensor& u) { s = u.Model().Stored(); });
        return s;
    }
    // What the sensor's firmware reports now, without noise, before rounding to a frame.
    sim::Tilt Expected(int a) {
        sim::Tilt t;
        bus.WithSensor(static_cast<std::uint8_t>(a), [&](sim::SimSensor& s) {
            t = s.Model().Correct(s.Model().ExpectedSample());
        });
        return t;
    }
    void Pose(int a, const sim::Vec3& up) {
        bus.WithSensor(static_cast<std::uint8_t>(a),
                       [&](sim::SimSensor& s) { s.Model().SetPose(up); });
    }
    bool Choose(int a) {
        Type(L().Text5, QString::number(a));
        return WaitFor([&] { return int(window->Address().Address()) == a; }, 2000);
    }
    QAction* Tool(const QString& text) { return ToolAction(*window, text); }

    // The display shows sensor a: its address and its angles. A sensor the last flow left in
    // single output is put into continuous output first, as the technician does to watch it.
    bool ShowsSensor(int a, QString* why) {
        if (!Choose(a)) return *why = "the address box was not followed", false;
        Pose(a, sim::UpFromAngles(Rest.at(a).xDeg, Rest.at(a).yDeg));
        if (!bus.State(static_cast<std::uint8_t>(a))->continuous) Button("Command35")->click();
        const sim::Tilt want = Expected(a);
        auto right = [&] {
            return L().Label7->text() == QString::number(a) &&
                   std::abs(L().Label10->text().toDouble() - want.xDeg) < 0.06 &&
                   std::abs(L().Label11->text().toDouble() - want.yDeg) < 0.06;
        };
        // A frame from before the pose may still be shown for a moment; then it must stay right.
        if (!WaitFor(right, 2000))
            return *why = QString("address %1: shows %2 X %3 Y %4, the sensor reports X %5 Y %6")
                              .arg(a)
                              .arg(L().Label7->text(), L().Label10->text(), L().Label11->text())
                              .arg(want.xDeg, 0, 'f', 3)
                              .arg(want.yDeg, 0, 'f', 3),
                   false;
        const long long shown = window->Display().FramesShown();
        Spin(500);
        if (!right() || window->Display().FramesShown() - shown < 3)
            return *why = QString("address %1: the display did not go on showing it").arg(a), false;
        // Quiet again before the next sensor: on a bus one sensor talks at a time.
        Button("Command34")->click();
        return WaitFor([&] { return !bus.State(static_cast<std::uint8_t>(a))->continuous; },
                       2000) ||
               (*why = "did not go quiet", false);
    }
    void CheckDisplays(const char* step) {
        for (int a : Addresses) {
            QString why;
            QVERIFY2(ShowsSensor(a, &why), qPrintable(QString("after %1: %2").arg(step, why)));
        }
    }

    // Presses a close-figure button once a figure is up.
    void CloseFigureWhenShown(int index) {
        auto* poll = new QTimer(window.get());
        QObject::connect(poll, &QTimer::timeout, [this, poll, index] {
            if (window->FigureWindows().isEmpty()) return;
            poll->stop();
            poll->deleteLater();
            L().Command81[static_cast<std::size_t>(index)]->click();
        });
        poll->start(20);
    }

  private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        paths = std::make_unique<UserPaths>(dir.path());
        for (auto [a, seed] : {std::pair{2, 7u}, {3, 11u}, {4, 13u}})
            QVERIFY(bus.AddSensor(static_cast<std::uint8_t>(a), seed));
        bus.SetAdapterLatency(std::chrono::milliseconds(16));
        std::string error;
        QVERIFY2(bus.Start({}, &error), error.c_str());
        QVERIFY2(chamber.Start({}, &error, 1.0), error.c_str());
        bus.FollowChamber(chamber);
        ports.Map(1, QString::fromStdString(bus.DevicePath()));
        ports.Map(3, QString::fromStdString(chamber.DevicePath()));
        link = std::make_unique<QtSerialLink>(ports);
        window = std::make_unique<ui::MainWindow>(true, *link, ports, clock, *paths);
        window->SetOperator(op);
        window->show();
        window->StartUp();
        QVERIFY(WaitFor([&] { return window->Address().Address() == 2; }, 2000));
        L().Command1->click();
        QVERIFY(link->IsOpen());
        L().SSTab2->setCurrentIndex(1);
    }
    void cleanupTestCase() {
        window.reset();
        link.reset();
        bus.Stop();
        chamber.Stop();
    }

    void busScan() {
        QAction* opener = Tool("总线扫描");
        QVERIFY(opener);
        opener->trigger();
        ui::BusScanWindow* scan = ShownBusScan();
        QVERIFY(scan);
        for (int b : ScanBauds)
            scan->findChild<QCheckBox*>(qPrintable(QString("ScanBaud%1").arg(b)))
                ->setChecked(b == 9600);
        scan->findChild<QPushButton*>("ScanStart")->click();
        const ScanOutcome& o = scan->Outcome();
        QVERIFY2(o.end.IsDone(), qPrintable(o.end.reason));
        QCOMPARE(o.found.size(), std::size_t{3});
        for (std::size_t i = 0; i < 3; ++i) {
            QCOMPARE(o.found[i].address, int(Addresses[i]));
            QVERIFY2(!o.found[i].collision && !o.found[i].wrongRate,
                     qPrintable(QString("address %1: collision %2, wrong rate %3, was streaming %4")
                                    .arg(o.found[i].address)
                                    .arg(o.found[i].collision)
                                    .arg(o.found[i].wrongRate)
                                    .arg(o.found[i].wasStreaming)));
        }
        for (const auto& s : bus.States()) QVERIFY(!s.continuous);
        scan->findChild<QTableWidget*>("ScanTable")->selectRow(0);
        scan->findChild<QPushButton*>("ScanUse")->click();
        QCOMPARE(L().Text5->text(), QString("2"));
        scan->close();
        CheckDisplays("the bus scan");
    }

    void precisionAndOrthogonalOfEachSensor() {
        for (int a : Addresses) {
            QVERIFY(Choose(a));
            // Precision: file, calibration output, an X and a Y sweep of the table, compensation.
            L().SSTab3->setCurrentIndex(0);
            // The calibration output streams only in continuous output; the scan left it single.
            Button("Command35")->click();
            QVERIFY(
                WaitFor([&] { return bus.State(static_cast<std::uint8_t>(a))->continuous; }, 2000));
            const QString pfile = dir.filePath(QString("precision%1.txt").arg(a));
            op.files = {pfile, pfile};
            L().Command51->click();
            L().Command57->click();
            int presses = 0;
            for (int axis = 0; axis < 2; ++axis)
                for (double deg = -90; deg <= 90.0001; deg += 5) {
                    Pose(a, sim::RotaryTable(axis, deg));
                    Spin(150);
                    L().Command49->click();
                    ++presses;
                    QVERIFY(WaitFor(
                        [&] { return !window->RecorderRef().State().AccelRecordPending; }, 3000));
                }
            // One record per press; each holds the calibration line as received, CR LF and all.
            QCOMPARE(int(ReadAll(pfile).count("$ACC,")), presses);
            CloseFigureWhenShown(0);
            L().Command45->click();
            QVERIFY2(
                WaitFor([&] { return bus.State(static_cast<std::uint8_t>(a))->marks.precision; },
                        10000),
                qPrintable(L().Label35->text()));
            afterPrecision[a] = Stored(a);
            {
                QString why;
                QVERIFY2(ShowsSensor(a, &why), qPrintable("after precision: " + why));
            }

            // Orthogonal: zero plane twice, left side face twice, twelve headings on a slope.
            QVERIFY(Choose(a));
            Button("Command29")->click();  // 滤波5: steadier frames
            L().SSTab3->setCurrentIndex(2);
            const QString ofile = dir.filePath(QString("ortho%1.txt").arg(a));
            op.files = {ofile, ofile};
            op.asked.clear();
            L().Command56->click();
            QVERIFY2(op.Messages() == (QStringList{QString("%1号倾角可以正交标定!").arg(a),
                                                   " 正交文件" + ofile + "创建成功!"}),
                     qPrintable(op.asked.join(" | ") + " | " + window->StatusText()));
            std::vector<sim::Vec3> poses = {
                sim::OnPlane(0.1, -0.1, 0), sim::OnPlane(0.1, -0.1, 180),
                sim::OnLeftSideFace(0.1, -0.1, false), sim::OnLeftSideFace(0.1, -0.1, true)};
            for (int k = 0; k < 12; ++k) poses.push_back(sim::OnSlope(20.0, 30.0 * k));
            for (const auto& p : poses) {
                Pose(a, p);
                Spin(500);
                L().Command54->click();
                QVERIFY(WaitFor([&] { return !window->RecorderRef().State().OrthoRecordPending; },
                                3000));
            }
            QCOMPARE(RecordLines(ofile).size(), qsizetype(poses.size()));
            CloseFigureWhenShown(1);
            L().Command55->click();
            QVERIFY2(L().Label36->text().startsWith("正交控件版本号"),
                     qPrintable(L().Label36->text()));
            QVERIFY(WaitFor(
                [&] { return bus.State(static_cast<std::uint8_t>(a))->marks.orthogonal; }, 10000));
            afterOrthogonal[a] = Stored(a);
            QString why;
            QVERIFY2(ShowsSensor(a, &why), qPrintable("after orthogonal: " + why));
        }
        CheckDisplays("the precision and orthogonal calibrations");
    }

    void temperatureRunCompensationAndCheck() {
        auto& l = L();
        for (int a : Addresses) Pose(a, sim::UpFromAngles(0, 0));  // on the chamber's shelf
        // The chamber's hours pass a hundred times faster; the devices keep pace.
        clock.SetScale(RunScale);
        bus.SetTimeScale(RunScale);
        QVERIFY(chamber.SetTimeScale(RunScale));
        window->WaitsRef().SetMinimumWallMs(ScaledWaitMinimumWallMs);
        l.SSTab3->setCurrentIndex(1);
        l.Command74->click();
        QCOMPARE(l.Command74->text(), QString("关闭串口"));
        Type(l.Text26, "20");
        Type(l.Text27, "50");
        Type(l.Text31, "10");
        Type(l.Text32, "5");
        Type(l.Text33, "10");
        op.asked.clear();
        l.Command78->click();
        QCOMPARE(op.Messages(), QStringList{"温箱设置成功，请检查！预计总时间6小时."});
        Type(l.Text29, "2");
        Type(l.Text30, "4");
        QVERIFY(Choose(2));
        op.asked.clear();
        op.answers = {true, true, true, true, true, true};  // cancel each orthogonal and zero mark
        op.files = {dir.filePath("run.txt")};
        l.Command75->click();
        QStringList ready;
        for (int a : Addresses) ready << QString("%1号地址倾角可做温度标定!").arg(a);
        QVERIFY2(op.Messages() == ready, qPrintable(op.asked.join(" | ")));
        QVERIFY(WaitFor([&] { return window->Run().State() == RunState::Finished; }, 120000));
        static const QRegularExpression line(
            R"(^(\d+)  \$ACC,[^\r]*\*[0-9A-F]{2}\r  X:(-?\d+\.\d\d)  Y:(-?\d+\.\d\d)  T:(-?\d+))"
            R"(  TSP:(-?\d+(\.\d)?)   \d\d-\d\d-\d\d  \d\d:\d\d:\d\d$)");
        auto checkRecords = [&](const QString& base, int passes) {
            for (int a : Addresses) {
                const QString file = dir.filePath(QString("%1%2").arg(base).arg(a));
                const QByteArray text = ReadAll(file);
                QVERIFY2(text.endsWith("\r\n"), qPrintable(file));
                const QList<QByteArray> lines = text.chopped(2).split('\n');
                QCOMPARE(lines.size(), passes);
                for (int k = 0; k < lines.size(); ++k) {
                    const QByteArray t = lines[k].endsWith('\r') ? lines[k].chopped(1) : lines[k];
                    const auto m = line.match(QString::fromLatin1(t));
                    QVERIFY2(m.hasMatch() && m.captured(1).toInt() == k % 20 + 1,
                             qPrintable(QString("%1 line %2: %3")
                                            .arg(file)
                                            .arg(k + 1)
                                            .arg(QString::fromLatin1(t))));
                }
            }
        };
        checkRecords("run", 80);
        for (int a : Addresses) QCOMPARE(window->RunReadings().Samples(a).size(), std::size_t{80});

        // The zero-point compensation of each sensor from its own record.
        for (int a : Addresses) {
            QVERIFY(Choose(a));
            l.Option2->click();
            auto* form2 = window->TemperatureControls().PathWindow();
            QVERIFY(form2 && form2->isVisible());
            form2->Text[0]->setText(dir.filePath(QString("run%1").arg(a)));
            form2->Command1->click();
            op.asked.clear();
            l.Command76->click();
            QVERIFY2(op.Messages().value(0) == QString("%1号地址倾角可做温度标定!").arg(a),
                     qPrintable(op.asked.join(" | ")));
            QVERIFY2(
                WaitFor([&] { return bus.State(static_cast<std::uint8_t>(a))->marks.temperature; },
                        10000),
                qPrintable(window->StatusText() + " | " + l.Label52->text() + " | " +
                           op.asked.join(" | ")));
            afterTemperature[a] = Stored(a);
            Button("Command34")->click();  // quiet before the next one
            QVERIFY(WaitFor([&] { return !bus.State(static_cast<std::uint8_t>(a))->continuous; },
                            2000));
        }

        // The check run over the same programme.
        op.asked.clear();
        op.files = {dir.filePath("check.txt")};
        l.Command80->click();
        QCOMPARE(op.Messages(), QStringList{});
        QVERIFY(WaitFor([&] { return window->Run().State() == RunState::Finished; }, 120000));
        checkRecords("check", 80);
        for (int a : Addresses) QCOMPARE(window->RunReadings().Samples(a).size(), std::size_t{80});

        window->WaitsRef().SetMinimumWallMs(0);
        QVERIFY(chamber.SetTimeScale(1));
        bus.SetTimeScale(1);
        clock.SetScale(1);
        CheckDisplays("the temperature run and check");
    }

    void factoryInformationOfEachSensor() {
        L().SSTab3->setCurrentIndex(4);
        const QString today = QDate::currentDate().toString("yy-MM-dd");
        for (int a : Addresses) {
            QVERIFY(Choose(a));
            L().Command10->click();
            ui::Form3* f = nullptr;
            for (ui::Form3* c : window->findChildren<ui::Form3*>("Form3"))
                if (c->isVisible()) f = c;
            QVERIFY(f);
            Type(f->Text3, "KB417-2024");
            Type(f->Text2, QString::number(40 + a));
            for (const char* name : {"Option1", "Option7", "Option12", "Option15", "Option18",
                                     "Option22", "Option25", "Option31", "Option36", "Option40"})
                f->Option(name)->click();
            // The code ends in the repair mark, a blank when "返修" is not chosen.
            const QString code =
                QString("KB417-PMFANAFAAH%1%2 ").arg(today).arg(40 + a, 3, 10, QChar('0'));
            QCOMPARE(f->Label6->text(), code);
            f->Command1->click();
            L().Command9->click();
            QVERIFY2(WaitFor(
                         [&] {
                             return QString::fromLatin1(
                                        bus.State(static_cast<std::uint8_t>(a))->productCode) ==
                                    code;
                         },
                         2000),
                     qPrintable(
                         QString::fromLatin1(bus.State(static_cast<std::uint8_t>(a))->productCode) +
                         " | " + L().Label30->text() + " | " + op.asked.join(" | ") + " | " +
                         window->StatusText()));
            // The read takes whatever waits, so a streaming bus is quieted first, as at the bench.
            Button("Command34")->click();
            for (int other : Addresses) {
                if (!bus.State(static_cast<std::uint8_t>(other))->continuous) continue;
                QVERIFY(Choose(other));
                Button("Command34")->click();
            }
            QVERIFY(Choose(a));
            QVERIFY(WaitFor(
                [&] {
                    for (const auto& st : bus.States())
                        if (st.continuous) return false;
                    return true;
                },
                2000));
            Spin(100);
            L().Command7->click();
            QCOMPARE(L().Label30->text(), code);
            for (ui::Form3* c : window->findChildren<ui::Form3*>("Form3"))
                if (c->isVisible()) c->Command1->click();  // "关闭"
            codes[a] = code;
            QString why;
            QVERIFY2(ShowsSensor(a, &why), qPrintable("after the factory information: " + why));
        }
        CheckDisplays("the factory information");
    }

    void certificates() {
        QAction* make = Tool("生成证书");
        QVERIFY(make);
        const QString day = QDate::currentDate().toString("yyyyMMdd");
        for (int a : Addresses) {
            QVERIFY(Choose(a));
            make->trigger();
            QVERIFY(WaitFor([&] { return window->StatusText().startsWith("证书已保存"); }, 5000));
            // The folder is named by the code without its trailing repair blank.
            const QString base =
                paths->DataRoot() + "/证书/" + codes[a].trimmed() + QString("/%1号-").arg(a) + day;
            QVERIFY2(ReadAll(base + ".pdf").startsWith("%PDF-"),
                     qPrintable(base + ": " + window->StatusText()));
            const QStringList lines = QString::fromUtf8(ReadAll(base + ".csv")).split("\r\n");
            QVERIFY2(lines.contains("传感器,产品编码," + codes[a]), qPrintable(base));
            auto compare = [&](const QString& kind, const float* values, int n) {
                for (int i = 0; i < n; ++i) {
                    const QString prefix = QString("%1,系数%2,").arg(kind).arg(i + 1);
                    const auto it = std::find_if(lines.begin(), lines.end(), [&](const QString& l) {
                        return l.startsWith(prefix);
                    });
                    QVERIFY2(it != lines.end(), qPrintable(QString("%1 %2").arg(a).arg(prefix)));
                    const float back =
                        std::strtof(it->mid(prefix.size()).toLatin1().constData(), nullptr);
                    QVERIFY2(std::bit_cast<std::uint32_t>(back) ==
                                 std::bit_cast<std::uint32_t>(values[i]),
                             qPrintable(QString("%1 %2: %3").arg(a).arg(prefix, *it)));
                }
            };
            compare("精度标定", afterPrecision[a].p.data(), sim::PrecisionValues);
            compare("正交标定", afterOrthogonal[a].o.data(), sim::OrthogonalValues);
            compare("温度补偿(零点)", afterTemperature[a].t.data(), sim::TemperatureValues);
        }
        CheckDisplays("the certificates");
    }
};

QTEST_MAIN(StationDayE2ETest)
#include "StationDayE2ETest.moc"
