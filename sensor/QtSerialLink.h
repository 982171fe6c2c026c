// The serial link over QSerialPort, with the port numbers of a PortMap.
#pragma once
#include <QSerialPort>

#include "SerialLink.h"

namespace tiltlink {

class QtSerialLink final : public SerialLink {
    Q_OBJECT
  public:
    explicit QtSerialLink(const PortMap& map, QObject* parent = nullptr);
    ~QtSerialLink() override;

    OpenResult Open(int port) override;
    void Close() override;
    bool IsOpen() const override { return port_.isOpen(); }
    bool SetSettings(const QString& settings) override;
    QString Settings() const override { return settings_; }
    bool Write(const QByteArray& bytes) override;
    int BytesWaiting() const override { return static_cast<int>(port_.bytesAvailable()); }
    QByteArray ReadAll() override { return port_.readAll(); }
    void Drain() override;
    QString DeviceName() const override { return device_; }

    // Why the last Open() failed, in the operating system's words (for tooltips/logs).
    QString LastErrorText() const { return lastError_; }

  private:
    void Apply();
    void OnError(QSerialPort::SerialPortError error);
    // QSerialPort reports a held lock, a busy device and a missing permission all as
    // PermissionError; this tells them apart.
    OpenResult ClassifyPermissionError() const;

    const PortMap& map_;
    QSerialPort port_;
    QString settings_ = QStringLiteral("9600,N,8,1");
    QString device_;
    QString lastError_;
};

}  // namespace tiltlink
