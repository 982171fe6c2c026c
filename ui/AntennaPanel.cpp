/*
 * Wires the five antenna buttons to the flow and keeps no state of its own. The connections hold
 * references to the layout and the flow, so both must outlive this panel.
 */
#include "AntennaPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Form1Layout.h"

namespace tiltlink::ui {

AntennaPanel::AntennaPanel(Form1Layout& ui, AntennaFlow& flow) {
    connect(ui.Command69, &QPushButton::clicked, this,
            [&ui, &flow] { flow.CreateFile(ui.Text21->text()); });
    connect(ui.Command67, &QPushButton::clicked, &flow, &AntennaFlow::RecordPitch);
    connect(ui.Command68, &QPushButton::clicked, this, [&ui, &flow] {
        const AntennaOutcome o = flow.FirstAdjustment(ui.Text21->text());
        // An outcome without a version leaves Label46 alone, so the last version reported stays on
        // show.
        if (!o.version.isEmpty()) ui.Label46->setText(o.version);
    });
    connect(ui.Command72, &QPushButton::clicked, this,
            [&ui, &flow] { flow.SecondAdjustment(ui.Text20->text()); });
    connect(ui.Command70, &QPushButton::clicked, &flow, &AntennaFlow::CancelAdjustment);
}

}  // namespace tiltlink::ui
