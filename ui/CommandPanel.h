// The user command tab: the setting buttons, output mode, baud rate and address, and the
// start and stop of continuous recording on the HEX tab.
#pragma once
#include <QObject>
#include <functional>

#include "AddressFollower.h"
#include "Commands.h"
#include "Notices.h"
#include "ReaderSwitch.h"
#include "Recorder.h"

namespace tiltlink::ui {

class Form1Layout;

class CommandPanel : public QObject {
    Q_OBJECT
  public:
    // reopen: opens the sensor port again on its number (after a baud change); true when open.
    CommandPanel(Form1Layout& ui, Commands& commands, AddressFollower& address,
                 ReaderSwitch& readers, Recorder& recorder, Notices notices,
                 std::function<bool()> reopen);

    void OnHexOutput();
    void OnAsciiOutput();
    void OnBaud(int rate, std::uint8_t code);
    void OnWriteAddress();
    void OnStartRecording();
    void OnStopRecording();

  private:
    std::uint8_t AddressInUse() const;

    Form1Layout& ui_;
    Commands& commands_;
    AddressFollower& address_;
    ReaderSwitch& readers_;
    Recorder& recorder_;
    Notices notices_;
    std::function<bool()> reopen_;
};

}  // namespace tiltlink::ui
