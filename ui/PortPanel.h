// The sensor port frame: the open/close button with its indicator and messages, the port
// number and the baud rate, and the start-up probe.
#pragma once
#include <QObject>

#include "Notices.h"
#include "PortWatcher.h"
#include "SerialLink.h"

namespace tiltlink::ui {

class Form1Layout;

class PortPanel : public QObject {
    Q_OBJECT
  public:
    PortPanel(Form1Layout& ui, SerialLink& link, const PortMap& ports, Notices notices);

    // Opens and closes the port once so a missing or busy port shows at start-up.
    void Probe();
    // Re-opens the port on the number in use (after a baud change); true when open.
    bool Reopen();
    // The message of an open result ("" for success).
    static QString MessageFor(OpenResult r);

    void OnCommand1();
    void OnText1Changed();
    void OnCombo1Changed(const QString& text);
    // The device the port number stands for, in the tooltip of Text1.
    void UpdateTooltip();
    // Brings the port back after its device went away and came back (same path).
    PortWatcher& Watcher() { return watcher_; }

  private:
    void ShowClosed();
    void ShowOpen();
    void ShowFailure(OpenResult r);
    void OnLost(const QString& reason);
    void WireWatcher();
    void Say(const QString& text, const QString& detail);

    Form1Layout& ui_;
    SerialLink& link_;
    const PortMap& ports_;
    Notices notices_;
    int portNumber_ = 1;         // the port number set by the last open/close click
    bool numberEdited_ = false;  // Text1 edited since the last click
    PortWatcher watcher_;
};

}  // namespace tiltlink::ui
