/*
 * Joins the sensor port's frame to the baud box and the status line. The frame's signals become
 * status texts naming the link's device, while its own notes arrive through Say. Probe and Reopen
 * open the link directly on the number of the frame's last press, and hand a failure back to the
 * frame to show.
 */
#include "PortPanel.h"

#include <QComboBox>
#include <QLineEdit>

#include "Form1Layout.h"
#include "NumberRule.h"

namespace tiltlink::ui {

PortPanel::PortPanel(Form1Layout& ui, SerialLink& link, const PortMap& ports, Notices notices)
    : ui_(ui),
      link_(link),
      ports_(ports),
      notices_(std::move(notices)),
      frame_({ui.Command1, ui.Text1, ui.Shape1, ui.Label3}, link, ports,
             {tr("串口%1"), tr("已断开,等待重连…"), QString(), true},
             [this](const QString& text, const QString& detail) { Say(text, detail); }) {
    // Typing arrives by the first signal, a pick by the second even when the text stays the same,
    // so one pick may apply the same settings twice.
    connect(ui.Combo1, &QComboBox::editTextChanged, this, &PortPanel::OnCombo1Changed);
    connect(ui.Combo1, &QComboBox::textActivated, this, &PortPanel::OnCombo1Changed);
    connect(&frame_, &PortFrame::NumberEdited, this, &PortPanel::UpdateTooltip);
    connect(&frame_, &PortFrame::Opened, this, [this] {
        notices_.status(tr("串口已打开: %1, %2").arg(link_.DeviceName(), link_.Settings()));
    });
    connect(&frame_, &PortFrame::Closed, this,
            [this] { notices_.status(tr("串口已关闭 (%1)").arg(link_.DeviceName())); });
    connect(&frame_, &PortFrame::Failed, this, [this](const QString& message) {
        notices_.status(QStringLiteral("%1: %2").arg(link_.DeviceName(), message));
    });
    connect(&frame_, &PortFrame::Lost, this,
            [this] { notices_.status(tr("串口已断开: %1").arg(link_.DeviceName())); });
    UpdateTooltip();
}

void PortPanel::Say(const QString& text, const QString& detail) {
    if (notices_.statusDetail)
        notices_.statusDetail(text, detail);
    else if (notices_.status)
        notices_.status(text);
}

void PortPanel::UpdateTooltip() {
    // When ToInt16 yields nothing, the device stays empty, so the branch below that reads *n is
    // not reached.
    const auto n = ToInt16(NumberValue(ui_.Text1->text().toStdString()));
    const QString device = n ? ports_.Device(*n) : QString();
    ui_.Text1->setToolTip(device.isEmpty() ? tr("没有对应的设备")
                                           : tr("串口%1 = %2").arg(*n).arg(device));
}

void PortPanel::Probe() {
    const OpenResult r = link_.Open(frame_.Port());
    if (r != OpenResult::Ok) {
        frame_.ShowFailure(r);
        return;
    }
    link_.Close();
}

bool PortPanel::Reopen() {
    const OpenResult r = link_.Open(frame_.Port());
    if (r == OpenResult::Ok) return true;
    // The watch ends before the frame turns to closed, and the failure is shown last.
    frame_.Watcher().Disarm();
    frame_.ShowClosed();
    frame_.ShowFailure(r);
    return false;
}

void PortPanel::OnCombo1Changed(const QString& text) {
    // Runs on half-typed text too: text that gives no settings leaves the link's settings as they
    // were.
    const QString settings = SettingsForBaud(text);
    if (!settings.isEmpty()) link_.SetSettings(settings);
}

}  // namespace tiltlink::ui
