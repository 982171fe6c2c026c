// The serial devices of this machine and the port numbers the user has given them. USB
// adapters are listed by their stable /dev/serial/by-id names (their /dev/ttyUSBn name changes
// with the order they are plugged in), real ttyS ports by name; the kernel console is never
// offered. The mapping is kept in the user's settings; a --port on the command line wins.
#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

class QSettings;

namespace tiltlink {

struct SerialDevice {
    QString path;   // what is opened, e.g. /dev/serial/by-id/usb-FTDI_..., /dev/ttyS1
    QString label;  // what the user reads
};

// root: "/" normally; tests give a folder that stands for it (dev/, sys/class/tty/).
QList<SerialDevice> ListSerialDevices(const QString& root = QStringLiteral("/"));

// The remembered port numbers (1-255) and their devices.
QMap<int, QString> LoadRememberedPorts(QSettings& settings);
void SaveRememberedPorts(QSettings& settings, const QMap<int, QString>& ports);

}  // namespace tiltlink
