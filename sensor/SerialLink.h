// The serial link to a device: open by port number, close (after the send buffer has left),
// settings text ("9600,N,8,1"), one-block writes, count of waiting bytes, read-all.
// The contract: a failed Open() always leaves the link closed.
#pragma once
#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>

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
    virtual QByteArray ReadAll() = 0;
    // Waits until the queued bytes have left, for at most the time they need at the line rate
    // plus a margin (never more than a few seconds), while the window keeps serving events.
    virtual void Drain() = 0;
    // The device the last Open() tried, for messages and tooltips.
    virtual QString DeviceName() const = 0;

  signals:
    void BytesArrived();
    // The device went away while open (adapter unplugged, far end closed); the link is closed.
    void Lost(const QString& reason);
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
    int BytesWaiting() const override { return static_cast<int>(incoming_.size()); }
    QByteArray ReadAll() override;
    void Drain() override {}
    QString DeviceName() const override { return QStringLiteral("memory"); }

    // Test side.
    void Inject(const QByteArray& bytes);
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
    QByteArray incoming_;
    QList<QByteArray> writes_;
    QList<QString> writeSettings_;
    QMap<int, OpenResult> results_;
};

}  // namespace tiltlink
