// The bus scan through the real main window, the real serial port on a pseudo-terminal and a
// simulated bus of sensors at mixed rates: one streaming at the port's rate, two sharing an
// address, one streaming at another rate, two silent ones at other rates. A stopped scan
// leaves the port and the window as they were; a full scan of every address at four rates
// finds every sensor, flags the shared address and the unexpected rates, and keeps each
// rate's pass within its time bound; the forgotten rate and address are then recovered.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include "BusScanWindow.h"
#include "EventLoopWait.h"
#include "Form1Layout.h"
#include "SimWindowRig.h"
#include "ToolWindows.h"

using namespace tiltlink;

namespace {

struct Rig : testing::SimWindowRig {
    Rig() : SimWindowRig({}) {
        using sim::SensorSetup;
        ok = bus.AddSensor(2, 0) &&  // streams, at the port's rate
             bus.AddSensor(9, 0, SensorSetup{.continuous = false}) &&
             bus.AddSensor(9, 5, SensorSetup{.continuous = false, .shareAddress = true}) &&
             bus.AddSensor(17, 0, SensorSetup{.baud = 19200}) &&  // streams at another rate
             bus.AddSensor(40, 0, SensorSetup{.baud = 4800, .continuous = false}) &&
             bus.AddSensor(200, 0, SensorSetup{.baud = 38400, .continuous = false});
        window->SetOperator(op);
        L().Command1->click();
        // The entry of the menu bar's tools menu.
        opener = testing::ToolAction(*window, QStringLiteral("总线扫描"));
        if (opener) opener->trigger();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<ui::BusScanWindow*>(w)) scan = s;
    }
    template <class T>
    T* In(const char* name) {
        return scan ? scan->findChild<T*>(name) : nullptr;
    }
    // Ticks only the given rates.
    void Rates(std::initializer_list<int> rates) {
        for (int b : ScanBauds)
            In<QCheckBox>(qPrintable(QStringLiteral("ScanBaud%1").arg(b)))
                ->setChecked(std::find(rates.begin(), rates.end(), b) != rates.end());
    }
    int RowOf(int address, int baud) {
        const auto& finds = scan->Finds();
        for (std::size_t i = 0; i < finds.size(); ++i)
            if (finds[i].address == address && finds[i].baud == baud) return static_cast<int>(i);
        return -1;
    }
    void Shot(const char* name) {
        // TILTLINK_E2E_SHOTS=DIR keeps a picture of the scan window, to look at it.
        if (const QString dir = qEnvironmentVariable("TILTLINK_E2E_SHOTS"); !dir.isEmpty())
            scan->grab().save(dir + "/" + name + ".png");
    }
    void MainShot(const char* name) {
        if (const QString dir = qEnvironmentVariable("TILTLINK_E2E_SHOTS"); !dir.isEmpty())
            window->grab().save(dir + "/" + name + ".png");
    }

    bool ok = false;
    ScriptedOperator op;
    QAction* opener = nullptr;
    ui::BusScanWindow* scan = nullptr;
};

}  // namespace

