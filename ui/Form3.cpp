/*
 * Shows the state of a ProductComposer in boxes, option buttons and a code display, and sends the
 * operator's edits back to it. Each edit handler hands its value to the composer and then calls
 * Refresh(), which fetches the new display text. ShowState() goes the other way, with signals
 * blocked so that loading is not taken for an edit. The composer is held by reference and must
 * outlive the window, whose timer keeps calling it.
 */
#include "Form3.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "Accessible.h"
#include "OnScreen.h"

namespace tiltlink::ui {

namespace {

QLabel* NamedLabel(const QString& name, const QString& text, QWidget* parent) {
    return NameControl(new QLabel(text, parent), name);
}

QLineEdit* NamedEdit(const QString& name, const QString& caption, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setAccessibleName(caption);
    return NameControl(e, name, true);
}

// An option button has no text of its own; its text is the label beside it.
QRadioButton* NamedOption(QRadioButton* o, const QString& name, const QString& label) {
    o->setAccessibleName(label);
    return NameControl(o, name, true);
}

QRadioButton* NamedOption(const QString& name, const QString& label, QWidget* parent) {
    return NamedOption(new QRadioButton(parent), name, label);
}

// The repair option stands alone. Qt lets a lone auto-exclusive button be clicked off (it has
// no sibling to hand the check to), so a second click would clear it while the code still
// ends in "F". A click on it when it is selected leaves it selected.
class LoneOption final : public QRadioButton {
  public:
    using QRadioButton::QRadioButton;

  protected:
    // Qt calls this on a click, where the default would toggle the check. Setting an option that
    // is already checked changes nothing, so toggled is not emitted again.
    void nextCheckState() override { setChecked(true); }
};

// Sets an option from code without running its toggled handler, so the composer is not told of a
// choice it already holds.
void SetChecked(QRadioButton* o, bool on) {
    const QSignalBlocker block(o);
    // An exclusive option cannot be cleared directly; the groups can show no selection.
    o->setAutoExclusive(false);
    // With exclusivity off, checking this button does not clear its siblings either. ShowState()
    // therefore has to set each option of a group, not just the selected one.
    o->setChecked(on);
    o->setAutoExclusive(true);
}

}  // namespace

Form3::Form3(ProductComposer& composer, std::function<void()> confirm,
             std::function<void()> closeBox, QWidget* parent)
    : QWidget(parent, Qt::Window),
      composer_(composer),
      confirm_(std::move(confirm)),
      closeBox_(std::move(closeBox)) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Form3"));
    setAttribute(Qt::WA_DeleteOnClose);
    KeepOnScreen(this);

    SSTab1 = NameControl(new QTabWidget(this), QStringLiteral("SSTab1"), true);
    auto* page = new QWidget;
    SSTab1->addTab(page, QStringLiteral(" "));

    Label3 = NamedLabel(QStringLiteral("Label3"), tr("型  号"), page);
    Text3 = NamedEdit(QStringLiteral("Text3"), Label3->text(), page);
    Label5 = NamedLabel(QStringLiteral("Label5"), tr("产品编码"), page);
    Label6 = NamedLabel(QStringLiteral("Label6"), QString(), page);
    Label6->setFrameShape(QFrame::Panel);
    Label6->setFrameShadow(QFrame::Sunken);
    Label6->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long model must not stretch the window beyond the screen; the text stays selectable.
    Label6->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Label6->setMinimumWidth(320);
    Label1 = NamedLabel(QStringLiteral("Label1"), tr("日期"), page);
    Text1 = NamedEdit(QStringLiteral("Text1"), Label1->text(), page);
    Label2 = NamedLabel(QStringLiteral("Label2"), tr("编号"), page);
    Text2 = NamedEdit(QStringLiteral("Text2"), Label2->text(), page);
    Label7 = NamedLabel(QStringLiteral("Label7"), tr("返修"), page);
    // A lone option: once selected the operator cannot clear it, only a reload can.
    auto* repair = new QWidget(page);
    // Auto-exclusive buttons with the same parent form one group. The repair option has a parent
    // widget of its own, and each option group has its frame, so a choice in one does not clear
    // another.
    Option44 = NamedOption(new LoneOption(repair), QStringLiteral("Option44"), Label7->text());
    auto* repairRow = new QHBoxLayout(repair);
    repairRow->setContentsMargins(0, 0, 0, 0);
    repairRow->addWidget(Option44);
    repairRow->addWidget(Label7);
    Label7->setParent(repair);

    auto* boxes = new QGridLayout;
    boxes->addWidget(Label3, 0, 0);
    boxes->addWidget(Text3, 0, 1);
    boxes->addWidget(Label5, 0, 2);
    boxes->addWidget(Label6, 0, 3, 1, 3);
    boxes->addWidget(Label1, 1, 0);
    boxes->addWidget(Text1, 1, 1);
    boxes->addWidget(Label2, 1, 2);
    boxes->addWidget(Text2, 1, 3);
    boxes->addWidget(repair, 1, 4);
    // Column 5 holds only the end of the Label6 span, so its stretch gives spare width to the code
    // display, whose own width hint is ignored.
    boxes->setColumnStretch(5, 1);

