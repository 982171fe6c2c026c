/*
 * Resolves port numbers to device paths, converts between baud text and settings text, and
 * implements an in-memory link. In that link a write passes the open check and the scripted
 * failures before it is recorded and shown to the responder, whose reply comes back through Inject
 * and waits for ReadAll.
 */
#include "SerialLink.h"

#include <QTimer>

namespace tiltlink {

bool PortMap::MapFromArgument(const QString& argument) {
    const int eq = argument.indexOf(QLatin1Char('='));
    // An index of -1 means no '=', 0 an empty port; "3=/dev/x=1" splits at the first '=' into port
    // 3 and "/dev/x=1".
    if (eq <= 0 || eq == argument.size() - 1) return false;
    bool ok = false;
    const int port = argument.left(eq).trimmed().toInt(&ok);
    if (!ok || port < 1) return false;
    Map(port, argument.mid(eq + 1));
    return true;
}

QString PortMap::Device(int port) const {
    if (auto it = overrides_.find(port); it != overrides_.end()) return *it;
    if (auto it = remembered_.find(port); it != remembered_.end()) return *it;
    if (port < 1) return {};
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

QString SettingsForBaud(const QString& baudText) {
    static const QStringList rates = {"1200", "2400", "4800", "9600", "19200", "38400"};
    if (!rates.contains(baudText)) return {};
    return baudText + QStringLiteral(",N,8,1");
}

int BaudOfSettings(const QString& settings) {
    return settings.section(QLatin1Char(','), 0, 0).toInt();
}

OpenResult MemorySerialLink::Open(int port) {
    // Closed first, so a failed open also ends an earlier one; openedPort_ changes only on
    // success.
    open_ = false;
    if (unpluggedPort_ != 0 && port == unpluggedPort_) return OpenResult::NotFound;
    const OpenResult r = results_.value(port, port >= 1 ? OpenResult::Ok : OpenResult::NotFound);
    open_ = r == OpenResult::Ok;
    if (open_) openedPort_ = port;
    return r;
}

bool MemorySerialLink::SetSettings(const QString& settings) {
    // Also refuses the empty text SettingsForBaud gives for an unknown rate, as it converts to 0.
    if (BaudOfSettings(settings) <= 0) return false;
    settings_ = settings;
    return true;
}

void MemorySerialLink::Unplug(const QString& reason) {
    // Remembered even when the link is already closed, so the last opened port stays missing until
    // Replug().
    unpluggedPort_ = openedPort_ > 0 ? openedPort_ : unpluggedPort_;
    if (!open_) return;
    open_ = false;
    incoming_.clear();
    emit Lost(reason);
}

bool MemorySerialLink::Write(const QByteArray& bytes) {
    if (!open_) return false;
    if (failAll_ || failNext_ > 0) {
        if (failNext_ > 0) --failNext_;
        failedWrites_.append(bytes);
        return false;
    }
    writes_.append(bytes);
    writeSettings_.append(settings_);
    if (responder) {
        const QByteArray reply = responder(bytes);
        // A device pulled or a port closed before the answer arrives never delivers it.
        if (!reply.isEmpty())
            QTimer::singleShot(1, this, [this, reply] {
                if (open_) Inject(reply);
            });
    }
    return true;
}

QByteArray MemorySerialLink::ReadAll() {
    QByteArray out;
    out.swap(incoming_);
    return out;
}

void MemorySerialLink::Inject(const QByteArray& bytes) {
    incoming_.append(bytes);
    emit BytesArrived();
}

QList<QByteArray> MemorySerialLink::TakeWrites() {
    QList<QByteArray> out;
    out.swap(writes_);
    // Cleared together with the writes, because entry i of one list belongs to entry i of the
    // other.
    writeSettings_.clear();
    return out;
}

}  // namespace tiltlink
