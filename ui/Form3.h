// The product-code composer window, "Form3": the model, date and number boxes, the ten option
// groups, the repair option and the live code display on its one-tab panel, and the confirm
// button below it. It shows a ProductComposer and forwards the operator's edits to it; the
// rules are the composer's. It does not block the main window.
#pragma once
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "ProductComposer.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;

namespace tiltlink::ui {

class Form3 : public QWidget {
    Q_OBJECT
  public:
    // confirm: Command1 was pressed. closeBox: the window's own close box was used.
    Form3(ProductComposer& composer, std::function<void()> confirm, std::function<void()> closeBox,
          QWidget* parent = nullptr);

    // Puts the composer's state into the controls: boxes, selections, caption, panel.
    void ShowState();
    // The refresh of the code display (also run by Timer1).
    void Refresh();
    // An option button by its layout name ("Option1" .. "Option44"); null for none.
    QRadioButton* Option(const QString& name) const;

    QTabWidget* SSTab1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr;
    QRadioButton* Option44 = nullptr;
    std::array<QGroupBox*, 10> Frame1{};  // in OptionGroups order
    QPushButton* Command1 = nullptr;
    QTimer* Timer1 = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QWidget* BuildGroup(int group, QWidget* parent);

    ProductComposer& composer_;
    std::function<void()> confirm_, closeBox_;
    std::array<std::vector<QRadioButton*>, 10> options_;
};

}  // namespace tiltlink::ui
