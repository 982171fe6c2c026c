// Sending command frames to the sensor port. Every frame goes out in one write. When the port
// is closed nothing is sent and the caller's notice tells the user why; the program goes on.
#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "Frames.h"
#include "OutputModes.h"
#include "SerialLink.h"

namespace tiltlink {

class Commands {
  public:
    explicit Commands(SerialLink& link) : link_(link) {}
    // Called with a short text whenever a frame could not be sent.
    void SetNotice(std::function<void(const QString&)> notice) { notice_ = std::move(notice); }

    bool SendCommand(std::uint8_t address, std::uint8_t code);
    bool SendCommandPair(std::uint8_t address, std::uint8_t enableCode, std::uint8_t opCode);
    bool SendBytes(const Bytes& bytes);
    SerialLink& Link() { return link_; }
    // The address of the last command frame that went out (for an address write, the new
    // address); empty until something was sent.
    std::optional<std::uint8_t> LastAddress() const { return lastAddress_; }
    void SetLastAddress(std::uint8_t a) { lastAddress_ = a; }
    // The output mode the program last set for each address, from every block that went out.
    const OutputModeMemory& Modes() const { return modes_; }

  private:
    SerialLink& link_;
    std::function<void(const QString&)> notice_;
    std::optional<std::uint8_t> lastAddress_;
    OutputModeMemory modes_;
};

// The buttons of the user command tab that send one frame or one pair and do nothing else.
struct UserCommand {
    const char* button;       // layout name, e.g. "Command14"
    const char* caption;      // e.g. "速度1"
    std::uint8_t enableCode;  // 0 for a single frame
    std::uint8_t opCode;
};
extern const UserCommand UserCommandTable[];
extern const int UserCommandCount;
// The button caption in the language of the interface (the table keeps the Chinese text).
QString UserCommandCaption(const UserCommand& command);

}  // namespace tiltlink
