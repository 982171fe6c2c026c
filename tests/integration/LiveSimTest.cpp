// The real main window with the real serial port on a pseudo-terminal, against the simulated
// sensor bus: what a user sees when they open the port, change settings, switch the baud rate,
// write an address, and when the device disappears.
#include <unistd.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <functional>

#include "EventLoopWait.h"
#include "Form1Layout.h"
#include "LiveDisplay.h"
#include "MainWindow.h"
#include "OpCodes.h"
#include "QtSerialLink.h"
#include "SimBus.h"
#include "SimWindowRig.h"

using namespace tiltlink;

using tiltlink::testing::Spin;
using tiltlink::testing::WaitFor;

struct Rig : testing::SimWindowRig {
    // A second sensor on the same line stays silent unless addressed.
    Rig() : SimWindowRig({{2, 0}, {5, 0}}) {}
    // Opens the port; the second sensor is put into single output so that only the sensor
    // under test streams (two streaming sensors on one line talk over each other).
    void Open() {
        L().Command1->click();
        window->CommandsRef().SendCommand(5, OpSingleOutput);
    }
    // Holds the simulated streams and waits until the line is quiet: the simulator has
    // finished the frame it was writing and the program has taken every frame that reached
    // it. False when either is still moving after the bound.
    bool Quieten(const std::atomic<long long>& sent) {
        bus.HoldStreams(true);
        return Settled([&] { return sent.load(); }) &&
               Settled([&] { return window->Display().FramesShown(); });
    }
    // True once value() has stayed the same for 300 ms, within 5 s.
    static bool Settled(const std::function<long long()>& value) {
        QElapsedTimer since;
        since.start();
        long long last = value();
        return WaitFor(
            [&] {
                if (const long long now = value(); now != last) last = now, since.restart();
                return since.elapsed() >= 300;
            },
            5000);
    }
};

class LiveSimTest : public QObject {
    Q_OBJECT
  private slots:
    void framesSurviveAdapterChunksAndABusyWindow_data() {
        QTest::addColumn<int>("adapterMs");  // the adapter's latency timer, 0 for none
        QTest::addColumn<int>("stallMs");    // the window thread held up twice a second
        QTest::newRow("16 ms adapter") << 16 << 0;
        QTest::newRow("busy window") << 0 << 50;
        QTest::newRow("16 ms adapter and busy window") << 16 << 50;
    }
    void framesSurviveAdapterChunksAndABusyWindow() {
        // The adapter hands bytes over every 16 ms, cut anywhere in a frame: the reader joins
        // the pieces of each frame. While the window thread is held up, frames keep arriving;
        // the link stamps them as they come, so the reader still takes them one by one.
        QFETCH(int, adapterMs);
        QFETCH(int, stallMs);
        Rig r;
        QVERIFY(r.started);
        // Frames the simulator wrote to the line, counted by its own hook as they go out.
        std::atomic<long long> sent{0};
        r.bus.SetFrameHook([&](std::uint8_t a, sim::TimePoint, const std::vector<std::uint8_t>& f) {
            if (a == 2 && f.size() == HexFrameSize) ++sent;
        });
        r.Open();
        WAIT_COMPARE(int(r.window->Address().Address()), 2, 2000);
        r.Button("Command18")->click();  // 速度5
        WAIT_VERIFY(r.bus.State(2)->speed == 5, 2000);
        r.bus.SetAdapterLatency(std::chrono::milliseconds(adapterMs));
        Spin(300);
        // The count runs from one quiet line to the next, so no frame is on its way at either
        // end: every frame the simulator wrote in between must be shown, no more, no fewer.
        QVERIFY(r.Quieten(sent));
        const long long shown0 = r.window->Display().FramesShown();
        const long long sent0 = sent;
        r.bus.HoldStreams(false);
        // Hold-ups twice a second, at 250, 750, ... 2750 ms into the stream.
        QTimer stall;
        QObject::connect(&stall, &QTimer::timeout, [stallMs] { ::usleep(stallMs * 1000); });
        if (stallMs > 0)
            QTimer::singleShot(250, &stall, [&stall, stallMs] {
                ::usleep(stallMs * 1000);
                stall.start(500);
            });
        Spin(3000);
        stall.stop();
        QVERIFY(r.Quieten(sent));
        const long long shown = r.window->Display().FramesShown() - shown0;
        const long long total = sent - sent0;
        qInfo("adapter %d ms, stall %d ms: %lld of %lld frames shown", adapterMs, stallMs, shown,
              total);
        QVERIFY(total > 100);
        QCOMPARE(shown, total);
    }

