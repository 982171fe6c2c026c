// "串口设置": which device each port number stands for, chosen from the serial devices of this
// machine (USB adapters by their stable names) or typed, kept in the user's settings.
#pragma once
#include <QDialog>
#include <QMap>

class QTableWidget;

namespace tiltlink::ui {

class PortSettingsDialog : public QDialog {
    Q_OBJECT
  public:
    PortSettingsDialog(const QMap<int, QString>& remembered, QWidget* parent = nullptr);
    // The mapping as the dialog shows it: rows with a port number 1-255 and a /dev path.
    QMap<int, QString> Mapping() const;

  private:
    void AddRow(int port, const QString& device);
    QTableWidget* table_ = nullptr;
};

}  // namespace tiltlink::ui