class BusScanE2ETest : public QObject {
    Q_OBJECT
  private slots:
    void findsEverySensorAndRecoversTheLostOnes() {
        Rig rig;
        QVERIFY(rig.started && rig.ok);
        QVERIFY(rig.opener);
        QVERIFY(rig.scan && rig.scan->isVisible());
        QCOMPARE(rig.scan->windowTitle(), QStringLiteral("总线扫描"));
        QVERIFY(rig.link->IsOpen());
        // Every rate the port offers is ticked at first.
        for (int b : ScanBauds)
            QVERIFY(
                rig.In<QCheckBox>(qPrintable(QStringLiteral("ScanBaud%1").arg(b)))->isChecked());
        auto* start = rig.In<QPushButton>("ScanStart");
        auto* stop = rig.In<QPushButton>("ScanStop");
        QVERIFY(start && stop && !stop->isEnabled());

        // Stopped a moment in: the window pauses the main window meanwhile and gives it back,
        // the port is at its rate again, the HEX reader runs again.
        bool pausedDuring = false;
        QTimer::singleShot(1500, rig.scan, [&] {
            pausedDuring = !rig.window->isEnabled() && stop->isEnabled();
            stop->click();
        });
        start->click();
        QVERIFY(pausedDuring);
        QCOMPARE(rig.scan->Outcome().end.kind, FlowEnd::Kind::Cancelled);
        QVERIFY(rig.scan->Outcome().end.reason.startsWith(QStringLiteral("扫描已停止")));
        QVERIFY(rig.window->isEnabled());
        QCOMPARE(rig.link->Settings(), QStringLiteral("9600,N,8,1"));
        QCOMPARE(rig.bus.LineBaud(), 9600);
        QVERIFY(rig.window->Readers().Hex().IsEnabled());
        QVERIFY(rig.In<QLabel>("ScanStatus")->text().startsWith(QStringLiteral("扫描已停止")));

        // The full scan: every address at the four rates a sensor can take.
        // The two streaming sensors stream again, as after power-up.
        QVERIFY(rig.bus.PowerCycle(2) && rig.bus.PowerCycle(17));
        rig.Rates({4800, 9600, 19200, 38400});
        // Half-way: the progress says where the scan is and how long it still takes.
        QString during;
        QTimer::singleShot(20000, rig.scan, [&] {
            during = rig.In<QLabel>("ScanStatus")->text();
            rig.Shot("bus-scan-running");
        });
        QElapsedTimer wall;
        wall.start();
        start->click();
        QVERIFY2(
            during.startsWith(QStringLiteral("已问")) && during.contains(QStringLiteral("剩余约")),
            qPrintable(during));
        const long long totalMs = wall.elapsed();
        const ScanOutcome& o = rig.scan->Outcome();
        QVERIFY2(o.end.IsDone(), qPrintable(o.end.reason));
        QCOMPARE(o.startBaud, 9600);
        QCOMPARE(rig.link->Settings(), QStringLiteral("9600,N,8,1"));

        struct Want {
            int address, baud;
            bool collision, wrongRate, streaming;
        };
        const Want want[] = {{2, 9600, false, false, true},
                             {9, 9600, true, false, false},
                             {40, 4800, false, true, false},
                             {17, 19200, false, true, true},
                             {200, 38400, false, true, false}};
        QCOMPARE(o.found.size(), std::size(want));
        for (const Want& w : want) {
            const int row = rig.RowOf(w.address, w.baud);
            QVERIFY2(row >= 0,
                     qPrintable(QStringLiteral("address %1 at %2").arg(w.address).arg(w.baud)));
            const ScanFind& f = o.found[static_cast<std::size_t>(row)];
            QCOMPARE(f.collision, w.collision);
            QCOMPARE(f.wrongRate, w.wrongRate);
            QCOMPARE(f.wasStreaming, w.streaming);
            QVERIFY(f.kind == (w.collision ? ReplyKind::Garbled : ReplyKind::Hex));
        }
        auto* table = rig.In<QTableWidget>("ScanTable");
        QCOMPARE(table->rowCount(), static_cast<int>(std::size(want)));
        const int dup = rig.RowOf(9, 9600);
        QVERIFY(table->item(dup, 6)->text().startsWith(QStringLiteral("地址冲突")));
        QVERIFY(
            table->item(rig.RowOf(17, 19200), 6)->text().startsWith(QStringLiteral("波特率不符")));
        QVERIFY(rig.bus.Line().collisions >= 3);
        // Every sensor that answered is in single output now, and the main window's status
        // line says so, which were streaming before, and how to go on.
        for (const auto& s : rig.bus.States()) QVERIFY(!s.continuous);
        const QString hint = rig.window->StatusText();
        rig.MainShot("main-after-scan");
        QCOMPARE(hint, QStringLiteral("扫描后: 9600波特率, 读数HEX输出; 传感器停在单次输出(原连续: "
                                      "2、17号), 填地址按\"连续输出\"恢复"));

        // Each rate's pass within 256 x (the ask's wire time + the margin + the allowance).
        QCOMPARE(o.passes.size(), std::size_t{4});
        for (const RatePass& p : o.passes) {
            QCOMPARE(p.asked, 256);
            qInfo("%d baud: 256 addresses in %lld ms, bound %lld ms (%.1f ms per address)", p.baud,
                  p.wallMs, p.budgetMs, static_cast<double>(p.wallMs) / p.asked);
            QVERIFY2(p.wallMs <= p.budgetMs,
                     qPrintable(QStringLiteral("%1 baud took %2 ms, bound %3 ms")
                                    .arg(p.baud)
                                    .arg(p.wallMs)
                                    .arg(p.budgetMs)));
        }
        qInfo("whole scan %lld ms", totalMs);
        rig.Shot("bus-scan");

        // The forgotten rate: back to the port's rate and checked there.
        auto* target = rig.In<QComboBox>("ScanTargetBaud");
        target->setCurrentText(QStringLiteral("9600"));
        table->selectRow(rig.RowOf(17, 19200));
        rig.In<QPushButton>("ScanSetBaud")->click();
        QCOMPARE(rig.bus.State(17)->baud, 9600);
        QCOMPARE(rig.op.Messages().back(), QStringLiteral("17号地址传感器已改为9600波特率"));
        const int moved = rig.RowOf(17, 9600);
        QVERIFY(moved >= 0);
        QCOMPARE(table->item(moved, 6)->text(), QStringLiteral("正常"));
        QCOMPARE(rig.link->Settings(), QStringLiteral("9600,N,8,1"));

        // The unknown address: a new one written at the sensor's own rate, then checked.
        table->selectRow(rig.RowOf(200, 38400));
        rig.In<QSpinBox>("ScanNewAddress")->setValue(201);
        rig.In<QPushButton>("ScanWriteAddress")->click();
        QVERIFY(!rig.bus.State(200));
        QCOMPARE(rig.bus.State(201)->baud, 38400);
        QCOMPARE(rig.op.Messages().back(), QStringLiteral("200号地址传感器已改为地址201"));
        QVERIFY(rig.RowOf(201, 38400) >= 0);

        // Used by the main window: its address box and its rate follow the sensor.
        table->selectRow(rig.RowOf(201, 38400));
        rig.In<QPushButton>("ScanUse")->click();
        QCOMPARE(rig.L().Text5->text(), QStringLiteral("201"));
        QCOMPARE(rig.L().Combo1->currentText(), QStringLiteral("38400"));
        QCOMPARE(rig.link->Settings(), QStringLiteral("38400,N,8,1"));
        QVERIFY(rig.window->CommandsRef().LastAddress() == 201);  // "写地址" starts from it
        // The shared address cannot be used: which of the two would answer?
        table->selectRow(dup);
        QVERIFY(!rig.In<QPushButton>("ScanUse")->isEnabled());
        rig.Shot("bus-scan-recovered");
    }
};

QTEST_MAIN(BusScanE2ETest)
#include "BusScanE2ETest.moc"