    auto* upper = new QHBoxLayout;
    auto* lower = new QHBoxLayout;
    for (int g = 0; g < static_cast<int>(OptionGroups.size()); ++g) {
        // Groups numbered below UpperRowGroups go into the upper row, the rest into the lower one.
        auto* row = g < UpperRowGroups ? upper : lower;
        row->addWidget(BuildGroup(g, page), 0, Qt::AlignTop);
    }
    upper->addStretch();
    lower->addStretch();

    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(boxes);
    pageLayout->addLayout(upper);
    pageLayout->addLayout(lower);
    pageLayout->addStretch();

    // The button belongs to the window and not to the tab page, so it stays usable when
    // ShowState() disables SSTab1.
    Command1 = NameControl(new QPushButton(this), QStringLiteral("Command1"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);

    // The display follows every edit at once; the timer only brings in a new date after
    // midnight, so the open window costs nothing while nobody types.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Form3::Refresh);
    Timer1->start();

    // textChanged also fires for text set from code, which is why ShowState() blocks it. The
    // composer must get the text before Refresh() asks for the display, or Label6 could lag behind
    // the edit.
    connect(Text3, &QLineEdit::textChanged, this, [this](const QString& text) {
        composer_.SetModelBox(text);
        Refresh();
    });
    connect(Text2, &QLineEdit::textChanged, this, [this](const QString& text) {
        composer_.SetNumberBox(text);
        Refresh();
    });
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& text) {
        composer_.SetDateBox(text);
        Refresh();
    });
    connect(Option44, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        composer_.SelectRepair();
        Refresh();
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        if (confirm_) confirm_();
    });
    ShowState();
}

// Builds the frame of one group, with option o and its label in row o. ShowState() relies on
// options_[g][o] being the button for composer index o, so the options are appended in table order
// and each group may be built only once. Frame1 and options_ have ten places, so the group number
// must be 0 to 9.
QWidget* Form3::BuildGroup(int group, QWidget* parent) {
    const OptionGroup& g = OptionGroups[static_cast<std::size_t>(group)];
    auto* frame =
        NameControl(new QGroupBox(QCoreApplication::translate("ProductCode", g.caption), parent),
                    QStringLiteral("Frame1(%1)").arg(group));
    Frame1[static_cast<std::size_t>(group)] = frame;
    auto* grid = new QGridLayout(frame);
    grid->setVerticalSpacing(2);
    for (std::size_t o = 0; o < g.options.size(); ++o) {
        // The option texts are the product code's; their translations live under its context.
        const QString label = QCoreApplication::translate("ProductCode", g.options[o].label);
        // The object name from the table is the one Option() searches for. An option named
        // "Option1" gets a label named "Label_Option1".
        QRadioButton* option = NamedOption(QString::fromLatin1(g.options[o].name), label, frame);
        auto* text = NameControl(new QLabel(label, frame),
                                 QStringLiteral("Label_%1").arg(QLatin1String(g.options[o].name)));
        grid->addWidget(option, static_cast<int>(o), 0);
        grid->addWidget(text, static_cast<int>(o), 1);
        options_[static_cast<std::size_t>(group)].push_back(option);
        // The group and option numbers are captured by value because the handler runs long after
        // this loop has ended.
        connect(option, &QRadioButton::toggled, this, [this, group, o](bool on) {
            // A change of choice emits toggled twice, for the option cleared and for the one set;
            // only the latter carries a selection.
            if (!on) return;
            composer_.Select(group, static_cast<int>(o));
            Refresh();
        });
    }
    return frame;
}

// Does not call the composer's Refresh(), so the code display gets the text held at this moment;
// the next edit or timer tick updates it.
void Form3::ShowState() {
    for (QLineEdit* e : {Text1, Text2, Text3}) {
        // Without the blocker, setText() would send the value back to the composer and run
        // Refresh() while later controls still show the old state.
        const QSignalBlocker block(e);
        e->setText(e == Text1   ? composer_.DateBox()
                   : e == Text2 ? composer_.NumberBox()
                                : composer_.ModelBox());
    }
    // If index 1 is selected in a group of three, the options are set to off, on, off. An index
    // that matches no button leaves the whole group unchecked.
    for (std::size_t g = 0; g < options_.size(); ++g)
        for (std::size_t o = 0; o < options_[g].size(); ++o)
            SetChecked(options_[g][o], composer_.Selected()[g] == static_cast<int>(o));
    SetChecked(Option44, composer_.Repair());
    Command1->setText(composer_.ConfirmCaption());
    SSTab1->setEnabled(composer_.PanelEnabled());
    Label6->setText(composer_.Display());
}

void Form3::Refresh() {
    composer_.Refresh();
    // A tick that finds the same code leaves the label, and any text selected in it, alone.
    if (Label6->text() != composer_.Display()) Label6->setText(composer_.Display());
}

QRadioButton* Form3::Option(const QString& name) const { return findChild<QRadioButton*>(name); }

// Qt also calls this for a close() from code, so the callback runs then too. It runs while the
// controls still exist; the window is deleted only afterwards.
void Form3::closeEvent(QCloseEvent* event) {
    if (closeBox_) closeBox_();
    event->accept();
}

}  // namespace tiltlink::ui