    void liveValuesFollowTheSensor() {
        Rig r;
        QVERIFY(r.started);
        QCOMPARE(r.L().Label3->text(), QString());  // the start-up probe found the port
        r.bus.SetTilt(2, {12.34, -5.67});
        r.Open();
        QCOMPARE(r.L().Command1->text(), QString("关闭串口"));
        WAIT_COMPARE(r.L().Label10->text(), QString("12.34"), 3000);
        QCOMPARE(r.L().Label11->text(), QString("-5.67"));
        QCOMPARE(r.L().Label7->text(), QString("2"));
        QCOMPARE(r.L().Label14->text(), QString("数据校验正确"));
        QCOMPARE(r.L().Label16->text(), QString("X角度12.34"));

        // Settings reach the addressed sensor only.
        r.Button("Command18")->click();  // 速度5
        r.Button("Command19")->click();  // 设置X反向
        WAIT_VERIFY(r.bus.State(2)->speed == 5, 2000);
        WAIT_VERIFY(r.bus.State(2)->reverseX, 2000);
        WAIT_COMPARE(r.L().Label10->text(), QString("-12.34"), 3000);
        QCOMPARE(r.bus.State(5)->speed, sim::DefaultSpeed);
        QVERIFY(!r.bus.State(5)->reverseX);
        r.Button("Command41")->click();  // X角度置零
        WAIT_COMPARE(r.L().Label10->text(), QString("0.00"), 3000);
        r.Button("Command43")->click();  // 恢复工厂零点
        WAIT_COMPARE(r.L().Label10->text(), QString("-12.34"), 3000);

        // ASCII output moves the bubble from the text fields (at a rate the line can carry).
        r.Button("Command16")->click();  // 速度3
        r.L().Command12->click();
        r.bus.SetTilt(2, {4.56, 1.0});
        WAIT_COMPARE(r.L().Label16->text(), QString("X角度-4.56"), 3000);
        QCOMPARE(r.L().Label17->text(), QString("Y角度1.00"));
        QVERIFY(r.L().Text2->toPlainText().contains("-04.56") ||
                r.L().Text2->toPlainText().contains("-4.56"));
        r.L().Command23->click();
        r.bus.SetTilt(2, {1.0, 2.0});
        WAIT_COMPARE(r.L().Label11->text(), QString("2.00"), 3000);
    }

    void baudChangeAndMismatch() {
        Rig r;
        r.bus.SetTilt(2, {3.0, 4.0});
        r.Open();
        WAIT_COMPARE(r.L().Label10->text(), QString("3.00"), 3000);
        r.L().Command11->click();  // 波特率38400
        QCOMPARE(r.L().Combo1->currentText(), QString("38400"));
        QVERIFY(r.link->IsOpen());
        WAIT_COMPARE(r.bus.State(2)->baud, 38400, 2000);
        QCOMPARE(r.bus.LineBaud(), 38400);
        r.bus.SetTilt(2, {6.0, 4.0});
        WAIT_COMPARE(r.L().Label10->text(), QString("6.00"), 3000);

        // The port set back to 9600 while the sensor talks at 38400: nothing usable arrives.
        r.L().Combo1->setEditText("9600");
        Spin(100);
        r.bus.SetTilt(2, {9.0, 4.0});
        Spin(1500);
        QCOMPARE(r.L().Label10->text(), QString("6.00"));
        r.L().Combo1->setEditText("38400");
        WAIT_COMPARE(r.L().Label10->text(), QString("9.00"), 3000);
    }

    void addressWriteAndSingleOutput() {
        Rig r;
        r.Open();
        WAIT_COMPARE(r.L().Label7->text(), QString("2"), 3000);
        r.Button("Command35")->click();  // the program now talks to the sensor at 2
        r.L().Text5->setText("3");
        WAIT_COMPARE(int(r.window->Address().Address()), 3, 500);  // as a user types, then clicks
        r.L().Command24->click();
        WAIT_VERIFY(r.bus.State(3).has_value(), 2000);
        QVERIFY(r.bus.State(5).has_value());  // the other sensor keeps its address
        WAIT_COMPARE(r.L().Label7->text(), QString("3"), 3000);
        r.Button("Command34")->click();  // 单次输出
        WAIT_VERIFY(!r.bus.State(3)->continuous, 2000);
        r.bus.SetTilt(3, {7.5, 0});
        Spin(600);
        QVERIFY(r.L().Label10->text() != QString("7.50"));  // no reading without a request
        r.Button("Command35")->click();                     // 连续输出
        WAIT_COMPARE(r.L().Label10->text(), QString("7.50"), 3000);
    }

    void unplugClosesThePortAndTheWindowGoesOn() {
        Rig r;
        r.Open();
        WAIT_VERIFY(!r.L().Label10->text().isEmpty() && r.L().Label14->text() == "数据校验正确",
                    3000);
        r.bus.Unplug();
        // The port the user opened waits for its device: still meant to be open.
        WAIT_COMPARE(r.L().Label3->text(), QString("已断开,等待重连…"), 3000);
        QCOMPARE(r.L().Command1->text(), QString("关闭串口"));
        QVERIFY(!r.link->IsOpen());
        r.Button("Command14")->click();  // sending now is refused with a notice, not a crash
        QVERIFY(r.window->StatusText().contains("串口未打开"));
        r.L().Command1->click();  // "关闭串口" ends the waiting; its probe finds no device
        QCOMPARE(r.L().Label3->text(), QString("串口不存在"));
        QCOMPARE(r.L().Command1->text(), QString("打开串口"));
    }
};

QTEST_MAIN(LiveSimTest)
#include "LiveSimTest.moc"
