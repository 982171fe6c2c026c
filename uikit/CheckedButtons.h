// The 确定/取消 row of a dialog whose entries are checked before it closes: a red line above
// the buttons names what cannot be kept, and 确定 closes the dialog only when there is nothing
// to name. The controls are named <prefix>Problem, <prefix>Buttons, <prefix>Ok, <prefix>Cancel.
#pragma once
#include <QBoxLayout>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "Accessible.h"

namespace tiltlink {

struct CheckedButtons {
    QLabel* problem;
    QDialogButtonBox* buttons;
};

// problem(): what stops the entries from being kept, in Chinese; empty when they can be.
inline CheckedButtons AddCheckedButtons(QDialog* dialog, QBoxLayout* layout, const QString& prefix,
                                        std::function<QString()> problem) {
    auto* line = NameControl(new QLabel(dialog), prefix + QStringLiteral("Problem"));
    line->setStyleSheet(QStringLiteral("color: #b00000"));
    line->setWordWrap(true);
    line->hide();
    layout->addWidget(line);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    NameControl(buttons, prefix + QStringLiteral("Buttons"));
    NameControl(buttons->button(QDialogButtonBox::Ok), prefix + QStringLiteral("Ok"))
        ->setText(QCoreApplication::translate("CheckedButtons", "确定"));
    NameControl(buttons->button(QDialogButtonBox::Cancel), prefix + QStringLiteral("Cancel"))
        ->setText(QCoreApplication::translate("CheckedButtons", "取消"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog,
                     [dialog, line, problem = std::move(problem)] {
                         const QString why = problem();
                         line->setText(why);
                         line->setVisible(!why.isEmpty());
                         if (why.isEmpty()) dialog->accept();
                     });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return {line, buttons};
}

}  // namespace tiltlink
