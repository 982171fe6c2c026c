// The 4-20 mA calibration and the antenna adjustment through the real main window, the real
// serial port on a pseudo-terminal and the simulated sensor: the operator's typing and clicks
// in order, the meter read from the simulated current outputs, the pitch sweep recorded line
// by line, and the sensor's own output checked afterwards.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <cmath>

#include "EventLoopWait.h"
#include "Form1Layout.h"
#include "MainWindow.h"
#include "Physics.h"
#include "SimWindowRig.h"

using namespace tiltlink;
using sim::SimSensor;
using tiltlink::testing::Spin;
using tiltlink::testing::WaitFor;

namespace {

struct Rig : testing::SimWindowRig {
    explicit Rig(std::uint32_t seed) : SimWindowRig({{2, seed}}) {
        if (!OpenAsOperator(op)) qWarning("the sensor port did not open");
    }
    sim::SensorState State() { return bus.State(2).value_or(sim::SensorState{}); }
    sim::StoredCoefficients Stored() {
        sim::StoredCoefficients c;
        bus.WithSensor(2, [&](SimSensor& s) { c = s.Model().Stored(); });
        return c;
    }
    // Types a data value for an axis, presses its button and reads the meter on that output
    // once the sensor has taken the value; NaN when it never arrived.
    double Meter(int axis, int code) {
        auto& ui = L();
        (axis == 0 ? ui.Text16 : ui.Text18)->setText(QString::number(code));
        (axis == 0 ? ui.Command59 : ui.Command66)->click();
        const bool arrived = WaitFor(
            [&] {
                const auto l = State().currentLoop;
                return (axis == 0 ? l.dataX : l.dataY) == code &&
                       (axis == 0 ? l.drivingDataX : l.drivingDataY);
            },
            3000);
        if (!arrived) return std::nan("");
        return axis == 0 ? State().currentXmA : State().currentYmA;
    }

    // TILTLINK_E2E_SHOTS=<folder> saves a picture of the window with the given factory tab.
    void Shot(int tab, const QString& name) {
        const QString dir = qEnvironmentVariable("TILTLINK_E2E_SHOTS");
        if (dir.isEmpty()) return;
        L().SSTab2->setCurrentIndex(1);
        L().SSTab3->setCurrentIndex(tab);
        window->grab().save(dir + "/" + name + ".png");
    }

    ScriptedOperator op;
};

}  // namespace

class LoopAntennaE2ETest : public QObject {
    Q_OBJECT
  private slots:
    void currentLoopCalibration() {
        Rig r(11);  // a unit whose converters miss 4 and 20 mA at the nominal codes
        QVERIFY(r.started);
        QVERIFY(r.link->IsOpen());
        auto& ui = r.L();

        // A value out of range is refused on the message line and never reaches the sensor.
        ui.Text16->setText("65536");
        ui.Command59->click();
        QCOMPARE(ui.Label42->text(), QString("数据错误,请重新输入!"));
        Spin(100);
        QVERIFY(!r.State().currentLoop.drivingDataX);

        // The operator's way with the meter: two codes, the line through them, then the code
        // that gives 4 mA and the one that gives 20 mA, each checked on the meter and recorded.
        QPushButton* record[2][2] = {{ui.Command60, ui.Command61}, {ui.Command62, ui.Command63}};
        for (int axis = 0; axis < 2; ++axis) {
            const double a = r.Meter(axis, 10000), b = r.Meter(axis, 50000);
            QVERIFY(std::isfinite(a) && std::isfinite(b));
            QCOMPARE(ui.Label42->text(), QString(" "));  // the error message is gone
            QVERIFY2(std::abs(a - 4.0) > 0.005, "the converter error should show at first");
            for (int point = 0; point < 2; ++point) {
                const double target = point == 0 ? 4.0 : 20.0;
                const int code =
                    static_cast<int>(std::lround(10000 + (target - a) * 40000 / (b - a)));
                const double meter = r.Meter(axis, code);
                QVERIFY2(std::abs(meter - target) < 0.0005,
                         qPrintable(QString::number(meter, 'f', 4)));
                record[axis][point]->click();
                const auto l = [&] { return r.State().currentLoop; };
                const auto recorded = [&] {
                    const auto& p = axis == 0 ? (point == 0 ? l().point4mAX : l().point20mAX)
                                              : (point == 0 ? l().point4mAY : l().point20mAY);
                    return p == std::optional<std::uint16_t>(code);
                };
                QVERIFY(WaitFor(recorded, 3000));
            }
        }
        ui.Text17->setText("10");
        ui.Text19->setText("20");
        ui.Command64->click();
        QVERIFY(WaitFor([&] { return r.State().currentLoop.rangeWritten; }, 3000));
        QCOMPARE(r.State().currentLoop.rangeX, 10);
        QCOMPARE(r.State().currentLoop.rangeY, 20);

        // Now both outputs follow the angles the sensor reports (this unit's angles are not
        // calibrated, so they differ from the true tilt): 4 mA at -R, 20 mA at +R, held beyond.
        const auto expected = [](double angle, double range) {
            return 4.0 + 16.0 * std::clamp((angle + range) / (2 * range), 0.0, 1.0);
        };
        const struct { double x, y; } cases[] = {{0, 0}, {5, -10}, {-9, 19}, {12, -25}};
        for (const auto& c : cases) {
            QVERIFY(r.bus.SetTilt(2, {c.x, c.y}));
            Spin(100);
            sim::Reading reading;
            sim::SensorState s;
            r.bus.WithSensor(2, [&](SimSensor& u) {
                reading = u.CurrentReading();
                s = u.State();
            });
            const double mAX = expected(reading.xDeg, 10), mAY = expected(reading.yDeg, 20);
            QVERIFY2(std::abs(s.currentXmA - mAX) < 0.001,
                     qPrintable(QString("%1 %2").arg(s.currentXmA).arg(mAX)));
            QVERIFY2(std::abs(s.currentYmA - mAY) < 0.001,
                     qPrintable(QString("%1 %2").arg(s.currentYmA).arg(mAY)));
            QVERIFY(std::abs(reading.xDeg - c.x) < 1.5);  // near the tilt it was put in
        }
        // A range the sensor cannot hold sends nothing; the status line says why.
        ui.Text17->setText("256");
        ui.Command64->click();
        QVERIFY(r.window->StatusText().startsWith("角度量程必须是0到255的整数"));
        r.Shot(3, "frame6-loop");
        Spin(100);
        QCOMPARE(r.State().currentLoop.rangeX, 10);
        QVERIFY(r.op.asked.isEmpty());
    }

