// The sensor port frame: the open/close button with its indicator and messages, the port
// number and the baud rate, and the start-up probe.
#pragma once
#include <QObject>

#include "WindowContext.h"

namespace tiltlink::ui {

class PortPanel : public QObject {
    Q_OBJECT
  public:
    explicit PortPanel(WindowContext& ctx);

    // Opens and closes the port once so a missing or busy port shows at start-up.
    void Probe();
    // Re-opens the port on the number in use (after a baud change); true when open.
    bool Reopen();
    // The message of an open result ("" for success).
    static QString MessageFor(OpenResult r);

    void OnCommand1();
    void OnText1Changed();
    void OnCombo1Changed(const QString& text);

  private:
    void ShowClosed();
    void ShowOpen();
    void ShowFailure(OpenResult r);
    void UpdateTooltip();
    void OnLost(const QString& reason);

    WindowContext& ctx_;
};

}  // namespace tiltlink::ui
