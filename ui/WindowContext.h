// What the panels of the main window share: the widgets, the sensor port with its waits and
// commands, the recorder, the reader timers and the window-level state.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>

#include "Clock.h"
#include "Commands.h"
#include "Operator.h"
#include "Recorder.h"
#include "SerialLink.h"
#include "TickTimer.h"
#include "UserPaths.h"

namespace tiltlink::ui {

class Form1Layout;

struct WindowState {
    std::uint8_t SensorAddress = 0;
    int PortNumber = 1;  // the port number set by the last open/close click
    bool TiltCheckPending = false;
    bool FigureOpen = false;
};

struct WindowContext {
    Form1Layout& ui;
    SerialLink& link;
    const PortMap& ports;
    Waits& waits;
    Commands& commands;
    Recorder& recorder;
    WindowState& state;
    TickTimer& Timer1;
    TickTimer& Timer2;
    TickTimer& Timer3;
    TickTimer& Timer4;
    // A short note in the window's status line (file locations, commands not sent, ...).
    std::function<void(const QString&)> status;
    // A message the user must see, shown without stopping the window (record failures).
    std::function<void(const QString&)> alert;
    // Message boxes and file dialogs of the work flows.
    Operator* op = nullptr;
    // Asks every open figure window to close (the close-figure buttons).
    std::function<void()> closeFigures;
};

}  // namespace tiltlink::ui
