#include "CommandPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "Form1Layout.h"
#include "NumberRule.h"
#include "OpCodes.h"

namespace tiltlink::ui {

CommandPanel::CommandPanel(Form1Layout& ui, Commands& commands, AddressFollower& address,
                           ReaderSwitch& readers, Recorder& recorder, Notices notices,
                           std::function<bool()> reopen)
    : ui_(ui),
      commands_(commands),
      address_(address),
      readers_(readers),
      recorder_(recorder),
      notices_(std::move(notices)),
      reopen_(std::move(reopen)) {
    for (int i = 0; i < UserCommandCount; ++i) {
        const UserCommand& c = UserCommandTable[i];
        auto* button = ui.Window()->findChild<QPushButton*>(QLatin1String(c.button));
        if (!button) continue;
        connect(button, &QPushButton::clicked, this, [this, c] {
            if (c.enableCode)
                commands_.SendCommandPair(address_.Address(), c.enableCode, c.opCode);
            else
                commands_.SendCommand(address_.Address(), c.opCode);
        });
    }
    connect(ui.Command23, &QPushButton::clicked, this, &CommandPanel::OnHexOutput);
    connect(ui.Command12, &QPushButton::clicked, this, &CommandPanel::OnAsciiOutput);
    connect(ui.Command46, &QPushButton::clicked, this, [this] { OnBaud(4800, OpBaud4800); });
    connect(ui.Command47, &QPushButton::clicked, this, [this] { OnBaud(9600, OpBaud9600); });
    connect(ui.Command48, &QPushButton::clicked, this, [this] { OnBaud(19200, OpBaud19200); });
    connect(ui.Command11, &QPushButton::clicked, this, [this] { OnBaud(38400, OpBaud38400); });
    connect(ui.Command24, &QPushButton::clicked, this, &CommandPanel::OnWriteAddress);
    connect(ui.Command52, &QPushButton::clicked, this, &CommandPanel::OnStartRecording);
    connect(ui.Command53, &QPushButton::clicked, this, &CommandPanel::OnStopRecording);
}

void CommandPanel::OnHexOutput() { readers_.SwitchToHex(address_.Address()); }

void CommandPanel::OnAsciiOutput() {
    ui_.Text2->setPlainText(QStringLiteral(" "));
    readers_.SwitchToAscii(address_.Address());
}

void CommandPanel::OnBaud(int rate, std::uint8_t code) {
    // With the port closed the sensor cannot hear the command; re-opening at the new rate
    // would only leave the two sides at different rates, so nothing happens but the notice.
    if (!commands_.SendCommandPair(address_.Address(), EnableBaud, code)) return;
    commands_.Link().Close();  // drains first: the pair leaves at the old rate
    commands_.Link().SetSettings(QStringLiteral("%1,N,8,1").arg(rate));
    if (!reopen_()) return;
    ui_.Combo1->setEditText(QString::number(rate));
    notices_.status(tr("波特率已改为 %1").arg(rate));
}

std::uint8_t CommandPanel::AddressInUse() const {
    // The address timer has normally copied the new address into SensorAddress by the time
    // the button is pressed, and a sensor obeys only frames with its own address: the
    // enabling frame must carry the address the sensor has now, i.e. the one the program last
    // talked to, else the one its last frame showed.
    if (const auto last = commands_.LastAddress()) return *last;
    if (const auto shown = AddressFromText(ui_.Label7->text());
        shown && !ui_.Label7->text().isEmpty())
        return *shown;
    return address_.Address();
}

void CommandPanel::OnWriteAddress() {
    const std::uint8_t old = AddressInUse();
    const auto next = AddressFromText(ui_.Text5->text());
    if (!next) {
        notices_.status(tr("地址必须在0到255之间,没有写地址"));
        return;
    }
    address_.SetAddress(*next);
    if (!commands_.SendBytes(AddressWrite(old, *next))) return;
    commands_.SetLastAddress(*next);
    notices_.status(tr("地址%1的传感器改为地址%2").arg(old).arg(*next));
}

void CommandPanel::OnStartRecording() {
    const auto r = recorder_.StartContinuous(ui_.Text14->text());
    if (r.ok()) {
        notices_.status(tr("正在保存数据到: %1").arg(r.file));
        ui_.Text14->setToolTip(r.file);
    } else {
        notices_.alert(tr("无法保存数据到: %1\n%2")
                           .arg(r.file.isEmpty() ? ui_.Text14->text() : r.file, r.error));
    }
}

void CommandPanel::OnStopRecording() {
    const bool was = recorder_.State().ContinuousRecordOn;
    recorder_.StopContinuous();
    if (was)
        notices_.status(
            tr("已停止保存数据: %1")
                .arg(recorder_.Paths().Resolve(recorder_.State().ContinuousRecordPath)));
}

}  // namespace tiltlink::ui
