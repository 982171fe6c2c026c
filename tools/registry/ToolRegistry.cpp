/*
 * Looks tools up by object name, the first match winning, and builds menu actions from them; AddTo
 * copies each shortcut, so SetShortcut must come before it.
 */
#include "ToolRegistry.h"

#include <QAction>
#include <QMenu>

namespace tiltlink {

// The pointer holds only until the next Add, which may move the entries.
const ToolEntry* ToolRegistry::Find(const QString& name) const {
    for (const ToolEntry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

bool ToolRegistry::SetShortcut(const QString& name, const QKeySequence& shortcut) {
    for (ToolEntry& e : entries_)
        if (e.name == name) {
            e.shortcut = shortcut;
            return true;
        }
    return false;
}

void ToolRegistry::AddTo(QMenu& menu) const {
    for (const ToolEntry& e : entries_) {
        auto* action = new QAction(e.caption, &menu);
        action->setObjectName(e.name);
        if (!e.shortcut.isEmpty()) action->setShortcut(e.shortcut);
        // With both callbacks set, toggled wins and open stays unconnected.
        if (e.toggled) {
            action->setCheckable(true);
            QObject::connect(action, &QAction::toggled, &menu, e.toggled);
        } else if (e.open) {
            QObject::connect(action, &QAction::triggered, &menu, e.open);
        }
        menu.addAction(action);
    }
}

}  // namespace tiltlink
