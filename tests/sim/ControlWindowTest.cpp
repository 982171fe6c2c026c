// The control window drives the bus it shows: the chosen sensor gets the tilt, pose and
// temperature set in the window, and the state panel follows the sensor.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QtTest>
#include <cmath>
#include <functional>

#include "ControlWindow.h"
#include "Frames.h"
#include "OpCodes.h"
#include "Physics.h"
#include "SimBus.h"

using namespace tiltlink;
using namespace tiltlink::sim;
using Mode = ControlWindow::PoseMode;

Q_DECLARE_METATYPE(tiltlink::sim::ControlWindow::PoseMode)
Q_DECLARE_METATYPE(tiltlink::sim::Vec3)

namespace {

Vec3 PoseOf(SimBus& bus, std::uint8_t address) {
    Vec3 up;
    bus.WithSensor(address, [&](SimSensor& s) { up = s.Model().Pose(); });
    return up;
}

QString Text(const Vec3& v) {
    return QStringLiteral("(%1, %2, %3)")
        .arg(v.x, 0, 'g', 12)
        .arg(v.y, 0, 'g', 12)
        .arg(v.z, 0, 'g', 12);
}

bool Same(const Vec3& a, const Vec3& b) {
    return std::abs(a.x - b.x) < 1e-12 && std::abs(a.y - b.y) < 1e-12 &&
           std::abs(a.z - b.z) < 1e-12;
}

#define QVERIFY_POSE(actual, expected) \
    QVERIFY2(Same(actual, expected),   \
             qPrintable(QStringLiteral("pose %1, expected %2").arg(Text(actual), Text(expected))))

QString IdealText(const Vec3& up) {
    return QStringLiteral("X %1°    Y %2°").arg(IdealX(up), 0, 'f', 2).arg(IdealY(up), 0, 'f', 2);
}

template <typename T>
T* Child(QWidget& w, const char* name) {
    auto* child = w.findChild<T*>(QString::fromLatin1(name));
    if (!child) qWarning("no child %s", name);
    return child;
}

}  // namespace

class ControlWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void SetsTheChosenSensorAndShowsItsState() {
        SimBus bus;
        bus.AddSensor(2);
        bus.AddSensor(5);
        ControlWindow w(bus);
        w.show();
        auto* choice = w.findChild<QComboBox*>("sensorChoice");
        auto* x = w.findChild<QDoubleSpinBox*>("tiltX");
        auto* xSlider = w.findChild<QSlider*>("tiltXSlider");
        auto* ySlider = w.findChild<QSlider*>("tiltYSlider");
        auto* temperature = w.findChild<QDoubleSpinBox*>("temperature");
        auto* address = w.findChild<QLabel*>("stateAddress");
        auto* mode = w.findChild<QLabel*>("stateMode");
        QVERIFY(choice && x && xSlider && ySlider && temperature && address && mode);
        QCOMPARE(choice->count(), 2);
        QCOMPARE(w.CurrentAddress(), 2);

        x->setValue(12.34);
        QCOMPARE(bus.State(2)->tilt.xDeg, 12.34);
        QCOMPARE(xSlider->value(), 1234);
        ySlider->setValue(-4550);
        QCOMPARE(bus.State(2)->tilt.yDeg, -45.5);
        QCOMPARE(bus.State(5)->tilt.xDeg, 0.0);

        choice->setCurrentIndex(1);
        QCOMPARE(w.CurrentAddress(), 5);
        QCOMPARE(x->value(), 0.0);  // the controls show the chosen sensor's pose
        temperature->setValue(-20.5);
        QCOMPARE(bus.State(5)->ambientC, -20.5);
        QCOMPARE(bus.State(2)->ambientC, 25.0);
        QCOMPARE(address->text(), QStringLiteral("5"));

        // Following a temperature, the box shows the sensor's temperature and cannot set it.
        // (The bus thread is not running here, so the temperature is put in by hand.)
        bus.FollowTemperature([] { return TemperatureSample{-12.5, 0.0}; });
        bus.SetAmbientTemperature(5, -12.5);
        w.Refresh();
        QVERIFY(!temperature->isEnabled());
        QCOMPARE(temperature->value(), -12.5);
        bus.StopFollowing();
        w.Refresh();
        QVERIFY(temperature->isEnabled());

