// The real main window on the real serial port, wired to a simulated sensor bus on a
// pseudo-terminal (port 1), as the demo wires it; the tests' scripts add what they need.
#pragma once
#include <QPushButton>
#include <QTemporaryDir>
#include <initializer_list>
#include <memory>
#include <utility>

#include "Form1Layout.h"
#include "MainWindow.h"
#include "QtSerialLink.h"
#include "SimBus.h"

namespace tiltlink::testing {

struct SimWindowRig {
    // One sensor per (address, seed); the bus is started and the window has run its start-up.
    explicit SimWindowRig(std::initializer_list<std::pair<std::uint8_t, std::uint32_t>> sensors)
        : paths(dir.path()) {
        for (const auto& [address, seed] : sensors) bus.AddSensor(address, seed);
        std::string error;
        started = bus.Start({}, &error);
        ports.Map(1, QString::fromStdString(bus.DevicePath()));
        link = std::make_unique<QtSerialLink>(ports);
        window = std::make_unique<ui::MainWindow>(true, *link, ports, clock, paths);
        window->show();
        window->StartUp();
    }
    ~SimWindowRig() {
        window.reset();
        link.reset();
        bus.Stop();
    }
    ui::Form1Layout& L() { return window->Layout(); }
    QPushButton* Button(const char* name) { return window->findChild<QPushButton*>(name); }

    QTemporaryDir dir;
    sim::SimBus bus;
    bool started = false;
    PortMap ports;
    WallClock clock;
    UserPaths paths;
    std::unique_ptr<QtSerialLink> link;
    std::unique_ptr<ui::MainWindow> window;
};

}  // namespace tiltlink::testing
