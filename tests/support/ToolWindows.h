// Reaching the tool windows as an operator does: the entries of the menu bar's "工具" menu, the
// windows they opened, and the bus scan window on screen.
#pragma once
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QtGlobal>

#include "BusScanWindow.h"
#include "MainWindow.h"
#include "ProtocolMonitor.h"
#include "TrendWindow.h"

namespace tiltlink::testing {

// The entry of the tools menu with that caption, or nullptr.
inline QAction* ToolAction(ui::MainWindow& w, const QString& text) {
    if (QMenu* tools = w.ToolsMenu())
        for (QAction* a : tools->actions())
            if (a->text() == text) return a;
    return nullptr;
}

// The window of the tool whose entry has that object name: opened from its menu entry the
// first time (made and shown then), afterwards as it stands. A missing entry ends the test.
template <class W>
W& ToolWindow(ui::MainWindow& w, const char* actionName) {
    const QString name = QString::fromLatin1(actionName);
    const ToolEntry* entry = w.Tools().Find(name);
    QAction* action = w.ToolsMenu() ? w.ToolsMenu()->findChild<QAction*>(name) : nullptr;
    if (!entry || !entry->window || !action) qFatal("no %s in the tools menu", actionName);
    if (!entry->window()) action->trigger();
    W* window = qobject_cast<W*>(entry->window());
    if (!window) qFatal("%s opened no window", actionName);
    return *window;
}
inline ui::TrendWindow& Trend(ui::MainWindow& w) {
    return ToolWindow<ui::TrendWindow>(w, "TrendAction");
}
inline ui::ProtocolMonitor& Monitor(ui::MainWindow& w) {
    return ToolWindow<ui::ProtocolMonitor>(w, "MonitorAction");
}

// The bus scan window on screen, or nullptr.
inline ui::BusScanWindow* ShownBusScan() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<ui::BusScanWindow*>(w); s && s->isVisible()) return s;
    return nullptr;
}

}  // namespace tiltlink::testing
