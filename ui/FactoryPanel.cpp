/*
 * Passes the factory information buttons to the flow and keeps the composer window in step with
 * the composer's state. The flow's signal drives FollowComposer, which creates, refreshes or
 * closes the window.
 */
#include "FactoryPanel.h"

#include <QLabel>
#include <QPushButton>

#include "Form1Layout.h"

namespace tiltlink::ui {

FactoryPanel::FactoryPanel(Form1Layout& ui, FactoryInfoFlow& flow) : ui_(ui), flow_(flow) {
    connect(ui.Command10, &QPushButton::clicked, &flow, &FactoryInfoFlow::OpenComposer);
    connect(ui.Command9, &QPushButton::clicked, &flow, [&flow] { flow.WriteFactoryInfo(); });
    connect(ui.Command7, &QPushButton::clicked, &flow, [&flow] { flow.ReadFactoryInfo(); });
    connect(&flow, &FactoryInfoFlow::CodeShownChanged, ui.Label30, &QLabel::setText);
    connect(&flow, &FactoryInfoFlow::ComposerChanged, this, &FactoryPanel::FollowComposer);
}

void FactoryPanel::FollowComposer() {
    if (!flow_.Composer().Loaded()) {
        // Unloaded by its confirm button: the window goes (its close box then hands nothing).
        if (Form3* f = form3_) {
            // Cleared before close(), so Composer() already returns null while the window closes.
            form3_ = nullptr;
            f->close();
        }
        return;
    }
    if (!form3_) {
        form3_ = new Form3(
            flow_.Composer(), [this] { flow_.ConfirmComposer(); },
            [this] {
                // Forgotten first, so a ComposerChanged raised by CloseComposer finds no window to
                // close again.
                form3_ = nullptr;
                flow_.CloseComposer();
            },
            ui_.Window());
        // The size must be final before centring: a 400x300 form around centre (500, 400) goes to
        // (300, 250).
        form3_->adjustSize();
        form3_->move(ui_.Window()->window()->geometry().center() -
                     QPoint(form3_->width() / 2, form3_->height() / 2));
    }
    form3_->ShowState();
    form3_->Refresh();
    form3_->show();
    form3_->raise();
}

}  // namespace tiltlink::ui
