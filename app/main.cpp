// Tiltlink: both editions start here; the edition is fixed when the program is built.
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSocketNotifier>
#include <QTabWidget>
#include <QTimer>
#include <csignal>
#include <cstdio>

#include "Clock.h"
#include "CommandLine.h"
#include "Demo.h"
#include "Form1Layout.h"
#include "Language.h"
#include "MainWindow.h"
#include "PortSettings.h"
#include "QtSerialLink.h"

#ifndef TILTLINK_FACTORY_EDITION
#define TILTLINK_FACTORY_EDITION 0
#endif

using namespace tiltlink;

namespace {

// The interface's language, before any text of the program is made.
void InstallChosenLanguage(QCoreApplication& app, const QSettings& settings) {
    InstallLanguage(app, ChosenLanguage(QCoreApplication::arguments(), &settings, QLocale::system()));
}

const char* ProgramName() { return TILTLINK_FACTORY_EDITION ? "tiltlink-factory" : "tiltlink"; }

bool AsksForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--help" || a == "-h" || a == "-?" || a == "--help-all" || a == "--version" ||
            a == "-v")
            return true;
    }
    return false;
}

// SIGTERM, SIGINT and a closed terminal (SIGHUP) end the program as "结束" does: the
// handler only writes a byte; the event loop reads it and quits, so the ports are closed
// (drained, lock files removed) on the normal way out.
int stopPipe[2] = {-1, -1};

void OnStopSignal(int) {
    const char b = 1;
    [[maybe_unused]] const auto n = ::write(stopPipe[1], &b, 1);
}

void EndOnStopSignals(QObject* owner) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, stopPipe) != 0) return;
    auto* notifier = new QSocketNotifier(stopPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char b;
        [[maybe_unused]] const auto n = ::read(stopPipe[0], &b, 1);
        QApplication::quit();
    });
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
}

bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
    // The help and the version need no window, so they work over SSH and on a headless
    // station.
    if (AsksForHelp(argc, argv)) {
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationName(ProgramName());
        QCoreApplication::setApplicationVersion(QStringLiteral(TILTLINK_VERSION));
        const QSettings settings(QStringLiteral("tiltlink"), QStringLiteral("tiltlink"));
        InstallChosenLanguage(core, settings);
        QCommandLineParser cli;
        CommandLine(TILTLINK_FACTORY_EDITION).AddTo(cli);
        cli.process(core);  // prints the help or the version and ends the program
        return 0;
    }
    if (!HasDisplay()) {
        // Before any application object: no translator is installed yet, so this stays in
        // the source language.
        std::fprintf(stderr, "%s\n",
                     qPrintable(QCoreApplication::translate(
                                    "main",
                                    "%1: 没有图形显示。请在桌面上启动,或用 ./scripts/demo.sh、"
                                    "xvfb-run -a %1 --demo,或设 QT_QPA_PLATFORM=offscreen。")
                                    .arg(QLatin1String(ProgramName()))));
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramName());
    QApplication::setQuitOnLastWindowClosed(false);
    EndOnStopSignals(&app);
    // The port numbers the user gave devices before (串口设置), the station record, the language.
    QSettings settings(QStringLiteral("tiltlink"), QStringLiteral("tiltlink"));
    InstallChosenLanguage(app, settings);

    QCommandLineParser cli;
    const CommandLine options(TILTLINK_FACTORY_EDITION);
    options.AddTo(cli);
    cli.process(app);
    QString refused;
    const std::optional<StartOptions> o = options.Read(cli, &refused);
    if (!o) {
        std::fprintf(stderr, "%s\n", qPrintable(refused));
        return 2;
    }
    const double scale = o->timeScale;

    PortMap ports;
    // The remembered port numbers; the command line wins.
    ports.SetRemembered(LoadRememberedPorts(settings));
    for (const QString& m : o->ports) {
        if (!ports.MapFromArgument(m)) {
            std::fprintf(
                stderr, "%s\n",
                qPrintable(QCoreApplication::translate("main", "--port 的值 '%1' 无效: 应为 N=设备")
                               .arg(m)));
            return 2;
        }
    }
    std::unique_ptr<Demo> rig;
    if (o->demo) {
        QString error;
        rig = StartDemo(*o, ports, &error);
        if (!rig) {
            std::fprintf(
                stderr, "%s\n",
                qPrintable(QCoreApplication::translate("main", "模拟设备无法启动: %1").arg(error)));
            return 1;
        }
    }

    // At scale 1 the window follows the local time of day as it is; a faster clock starts at
    // the time of day now and runs ahead of it.
    WallClock wallClock;
    std::unique_ptr<ScaledClock> fastClock;
    if (scale != 1.0) fastClock = std::make_unique<ScaledClock>(scale);
    const Clock& clock = fastClock ? static_cast<const Clock&>(*fastClock) : wallClock;
    UserPaths paths(o->data);
    QtSerialLink link(ports);
    ui::MainWindow window(TILTLINK_FACTORY_EDITION, link, ports, clock, paths);
    window.KeepPortSettingsIn(&settings);
    // The station record: --db, else the station's setting, else <data>/tiltlink.db.
    window.SetRecordTarget(
        !o->db.isEmpty() ? o->db : settings.value(QStringLiteral("record/db")).toString());
    // Devices answer in real time: on a fast clock no wait is shorter than this.
    if (scale > 1.0) window.WaitsRef().SetMinimumWallMs(ScaledWaitMinimumWallMs);
    window.show();
    window.StartUp();
    if (rig) rig->ShowControls(window);

    if (!o->tabs.isEmpty()) {
        const QStringList t = o->tabs.split(',');
        QTabWidget* strips[] = {window.Layout().SSTab1, window.Layout().SSTab2,
                                window.Layout().SSTab3};
        for (int i = 0; i < t.size() && i < 3; ++i) strips[i]->setCurrentIndex(t[i].toInt());
    }
    if (o->openPort) QTimer::singleShot(300, [&] { window.Layout().Command1->click(); });
    if (o->quitAfterMs) {
        const int ms = *o->quitAfterMs;
        const QString file = o->screenshot;
        const bool wholeScreen = rig != nullptr;  // the demo shows the control window beside it
        QTimer::singleShot(ms, [&window, file, wholeScreen] {
            if (!file.isEmpty()) {
                QPixmap picture;
                if (wholeScreen && QGuiApplication::primaryScreen())
                    picture = QGuiApplication::primaryScreen()->grabWindow(0);
                if (picture.isNull()) picture = window.grab();
                if (!picture.save(file))
                    std::fprintf(
                        stderr, "%s\n",
                        qPrintable(
                            QCoreApplication::translate("main", "无法保存图片 %1").arg(file)));
            }
            QApplication::quit();
        });
    }
    const int rc = app.exec();
    link.Close();
    return rc;
}
