// The real main window on the real serial ports, wired to a simulated sensor bus on a
// pseudo-terminal (port 1) and, when asked, a simulated chamber controller (port 3) whose
// temperature the sensors take, as the demo wires them; the tests' scripts add what they
// need. On a fast clock the window, the bus and the chamber all run on the same time scale.
#pragma once
#include <QPushButton>
#include <QTemporaryDir>
#include <initializer_list>
#include <memory>
#include <utility>

#include "EventLoopWait.h"
#include "Form1Layout.h"
#include "MainWindow.h"
#include "QtSerialLink.h"
#include "SimBus.h"
#include "SimChamber.h"

namespace tiltlink::testing {

struct SimRigOptions {
    double timeScale = 1.0;
    bool chamber = false;
    // Where the window keeps its station record (MainWindow::SetRecordTarget; empty: the data
    // folder's own file) and how often it sends waiting rows to a server (0: its default).
    QString recordTarget;
    int syncIntervalMs = 0;
};

struct SimWindowRig {
    using Options = SimRigOptions;
    // One sensor per (address, seed); the devices are started and the window has run its
    // start-up.
    explicit SimWindowRig(std::initializer_list<std::pair<std::uint8_t, std::uint32_t>> sensors,
                          Options options = {})
        : paths(dir.path()), clock(options.timeScale) {
        for (const auto& [address, seed] : sensors) bus.AddSensor(address, seed);
        bus.SetTimeScale(options.timeScale);
        std::string error;
        started = bus.Start({}, &error);
        ports.Map(1, QString::fromStdString(bus.DevicePath()));
        if (options.chamber) {
            started = started && chamber.Start({}, &error, options.timeScale);
            ports.Map(3, QString::fromStdString(chamber.DevicePath()));
            bus.FollowChamber(chamber);
        }
        if (!started) qWarning("simulator: %s", error.c_str());
        link = std::make_unique<QtSerialLink>(ports);
        window = std::make_unique<ui::MainWindow>(true, *link, ports, clock, paths);
        if (options.timeScale > 1.0) window->WaitsRef().SetMinimumWallMs(ScaledWaitMinimumWallMs);
        if (!options.recordTarget.isEmpty()) window->SetRecordTarget(options.recordTarget);
        if (options.syncIntervalMs > 0) window->SetSyncIntervalMs(options.syncIntervalMs);
        window->show();
        window->StartUp();
    }
    ~SimWindowRig() {
        window.reset();
        link.reset();
        bus.Stop();
        chamber.Stop();
    }
    // As an operator starts: the dialogs answered by `op`, the address box ("2") taken by the
    // window's first ticks, then the sensor port opened ("打开串口"). False when the address
    // timer did not tick or the port did not open.
    bool OpenAsOperator(ScriptedOperator& op) {
        window->SetOperator(op);
        const bool ticked = WaitFor([this] { return window->Address().Address() == 2; }, 2000);
        if (!ticked) qWarning("the address timer did not tick");
        L().Command1->click();
        return ticked && link->IsOpen();
    }
    ui::Form1Layout& L() { return window->Layout(); }
    QPushButton* Button(const char* name) { return window->findChild<QPushButton*>(name); }
    // Puts a simulated sensor into a pose (the unit upward vector of Physics.h).
    void Pose(const sim::Vec3& up, std::uint8_t address = 2) {
        bus.WithSensor(address, [&](sim::SimSensor& s) { s.Model().SetPose(up); });
    }
    // The sensor's output at a pose without noise: what its firmware makes of the true input.
    sim::Tilt Output(const sim::Vec3& up, std::uint8_t address = 2) {
        sim::Tilt t;
        bus.WithSensor(address, [&](sim::SimSensor& s) {
            s.Model().SetPose(up);
            t = s.Model().Correct(s.Model().ExpectedSample());
        });
        return t;
    }

    QTemporaryDir dir;
    sim::SimBus bus;
    sim::SimChamber chamber;
    bool started = false;
    PortMap ports;
    UserPaths paths;
    ScaledClock clock;
    std::unique_ptr<QtSerialLink> link;
    std::unique_ptr<ui::MainWindow> window;
};

}  // namespace tiltlink::testing
