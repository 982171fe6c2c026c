// Which of the three readers of the sensor's output runs: the HEX reader (Timer2), the ASCII
// reader (Timer3) or the calibration-output reader (Timer4), together with the output mode
// sent to the sensor and the display tab that shows that reader. Normally one reader runs;
// bytes arriving wake whichever are enabled.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "Commands.h"
#include "SerialLink.h"
#include "TickTimer.h"
#include "TimerTable.h"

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

    // Single or continuous output as the program last set it for an address; empty when it
    // has not set it since start.
    std::optional<Delivery> DeliveryOf(std::uint8_t address) const {
        return commands_.Modes().DeliveryOf(address);
    }
    // Puts an address back into the delivery a flow found before it changed it. When the
    // program did not know it (`found` empty) the address goes into `whenUnknown`, or stays as
    // it is when that is empty too. Single output is not sent to an address already told so;
    // continuous output always is. Returns the delivery the address is left in, as far as known.
    std::optional<Delivery> RestoreDelivery(std::uint8_t address, std::optional<Delivery> found,
                                            std::optional<Delivery> whenUnknown);
    // Which readers run, in the operator's words ("HEX输出", "ASCII输出", "工厂标定输出",
    // joined by "、"; "无" when none runs).
    QString RunningText() const;

    TickTimer& Hex() { return hex_; }
    const TickTimer& Hex() const { return hex_; }
    const TickTimer& Ascii() const { return ascii_; }
    const TickTimer& Calib() const { return calib_; }
    TickTimer& Ascii() { return ascii_; }
    TickTimer& Calib() { return calib_; }
    void RegisterTimers(TimerTable& table) {
        table.Register(2, hex_);
        table.Register(3, ascii_);
        table.Register(4, calib_);
    }

  private:
    Commands& commands_;
    std::function<void(int)> showTab_;
    TickTimer hex_, ascii_, calib_;
};

// Every reader paused for as long as it lives, then exactly the readers that ran before run
// again. A flow that takes the sensor's reply itself holds one: a reader tick already due
// would otherwise take the bytes that were waiting, or a first piece of the reply.
class ReadersPaused {
  public:
    explicit ReadersPaused(ReaderSwitch& readers);
    ~ReadersPaused();
    ReadersPaused(const ReadersPaused&) = delete;
    ReadersPaused& operator=(const ReadersPaused&) = delete;

  private:
    ReaderSwitch& readers_;
    const bool hex_, ascii_, calib_;
};

}  // namespace tiltlink
