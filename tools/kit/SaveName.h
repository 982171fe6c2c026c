// The file a tool window saves to: the name the save dialog gave, with the file type's suffix
// added when it is missing. A suffix the dialog did not see may name a file that is already
// there: the operator is asked before it is replaced.
#pragma once
#include <QCoreApplication>
#include <QFileInfo>
#include <QString>
#include <optional>

#include "Operator.h"

namespace tiltlink::ui {

// `suffix` without the dot ("txt"); a name already ending in it (any case) is kept.
inline QString WithSuffix(const QString& path, const QString& suffix) {
    const QString end = QLatin1Char('.') + suffix;
    return path.endsWith(end, Qt::CaseInsensitive) ? path : path + end;
}

// The dialog's answer with the suffix; nullopt when cancelled or when the operator keeps a file
// the added suffix would replace.
inline std::optional<QString> SaveName(Operator& op, const QString& title, const QString& filter,
                                       const QString& suffix) {
    const auto chosen = op.SaveFile(title, filter, true);
    if (!chosen) return std::nullopt;
    const QString path = WithSuffix(*chosen, suffix);
    if (path != *chosen && QFileInfo::exists(path) &&
        !op.Question(QCoreApplication::translate("SaveName", "%1 已存在,要替换它吗?").arg(path)))
        return std::nullopt;
    return path;
}

}  // namespace tiltlink::ui
