// The program as a README recipe starts it: the recipe's command line read by the program's
// own option reader, the demo it asks for, and the real main window on the real serial ports,
// wired as main() wires them. Dialogs are answered from a script; the data folder is a
// temporary one instead of ~/tiltlink.
#pragma once
#include <QCommandLineParser>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "CommandLine.h"
#include "ControlWindow.h"
#include "Demo.h"
#include "EventLoopWait.h"
#include "Form1Layout.h"
#include "MainWindow.h"
#include "QtSerialLink.h"
#include "SimBus.h"

namespace tiltlink::testing {

struct RecipeRig {
    // arguments[0] is the program: "tiltlink" or "tiltlink-factory".
    explicit RecipeRig(const QStringList& arguments) : paths(dir.path()) {
        factory = arguments.value(0).endsWith(QStringLiteral("tiltlink-factory"));
        const CommandLine reader(factory);
        QCommandLineParser cli;
        reader.AddTo(cli);
        if (!cli.parse(arguments)) {
            error = cli.errorText();
            return;
        }
        options = reader.Read(cli, &error);
        if (!options) return;
        for (const QString& m : options->ports)
            if (!ports.MapFromArgument(m)) {
                error = QStringLiteral("--port ") + m;
                return;
            }
        if (options->demo) {
            demo = StartDemo(*options, ports, &error);
            if (!demo) return;
        }
        clock = std::make_unique<ScaledClock>(options->timeScale);
        link = std::make_unique<QtSerialLink>(ports);
        window = std::make_unique<ui::MainWindow>(factory, *link, ports, *clock, paths);
        window->SetOperator(op);
        if (options->timeScale > 1.0) window->WaitsRef().SetMinimumWallMs(ScaledWaitMinimumWallMs);
        window->show();
        window->StartUp();
        if (demo) demo->ShowControls(*window);
        // A person cannot click before the window's first ticks: the address follower has
        // taken the address box ("2") by then.
        started = WaitFor([this] { return window->Address().Address() == 2; }, 2000);
        if (!started) error = QStringLiteral("the address timer did not tick");
    }
    ~RecipeRig() {
        window.reset();
        link.reset();
        demo.reset();
    }
    ui::Form1Layout& L() { return window->Layout(); }
    QPushButton* Button(const char* name) { return window->findChild<QPushButton*>(name); }
    sim::SimBus& Bus() { return demo->Bus(); }
    sim::ControlWindow& Controls() { return *demo->Controls(); }

    QTemporaryDir dir;
    UserPaths paths;
    bool factory = false;
    bool started = false;
    QString error;
    std::optional<StartOptions> options;
    PortMap ports;
    std::unique_ptr<Demo> demo;
    std::unique_ptr<ScaledClock> clock;
    std::unique_ptr<QtSerialLink> link;
    ScriptedOperator op;
    std::unique_ptr<ui::MainWindow> window;
};

}  // namespace tiltlink::testing
