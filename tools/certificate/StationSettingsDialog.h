// "站点设置": the station's name, the operator, the room temperature and the reference
// equipment (name, serial number, calibration due date) the certificate names.
#pragma once
#include <QDialog>
#include <array>

#include "StationSettings.h"

class QDateEdit;
class QLabel;
class QLineEdit;

namespace tiltlink::ui {

class StationSettingsDialog : public QDialog {
    Q_OBJECT
  public:
    explicit StationSettingsDialog(const StationSettings& settings, QWidget* parent = nullptr);
    // The settings as the dialog shows them.
    StationSettings Settings() const;
    // Why the fields cannot be kept (a room temperature that is not a number), in the user's
    // words; empty when they can. 确定 shows it and stays open.
    QString Problem() const;

  private:
    struct ReferenceFields {
        QLineEdit* name = nullptr;
        QLineEdit* serial = nullptr;
        QDateEdit* due = nullptr;
    };
    QLineEdit* station_ = nullptr;
    QLineEdit* operator_ = nullptr;
    QLineEdit* room_ = nullptr;
    std::array<ReferenceFields, 3> references_;
    QLabel* problem_ = nullptr;
};

}  // namespace tiltlink::ui
