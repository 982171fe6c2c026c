// Tiltlink: both editions start here; the edition is fixed when the program is built.
#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QTranslator>
#include <cstdio>

#include "Clock.h"
#include "Demo.h"
#include "Form1Layout.h"
#include "MainWindow.h"
#include "QtSerialLink.h"

#ifndef TILTLINK_FACTORY_EDITION
#define TILTLINK_FACTORY_EDITION 0
#endif

using namespace tiltlink;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(TILTLINK_FACTORY_EDITION ? "tiltlink-factory" : "tiltlink");
    QApplication::setQuitOnLastWindowClosed(false);

    QTranslator qtChinese;
    if (qtChinese.load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtChinese);

    QCommandLineParser cli;
    cli.setApplicationDescription("PC tool for the two-axis serial tilt sensor.");
    cli.addHelpOption();
    QCommandLineOption demo(
        "demo",
        "Start a simulated sensor bus (address 2) on port 1 and a simulated chamber on port 3.");
    QCommandLineOption port(
        "port", "Map port number N to a device, e.g. --port 1=/dev/ttyUSB0 (repeatable).",
        "N=DEVICE");
    QCommandLineOption data(
        "data", "Folder that stands for the drives of Windows paths (default ~/tiltlink).", "DIR");
    QCommandLineOption openPort("open-port", "Press \"打开串口\" once the window is up.");
    QCommandLineOption shot(
        "screenshot", "Save a picture of the main window to FILE (see --quit-after).", "FILE");
    QCommandLineOption quitAfter("quit-after", "End the program after MS milliseconds.", "MS");
    QCommandLineOption tabs("tabs", "Show tabs A,B,C of the three tab strips, e.g. 0,1,2.",
                            "A,B,C");
    QCommandLineOption demoSeed(
        "demo-seed",
        "Error set of the demo sensor: 0 is an ideal sensor (default in the user edition), other "
        "numbers give a unit with its own realistic errors (default 1 in the factory edition).",
        "N");
    QCommandLineOption timeScale(
        "time-scale",
        "Run the program's clock N times faster than the wall clock (default 1): with 60 a "
        "minute of waits and time-outs passes in a second. Meant for the demo and the "
        "simulator; with a real sensor the reply time-outs shrink too.",
        "N");
    QCommandLineOption demoAddresses(
        "demo-addresses",
        "Addresses of the demo's sensors, e.g. 2,3,4 for a temperature run of three units "
        "(default 2). Several sensors in continuous output talk over one another, as on a "
        "real bus: put them into single output first.",
        "LIST");
    cli.addOptions(
        {demo, demoSeed, demoAddresses, port, data, openPort, shot, quitAfter, tabs, timeScale});
    cli.process(app);

    double scale = 1.0;
    if (cli.isSet(timeScale)) {
        const auto parsed = ParseTimeScale(cli.value(timeScale));
        if (!parsed) {
            std::fprintf(stderr, "bad --time-scale value '%s': expected a number in (0, %g]\n",
                         qPrintable(cli.value(timeScale)), MaxTimeScale);
            return 2;
        }
        scale = *parsed;
    }

    PortMap ports;
    for (const QString& m : cli.values(port)) {
        if (!ports.MapFromArgument(m)) {
            std::fprintf(stderr, "bad --port value '%s': expected N=DEVICE\n", qPrintable(m));
            return 2;
        }
    }
    std::unique_ptr<Demo> rig;
    if (cli.isSet(demo)) {
        QString error;
        const std::uint32_t seed = cli.isSet(demoSeed) ? cli.value(demoSeed).toUInt()
                                                       : (TILTLINK_FACTORY_EDITION ? 1u : 0u);
        QList<int> addresses;
        for (const QString& a : cli.value(demoAddresses).split(',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int n = a.trimmed().toInt(&ok);
            if (!ok || n < 0 || n > 255 || addresses.contains(n)) {
                std::fprintf(stderr, "bad --demo-addresses value '%s': expected distinct 0-255\n",
                             qPrintable(cli.value(demoAddresses)));
                return 2;
            }
            addresses.append(n);
        }
        if (addresses.isEmpty()) addresses = {2};
        rig = Demo::Start(ports, seed, scale, &error, addresses);
        if (!rig) {
            std::fprintf(stderr, "demo: %s\n", qPrintable(error));
            return 1;
        }
    }

    // At scale 1 the window follows the local time of day as it is; a faster clock starts at
    // the time of day now and runs ahead of it.
    WallClock wallClock;
    std::unique_ptr<ScaledClock> fastClock;
    if (scale != 1.0) fastClock = std::make_unique<ScaledClock>(scale);
    const Clock& clock = fastClock ? static_cast<const Clock&>(*fastClock) : wallClock;
    UserPaths paths(cli.value(data));
    QtSerialLink link(ports);
    ui::MainWindow window(TILTLINK_FACTORY_EDITION, link, ports, clock, paths);
    // Devices answer in real time: on a fast clock no wait is shorter than this.
    if (scale > 1.0) window.WaitsRef().SetMinimumWallMs(ScaledWaitMinimumWallMs);
    window.show();
    window.StartUp();
    if (rig) rig->ShowControls(window);

    if (cli.isSet(tabs)) {
        const QStringList t = cli.value(tabs).split(',');
        QTabWidget* strips[] = {window.Layout().SSTab1, window.Layout().SSTab2,
                                window.Layout().SSTab3};
        for (int i = 0; i < t.size() && i < 3; ++i) strips[i]->setCurrentIndex(t[i].toInt());
    }
    if (cli.isSet(openPort)) QTimer::singleShot(300, [&] { window.Layout().Command1->click(); });
    if (cli.isSet(quitAfter)) {
        const int ms = cli.value(quitAfter).toInt();
        const QString file = cli.value(shot);
        const bool wholeScreen = rig != nullptr;  // the demo shows the control window beside it
        QTimer::singleShot(ms, [&window, file, wholeScreen] {
            if (!file.isEmpty()) {
                QPixmap picture;
                if (wholeScreen && QGuiApplication::primaryScreen())
                    picture = QGuiApplication::primaryScreen()->grabWindow(0);
                if (picture.isNull()) picture = window.grab();
                if (!picture.save(file))
                    std::fprintf(stderr, "could not save %s\n", qPrintable(file));
            }
            QApplication::quit();
        });
    }
    const int rc = app.exec();
    link.Close();
    return rc;
}
