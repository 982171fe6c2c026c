// "串口设置": which device each port number stands for, chosen from the serial devices of this
// machine (USB adapters by their stable names) or typed, kept in the user's settings.
#pragma once
#include <QDialog>
#include <QMap>

class QLabel;
class QTableWidget;

namespace tiltlink::ui {

class PortSettingsDialog : public QDialog {
    Q_OBJECT
  public:
    PortSettingsDialog(const QMap<int, QString>& remembered, QWidget* parent = nullptr);
    // The mapping as the dialog shows it: rows with a port number 1-255 and a /dev path.
    QMap<int, QString> Mapping() const;
    // Why the rows cannot be kept as they stand (a device not under /dev, a port number twice),
    // in the user's words; empty when they can. 确定 shows it and stays open.
    QString Problem() const;

  private:
    void AddRow(int port, const QString& device);
    bool UsedInTable(int port) const;
    QTableWidget* table_ = nullptr;
    QLabel* problem_ = nullptr;
};

}  // namespace tiltlink::ui
