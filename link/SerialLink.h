// The serial link to a device: open by port number, close (after the send buffer has left),
// settings text ("9600,N,8,1"), one-block writes, count of waiting bytes, read-all.
// The contract: a failed Open() always leaves the link closed.
#pragma once
#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <mutex>
#include <vector>

namespace tiltlink {

enum class OpenResult { Ok, NotFound, Busy, NoPermission, Other };

// Maps port numbers to devices. Port N is /dev/ttyS<N-1> unless the command line maps it
// (--port N=DEVICE). Port numbers below 1 map to nothing.
class PortMap {
  public:
    void Map(int port, const QString& device) { overrides_[port] = device; }
    // Port numbers the user gave devices in the port settings; the command line's come first.
    void SetRemembered(const QMap<int, QString>& remembered) { remembered_ = remembered; }
    const QMap<int, QString>& Remembered() const { return remembered_; }
    // Parses "N=DEVICE"; false when the text does not have that form.
    bool MapFromArgument(const QString& argument);
    QString Device(int port) const;
    bool IsMapped(int port) const { return overrides_.contains(port); }

  private:
    QMap<int, QString> overrides_;
    QMap<int, QString> remembered_;
};

// The six line settings the system uses; nullopt-like empty string for any other baud text.
QString SettingsForBaud(const QString& baudText);
int BaudOfSettings(const QString& settings);

// Which way a block went on a link.
enum class LinkDirection { Sent, Received };

// Milliseconds since the epoch that never go back: the wall clock read once, at the first call,
// then advanced by the steady clock, so the gaps between blocks (and between readings on a
// chart) stay true when the system clock is set.
qint64 SteadyEpochMs();
// The same clock in microseconds, for the arrival times of received bytes.
qint64 SteadyEpochUs();

// Received bytes that arrived together: no pause of QuietGapUs or more between any two of them.
// firstUs and lastUs are the arrival times (SteadyEpochUs) of the first and the last chunk.
struct ArrivedBlock {
    QByteArray bytes;
    qint64 firstUs = 0;
    qint64 lastUs = 0;
};

// A pause on the line this long or longer separates two blocks: one tick of the HEX reader,
// the quiet time its stability test waits for.
inline constexpr qint64 QuietGapUs = 3000;

// The received bytes not yet read, as blocks by arrival time. The thread that receives pushes,
// the window thread takes; both may call at once.
class ArrivalQueue {
  public:
    // Appends bytes that arrived at atUs: to the last block when they follow it by less than
    // QuietGapUs, else as a new block.
    void Push(const QByteArray& bytes, qint64 atUs);
    std::vector<ArrivedBlock> Take();
    qint64 Size() const;
    // When the newest waiting byte arrived (SteadyEpochUs); 0 when nothing waits.
    qint64 LastUs() const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<ArrivedBlock> blocks_;
    qint64 size_ = 0;
};

// One block as a tap sees it: the bytes of one accepted write or of one non-empty read, the
// time (SteadyEpochMs) and the direction.
struct LinkBlock {
    LinkDirection direction = LinkDirection::Sent;
    QByteArray bytes;
    qint64 atMs = 0;
};
using LinkTap = std::function<void(const LinkBlock&)>;

class SerialLink : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    ~SerialLink() override = default;

    virtual OpenResult Open(int port) = 0;
    // Drains what is still queued for sending (see Drain), then closes; the link is closed when
    // it returns. Closing a closed link does nothing.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // One of the six settings texts; applied at once when open, kept for the next open.
    virtual bool SetSettings(const QString& settings) = 0;
    virtual QString Settings() const = 0;
    // Writes the bytes as one block; false when the link is closed, is draining, or the write
    // fails; a refused block is not sent at all.
    virtual bool Write(const QByteArray& bytes) = 0;
    virtual int BytesWaiting() const = 0;
    // Takes every waiting byte, as blocks by arrival time (see ArrivedBlock).
    virtual std::vector<ArrivedBlock> ReadBlocks() = 0;
    // Takes every waiting byte in one piece.
    QByteArray ReadAll();
    // When the newest waiting byte arrived (SteadyEpochUs); 0 when nothing waits or the link
    // does not stamp arrivals.
    virtual qint64 LastArrivalUs() const { return 0; }
    // Waits until the queued bytes have left, for at most the time they need at the line rate
    // plus a margin (never more than a few seconds), while the window keeps serving events.
    virtual void Drain() = 0;
    // The device the last Open() tried, for messages and tooltips.
    virtual QString DeviceName() const = 0;

