/*
 * Puts messages, questions and file choices to the operator in modal Qt dialogs and returns the
 * answer once the dialog closes. Message and Question go through AskBox, SaveFile and OpenFile
 * through FileBox; both helpers name the controls and fit the dialog to the screen before running
 * it. The two file methods share one remembered folder, which moves only when a file was chosen.
 */
#include "QtOperator.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "Accessible.h"
#include "OnScreen.h"

namespace tiltlink::ui {

namespace {

// A message box with layout names on its parts, kept on the screen. The title is the
// application's display name, which the main window sets to the edition's title.
int AskBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
           const QString& name) {
    // The box lives on the stack and exec blocks until it closes, so the result is the button
    // pressed and nothing outlives the call.
    QMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    NameMessageBox(&box, name);
    return box.exec();
}

// The file dialogs are Qt's own, so their fields carry Qt's layout names (fileNameEdit,
// lookInCombo, ...), exported like every other window's.
QString FileBox(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                QFileDialog::AcceptMode mode, QFileDialog::Options options, const QString& name) {
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(mode);
    // Saving must accept a name that does not exist yet; opening must not.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
    // A native dialog has no Qt child widgets, so the naming below would find nothing. This option
    // therefore has to be set first, whatever the caller passes.
    dialog.setOptions(options | QFileDialog::DontUseNativeDialog);
    NameControl(&dialog, name);
    ExportControlNames(&dialog);
    // Its confirm and cancel buttons are the only parts Qt leaves without a name.
    if (auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
        for (QAbstractButton* b : box->buttons())
            NameControl(b, name + (box->buttonRole(b) == QDialogButtonBox::AcceptRole
                                       ? QStringLiteral("Ok")
                                       : QStringLiteral("Cancel")));
    KeepOnScreen(&dialog);
    // Cancelling and an empty selection both give an empty string, which the callers turn into no
    // value.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

void NameMessageBox(QMessageBox* box, const QString& name) {
    NameControl(box, name);
    // The label is looked up by Qt's internal object name; if it is not found, only the text goes
    // unnamed.
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        NameControl(label, name + QStringLiteral("Text"));
    for (QAbstractButton* b : box->buttons()) {
        const auto which = box->standardButton(b);
        // A button other than OK and Cancel gets the ending "Button", so two such buttons in one
        // box would share a name.
        NameControl(b, name + (which == QMessageBox::Ok       ? QStringLiteral("Ok")
                               : which == QMessageBox::Cancel ? QStringLiteral("Cancel")
                                                              : QStringLiteral("Button")));
    }
    KeepOnScreen(box);
}

void QtOperator::Message(const QString& text) {
    AskBox(parent_, QMessageBox::Information, QApplication::applicationDisplayName(), text,
           QMessageBox::Ok, QMessageBox::Ok, QStringLiteral("MessageBox"));
}

bool QtOperator::Question(const QString& text) {
    // OK is the default button, so Enter confirms. Closing the box with Escape counts as Cancel
    // and gives false.
    return AskBox(parent_, QMessageBox::Warning, QCoreApplication::translate("QtOperator", "警告"),
                  text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok,
                  QStringLiteral("QuestionBox")) == QMessageBox::Ok;
}

QString QtOperator::QtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Takes the parts two at a time: "A|*.a;*.b" becomes "A (*.a *.b)", and several pairs are
    // joined with ";;". A last description without a pattern is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        const QString pattern = parts[i + 1];
        // The description often repeats the pattern in brackets already.
        if (!name.contains(pattern))
            name += QStringLiteral(" (%1)").arg(
                QString(pattern).replace(QLatin1Char(';'), QLatin1Char(' ')));
        out.append(name);
    }
    // Text without any "|" forms no pair and is passed on unchanged, so a filter already in Qt's
    // form, such as "CSV文件 (*.csv)", works too.
    return out.isEmpty() ? filter : out.join(QStringLiteral(";;"));
}

std::optional<QString> QtOperator::SaveFile(const QString& title, const QString& filter,
                                            bool askOverwrite) {
    const QString f =
        FileBox(parent_, title, lastFolder_, QtFilter(filter), QFileDialog::AcceptSave,
                askOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite,
                QStringLiteral("SaveFileDialog"));
    if (f.isEmpty()) return std::nullopt;
    // The next dialog, for saving or opening, starts in this folder; a cancelled one leaves it as
    // it was.
    lastFolder_ = QFileInfo(f).absolutePath();
    return f;
}

std::optional<QString> QtOperator::OpenFile(const QString& title, const QString& filter) {
    const QString f = FileBox(parent_, title, lastFolder_, QtFilter(filter),
                              QFileDialog::AcceptOpen, {}, QStringLiteral("OpenFileDialog"));
    if (f.isEmpty()) return std::nullopt;
    lastFolder_ = QFileInfo(f).absolutePath();
    return f;
}

}  // namespace tiltlink::ui
