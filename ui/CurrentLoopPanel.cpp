/*
 * Turns clicks on the 4-20 mA controls into calls of the flow, reading each text box only at the
 * click; the panel keeps no state.
 */
#include "CurrentLoopPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Form1Layout.h"

namespace tiltlink::ui {

CurrentLoopPanel::CurrentLoopPanel(Form1Layout& ui, CurrentLoopFlow& flow) {
    // Builds the click handler for one axis. axis and box are copied because they end with this
    // call, while ui and flow are held by reference and must outlive the connections.
    const auto data = [&ui, &flow](LoopAxis axis, QLineEdit* box) {
        return [&ui, &flow, axis, box] { ui.Label42->setText(flow.SendData(axis, box->text())); };
    };
    connect(ui.Command59, &QPushButton::clicked, this, data(LoopAxis::X, ui.Text16));
    connect(ui.Command66, &QPushButton::clicked, this, data(LoopAxis::Y, ui.Text18));
    connect(ui.Command60, &QPushButton::clicked, this, [&flow] { flow.Record4mA(LoopAxis::X); });
    connect(ui.Command61, &QPushButton::clicked, this, [&flow] { flow.Record20mA(LoopAxis::X); });
    connect(ui.Command62, &QPushButton::clicked, this, [&flow] { flow.Record4mA(LoopAxis::Y); });
    connect(ui.Command63, &QPushButton::clicked, this, [&flow] { flow.Record20mA(LoopAxis::Y); });
    connect(ui.Command64, &QPushButton::clicked, this,
            [&ui, &flow] { flow.WriteRanges(ui.Text17->text(), ui.Text19->text()); });
}

}  // namespace tiltlink::ui