    // Observers of the traffic (a protocol monitor). Every block a Write() accepted and every
    // block of bytes a read took (each ArrivedBlock, stamped with its first byte's arrival) goes
    // to each tap, in the order they were written or read, after the write or read is done and with
    // a shared copy of the bytes: a tap sees the traffic but cannot change what is sent, what the
    // readers get or when. A tap must return quickly; one that throws is ignored. A tap may remove
    // itself or add others while it is called; the change applies from the next block. Returns an
    // id for RemoveTap.
    int AddTap(LinkTap tap);
    void RemoveTap(int id);
    int TapCount() const { return static_cast<int>(taps_.size()); }

  signals:
    void BytesArrived();
    // The device went away while open (adapter unplugged, far end closed); the link is closed.
    void Lost(const QString& reason);

  protected:
    // Implementations call this after each accepted write and for each block read.
    void Tap(LinkDirection direction, const QByteArray& bytes, qint64 atMs = 0) {
        if (!taps_.empty()) CallTaps(direction, bytes, atMs);
    }
    void TapBlocks(const std::vector<ArrivedBlock>& blocks) {
        for (const ArrivedBlock& b : blocks)
            Tap(LinkDirection::Received, b.bytes, b.firstUs / 1000);
    }

  private:
    void CallTaps(LinkDirection direction, const QByteArray& bytes, qint64 atMs);
    std::vector<std::pair<int, LinkTap>> taps_;
    int nextTapId_ = 1;
};

// Test double: bytes the test injects arrive as received bytes; writes are recorded. The test
// side can also pull the device away (Unplug) and make writes fail (FailWrites).
class MemorySerialLink final : public SerialLink {
    Q_OBJECT
  public:
    using SerialLink::SerialLink;
    OpenResult Open(int port) override;
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    bool SetSettings(const QString& settings) override;
    QString Settings() const override { return settings_; }
    bool Write(const QByteArray& bytes) override;
    int BytesWaiting() const override { return static_cast<int>(incoming_.Size()); }
    qint64 LastArrivalUs() const override { return incoming_.LastUs(); }
    std::vector<ArrivedBlock> ReadBlocks() override;
    void Drain() override {}
    QString DeviceName() const override { return QStringLiteral("memory"); }

    // Test side. Injected bytes arrive now, or at the time given (SteadyEpochUs), as a
    // receiving thread would have stamped them while the window was busy.
    void Inject(const QByteArray& bytes);
    void InjectAt(const QByteArray& bytes, qint64 atUs);
    QList<QByteArray> TakeWrites();
    const QList<QByteArray>& Writes() const { return writes_; }
    void SetOpenResult(int port, OpenResult r) { results_[port] = r; }
    int OpenedPort() const { return openedPort_; }
    // Settings at the moment of each write, so a test sees at which rate a frame left.
    const QList<QString>& WriteSettings() const { return writeSettings_; }
    // A scripted device: called for every write that succeeds; what it returns arrives a
    // moment later.
    std::function<QByteArray(const QByteArray&)> responder;

    // The device goes away as when an adapter is pulled: an open link closes, drops what it
    // had received and emits Lost(reason) once; a closed link only forgets the device. Until
    // Replug(), opening that port number finds no device.
    void Unplug(const QString& reason = QStringLiteral("device unplugged"));
    void Replug() { unpluggedPort_ = 0; }
    // Writes fail while on: Write returns false, nothing is recorded as sent and the
    // responder is not called. The link stays open, as after a write error of a live port.
    void FailWrites(bool on) { failAll_ = on; }
    // The next count writes fail, later ones succeed again.
    void FailNextWrites(int count) { failNext_ = count; }
    // Blocks whose write failed while the link was open, in order.
    const QList<QByteArray>& FailedWrites() const { return failedWrites_; }

  private:
    bool open_ = false;
    int unpluggedPort_ = 0;
    bool failAll_ = false;
    int failNext_ = 0;
    QList<QByteArray> failedWrites_;
    int openedPort_ = 0;
    QString settings_ = QStringLiteral("9600,N,8,1");
    ArrivalQueue incoming_;
    QList<QByteArray> writes_;
    QList<QString> writeSettings_;
    QMap<int, OpenResult> results_;
};

}  // namespace tiltlink
