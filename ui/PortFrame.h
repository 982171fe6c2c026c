// One port frame of the main window, the sensor's ("串口设置") or the chamber's (in "温度标定"):
// the open/close button, the port number box, the lamp and the message line, bound to a serial
// link, with the watcher that brings the port back after its device went away and came back.
// The two frames differ only in their words and in what their panels say on the status line.
#pragma once
#include <QObject>
#include <functional>

#include "PortWatcher.h"
#include "SerialLink.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tiltlink::ui {

class CircleShape;

class PortFrame : public QObject {
    Q_OBJECT
  public:
    struct Controls {
        QPushButton* button = nullptr;  // "打开串口" / "关闭串口"
        QLineEdit* number = nullptr;    // the port number
        CircleShape* lamp = nullptr;    // red while open after a press
        QLabel* message = nullptr;      // why the port is not open; the device in its tooltip
    };
    // What the frames say differently.
    struct Words {
        QString name;        // the port as the operator knows it, %1 its number: "串口%1"
        QString waiting;     // the message line while a lost device is awaited
        QString failureEnd;  // ends the message of a failed press ("!" on the chamber port)
        bool settingsOnReopen = false;  // the status detail of a port back again names its settings
    };
    // The status line: a note and its detail (device, system error) for the tooltip.
    using Say = std::function<void(const QString& text, const QString& detail)>;

    PortFrame(Controls controls, SerialLink& link, const PortMap& ports, Words words, Say say);

    // Why an opening failed, in the operator's words ("" for success).
    static QString FailureText(OpenResult r);

    // The button's caption says what a press does: "打开串口" closes what is open and opens the
    // number in the box; "关闭串口" closes and tries the number in the box, to report it.
    void OnPress();
    // The port number of the last press (1 before any).
    int Port() const { return port_; }
    void ShowClosed();
    void ShowOpen();
    // A failed opening: the message, the lamp dark and Failed().
    void ShowFailure(OpenResult r);
    PortWatcher& Watcher() { return watcher_; }

  signals:
    void Opened();
    void Closed();  // by a press, the number tried
    void Failed(const QString& message);
    void Lost(const QString& reason);  // the device went away and no watcher waits for it
    void NumberEdited();

  private:
    static QString OpenCaption();
    static QString CloseCaption();
    void WireWatcher();
    void ShowLampOff();
    void ShowCloseCaption();
    QString Name(int port) const { return words_.name.arg(port); }

    Controls ui_;
    SerialLink& link_;
    Words words_;
    Say say_;
    int port_ = 1;
    bool numberEdited_ = false;  // the number edited since the last press
    // The button shows "关闭串口": kept here rather than read back from the caption, which is
    // in the language of the interface.
    bool closeShown_ = false;
    PortWatcher watcher_;
};

}  // namespace tiltlink::ui
