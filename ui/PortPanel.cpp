#include "PortPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Form1Layout.h"
#include "NumberRule.h"
#include "PortWatchWords.h"

namespace tiltlink::ui {

static const QString OpenCaption = QStringLiteral("打开串口");
static const QString CloseCaption = QStringLiteral("关闭串口");

PortPanel::PortPanel(Form1Layout& ui, SerialLink& link, const PortMap& ports, Notices notices)
    : ui_(ui),
      link_(link),
      ports_(ports),
      notices_(std::move(notices)),
      watcher_(link, [&ports](int n) { return ports.Device(n); }) {
    connect(ui.Command1, &QPushButton::clicked, this, &PortPanel::OnCommand1);
    connect(ui.Text1, &QLineEdit::textChanged, this, &PortPanel::OnText1Changed);
    connect(ui.Combo1, &QComboBox::editTextChanged, this, &PortPanel::OnCombo1Changed);
    connect(ui.Combo1, &QComboBox::textActivated, this, &PortPanel::OnCombo1Changed);
    connect(&link_, &SerialLink::Lost, this, &PortPanel::OnLost);
    WireWatcher();
    UpdateTooltip();
}

void PortPanel::Say(const QString& text, const QString& detail) {
    if (notices_.statusDetail)
        notices_.statusDetail(text, detail);
    else if (notices_.status)
        notices_.status(text);
}

static QString Name(int port) { return QStringLiteral("串口%1").arg(port); }

void PortPanel::WireWatcher() {
    // While the watcher waits, the caption stays "关闭串口" (the port is meant to be open) and
    // the lamp is dark, as after a failed opening: a click stops the waiting and closes.
    connect(&watcher_, &PortWatcher::WaitingFor, this,
            [this](int port, const QString& device, const QString& reason) {
                if (!numberEdited_) ui_.Command1->setText(CloseCaption);
                ui_.Shape1->SetColor(QApplication::palette().color(QPalette::WindowText));
                ui_.Label3->setText(QStringLiteral("已断开,等待重连…"));
                ui_.Label3->setToolTip(QStringLiteral("%1: %2").arg(device, reason));
                Say(port_watch::Waiting(Name(port)), QStringLiteral("%1: %2").arg(device, reason));
            });
    connect(&watcher_, &PortWatcher::TryFailed, this,
            [this](int port, const QString& device, OpenResult r) {
                ui_.Label3->setText(MessageFor(r));
                ui_.Label3->setToolTip(device);
                Say(port_watch::StillWaiting(Name(port), MessageFor(r)), device);
            });
    connect(&watcher_, &PortWatcher::Reopened, this, [this](int port, const QString& device) {
        if (!numberEdited_) ShowOpen();
        ui_.Label3->setText(QString());
        ui_.Label3->setToolTip(QString());
        Say(port_watch::Reopened(Name(port)),
            QStringLiteral("%1, %2").arg(device, link_.Settings()));
    });
    connect(&watcher_, &PortWatcher::SeenElsewhere, this,
            [this](int port, const QString& device, const QString& other) {
                Say(port_watch::SeenElsewhere(Name(port), other),
                    QStringLiteral("%1 -> %2").arg(device, other));
            });
    connect(&watcher_, &PortWatcher::GaveUp, this, [this](int port, const QString& device) {
        ShowClosed();
        ui_.Label3->setText(QStringLiteral("串口已断开"));
        Say(port_watch::GaveUp(Name(port)), device);
    });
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
    ui_.Command1->setText(OpenCaption);
    ui_.Shape1->SetColor(QApplication::palette().color(QPalette::WindowText));
}

void PortPanel::ShowOpen() {
    ui_.Command1->setText(CloseCaption);
    ui_.Shape1->SetColor(Qt::red);
}

void PortPanel::ShowFailure(OpenResult r) {
    ui_.Label3->setText(MessageFor(r));
    ui_.Shape1->SetColor(QApplication::palette().color(QPalette::WindowText));
    notices_.status(QStringLiteral("%1: %2").arg(link_.DeviceName(), MessageFor(r)));
}

void PortPanel::UpdateTooltip() {
    const auto n = ToInt16(NumberValue(ui_.Text1->text().toStdString()));
    const QString device = n ? ports_.Device(*n) : QString();
    ui_.Text1->setToolTip(device.isEmpty() ? QStringLiteral("没有对应的设备")
                                           : QStringLiteral("串口%1 = %2").arg(*n).arg(device));
}

void PortPanel::Probe() {
    const OpenResult r = link_.Open(portNumber_);
    if (r != OpenResult::Ok) {
        ShowFailure(r);
        return;
    }
    link_.Close();
}

bool PortPanel::Reopen() {
    const OpenResult r = link_.Open(portNumber_);
    if (r == OpenResult::Ok) return true;
    watcher_.Disarm();
    ShowClosed();
    ShowFailure(r);
    return false;
}

void PortPanel::OnCommand1() {
    auto& ui = ui_;
    const auto n = ToInt16(NumberValue(ui.Text1->text().toStdString()));
    if (!n) {
        // A number that does not fit a port number: say so instead of doing nothing.
        ui.Label3->setText(QStringLiteral("串口号无效"));
        return;
    }
    if (link_.IsOpen()) link_.Close();
    // A click of either caption ends any waiting for a lost device; an opening arms it again.
    watcher_.Disarm();
    numberEdited_ = false;
    portNumber_ = *n;
    if (ui.Command1->text() == CloseCaption) {
        ShowClosed();
        const OpenResult r = link_.Open(*n);  // the closing click also probes the number
        if (r != OpenResult::Ok) {
            ShowFailure(r);
            return;
        }
        link_.Close();
        notices_.status(QStringLiteral("串口已关闭 (%1)").arg(link_.DeviceName()));
    } else {
        ShowOpen();
        const OpenResult r = link_.Open(*n);
        if (r != OpenResult::Ok) {
            ShowFailure(r);
            return;
        }
        watcher_.Arm(*n);
        notices_.status(
            QStringLiteral("串口已打开: %1, %2").arg(link_.DeviceName(), link_.Settings()));
    }
    ui.Label3->setText(QString());
}

void PortPanel::OnText1Changed() {
    numberEdited_ = true;
    ShowClosed();
    UpdateTooltip();
}

void PortPanel::OnCombo1Changed(const QString& text) {
    const QString settings = SettingsForBaud(text);
    if (!settings.isEmpty()) link_.SetSettings(settings);
}

void PortPanel::OnLost(const QString& reason) {
    // A port the user opened is watched for its return (the watcher says so itself).
    if (watcher_.Watching()) return;
    ShowClosed();
    ui_.Label3->setText(QStringLiteral("串口已断开"));
    // The system's words stay in the tooltip for support; the operator reads Chinese.
    ui_.Label3->setToolTip(reason);
    notices_.status(QStringLiteral("串口已断开: %1").arg(link_.DeviceName()));
}

}  // namespace tiltlink::ui
