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
#include "PortPanel.h"

namespace tiltlink::ui {

std::optional<std::uint8_t> AddressFromText(const QString& text) {
    return ToByte(NumberValue(text.toStdString()));
}

CommandPanel::CommandPanel(WindowContext& ctx, PortPanel& port) : ctx_(ctx), port_(port) {
    auto& ui = ctx_.ui;
    for (int i = 0; i < UserCommandCount; ++i) {
        const UserCommand& c = UserCommandTable[i];
        auto* button = ui.Window()->findChild<QPushButton*>(QLatin1String(c.button));
        if (!button) continue;
        connect(button, &QPushButton::clicked, this, [this, c] {
            if (c.enableCode)
                ctx_.commands.SendCommandPair(ctx_.state.SensorAddress, c.enableCode, c.opCode);
            else
                ctx_.commands.SendCommand(ctx_.state.SensorAddress, c.opCode);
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

void SwitchToHexOutput(WindowContext& ctx) {
    ctx.ui.SSTab1->setCurrentIndex(0);
    ctx.commands.SendCommandPair(ctx.state.SensorAddress, EnableOutputMode, OpHexOutput);
    ctx.Timer2.SetEnabled(true);
    ctx.Timer3.SetEnabled(false);
    ctx.Timer4.SetEnabled(false);
}

void CommandPanel::OnHexOutput() { SwitchToHexOutput(ctx_); }

void CommandPanel::OnAsciiOutput() {
    ctx_.ui.Text2->setPlainText(QStringLiteral(" "));
    ctx_.ui.SSTab1->setCurrentIndex(1);
    ctx_.Timer2.SetEnabled(false);
    ctx_.Timer3.SetEnabled(true);
    ctx_.Timer4.SetEnabled(false);
    ctx_.commands.SendCommandPair(ctx_.state.SensorAddress, EnableOutputMode, OpAsciiOutput);
}

void CommandPanel::OnBaud(int rate, std::uint8_t code) {
    // With the port closed the sensor cannot hear the command; re-opening at the new rate
    // would only leave the two sides at different rates, so nothing happens but the notice.
    if (!ctx_.commands.SendCommandPair(ctx_.state.SensorAddress, EnableBaud, code)) return;
    ctx_.link.Close();  // drains first: the pair leaves at the old rate
    ctx_.link.SetSettings(QStringLiteral("%1,N,8,1").arg(rate));
    if (!port_.Reopen()) return;
    ctx_.ui.Combo1->setEditText(QString::number(rate));
    ctx_.status(QStringLiteral("波特率已改为 %1").arg(rate));
}

std::uint8_t CommandPanel::AddressInUse() const {
    // The address timer has normally copied the new address into SensorAddress by the time
    // the button is pressed, and a sensor obeys only frames with its own address: the
    // enabling frame must carry the address the sensor has now, i.e. the one the program last
    // talked to, else the one its last frame showed.
    if (const auto last = ctx_.commands.LastAddress()) return *last;
    if (const auto shown = AddressFromText(ctx_.ui.Label7->text());
        shown && !ctx_.ui.Label7->text().isEmpty())
        return *shown;
    return ctx_.state.SensorAddress;
}

void CommandPanel::OnWriteAddress() {
    const std::uint8_t old = AddressInUse();
    const auto next = AddressFromText(ctx_.ui.Text5->text());
    if (!next) {
        ctx_.status(QStringLiteral("地址必须在0到255之间,没有写地址"));
        return;
    }
    ctx_.state.SensorAddress = *next;
    if (!ctx_.commands.SendBytes(AddressWrite(old, *next))) return;
    ctx_.commands.SetLastAddress(*next);
    ctx_.status(QStringLiteral("地址%1的传感器改为地址%2").arg(old).arg(*next));
}

void CommandPanel::OnStartRecording() {
    const auto r = ctx_.recorder.StartContinuous(ctx_.ui.Text14->text());
    if (r.ok()) {
        ctx_.status(QStringLiteral("正在保存数据到: %1").arg(r.file));
        ctx_.ui.Text14->setToolTip(r.file);
    } else {
        ctx_.alert(QStringLiteral("无法保存数据到: %1\n%2")
                       .arg(r.file.isEmpty() ? ctx_.ui.Text14->text() : r.file, r.error));
    }
}

void CommandPanel::OnStopRecording() {
    const bool was = ctx_.recorder.State().ContinuousRecordOn;
    ctx_.recorder.StopContinuous();
    if (was)
        ctx_.status(
            QStringLiteral("已停止保存数据: %1")
                .arg(ctx_.recorder.Paths().Resolve(ctx_.recorder.State().ContinuousRecordPath)));
}

}  // namespace tiltlink::ui
