#include "QtOperator.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace tiltlink::ui {

void QtOperator::Message(const QString& text) {
    QMessageBox::information(parent_, QApplication::applicationDisplayName(), text);
}

bool QtOperator::Question(const QString& text) {
    return QMessageBox::warning(parent_, QStringLiteral("警告"), text,
                                QMessageBox::Ok | QMessageBox::Cancel,
                                QMessageBox::Ok) == QMessageBox::Ok;
}

QString QtOperator::QtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        const QString pattern = parts[i + 1];
        // The description often repeats the pattern in brackets already.
        if (!name.contains(pattern))
            name += QStringLiteral(" (%1)").arg(
                QString(pattern).replace(QLatin1Char(';'), QLatin1Char(' ')));
        out.append(name);
    }
    return out.isEmpty() ? filter : out.join(QStringLiteral(";;"));
}

std::optional<QString> QtOperator::SaveFile(const QString& title, const QString& filter,
                                            bool askOverwrite) {
    const QString f = QFileDialog::getSaveFileName(
        parent_, title, lastFolder_, QtFilter(filter), nullptr,
        askOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
    if (f.isEmpty()) return std::nullopt;
    lastFolder_ = QFileInfo(f).absolutePath();
    return f;
}

std::optional<QString> QtOperator::OpenFile(const QString& title, const QString& filter) {
    const QString f = QFileDialog::getOpenFileName(parent_, title, lastFolder_, QtFilter(filter));
    if (f.isEmpty()) return std::nullopt;
    lastFolder_ = QFileInfo(f).absolutePath();
    return f;
}

}  // namespace tiltlink::ui
