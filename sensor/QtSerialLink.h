// The serial link over QSerialPort, with the port numbers of a PortMap.
//
// Closing drains first, so the last frame leaves before the port closes, but it never freezes
// the window: the drain serves events on a nested event loop and gives up after the time the
// queued bytes need at the line rate plus a margin (at most DrainCapMs). While it drains:
// - Write() refuses (returns false, sends nothing): the link is closing;
// - a nested Close() ends the drain at once, drops what has not left and closes;
// - a nested Open() does the same, then opens; the outer Close() leaves the new session open;
// - the device going away closes the link as usual (Lost) and ends the drain.
#pragma once
#include <QEventLoop>
#include <QSerialPort>

#include "SerialLink.h"

namespace tiltlink {

// The most received bytes the link holds for the readers.
inline constexpr qint64 ReadBufferBytes = 1 << 20;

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
    QByteArray ReadAll() override;
    void Drain() override;
    QString DeviceName() const override { return device_; }

    // Why the last Open() failed, in the operating system's words (for tooltips/logs).
    QString LastErrorText() const { return lastError_; }

    static constexpr int DrainMarginMs = 100;
    static constexpr int DrainCapMs = 2000;
    static constexpr int DrainCheckMs = 3;
    // How long a drain of bytes queued at a line rate may take: 10 bits a byte (8N1) plus the
    // margin, at most DrainCapMs.
    static int DrainBoundMs(long long bytes, int baud);

  private:
    void Apply();
    // Bytes not yet on the wire: QSerialPort's buffer plus the driver's output queue.
    long long Unsent() const;
    // Hands buffered bytes to the driver when it has room; never writes into a full line,
    // where the write would fail with EAGAIN and read as a device error.
    void PushOut();
    // Closes at once, dropping what has not left, so the kernel's close does not wait for it.
    void CloseNow();
    void OnError(QSerialPort::SerialPortError error);
    // QSerialPort reports a held lock, a busy device and a missing permission all as
    // PermissionError; this tells them apart.
    OpenResult ClassifyPermissionError() const;

    const PortMap& map_;
    QSerialPort port_;
    QString settings_ = QStringLiteral("9600,N,8,1");
    QString device_;
    QString lastError_;
    // Counts the opens, so a Close() whose drain saw a nested Open() leaves the new one alone.
    unsigned session_ = 0;
    // The event loop of the drain running now, if any.
    QEventLoop* drainLoop_ = nullptr;
};

}  // namespace tiltlink
