// The serial link over QSerialPort, with the port numbers of a PortMap.
//
// Closing drains first, so the last frame leaves before the port closes, but it never freezes
// the window: the drain serves events on a nested event loop and gives up after the time the
// queued bytes need at the line rate plus a margin (at most DrainCapMs). While it drains:
// - Write() refuses (returns false, sends nothing): the link is closing;
// - a nested Close() ends the drain at once, drops what has not left and closes;
// - a nested Open() does the same, then opens; the outer Close() leaves the new session open;
// - the device going away closes the link as usual (Lost) and ends the drain.
//
// Receiving runs on a thread of its own that only reads the device and stamps each chunk with
// its arrival time, so the readers can tell frames apart by the pauses between them even when
// the window thread was busy while they came. QSerialPort writes and sets the line; the
// window thread takes the received bytes from the queue (ReadBlocks) as before.
#pragma once
#include <QEventLoop>
#include <QSerialPort>
#include <atomic>
#include <thread>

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
    int BytesWaiting() const override { return static_cast<int>(received_.Size()); }
    qint64 LastArrivalUs() const override { return received_.LastUs(); }
    std::vector<ArrivedBlock> ReadBlocks() override;
    void Drain() override;
    QString DeviceName() const override { return device_; }

    // Why the last Open() failed, in the operating system's words (for tooltips/logs).
    QString LastErrorText() const { return lastError_; }
    // CPU time the receiving thread of the open session has used, seconds; 0 while closed
    // (for benchmarks; call from the window thread).
    double ReceiverCpuSeconds() const;

    // After each read the receiving thread pauses this long, so bytes that come one by one
    // (at 9600 baud a byte a millisecond) are taken a few at a time, not each by a wake-up of
    // their own. A read after a quiet line is made and stamped at once, so the first bytes of
    // every burst carry their true arrival time and later ones arrive at most this much
    // earlier than stamped: a pause on the line reads at most GatherUs shorter, never longer
    // (the pieces of one frame are never judged further apart than HexReader::PieceGapMs when
    // they were not), and pauses between frames above QuietGapUs + GatherUs still part them.
    static constexpr int GatherUs = 2000;
    static constexpr int DrainMarginMs = 100;
    static constexpr int DrainCapMs = 2000;
    static constexpr int DrainCheckMs = 3;
    // How long a drain of bytes queued at a line rate may take: 10 bits a byte (8N1) plus the
    // margin, at most DrainCapMs.
    static int DrainBoundMs(long long bytes, int baud);

  private:
    void Apply();
    // Opens the device a second time for reading and starts the receiving thread.
    bool StartReceiving();
    // Stops the receiving thread and closes its descriptor; waiting bytes stay readable.
    void StopReceiving();
    void Receive(int fd, int wake, unsigned session);
    // From the receiving thread, queued to the window thread.
    void OnReceiveLost(unsigned session, const QString& reason);
    void LoseDevice(const QString& reason);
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

    ArrivalQueue received_;
    std::thread receiver_;
    int readFd_ = -1;
    int wakeFd_ = -1;  // an eventfd: stop, or room again in the queue
    std::atomic<bool> stopReceiving_{false};
    // A BytesArrived is on its way to the window thread; later chunks do not queue another.
    std::atomic<bool> arrivalPosted_{false};
};

}  // namespace tiltlink
