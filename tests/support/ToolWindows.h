// Reaching the tool windows as an operator does: the entry of the "工具" menu at the right end
// of the main window's status line, and the bus scan window that entry opened.
#pragma once
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolButton>

#include "BusScanWindow.h"
#include "MainWindow.h"

namespace tiltlink::testing {

inline QAction* ToolAction(ui::MainWindow& w, const QString& text) {
    if (auto* tools = w.findChild<QToolButton*>("ToolsButton"))
        for (QAction* a : tools->menu()->actions())
            if (a->text() == text) return a;
    return nullptr;
}

// The bus scan window on screen, or nullptr.
inline ui::BusScanWindow* ShownBusScan() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<ui::BusScanWindow*>(w); s && s->isVisible()) return s;
    return nullptr;
}

}  // namespace tiltlink::testing
