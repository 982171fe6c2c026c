#include "ChamberPanel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Form1Layout.h"
#include "NumberRule.h"
#include "PortWatchWords.h"

namespace tiltlink::ui {

static const QString OpenCaption = QStringLiteral("打开串口");
static const QString CloseCaption = QStringLiteral("关闭串口");

ChamberPanel::ChamberPanel(Form1Layout& ui, ChamberHost& host, ChamberProgrammeFlow& programme,
                           ChamberRun& run, Notices notices, const PortMap& ports)
    : ui_(ui),
      host_(host),
      chamber_(host.Chamber()),
      run_(run),
      notices_(std::move(notices)),
      watcher_(chamber_.Link(), [&ports](int n) { return ports.Device(n); }) {
    connect(ui.Command74, &QPushButton::clicked, this, &ChamberPanel::OnCommand74);
    connect(ui.Text24, &QLineEdit::textChanged, this, [this] {
        numberEdited_ = true;
        ui_.Command74->setText(OpenCaption);
        ShowLamp(false);
    });
    connect(ui.Command78, &QPushButton::clicked, this, [this, &programme] {
        const auto number = [](QLineEdit* e) { return NumberValue(e->text().toStdString()); };
        programme.SetUp({number(ui_.Text26), number(ui_.Text27), number(ui_.Text31),
                         number(ui_.Text32), number(ui_.Text33)});
    });
    connect(&programme, &ChamberProgrammeFlow::Progress, ui.Label54, &QLabel::setText);
    connect(ui.Command75, &QPushButton::clicked, this, [this] {
        if (const auto r = RangeOrSay()) run_.Start(*r);
    });
    connect(ui.Command80, &QPushButton::clicked, this, [this] {
        if (const auto r = RangeOrSay()) run_.StartCheck(*r);
    });
    connect(ui.StopRun, &QPushButton::clicked, &run, &ChamberRun::Stop);
    connect(&run, &ChamberRun::Shown, this, &ChamberPanel::Show);
    connect(&run, &ChamberRun::Progress, this, [this](const QString& t) { notices_.status(t); });
    // While a run goes only its stop button acts on it: a second start or a new programme
    // would spoil the run's records.
    connect(&run, &ChamberRun::StateChanged, this, [this] {
        const bool running = run_.Running();
        ui_.StopRun->setEnabled(running);
        for (QPushButton* b : {ui_.Command75, ui_.Command78, ui_.Command80})
            b->setEnabled(!running);
    });
    WireWatcher();
    connect(&chamber_.Link(), &SerialLink::Lost, this, [this](const QString& reason) {
        if (watcher_.Watching()) return;  // the watcher has said it waits
        ui_.Command74->setText(OpenCaption);
        ShowLamp(false);
        ui_.Label52->setText(QStringLiteral("串口已断开"));
        ui_.Label52->setToolTip(reason);
    });
}

static QString Name(int port) { return QStringLiteral("温箱串口%1").arg(port); }

void ChamberPanel::WireWatcher() {
    // While the watcher waits, the caption stays "关闭串口" and the lamp is dark; a press
    // stops the waiting and closes. A run goes on waiting meanwhile (its poll asks nothing).
    connect(&watcher_, &PortWatcher::WaitingFor, this,
            [this](int port, const QString& device, const QString& reason) {
                if (!numberEdited_) ui_.Command74->setText(CloseCaption);
                ShowLamp(false);
                ui_.Label52->setText(QStringLiteral("串口已断开"));
                ui_.Label52->setToolTip(QStringLiteral("%1: %2").arg(device, reason));
                host_.Status(port_watch::Waiting(Name(port)),
                             QStringLiteral("%1: %2").arg(device, reason));
            });
    connect(&watcher_, &PortWatcher::TryFailed, this,
            [this](int port, const QString& device, OpenResult r) {
                const QString text = r == OpenResult::Busy ? QStringLiteral("串口被占用")
                                     : r == OpenResult::NoPermission
                                         ? QStringLiteral("无权限打开串口")
                                         : QStringLiteral("串口打开失败");
                ui_.Label52->setText(text);
                ui_.Label52->setToolTip(device);
                host_.Status(port_watch::StillWaiting(Name(port), text), device);
            });
    connect(&watcher_, &PortWatcher::Reopened, this, [this](int port, const QString& device) {
        if (!numberEdited_) {
            ui_.Command74->setText(CloseCaption);
            ShowLamp(true);
        }
        ui_.Label52->setText(QString());
        ui_.Label52->setToolTip(QString());
        host_.Status(port_watch::Reopened(Name(port)), device);
    });
    connect(&watcher_, &PortWatcher::SeenElsewhere, this,
            [this](int port, const QString& device, const QString& other) {
                host_.Status(port_watch::SeenElsewhere(Name(port), other),
                             QStringLiteral("%1 -> %2").arg(device, other));
            });
    connect(&watcher_, &PortWatcher::GaveUp, this, [this](int port, const QString& device) {
        ui_.Command74->setText(OpenCaption);
        ShowLamp(false);
        ui_.Label52->setText(QStringLiteral("串口已断开"));
        host_.Status(port_watch::GaveUp(Name(port)), device);
    });
}

std::optional<AddressRange> ChamberPanel::RangeOrSay() {
    const auto r = AddressRangeFromTexts(ui_.Text29->text(), ui_.Text30->text());
    if (!r) host_.Op().Message(QStringLiteral("地址号必须在0到255之间!"));
    return r;
}

void ChamberPanel::ShowLamp(bool open) {
    ui_.Shape5->SetColor(open ? QColor(Qt::red)
                              : QApplication::palette().color(QPalette::WindowText));
}

void ChamberPanel::ShowPortFailure(OpenResult r) {
    QString text;
    switch (r) {
        case OpenResult::NotFound:
            text = QStringLiteral("串口不存在!");
            break;
        case OpenResult::Busy:
            text = QStringLiteral("串口被占用!");
            break;
        case OpenResult::NoPermission:
            text = QStringLiteral("无权限打开串口!");
            break;
        default:
            text = QStringLiteral("串口打开失败!");
            break;
    }
    ui_.Label52->setStyleSheet(QStringLiteral("color: red"));  // stays red for what follows
    ui_.Label52->setText(text);
    ui_.Label52->setToolTip(chamber_.Link().DeviceName());
    ShowLamp(false);
    notices_.status(QStringLiteral("温箱 %1: %2").arg(chamber_.Link().DeviceName(), text));
}

void ChamberPanel::OnCommand74() {
    const auto n = ToInt16(NumberValue(ui_.Text24->text().toStdString()));
    if (!n) {
        ui_.Label52->setText(QStringLiteral("串口号无效"));
        return;
    }
    auto& link = chamber_.Link();
    if (link.IsOpen()) link.Close();
    // A press of either caption ends any waiting for a lost device; an opening arms it again.
    watcher_.Disarm();
    numberEdited_ = false;
    if (ui_.Command74->text() == CloseCaption) {
        ui_.Command74->setText(OpenCaption);
        ShowLamp(false);
        ui_.Label52->setText(QString());
        // The closing press also tries the number now in the box and reports it.
        const OpenResult r = link.Open(*n);
        if (r != OpenResult::Ok) {
            ShowPortFailure(r);
            return;
        }
        link.Close();
        return;
    }
    ui_.Command74->setText(CloseCaption);
    ui_.Label52->setText(QString());
    ShowLamp(true);
    const OpenResult r = link.Open(*n);
    if (r != OpenResult::Ok) {
        ShowPortFailure(r);
        return;
    }
    watcher_.Arm(*n);
    notices_.status(QStringLiteral("温箱串口已打开: %1").arg(link.DeviceName()));
}

void ChamberPanel::Show(const ChamberTexts& t) {
    if (t.temperature) ui_.Label52->setText(*t.temperature);
    if (t.segment) ui_.Label53->setText(*t.segment);
    if (t.minutesLeft) ui_.Label54->setText(*t.minutesLeft);
    if (t.totalTime) ui_.Label55->setText(*t.totalTime);
}

}  // namespace tiltlink::ui
