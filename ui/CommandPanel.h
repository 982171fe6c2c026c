// The user command tab: the setting buttons, output mode, baud rate and address, and the
// start and stop of continuous recording on the HEX tab.
#pragma once
#include <QObject>

#include "WindowContext.h"

namespace tiltlink::ui {

class PortPanel;

class CommandPanel : public QObject {
    Q_OBJECT
  public:
    CommandPanel(WindowContext& ctx, PortPanel& port);

    void OnHexOutput();
    void OnAsciiOutput();
    void OnBaud(int rate, std::uint8_t code);
    void OnWriteAddress();
    void OnStartRecording();
    void OnStopRecording();

  private:
    std::uint8_t AddressInUse() const;

    WindowContext& ctx_;
    PortPanel& port_;
};

// HEX output: the pair to the sensor, the "HEX输出" tab, only the HEX reader running. The
// output-mode button and the precision calibration both switch back this way.
void SwitchToHexOutput(WindowContext& ctx);

// The address in Text5 as a byte; nullopt when it is outside 0-255.
std::optional<std::uint8_t> AddressFromText(const QString& text);

}  // namespace tiltlink::ui
