// What every flow leaves behind on the real main window (both editions, in-memory port): the
// readers (Timer2-Timer4), the display tab, the address follower (Timer1), the record hooks and
// the output the program last set for the sensor, before and after each flow, on its main,
// failure and cancel paths. One table: a row names the flow, what is set up first and which
// parts of the state it changes on purpose; everything else must be as the flow found it.
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>
#include <functional>

#include "BusScan.h"
#include "ByteText.h"
#include "Calc.h"
#include "CalibrationLog.h"
#include "FactoryInfo.h"
#include "Form1Layout.h"
#include "MainWindow.h"
#include "MemoryWindowRig.h"
#include "OpCodes.h"

using namespace tiltlink;
using testing::Q;

namespace {

struct EndState {
    bool hex = false, ascii = false, calib = false;  // Timer2, Timer3, Timer4
    int tab = -1;                                    // SSTab1
    bool follower = false;                           // Timer1
    bool continuousRecord = false, ortho = false, antenna = false, accel = false;
    std::optional<Delivery> delivery;  // address 2, as the program last set it
    bool operator==(const EndState&) const = default;
};

QString Show(const EndState& s) {
    const auto d = !s.delivery ? QString("?") : DeliveryText(*s.delivery);
    return QString("readers %1%2%3 tab %4 follower %5 hooks %6%7%8%9 output %10")
        .arg(s.hex)
        .arg(s.ascii)
        .arg(s.calib)
        .arg(s.tab)
        .arg(s.follower)
        .arg(s.continuousRecord)
        .arg(s.ortho)
        .arg(s.antenna)
        .arg(s.accel)
        .arg(d);
}

EndState Take(testing::MemoryWindowRig& r) {
    EndState s;
    ui::MainWindow& w = *r.window;
    s.hex = w.Timer(2).IsEnabled();
    s.ascii = w.Timer(3).IsEnabled();
    s.calib = w.Timer(4).IsEnabled();
    s.tab = r.L().SSTab1->currentIndex();
    s.follower = w.Timer(1).IsEnabled();
    const RecordState& rec = w.RecorderRef().State();
    s.continuousRecord = rec.ContinuousRecordOn;
    s.ortho = rec.OrthoRecordPending;
    s.antenna = rec.AntennaRecordPending;
    s.accel = rec.AccelRecordPending;
    s.delivery = w.CommandsRef().Modes().DeliveryOf(2);
    return s;
}

const QByteArray Ready = QByteArray::fromHex("aa000000");

// The sensor at address 2 behind the in-memory port: status replies from a list, the factory
// information, one HEX reading for the single-output command.
struct Sensor {
    QList<QByteArray> status;
    QByteArray factory = "$KB417-PMF24$\r\n";
    QByteArray operator()(const QByteArray& w) {
        if (w == Q(CommandFrame(2, OpStatusQuery)))
            return status.isEmpty() ? QByteArray() : status.takeFirst();
        if (w == Q(FactoryReadRequest(2))) return factory;
        if (w == Q(CommandFrame(2, OpSingleOutput))) return Q(BuildHexFrame(2, 500, -725, 25));
        return {};
    }
};

void Click(testing::MemoryWindowRig& r, const char* name) {
    auto* b = r.window->findChild<QPushButton*>(name);
    QVERIFY2(b, name);
    b->click();
}

struct Row {
    const char* name;
    bool factory;
    // Set up before the state is taken (the operator's earlier presses, the sensor's script).
    std::function<void(testing::MemoryWindowRig&, Sensor&)> setup;
    std::function<void(testing::MemoryWindowRig&)> flow;
    // The state the flow leaves on purpose, from the state it found.
    std::function<void(EndState&)> changes;
};

const auto Nothing = [](testing::MemoryWindowRig&, Sensor&) {};
const auto Same = [](EndState&) {};
const auto Close = [](testing::MemoryWindowRig& r, Sensor&) { r.L().Command1->click(); };
const auto Press = [](const char* name) {
    return [name](testing::MemoryWindowRig& r) { Click(r, name); };
};
const auto Before = [](const char* name) {
    return [name](testing::MemoryWindowRig& r, Sensor&) { Click(r, name); };
};
const auto Quiet = [](EndState& s) { s.delivery = Delivery::Single; };
const auto Streaming = [](EndState& s) { s.delivery = Delivery::Continuous; };
// The calibration preparation stops the follower and puts the sensor into single output; the
// flow documents that it stays so when it stops there.
const auto Prepared = [](EndState& s) {
    s.follower = false;
    s.delivery = Delivery::Single;
};
// "温度补偿" waits for its mode ("全温补偿").
const auto TemperatureMode = [](testing::MemoryWindowRig& r, Sensor&) { r.L().Option3->click(); };
// A certificate needs a calibration of the day; one is logged for address 2 first.
const auto Certificate = [](testing::MemoryWindowRig& r) {
    calc::Result calibrated;
    calibrated.ok = true;
    calibrated.rows = {0.5, 0.25};
    r.window->Log()->Add(2, QStringLiteral("精度标定"), calibrated, 1, 2);
    r.window->MakeCertificate();
};
const auto Scan = [](testing::MemoryWindowRig& r) {
    BusScan scan(*r.window);
    ScanPlan plan;
    plan.bauds = {9600};
    plan.first = 1;
    plan.last = 3;
    scan.Run(plan);
};

const Row Rows[] = {
    // User edition: the output-mode and settings buttons, recording.
    {"HEX输出 switches to the HEX reader", false, Before("Command12"), Press("Command23"),
     [](EndState& s) { s.hex = true, s.ascii = false, s.tab = 0; }},
    {"ASCII输出 switches to the ASCII reader", false, Nothing, Press("Command12"),
     [](EndState& s) { s.hex = false, s.ascii = true, s.tab = 1; }},
    {"单次输出", false, Nothing, Press("Command34"), Quiet},
    {"连续输出", false, Nothing, Press("Command35"), Streaming},
    {"速度5", false, Nothing, Press("Command18"), Same},
    {"单次输出 with the port closed", false, Close, Press("Command34"), Same},
    {"开始记录", false, Nothing, Press("Command52"),
     [](EndState& s) { s.continuousRecord = true; }},
    {"停止记录", false, Before("Command52"), Press("Command53"),
     [](EndState& s) { s.continuousRecord = false; }},
    {"bus scan, user edition", false, Before("Command35"), Scan, Quiet},

    // Factory edition: factory information and the certificate.
    {"读工厂信息 with a code", true, Nothing, Press("Command7"), Same},
    {"读工厂信息 after ASCII输出", true, Before("Command12"), Press("Command7"), Same},
    {"读工厂信息, no factory information", true,
     [](testing::MemoryWindowRig&, Sensor& s) { s.factory = "KB"; }, Press("Command7"), Same},
    {"读工厂信息, silent sensor", true,
     [](testing::MemoryWindowRig&, Sensor& s) { s.factory = {}; }, Press("Command7"), Same},
    {"读工厂信息 with the port closed", true, Close, Press("Command7"), Same},
    {"写工厂信息 with nothing composed", true, Nothing, Press("Command9"), Same},
    {"生成证书 after 连续输出", true, Before("Command35"), Certificate, Same},
    {"生成证书 after 单次输出", true, Before("Command34"), Certificate, Same},
    // The program never set the output: the read needs single output and does not start a
    // stream it did not know of.
    {"生成证书, output never set", true, Nothing, Certificate, Quiet},
    {"生成证书, silent sensor after 连续输出", true,
     [](testing::MemoryWindowRig& r, Sensor& s) {
         s.factory = {};
         Click(r, "Command35");
     },
     Certificate, Same},
    {"生成证书 with the port closed", true, Close, Certificate, Same},

    // Calibrations.
    {"加速度输出 switches to the calibration-output reader", true, Nothing, Press("Command57"),
     [](EndState& s) { s.hex = false, s.calib = true, s.tab = 2; }},
    {"角度补偿, file dialog cancelled", true, Before("Command57"), Press("Command45"), Same},
    {"记录加速度 arms its hook", true, Before("Command57"), Press("Command49"),
     [](EndState& s) { s.accel = true; }},
    {"创建文件 (orthogonal), sensor ready, dialog cancelled", true,
     [](testing::MemoryWindowRig&, Sensor& s) {
         s.status = {Ready, Ready};
     },
     Press("Command56"), Prepared},
    {"创建文件 (orthogonal), no status reply", true, Nothing, Press("Command56"), Prepared},
    {"创建文件 (orthogonal) with the port closed", true, Close, Press("Command56"),
     [](EndState& s) { s.follower = false; }},
    {"正交补偿, dialog cancelled after 单次输出", true,
     [](testing::MemoryWindowRig& r, Sensor& s) {
         s.status = {Ready, Ready};
         Click(r, "Command34");
     },
     Press("Command55"), Prepared},
    {"记录零面数据 arms its hook", true, Nothing, Press("Command54"),
     [](EndState& s) { s.ortho = true; }},
    // The temperature compensation ends with continuous output, the follower and the HEX
    // reader on whichever way it went, unless the operator had the sensor in single output.
    {"温度补偿, no status reply", true, TemperatureMode, Press("Command76"), Streaming},
    {"温度补偿, no status reply after 单次输出", true,
     [](testing::MemoryWindowRig& r, Sensor& s) {
         TemperatureMode(r, s);
         Click(r, "Command34");
     },
     Press("Command76"), Same},
    {"温度补偿 with the port closed", true,
     [](testing::MemoryWindowRig& r, Sensor& s) {
         TemperatureMode(r, s);
         r.L().Command1->click();
     },
     Press("Command76"), Same},
    {"天线俯仰记录 without a pitch file", true, Nothing, Press("Command67"), Same},
    {"4-20mA X数据", true, Nothing, Press("Command59"), Same},
    {"bus scan after 连续输出", true, Before("Command35"), Scan, Quiet},
    {"bus scan with the port closed", true, Close, Scan, Same},
};

}  // namespace

class FlowEndStateTest : public QObject {
    Q_OBJECT
  private slots:
    void eachFlowLeavesWhatItFound_data() {
        QTest::addColumn<int>("row");
        for (int i = 0; i < static_cast<int>(std::size(Rows)); ++i)
            QTest::newRow(Rows[i].name) << i;
    }
    void eachFlowLeavesWhatItFound() {
        QFETCH(int, row);
        const Row& x = Rows[row];
        testing::MemoryWindowRig r(x.factory);
        Sensor sensor;
        r.link.responder = [&](const QByteArray& w) { return sensor(w); };
        r.Open();
        r.L().Text14->setText(r.dir.filePath("record.txt"));
        x.setup(r, sensor);
        QTest::qWait(20);
        EndState want = Take(r);
        x.changes(want);

        x.flow(r);
        QTest::qWait(20);

        const EndState got = Take(r);
        QVERIFY2(got == want, qPrintable("got " + Show(got) + "\nwant " + Show(want)));
    }
};

QTEST_MAIN(FlowEndStateTest)
#include "FlowEndStateTest.moc"
