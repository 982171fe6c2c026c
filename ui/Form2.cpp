/*
 * Builds the window that collects five file paths and passes them on as one array in row order.
 * The constructor does all the work: it makes the label and box pairs, the two buttons and their
 * handlers. The window deletes itself after closing, so a caller must not keep a plain pointer to
 * it.
 */
#include "Form2.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Accessible.h"
#include "OnScreen.h"
#include "TemperatureFlow.h"

namespace tiltlink::ui {

Form2::Form2(std::function<void(const std::array<QString, 5>&)> confirmed, QWidget* parent)
    : QWidget(parent, Qt::Window), confirmed_(std::move(confirmed)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(tr("温度补偿文件路径"));
    setAttribute(Qt::WA_DeleteOnClose);
    KeepOnScreen(this);
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 5; ++i) {
        // Index i holds the controls numbered i + 1: Label[0] is "Label1" and sits in row 0.
        Label[i] = NameControl(
            // The captions are the flow's; their translations live under its context.
            new QLabel(QCoreApplication::translate(
                           "TemperatureFlow", TemperaturePathCaptions[static_cast<std::size_t>(i)]),
                       this),
            QStringLiteral("Label%1").arg(i + 1));
        Text[i] = new QLineEdit(this);
        Text[i]->setAccessibleName(Label[i]->text());
        NameControl(Text[i], QStringLiteral("Text%1").arg(i + 1), true);
        Text[i]->setMinimumWidth(360);
        Label[i]->setBuddy(Text[i]);
        grid->addWidget(Label[i], i, 0);
        grid->addWidget(Text[i], i, 1);
    }
    Command1 = NameControl(new QPushButton(tr("确定"), this), QStringLiteral("Command1"));
    Command2 = NameControl(new QPushButton(tr("取消"), this), QStringLiteral("Command2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    // Row 5 is the first free one below the path rows 0 to 4.
    grid->addLayout(buttons, 5, 0, 1, 2);
    connect(Command1, &QPushButton::clicked, this, [this] {
        std::array<QString, 5> paths;
        // Disabled boxes are handed over too.
        for (std::size_t i = 0; i < 5; ++i) paths[i] = Text[i]->text();
        // Calling an empty std::function would throw, so without a callback the window just
        // closes.
        if (confirmed_) confirmed_(paths);
        close();
    });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
}

}  // namespace tiltlink::ui
