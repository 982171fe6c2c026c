// Which of the three readers of the sensor's output runs: the HEX reader (Timer2), the ASCII
// reader (Timer3) or the calibration-output reader (Timer4), together with the output mode
// sent to the sensor and the display tab that shows that reader. Normally one reader runs;
// bytes arriving wake whichever are enabled.
#pragma once
#include <cstdint>
#include <functional>

#include "Commands.h"
#include "SerialLink.h"
#include "TickTimer.h"

namespace tiltlink {

class ReaderSwitch {
  public:
    struct Ticks {
        std::function<bool()> hex, ascii, calib;
    };
    // showTab: shows the display tab of a reader (0 HEX, 1 ASCII, 2 calibration output).
    ReaderSwitch(SerialLink& link, Commands& commands, Ticks ticks,
                 std::function<void(int)> showTab);

    // The readers at start-up: only the HEX reader.
    void StartUp();
    // HEX output: the pair to the sensor, the HEX tab, only the HEX reader running.
    void SwitchToHex(std::uint8_t address);
    // ASCII output: the ASCII tab, only the ASCII reader running, then the pair.
    void SwitchToAscii(std::uint8_t address);
    // Calibration (acceleration) output: its tab and reader on; the reader that was running
    // stops (the HEX reader, else the ASCII one), then the pair.
    void SwitchToCalibOutput(std::uint8_t address);

    TickTimer& Hex() { return hex_; }
    TickTimer& Ascii() { return ascii_; }
    TickTimer& Calib() { return calib_; }

  private:
    Commands& commands_;
    std::function<void(int)> showTab_;
    TickTimer hex_, ascii_, calib_;
};

}  // namespace tiltlink