        // A change made through the firmware shows after the next refresh, and an address
        // write keeps the same sensor chosen under its new address.
        bus.WithSensor(5, [](SimSensor& s) {
            s.Receive(CommandPair(5, EnableOutputMode, OpAsciiOutput), sim::SimClock::now());
            s.Receive(AddressWrite(5, 7), sim::SimClock::now());
        });
        w.Refresh();
        QCOMPARE(w.CurrentAddress(), 7);
        QCOMPARE(address->text(), QStringLiteral("7"));
        QVERIFY(mode->text().startsWith(QStringLiteral("ASCII")));
        QVERIFY(choice->currentText().contains(QStringLiteral("地址 7")));

        if (qEnvironmentVariableIsSet("TILTLINK_SHOT"))
            w.grab().save(qEnvironmentVariable("TILTLINK_SHOT"));
    }

    // Each set-up puts the sensor in the pose of its fixture, switches the chooser to it and
    // shows the ideal reading of that pose.
    void PutsTheSensorInTheFixturePose_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<Vec3>("expected");
        QTest::newRow("rotary table Y 30") << 0 << Mode::RotaryTable << RotaryTable(1, 30.0);
        QTest::newRow("rotary table X -87.5") << 1 << Mode::RotaryTable << RotaryTable(0, -87.5);
        QTest::newRow("rotary table X 90") << 2 << Mode::RotaryTable << RotaryTable(0, 90.0);
        QTest::newRow("zero plane") << 3 << Mode::ZeroPlane << OnPlane(0.3, -0.2, 0.0);
        QTest::newRow("zero plane turned") << 4 << Mode::ZeroPlane << OnPlane(0.3, -0.2, 180.0);
        QTest::newRow("side face") << 5 << Mode::SideFace << OnLeftSideFace(0.2, 0.1, false);
        QTest::newRow("side face turned") << 6 << Mode::SideFace << OnLeftSideFace(0.2, 0.1, true);
        QTest::newRow("slope 20 at 150") << 7 << Mode::Slope << OnSlope(20.0, 150.0);
        QTest::newRow("slope 75 at 300") << 8 << Mode::Slope << OnSlope(75.0, 300.0);
        QTest::newRow("free tilt") << 9 << Mode::FreeTilt << UpFromAngles(-12.5, 40.25);
    }
    void PutsTheSensorInTheFixturePose() {
        QFETCH(int, which);
        QFETCH(Mode, mode);
        QFETCH(Vec3, expected);
        SimBus bus;
        bus.AddSensor(3);
        bus.AddSensor(4);
        ControlWindow w(bus);
        auto* chooser = Child<QComboBox>(w, "poseMode");
        auto* ideal = Child<QLabel>(w, "idealReading");
        QVERIFY(chooser && ideal);
        const std::function<void()> show[] = {
            [&] { w.ShowRotaryTable(1, 30.0); },       [&] { w.ShowRotaryTable(0, -87.5); },
            [&] { w.ShowRotaryTable(0, 90.0); },       [&] { w.ShowZeroPlane(0.3, -0.2, false); },
            [&] { w.ShowZeroPlane(0.3, -0.2, true); }, [&] { w.ShowSideFace(0.2, 0.1, false); },
            [&] { w.ShowSideFace(0.2, 0.1, true); },   [&] { w.ShowSlope(20.0, 150.0); },
            [&] { w.ShowSlope(75.0, 300.0); },         [&] { w.ShowFreeTilt(-12.5, 40.25); },
        };
        show[which]();
        QVERIFY_POSE(PoseOf(bus, 3), expected);
        QVERIFY_POSE(PoseOf(bus, 4), Vec3{});  // the other sensor stays level
        QCOMPARE(w.Mode(), mode);
        QCOMPARE(chooser->currentIndex(), static_cast<int>(mode));
        QCOMPARE(ideal->text(), IdealText(expected));
        w.Refresh();  // the timer's refresh neither moves the sensor nor changes the display
        QVERIFY_POSE(PoseOf(bus, 3), expected);
        QCOMPARE(ideal->text(), IdealText(expected));

        // For looking at the window: TILTLINK_SHOT_DIR=<dir> saves one picture per row.
        if (qEnvironmentVariableIsSet("TILTLINK_SHOT_DIR")) {
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w, 5000));
            const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
            QVERIFY(w.grab().save(QStringLiteral("%1/ctl-%2.png")
                                      .arg(qEnvironmentVariable("TILTLINK_SHOT_DIR"), name)));
        }
    }

    // What a trainee does for the precision records: rotary table on X, start at -90 and
    // step by the interval; then the same on Y.
    void StepButtonsWalkTheRotaryTable() {
        SimBus bus;
        bus.AddSensor(2);
        ControlWindow w(bus);
        auto* chooser = Child<QComboBox>(w, "poseMode");
        auto* axis = Child<QComboBox>(w, "rotaryAxis");
        auto* angle = Child<QDoubleSpinBox>(w, "rotaryAngle");
        auto* interval = Child<QDoubleSpinBox>(w, "rotaryInterval");
        auto* down = Child<QPushButton>(w, "rotaryDown");
        auto* up = Child<QPushButton>(w, "rotaryUp");
        QVERIFY(chooser && axis && angle && interval && down && up);

        angle->setValue(12.0);  // not yet on the table: the sensor stays where it is
        QVERIFY_POSE(PoseOf(bus, 2), Vec3{});
        chooser->setCurrentIndex(static_cast<int>(Mode::RotaryTable));
        QVERIFY_POSE(PoseOf(bus, 2), RotaryTable(0, 12.0));
        QCOMPARE(up->text(), QStringLiteral("+5°"));
        QCOMPARE(down->text(), QStringLiteral("-5°"));

        for (int tableAxis : {0, 1}) {
            axis->setCurrentIndex(tableAxis);
            angle->setValue(-90.0);
            for (int i = 0; i <= 36; ++i) {
                const double expected = -90.0 + 5.0 * i;
                QCOMPARE(angle->value(), expected);
                QVERIFY_POSE(PoseOf(bus, 2), RotaryTable(tableAxis, expected));
                if (i < 36) QTest::mouseClick(up, Qt::LeftButton);
            }
            QTest::mouseClick(up, Qt::LeftButton);  // the table stops at +90
            QCOMPARE(angle->value(), 90.0);
            QVERIFY_POSE(PoseOf(bus, 2), RotaryTable(tableAxis, 90.0));
        }

        interval->setValue(2.5);
        QCOMPARE(down->text(), QStringLiteral("-2.5°"));
        QTest::mouseClick(down, Qt::LeftButton);
        QCOMPARE(angle->value(), 87.5);
        QVERIFY_POSE(PoseOf(bus, 2), RotaryTable(1, 87.5));
        interval->setValue(0.01);
        QCOMPARE(up->text(), QStringLiteral("+0.01°"));
        QTest::mouseClick(up, Qt::LeftButton);
        QCOMPARE(angle->value(), 87.51);
        angle->setValue(-89.0);
        interval->setValue(5.0);
        QTest::mouseClick(down, Qt::LeftButton);  // and at -90
        QCOMPARE(angle->value(), -90.0);
        QVERIFY_POSE(PoseOf(bus, 2), RotaryTable(1, -90.0));
    }

    // The orthogonal records by hand through the widgets: plane and its turn, the side face
    // and its turn, then a slope walked round by the heading buttons.
    void OrthogonalPositionsThroughTheWidgets() {
        SimBus bus;
        bus.AddSensor(2);
        ControlWindow w(bus);
        auto* chooser = Child<QComboBox>(w, "poseMode");
        auto* planeX = Child<QDoubleSpinBox>(w, "planeX");
        auto* planeY = Child<QDoubleSpinBox>(w, "planeY");
        auto* planeTurned = Child<QCheckBox>(w, "planeTurned");
        auto* faceX = Child<QDoubleSpinBox>(w, "faceX");
        auto* faceTurned = Child<QCheckBox>(w, "faceTurned");
        auto* slope = Child<QDoubleSpinBox>(w, "slopeAngle");
        auto* heading = Child<QDoubleSpinBox>(w, "slopeHeading");
        auto* down = Child<QPushButton>(w, "headingDown");
        auto* up = Child<QPushButton>(w, "headingUp");
        QVERIFY(chooser && planeX && planeY && planeTurned && faceX && faceTurned && slope &&
                heading && down && up);

        chooser->setCurrentIndex(static_cast<int>(Mode::ZeroPlane));
        planeX->setValue(0.4);
        planeY->setValue(-0.15);
        QVERIFY_POSE(PoseOf(bus, 2), OnPlane(0.4, -0.15, 0.0));
        planeTurned->setChecked(true);
        QVERIFY_POSE(PoseOf(bus, 2), OnPlane(0.4, -0.15, 180.0));

        chooser->setCurrentIndex(static_cast<int>(Mode::SideFace));
        QVERIFY_POSE(PoseOf(bus, 2), OnLeftSideFace(0.0, 0.0, false));
        faceX->setValue(0.25);
        faceTurned->setChecked(true);
        QVERIFY_POSE(PoseOf(bus, 2), OnLeftSideFace(0.25, 0.0, true));

        chooser->setCurrentIndex(static_cast<int>(Mode::Slope));
        slope->setValue(22.5);
        QCOMPARE(up->text(), QStringLiteral("+30°"));
        // Twelve headings every 30 degrees, and round again to 0.
        for (int i = 0; i <= 12; ++i) {
            const double expected = 30.0 * (i % 12);
            QCOMPARE(heading->value(), expected);
            QVERIFY_POSE(PoseOf(bus, 2), OnSlope(22.5, expected));
            QTest::mouseClick(up, Qt::LeftButton);
        }
        heading->setValue(0.0);
        QTest::mouseClick(down, Qt::LeftButton);
        QCOMPARE(heading->value(), 330.0);
        QVERIFY_POSE(PoseOf(bus, 2), OnSlope(22.5, 330.0));
    }

    // Leaving a set-up for free tilt, or choosing another sensor, moves no sensor: the free
    // tilt controls take the sensor's present tilt and the next slider move starts from it.
    void SwitchingModeOrSensorKeepsPoses() {
        SimBus bus;
        bus.AddSensor(2);
        bus.AddSensor(5);
        ControlWindow w(bus);
        auto* chooser = Child<QComboBox>(w, "poseMode");
        auto* sensors = Child<QComboBox>(w, "sensorChoice");
        auto* x = Child<QDoubleSpinBox>(w, "tiltX");
        auto* y = Child<QDoubleSpinBox>(w, "tiltY");
        auto* ideal = Child<QLabel>(w, "idealReading");
        QVERIFY(chooser && sensors && x && y && ideal);

        w.ShowSlope(20.0, 60.0);
        const Vec3 slopePose = OnSlope(20.0, 60.0);
        chooser->setCurrentIndex(static_cast<int>(Mode::FreeTilt));
        QVERIFY_POSE(PoseOf(bus, 2), slopePose);
        QCOMPARE(x->value(), std::round(IdealX(slopePose) * 100.0) / 100.0);
        QCOMPARE(y->value(), std::round(IdealY(slopePose) * 100.0) / 100.0);
        QCOMPARE(ideal->text(), IdealText(slopePose));

        w.ShowRotaryTable(1, -45.0);
        sensors->setCurrentIndex(1);
        QCOMPARE(w.CurrentAddress(), 5);
        QCOMPARE(w.Mode(), Mode::FreeTilt);
        QVERIFY_POSE(PoseOf(bus, 2), RotaryTable(1, -45.0));
        QVERIFY_POSE(PoseOf(bus, 5), Vec3{});
        QCOMPARE(ideal->text(), IdealText(Vec3{}));
        y->setValue(3.0);
        QVERIFY_POSE(PoseOf(bus, 5), UpFromAngles(0.0, 3.0));
        QVERIFY_POSE(PoseOf(bus, 2), RotaryTable(1, -45.0));

        // Coming back to sensor 2 shows where it is.
        sensors->setCurrentIndex(0);
        QCOMPARE(x->value(), 0.0);
        QCOMPARE(y->value(), -45.0);
        QCOMPARE(ideal->text(), IdealText(RotaryTable(1, -45.0)));
    }
};

QTEST_MAIN(ControlWindowTest)
#include "ControlWindowTest.moc"
