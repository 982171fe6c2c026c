// The serial devices offered in the port settings and the remembered port numbers: USB
// adapters by their stable names, real ttyS ports but never the console, settings that only
// name devices, and the command line winning over what was remembered.
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "PortSettings.h"
#include "SerialLink.h"

using namespace tiltlink;

static void Put(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

class PortSettingsTest : public QObject {
    Q_OBJECT
  private slots:
    void devicesOffered() {
        QTemporaryDir root;
        const auto at = [&](const QString& p) { return root.filePath(p); };
        Put(at("dev/serial/by-id/usb-FTDI_FT232R_A1B2-if00-port0"), "");
        Put(at("sys/class/tty/console/active"), "ttyS0\n");
        for (const char* n : {"ttyS0", "ttyS1", "ttyS2", "ttyS10"})
            Put(at(QString("dev/") + n), "");
        Put(at("sys/class/tty/ttyS0/type"), "4\n");   // a UART, but the console
        Put(at("sys/class/tty/ttyS1/type"), "4\n");   // a real port
        Put(at("sys/class/tty/ttyS2/type"), "0\n");   // no hardware behind it
        Put(at("sys/class/tty/ttyS10/type"), "4\n");  // numbered after ttyS1, not before
        QStringList paths;
        for (const auto& d : ListSerialDevices(root.path())) paths.append(d.path);
        QCOMPARE(paths, (QStringList{"/dev/serial/by-id/usb-FTDI_FT232R_A1B2-if00-port0",
                                     "/dev/ttyS1", "/dev/ttyS10"}));
    }

    void rememberedPorts() {
        QTemporaryDir dir;
        QSettings s(dir.filePath("tiltlink.ini"), QSettings::IniFormat);
        SaveRememberedPorts(s, {{1, "/dev/serial/by-id/usb-x"}, {3, "/dev/ttyUSB1"}});
        s.setValue("ports/4", "/home/user/not-a-device");  // edited by hand: not taken
        s.setValue("ports/900", "/dev/ttyS2");
        const auto loaded = LoadRememberedPorts(s);
        QCOMPARE(loaded, (QMap<int, QString>{{1, "/dev/serial/by-id/usb-x"}, {3, "/dev/ttyUSB1"}}));

        PortMap map;
        map.SetRemembered(loaded);
        QVERIFY(map.MapFromArgument("3=/dev/ttyUSB0"));  // the command line wins
        QCOMPARE(map.Device(1), QString("/dev/serial/by-id/usb-x"));
        QCOMPARE(map.Device(3), QString("/dev/ttyUSB0"));
        QCOMPARE(map.Device(2), QString("/dev/ttyS1"));
    }
};

QTEST_GUILESS_MAIN(PortSettingsTest)
#include "PortSettingsTest.moc"
