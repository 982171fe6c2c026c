// Layout names for assistive technology. Every control of every window carries its layout name
// (Command1, Text3, MonitorSave, ...) as object name, and the same name as accessible
// description, so screen readers and station-automation tools find a field by the name the
// wiring and the tests use.
#pragma once
#include <QString>
#include <QWidget>

namespace tiltlink {

// Names a control: object name and accessible description become the layout name. A control
// without a caption of its own (an edit, a shape, a lone option) also takes the name as its
// accessible name, unless it has been given a better one already (the caption beside it).
template <class W>
W* NameControl(W* widget, const QString& name, bool captionless = false) {
    widget->setObjectName(name);
    widget->setAccessibleDescription(name);
    if (captionless && widget->accessibleName().isEmpty()) widget->setAccessibleName(name);
    return widget;
}

// For windows whose controls Qt builds itself (the file dialog): every child that already has
// a layout name exports it as its accessible description. Qt's internal parts ("qt_...") are
// left alone.
inline void ExportControlNames(QWidget* root) {
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) &&
            w->accessibleDescription() != name)
            w->setAccessibleDescription(name);
    }
}

}  // namespace tiltlink