    void antennaAdjustment() {
        Rig r(0);  // an ideal unit: the pitch is then known to the 0.01 degree of the frames
        QVERIFY(r.started);
        QVERIFY(r.link->IsOpen());
        auto& ui = r.L();
        sim::AntennaMount mount;
        mount.installDeg = 33.0;
        mount.baseRollDeg = 0.2;
        mount.mountTilt = {0.003, -0.002, 0.0};

        // A pitch line before any file says so.
        ui.Command67->click();
        QCOMPARE(r.op.Messages(), QStringList{"还没有俯仰数据文件,请先按\"创建文件\""});
        r.op.asked.clear();

        QCOMPARE(ui.Text21->text(), QString("C:\\天线调整数据\\俯仰数据.txt"));
        const QString file = r.paths.Resolve(ui.Text21->text());
        ui.Command69->click();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("\r\n"));
        f.close();

        int lines = 0;
        for (double p = -20.0; p <= 20.0001; p += 2.5, ++lines) {
            r.Pose(sim::OnAntenna(p, mount));
            Spin(250);  // the next readings come from the new pitch
            ui.Command67->click();
            QVERIFY(WaitFor([&] { return !r.window->RecorderRef().State().AntennaRecordPending; },
                            3000));
        }
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> written = f.readAll().split('\n');
        f.close();
        QCOMPARE(written.size(), lines + 2);  // the empty line, the pitch lines, after the last
        QVERIFY(written[1].startsWith("X             "));

        r.op.answers = {true};
        ui.Command68->click();
        QCOMPARE(ui.Label46->text(), QString("转动控件版本号:1.0.0"));
        QVERIFY(r.op.asked.value(0).startsWith("question:俯仰数据按由低到高的扫描计算"));
        QVERIFY(WaitFor([&] { return r.Stored().antenna; }, 3000));
        const auto first = r.Stored().a;
        QVERIFY2(std::abs(std::remainder(first[1] - 33.0, 360.0)) < 0.05,
                 qPrintable(QString::number(first[1], 'f', 4)));

        // The sensor reports the antenna's pitch as X, within the rotation goal.
        for (double p : {-18.75, -7.5, 0.0, 4.2, 16.25}) {
            const sim::Tilt out = r.Output(sim::OnAntenna(p, mount));
            QVERIFY2(std::abs(out.xDeg - p) < 0.02,
                     qPrintable(QString("%1: %2").arg(p).arg(out.xDeg)));
        }
        r.Pose(sim::OnAntenna(12.5, mount));
        QVERIFY(
            WaitFor([&] { return std::abs(ui.Label10->text().toDouble() - 12.5) < 0.021; }, 3000));

        // "再次调整" with the typed angle changes value 2 and nothing else.
        ui.Text20->setText("45");
        ui.Command72->click();
        QVERIFY(WaitFor([&] { return r.Stored().a[1] == 45.0f; }, 3000));
        QCOMPARE(r.Stored().a[0], first[0]);
        QCOMPARE(r.Stored().a[2], first[2]);
        QCOMPARE(ui.Label46->text(), QString("转动控件版本号:1.0.0"));
        r.Shot(5, "frame7-antenna");

        // "取消调整": the sensor's own angles again.
        ui.Command70->click();
        QVERIFY(WaitFor([&] { return !r.Stored().antenna; }, 3000));
        QCOMPARE(r.op.asked.size(), 1);  // only the direction question
    }
};

QTEST_MAIN(LoopAntennaE2ETest)
#include "LoopAntennaE2ETest.moc"
