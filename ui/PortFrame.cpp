#include "PortFrame.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Form1Layout.h"
#include "NumberRule.h"
#include "PortWatchWords.h"

namespace tiltlink::ui {

QString PortFrame::OpenCaption() { return tr("打开串口"); }
QString PortFrame::CloseCaption() { return tr("关闭串口"); }

PortFrame::PortFrame(Controls controls, SerialLink& link, const PortMap& ports, Words words,
                     Say say)
    : ui_(controls),
      link_(link),
      words_(std::move(words)),
      say_(std::move(say)),
      watcher_(link, [&ports](int n) { return ports.Device(n); }) {
    connect(ui_.button, &QPushButton::clicked, this, &PortFrame::OnPress);
    connect(ui_.number, &QLineEdit::textChanged, this, [this] {
        numberEdited_ = true;
        ShowClosed();
        emit NumberEdited();
    });
    WireWatcher();
    connect(&link_, &SerialLink::Lost, this, [this](const QString& reason) {
        if (watcher_.Watching()) return;  // the watcher has said it waits
        ShowClosed();
        ui_.message->setText(tr("串口已断开"));
        // The system's words stay in the tooltip for support; the message is the operator's.
        ui_.message->setToolTip(reason);
        emit Lost(reason);
    });
}

QString PortFrame::FailureText(OpenResult r) {
    switch (r) {
        case OpenResult::Ok:
            return {};
        case OpenResult::NotFound:
            return tr("串口不存在");
        case OpenResult::Busy:
            return tr("串口被占用");
        case OpenResult::NoPermission:
            return tr("无权限打开串口(需加入dialout组)");
        case OpenResult::Other:
            break;
    }
    return tr("串口打开失败");
}

void PortFrame::WireWatcher() {
    // While the watcher waits, the caption stays "关闭串口" (the port is meant to be open) and
    // the lamp is dark, as after a failed opening: a press stops the waiting and closes.
    connect(&watcher_, &PortWatcher::WaitingFor, this,
            [this](int port, const QString& device, const QString& reason) {
                if (!numberEdited_) ShowCloseCaption();
                ShowLampOff();
                ui_.message->setText(words_.waiting);
                ui_.message->setToolTip(QStringLiteral("%1: %2").arg(device, reason));
                say_(port_watch::Waiting(Name(port)), QStringLiteral("%1: %2").arg(device, reason));
            });
    connect(&watcher_, &PortWatcher::TryFailed, this,
            [this](int port, const QString& device, OpenResult r) {
                ui_.message->setText(FailureText(r));
                ui_.message->setToolTip(device);
                say_(port_watch::StillWaiting(Name(port), FailureText(r)), device);
            });
    connect(&watcher_, &PortWatcher::Reopened, this, [this](int port, const QString& device) {
        if (!numberEdited_) ShowOpen();
        ui_.message->setText(QString());
        ui_.message->setToolTip(QString());
        say_(port_watch::Reopened(Name(port)),
             words_.settingsOnReopen ? QStringLiteral("%1, %2").arg(device, link_.Settings())
                                     : device);
    });
    connect(&watcher_, &PortWatcher::SeenElsewhere, this,
            [this](int port, const QString& device, const QString& other) {
                say_(port_watch::SeenElsewhere(Name(port), other),
                     QStringLiteral("%1 -> %2").arg(device, other));
            });
    connect(&watcher_, &PortWatcher::GaveUp, this, [this](int port, const QString& device) {
        ShowClosed();
        ui_.message->setText(tr("串口已断开"));
        say_(port_watch::GaveUp(Name(port)), device);
    });
}

void PortFrame::ShowLampOff() {
    ui_.lamp->SetColor(QApplication::palette().color(QPalette::WindowText));
}

void PortFrame::ShowClosed() {
    ui_.button->setText(OpenCaption());
    closeShown_ = false;
    ShowLampOff();
}

void PortFrame::ShowCloseCaption() {
    ui_.button->setText(CloseCaption());
    closeShown_ = true;
}

void PortFrame::ShowOpen() {
    ShowCloseCaption();
    ui_.lamp->SetColor(Qt::red);
}

void PortFrame::ShowFailure(OpenResult r) {
    const QString text = FailureText(r) + words_.failureEnd;
    ui_.message->setText(text);
    ui_.message->setToolTip(link_.DeviceName());
    ShowLampOff();
    emit Failed(text);
}

void PortFrame::OnPress() {
    const auto n = ToInt16(NumberValue(ui_.number->text().toStdString()));
    if (!n) {
        // A number that does not fit a port number: say so instead of doing nothing.
        ui_.message->setText(tr("串口号无效"));
        return;
    }
    if (link_.IsOpen()) link_.Close();
    // A press of either caption ends any waiting for a lost device; an opening arms it again.
    watcher_.Disarm();
    numberEdited_ = false;
    port_ = *n;
    const bool closing = closeShown_;
    // The caption changes before the opening: after a failed opening it stays "关闭串口" and
    // the next press takes the closing branch.
    closing ? ShowClosed() : ShowOpen();
    ui_.message->setText(QString());
    const OpenResult r = link_.Open(*n);  // the closing press also tries the number
    if (r != OpenResult::Ok) {
        ShowFailure(r);
        return;
    }
    if (closing) {
        link_.Close();
        emit Closed();
    } else {
        watcher_.Arm(*n);
        emit Opened();
    }
}

}  // namespace tiltlink::ui
