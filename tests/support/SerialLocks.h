// The lock file an open serial port holds: QSerialPort writes "LCK.." and the device's name
// (the path below /dev, a link followed to its device, each '/' as '_': "LCK..pts_3") into the
// first writable of the usual lock folders, the owner's PID on its first line, and removes it
// on close. A program killed with SIGKILL cannot remove its own, so
// the test that killed it does, and only files that record the killed program's PID.
#pragma once
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace tiltlink::testing {

// Removes the lock files of `ports` (the paths the program opened; a link must still be there
// to be followed) that record `pid`; returns how many it removed. A lock of any other process
// is left as it is.
// The names a lock of each port may have: by the path as given and by the device it leads to.
inline QStringList LockNames(const QStringList& ports) {
    QStringList names;
    for (const QString& port : ports)
        for (QString path : {port, QFileInfo(port).canonicalFilePath()}) {
            if (path.isEmpty()) continue;
            if (path.startsWith(QLatin1String("/dev/"))) path.remove(0, 5);
            path.replace(QLatin1Char('/'), QLatin1Char('_'));
            if (!names.contains(path)) names.append(path);
        }
    return names;
}

inline int RemoveSerialLocksOf(qint64 pid, const QStringList& ports) {
    if (pid <= 0) return 0;
    int removed = 0;
    for (const char* folder : {"/var/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp",
                               "/tmp", "/var/tmp", "/var/lock/lockdev", "/run/lock"})
        for (QString name : LockNames(ports)) {
            QFile f(QLatin1String(folder) + QLatin1String("/LCK..") + name);
            if (!f.open(QIODevice::ReadOnly)) continue;
            const qint64 recorded = f.readLine().trimmed().toLongLong();
            f.close();
            if (recorded == pid && f.remove()) ++removed;
        }
    return removed;
}

}  // namespace tiltlink::testing
