// The control window drives the bus it shows: the chosen sensor gets the tilt and temperature
// set in the window, and the state panel follows the sensor.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSlider>
#include <QtTest>

#include "ControlWindow.h"
#include "Frames.h"
#include "OpCodes.h"
#include "SimBus.h"

using namespace tiltlink;
using namespace tiltlink::sim;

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
};

QTEST_MAIN(ControlWindowTest)
#include "ControlWindowTest.moc"
