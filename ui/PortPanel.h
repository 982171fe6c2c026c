// The sensor port frame: the open/close button with its indicator and messages, the port
// number and the baud rate, and the start-up probe.
#pragma once
#include <QObject>

#include "Notices.h"
#include "PortFrame.h"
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
    void OnCombo1Changed(const QString& text);
    // The device the port number stands for, in the tooltip of Text1.
    void UpdateTooltip();
    // Brings the port back after its device went away and came back (same path).
    PortWatcher& Watcher() { return frame_.Watcher(); }

  private:
    void Say(const QString& text, const QString& detail);

    Form1Layout& ui_;
    SerialLink& link_;
    const PortMap& ports_;
    Notices notices_;
    PortFrame frame_;
};

}  // namespace tiltlink::ui
