/*
 * Collects the inputs of a temperature compensation, runs it and shows its outcome. A mode button
 * stores the mode and opens the path window, which writes its paths back into inputs_ through a
 * callback. The compensate button then adds the two temperatures and hands everything to the flow.
 */
#include "TemperaturePanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "Form1Layout.h"
#include "Form2.h"
#include "NumberRule.h"

namespace tiltlink::ui {

TemperaturePanel::TemperaturePanel(Form1Layout& ui, TemperatureFlow& flow) : ui_(ui), flow_(flow) {
    connect(ui.Option2, &QRadioButton::clicked, this, [this] { OnMode(0); });
    connect(ui.Option3, &QRadioButton::clicked, this, [this] { OnMode(1); });
    connect(ui.Command76, &QPushButton::clicked, this, &TemperaturePanel::OnCompensate);
    connect(ui.Command77, &QPushButton::clicked, &flow, &TemperatureFlow::Cancel);
}

void TemperaturePanel::OnMode(double mode) {
    inputs_.mode = mode;
    // The QPointer turns null when the window is destroyed, so the next press builds a new one; a
    // window still alive keeps its contents.
    if (!form2_) {
        // Opened afresh: empty boxes, all enabled.
        form2_ =
            new Form2([this](const std::array<QString, 5>& p) { inputs_.paths = p; }, ui_.Window());
        form2_->move(ui_.Window()->window()->geometry().center() - QPoint(220, 110));
    }
    // Mode 0 leaves only the first path box in use.
    if (mode == 0)
        for (int i = 1; i < 5; ++i) form2_->Text[static_cast<std::size_t>(i)]->setEnabled(false);
    form2_->show();
    form2_->raise();
    ui_.Command76->setEnabled(true);
}

void TemperaturePanel::OnCompensate() {
    // Works on a copy, so the temperatures are read from their boxes at each run and not kept in
    // inputs_.
    TemperatureInputs in = inputs_;
    in.startC = NumberValue(ui_.Text26->text().toStdString());
    in.endC = NumberValue(ui_.Text27->text().toStdString());
    // The previous sensor's result goes before this run starts.
    ShowResult({});
    const TemperatureOutcome o = flow_.Compensate(in);
    if (!o.plausibility.isEmpty()) ui_.Label52->setText(o.plausibility);
    ShowResult(o);
    // The button stays off until a mode button is pressed again, as OnMode enables it.
    if (o.reachedComponent) ui_.Command76->setEnabled(false);
}

void TemperaturePanel::ShowResult(const TemperatureOutcome& o) {
    ui_.TemperatureResult->setText(o.result);
    ui_.TemperatureVerdict->setText(o.verdict);
    ui_.TemperatureVerdict->setToolTip(o.verdictRule);
    // Without a verdict the style is cleared, so the colour of an earlier result does not linger.
    ui_.TemperatureVerdict->setStyleSheet(
        o.verdict.isEmpty() ? QString()
        : o.passed          ? QStringLiteral("color: #1a7f1a;")
                            : QStringLiteral("color: #c0221a; font-weight: bold;"));
}

}  // namespace tiltlink::ui
