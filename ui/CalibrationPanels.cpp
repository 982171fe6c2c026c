/*
 * Joins the calibration buttons to their flows and puts what the flows report into the labels. A
 * click calls a flow method, and the results come back separately through each flow's Shown
 * signal, which fills the figures, the version and the verdict. The two recording buttons also
 * take their new caption from the value their flow method returns.
 */
#include "CalibrationPanels.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Form1Layout.h"
#include "NumberRule.h"

namespace tiltlink::ui {

CalibrationPanels::CalibrationPanels(Form1Layout& ui, PrecisionFlow& precision,
                                     OrthogonalFlow& orthogonal, TiltCheck& tiltCheck,
                                     std::function<void()> closeFigures)
    : ui_(ui) {
    connect(&precision, &PrecisionFlow::Shown, this, &CalibrationPanels::ShowPrecision);
    connect(&orthogonal, &OrthogonalFlow::Shown, this, &CalibrationPanels::ShowOrthogonal);

    connect(ui.Command51, &QPushButton::clicked, &precision, &PrecisionFlow::CreateFile);
    connect(ui.Command57, &QPushButton::clicked, &precision, &PrecisionFlow::AccelOutput);
    connect(ui.Command49, &QPushButton::clicked, this,
            [this, &precision] { ui_.Command49->setText(precision.RecordAccel()); });
    // The three fields are read at the click and passed by position, Text6, Text7, Text8, so their
    // order here decides which value the flow takes for which.
    connect(ui.Command45, &QPushButton::clicked, this, [this, &precision] {
        precision.AngleCompensation({NumberValue(ui_.Text6->text().toStdString()),
                                     NumberValue(ui_.Text7->text().toStdString()),
                                     NumberValue(ui_.Text8->text().toStdString())});
    });

    connect(ui.Command56, &QPushButton::clicked, &orthogonal, &OrthogonalFlow::CreateFile);
    connect(ui.Command54, &QPushButton::clicked, this,
            [this, &orthogonal] { ui_.Command54->setText(orthogonal.RecordFace()); });
    connect(ui.Command55, &QPushButton::clicked, &orthogonal, &OrthogonalFlow::Compensate);
    connect(ui.Command65, &QPushButton::clicked, &orthogonal, &OrthogonalFlow::CancelOrthogonal);
    connect(ui.Command73, &QPushButton::clicked, &orthogonal, &OrthogonalFlow::CancelZero);
    connect(ui.Command79, &QPushButton::clicked, this, [&tiltCheck] { tiltCheck.Arm(); });
    // Each connection keeps its own copy of closeFigures; whatever that function refers to must
    // live as long as the panel.
    for (QPushButton* b : ui.Command81) connect(b, &QPushButton::clicked, this, closeFigures);
}

namespace {

// The verdict in green or red, or nothing.
void ShowVerdict(QLabel* label, const QString& text, bool passed) {
    label->setText(text);
    // An empty text also clears the style, whatever passed says, so no colour stays from an
    // earlier verdict.
    label->setStyleSheet(text.isEmpty() ? QString()
                         : passed       ? QStringLiteral("color: #1a7f1a;")
                                        : QStringLiteral("color: #c0221a; font-weight: bold;"));
}

}  // namespace

// Every outcome replaces the figures: a run that failed, or has not got as far, shows empty
// fields rather than the previous sensor's.
void CalibrationPanels::ShowPrecision(const PrecisionOutcome& o) {
    ui_.Label35->setText(o.version);
    ui_.Label21->setText(o.errors ? o.errors->first : QString());
    ui_.Label22->setText(o.errors ? o.errors->second : QString());
    ShowVerdict(ui_.PrecisionVerdict, o.verdict, o.passed);
}

void CalibrationPanels::ShowOrthogonal(const OrthogonalOutcome& o) {
    ui_.Label36->setText(o.version);
    ui_.Label36->setToolTip(o.versionTip);
    // Merits go to the labels by position, 0 to Label37 up to 3 to Label40, so the outcome must
    // carry at least four.
    QLabel* merits[] = {ui_.Label37, ui_.Label38, ui_.Label39, ui_.Label40};
    for (std::size_t i = 0; i < 4; ++i) merits[i]->setText(o.merits[i]);
    ShowVerdict(ui_.OrthogonalVerdict, o.verdict, o.passed);
}

}  // namespace tiltlink::ui
