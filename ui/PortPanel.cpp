#include "PortPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Form1Layout.h"
#include "NumberRule.h"

namespace tiltlink::ui {

static const QString OpenCaption = QStringLiteral("打开串口");
static const QString CloseCaption = QStringLiteral("关闭串口");

PortPanel::PortPanel(WindowContext& ctx) : ctx_(ctx) {
    auto& ui = ctx_.ui;
    connect(ui.Command1, &QPushButton::clicked, this, &PortPanel::OnCommand1);
    connect(ui.Text1, &QLineEdit::textChanged, this, &PortPanel::OnText1Changed);
    connect(ui.Combo1, &QComboBox::editTextChanged, this, &PortPanel::OnCombo1Changed);
    connect(ui.Combo1, &QComboBox::textActivated, this, &PortPanel::OnCombo1Changed);
    connect(&ctx_.link, &SerialLink::Lost, this, &PortPanel::OnLost);
    UpdateTooltip();
}

QString PortPanel::MessageFor(OpenResult r) {
    switch (r) {
        case OpenResult::Ok:
            return {};
        case OpenResult::NotFound:
            return QStringLiteral("串口不存在");
        case OpenResult::Busy:
            return QStringLiteral("串口被占用");
        case OpenResult::NoPermission:
            return QStringLiteral("无权限打开串口(需加入dialout组)");
        case OpenResult::Other:
            break;
    }
    return QStringLiteral("串口打开失败");
}

void PortPanel::ShowClosed() {
    ctx_.ui.Command1->setText(OpenCaption);
    ctx_.ui.Shape1->SetColor(QApplication::palette().color(QPalette::WindowText));
}

void PortPanel::ShowOpen() {
    ctx_.ui.Command1->setText(CloseCaption);
    ctx_.ui.Shape1->SetColor(Qt::red);
}

void PortPanel::ShowFailure(OpenResult r) {
    ctx_.ui.Label3->setText(MessageFor(r));
    ctx_.ui.Shape1->SetColor(QApplication::palette().color(QPalette::WindowText));
    ctx_.status(QStringLiteral("%1: %2").arg(ctx_.link.DeviceName(), MessageFor(r)));
}

void PortPanel::UpdateTooltip() {
    const auto n = ToInt16(NumberValue(ctx_.ui.Text1->text().toStdString()));
    const QString device = n ? ctx_.ports.Device(*n) : QString();
    ctx_.ui.Text1->setToolTip(device.isEmpty() ? QStringLiteral("没有对应的设备")
                                               : QStringLiteral("串口%1 = %2").arg(*n).arg(device));
}

void PortPanel::Probe() {
    const OpenResult r = ctx_.link.Open(ctx_.state.PortNumber);
    if (r != OpenResult::Ok) {
        ShowFailure(r);
        return;
    }
    ctx_.link.Close();
}

bool PortPanel::Reopen() {
    const OpenResult r = ctx_.link.Open(ctx_.state.PortNumber);
    if (r == OpenResult::Ok) return true;
    ShowClosed();
    ShowFailure(r);
    return false;
}

void PortPanel::OnCommand1() {
    auto& ui = ctx_.ui;
    const auto n = ToInt16(NumberValue(ui.Text1->text().toStdString()));
    if (!n) {
        // A number that does not fit a port number: say so instead of doing nothing.
        ui.Label3->setText(QStringLiteral("串口号无效"));
        return;
    }
    if (ctx_.link.IsOpen()) ctx_.link.Close();
    ctx_.state.PortNumber = *n;
    if (ui.Command1->text() == CloseCaption) {
        ShowClosed();
        const OpenResult r = ctx_.link.Open(*n);  // the closing click also probes the number
        if (r != OpenResult::Ok) {
            ShowFailure(r);
            return;
        }
        ctx_.link.Close();
        ctx_.status(QStringLiteral("串口已关闭 (%1)").arg(ctx_.link.DeviceName()));
    } else {
        ShowOpen();
        const OpenResult r = ctx_.link.Open(*n);
        if (r != OpenResult::Ok) {
            ShowFailure(r);
            return;
        }
        ctx_.status(
            QStringLiteral("串口已打开: %1, %2").arg(ctx_.link.DeviceName(), ctx_.link.Settings()));
    }
    ui.Label3->setText(QString());
}

void PortPanel::OnText1Changed() {
    ShowClosed();
    UpdateTooltip();
}

void PortPanel::OnCombo1Changed(const QString& text) {
    const QString settings = SettingsForBaud(text);
    if (!settings.isEmpty()) ctx_.link.SetSettings(settings);
}

void PortPanel::OnLost(const QString& reason) {
    ShowClosed();
    ctx_.ui.Label3->setText(QStringLiteral("串口已断开"));
    ctx_.status(QStringLiteral("串口已断开: %1 (%2)").arg(ctx_.link.DeviceName(), reason));
}

}  // namespace tiltlink::ui
