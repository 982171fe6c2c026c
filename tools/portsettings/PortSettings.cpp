/*
 * Finds the serial devices of a machine by reading its file tree under a given root, and keeps a
 * map of port numbers to device paths in a settings object. The listing joins two sources, the
 * by-id names first and then the ttyS entries that pass the tests on console, type and device
 * node. The paths handed out start with /dev whatever the root is, so another root changes what is
 * found but not how it is named.
 */
#include "PortSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace tiltlink {

// A file that cannot be opened gives an empty string, so callers need one test for both "absent"
// and "blank".
static QString ReadLine(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readLine()).trimmed() : QString();
}

QList<SerialDevice> ListSerialDevices(const QString& root) {
    const QDir r(root);
    QList<SerialDevice> out;
    // USB adapters by their stable names.
    const QDir byId(r.filePath(QStringLiteral("dev/serial/by-id")));
    for (const QFileInfo& f :
         byId.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        out.append({QStringLiteral("/dev/serial/by-id/") + f.fileName(),
                    QStringLiteral("USB: %1").arg(f.fileName())});
    // Real serial ports: the kernel knows a UART behind them (type not 0), and not the console.
    const QString console = ReadLine(r.filePath(QStringLiteral("sys/class/tty/console/active")));
    const QStringList consoles = console.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QDir ttys(r.filePath(QStringLiteral("sys/class/tty")));
    QStringList names = ttys.entryList({QStringLiteral("ttyS*")}, QDir::AllEntries | QDir::System);
    // Ordered by the number after "ttyS": ttyS2 comes before ttyS10, which plain name order would
    // turn round.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.mid(4).toInt() < b.mid(4).toInt();
    });
    for (const QString& name : names) {
        if (consoles.contains(name)) continue;
        const QString type = ReadLine(ttys.filePath(name + QStringLiteral("/type")));
        if (type.isEmpty() || type == QLatin1String("0")) continue;
        if (!QFileInfo::exists(r.filePath(QStringLiteral("dev/") + name))) continue;
        // The label counts from one, so ttyS0 reads as 串口1.
        out.append({QStringLiteral("/dev/") + name,
                    QCoreApplication::translate("PortSettings", "%1 (串口%2)")
                        .arg(name)
                        .arg(name.mid(4).toInt() + 1)});
    }
    return out;
}

QMap<int, QString> LoadRememberedPorts(QSettings& s) {
    QMap<int, QString> out;
    s.beginGroup(QStringLiteral("ports"));
    for (const QString& key : s.childKeys()) {
        bool ok = false;
        const int n = key.toInt(&ok);
        const QString device = s.value(key).toString();
        // Only absolute device paths: a setting never makes the program open something else.
        if (ok && n >= 1 && n <= 255 && device.startsWith(QLatin1String("/dev/"))) out[n] = device;
    }
    s.endGroup();
    return out;
}

void SaveRememberedPorts(QSettings& s, const QMap<int, QString>& ports) {
    s.beginGroup(QStringLiteral("ports"));
    // An empty key removes the whole open group, so a port dropped from the map does not return at
    // the next load.
    s.remove(QString());
    for (auto it = ports.begin(); it != ports.end(); ++it)
        s.setValue(QString::number(it.key()), it.value());
    s.endGroup();
    s.sync();
}

}  // namespace tiltlink
