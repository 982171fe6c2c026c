/*
 * Connects the chamber controls to the port frame, the programme flow and the run, and shows what
 * these report. Clicks read the text boxes and go out as calls; readings, progress and state come
 * back as signals. A programme passes to the run only once the flow reports it written, and both
 * start buttons first go through the same address check.
 */
#include "ChamberPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Form1Layout.h"
#include "NumberRule.h"

namespace tiltlink::ui {

// frame_ is built from chamber_, so chamber_ must stay declared before it in the class: members
// are initialised in declaration order.
ChamberPanel::ChamberPanel(Form1Layout& ui, ChamberHost& host, ChamberProgrammeFlow& programme,
                           ChamberRun& run, Notices notices, const PortMap& ports)
    : ui_(ui),
      host_(host),
      chamber_(host.Chamber()),
      run_(run),
      notices_(std::move(notices)),
      // While a lost chamber device is awaited a run goes on waiting (its poll asks nothing).
      frame_({ui.Command74, ui.Text24, ui.Shape5, ui.Label52}, chamber_.Link(), ports,
             {tr("温箱串口%1"), tr("串口已断开"), QStringLiteral("!")},
             [&host](const QString& text, const QString& detail) { host.Status(text, detail); }) {
    connect(&frame_, &PortFrame::Opened, this, [this] {
        notices_.status(tr("温箱串口已打开: %1").arg(chamber_.Link().DeviceName()));
    });
    connect(&frame_, &PortFrame::Failed, this, [this](const QString& message) {
        ui_.Label52->setStyleSheet(QStringLiteral("color: red"));  // stays red for what follows
        notices_.status(tr("温箱 %1: %2").arg(chamber_.Link().DeviceName(), message));
    });
    connect(ui.Command78, &QPushButton::clicked, this, [this, &programme] {
        const auto number = [](QLineEdit* e) { return NumberValue(e->text().toStdString()); };
        // The order of the five values is the contract with SetUp. The default texts give -40, 80,
        // 20, 10, 40: start, end and interval in °C, then ramp and soak in minutes.
        const ProgrammeOutcome o =
            programme.SetUp({number(ui_.Text26), number(ui_.Text27), number(ui_.Text31),
                             number(ui_.Text32), number(ui_.Text33)});
        // Without a written programme the run keeps the one it had.
        if (o.written) run_.SetProgramme(o.programme);
    });
    // Label54 is shared: Show puts the remaining time of a run there.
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
}

std::optional<AddressRange> ChamberPanel::RangeOrSay() {
    const auto r = AddressRangeFromTexts(ui_.Text29->text(), ui_.Text30->text());
    if (!r) host_.Op().Message(tr("地址号必须在0到255之间!"));
    return r;
}

void ChamberPanel::Show(const ChamberTexts& t) {
    // An unset field leaves its label as it was, so a partial update keeps the other readings; a
    // set but empty text clears the label.
    if (t.temperature) ui_.Label52->setText(*t.temperature);
    if (t.segment) ui_.Label53->setText(*t.segment);
    if (t.minutesLeft) ui_.Label54->setText(*t.minutesLeft);
    if (t.totalTime) ui_.Label55->setText(*t.totalTime);
}

}  // namespace tiltlink::ui
