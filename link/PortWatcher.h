// Brings a lost port back: when the device the user had open goes away (an adapter pulled),
// the watcher looks every IntervalMs for the same device path behind the same port number
// and opens it again when it is there. It never opens anything else:
// - only the path the port number stood for when the user opened it; a port map that now
//   sends the number elsewhere ends the watching;
// - a busy device (another program holds it or its lock) is not taken: the watcher keeps
//   looking and says why the last try failed;
// - an adapter that comes back under another name (its stable alias in /dev/serial/by-id now
//   points at another device node) is only pointed out; the user chooses. When the old path
//   comes back but another adapter's alias points at it, it is not opened either.
// The user closing the port, or opening another one, ends the watching (Disarm, Arm).
#pragma once
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>

#include "SerialLink.h"

namespace tiltlink {

class PortWatcher : public QObject {
    Q_OBJECT
  public:
    static constexpr int IntervalMs = 300;
    // Looks at a device that is back but has none of its aliases yet (the system makes them a
    // moment after the device) before it is opened anyway.
    static constexpr int AliasGraceLooks = 3;

    // deviceOf: the device a port number stands for now (the port map).
    PortWatcher(SerialLink& link, std::function<QString(int)> deviceOf, QObject* parent = nullptr);

    // The user opened `port` on the link: a later loss is watched for that port and device.
    void Arm(int port);
    // The user closed the port (or it failed): nothing is watched any more.
    void Disarm();
    bool Armed() const { return port_ > 0; }
    bool Watching() const { return timer_.isActive(); }
    int Port() const { return port_; }
    QString Device() const { return device_; }

    // One look; the timer calls it every interval while watching.
    void Check();
    void SetInterval(int ms) { timer_.setInterval(ms); }
    // The folder of the adapters' stable names; tests give one of their own.
    void SetAliasFolder(const QString& folder) { aliasFolder_ = folder; }

  signals:
    // The device went away; the watcher now waits for it.
    void WaitingFor(int port, const QString& device, const QString& reason);
    // A try to open the returned device failed for another reason than its absence (busy, no
    // permission); said once per change of the reason.
    void TryFailed(int port, const QString& device, tiltlink::OpenResult result);
    void Reopened(int port, const QString& device);
    // Another device that may be the same adapter; it is not opened. Said once per device.
    void SeenElsewhere(int port, const QString& device, const QString& other);
    // The port number no longer stands for the device: the watching ends.
    void GaveUp(int port, const QString& device);

  private:
    void OnLost(const QString& reason);
    void Stop();
    // The alias names whose target is this canonical device path, now.
    QSet<QString> AliasesOf(const QString& canonical) const;
    // Every alias in the folder with its canonical target (empty when the target is gone).
    QList<QPair<QString, QString>> Aliases() const;

    SerialLink& link_;
    std::function<QString(int)> deviceOf_;
    QTimer timer_;
    QString aliasFolder_ = QStringLiteral("/dev/serial/by-id");
    int port_ = 0;
    QString device_;
    QString canonical_;   // the device node behind device_ when it was opened
    QSet<QString> ours_;  // its aliases then
    int graceLooks_ = 0;
    OpenResult lastFailure_ = OpenResult::NotFound;
    QSet<QString> pointedOut_;
};

}  // namespace tiltlink
