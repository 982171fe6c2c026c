// The real main window on in-memory serial links (sensor and chamber) with a scripted
// operator: the rig of the window tests that need no simulator.
#pragma once
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "Form1Layout.h"
#include "MainWindow.h"

namespace tiltlink::testing {

struct MemoryWindowRig {
    // recordTarget: where the window keeps its station record (empty: the data folder);
    // settings: the user's settings the window keeps its ports and places in, given before it
    // is shown as the program does (nullptr: none).
    explicit MemoryWindowRig(bool factory = true, const QString& recordTarget = {},
                             int syncIntervalMs = 0, QSettings* settings = nullptr)
        : paths(dir.path()) {
        window = std::make_unique<ui::MainWindow>(factory, link, ports, clock, paths, &chamberLink);
        window->SetOperator(op);
        if (settings) window->KeepPortSettingsIn(settings);
        window->SetRecordTarget(recordTarget);
        if (syncIntervalMs > 0) window->SetSyncIntervalMs(syncIntervalMs);
        window->show();
        window->StartUp();
        // The address timer copies Text5 at its first tick.
        if (!QTest::qWaitFor([this] { return window->Address().Address() == 2; }, 2000))
            qWarning("the address timer did not tick");
    }
    ui::Form1Layout& L() { return window->Layout(); }
    void Open() {
        if (!link.IsOpen()) L().Command1->click();
        QVERIFY(link.IsOpen());
        link.TakeWrites();
    }

    QTemporaryDir dir;
    MemorySerialLink link, chamberLink;
    PortMap ports;
    WallClock clock;
    UserPaths paths;
    ScriptedOperator op;
    std::unique_ptr<ui::MainWindow> window;
};

}  // namespace tiltlink::testing
