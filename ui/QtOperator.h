// The operator answered with real Qt dialogs: message boxes with the application's title
// (the edition's title, set by the main window), OK/Cancel questions titled "警告", and the
// file dialogs. Every box exports its controls' layout names and opens inside the screen.
#pragma once
#include <QWidget>

#include "Operator.h"

class QMessageBox;

namespace tiltlink::ui {

// Names a message box and its parts (the text "<name>Text", the buttons "<name>Ok",
// "<name>Cancel") for assistive technology, and keeps it on the screen.
void NameMessageBox(QMessageBox* box, const QString& name);

class QtOperator final : public Operator {
  public:
    explicit QtOperator(QWidget* parent) : parent_(parent) {}
    void Message(const QString& text) override;
    bool Question(const QString& text) override;
    std::optional<QString> SaveFile(const QString& title, const QString& filter,
                                    bool askOverwrite) override;
    std::optional<QString> OpenFile(const QString& title, const QString& filter) override;

    // "文本文件(*.txt)|*.txt" (description|pattern pairs) as a Qt filter "文本文件 (*.txt)".
    static QString QtFilter(const QString& filter);

  private:
    QWidget* parent_;
    QString lastFolder_;
};

}  // namespace tiltlink::ui
