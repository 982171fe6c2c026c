// Tiltlink: both editions start here; the edition is fixed when the program is built.
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSocketNotifier>
#include <QTabWidget>
#include <QTimer>
#include <QTranslator>
#include <csignal>
#include <cstdio>

#include "Clock.h"
#include "Demo.h"
#include "Form1Layout.h"
#include "MainWindow.h"
#include "PortSettings.h"
#include "PortSettingsDialog.h"
#include "QtSerialLink.h"

#ifndef TILTLINK_FACTORY_EDITION
#define TILTLINK_FACTORY_EDITION 0
#endif

using namespace tiltlink;

namespace {

// The command line of both editions, in the operator's language.
struct Options {
    QCommandLineOption demo{
        "demo", QStringLiteral("在程序内启动模拟传感器总线(地址2,串口1)和模拟温箱(串口3)。")};
    QCommandLineOption port{
        "port", QStringLiteral("把串口号N对应到设备,例如 --port 1=/dev/ttyUSB0 (可重复)。"),
        "N=DEVICE"};
    QCommandLineOption data{
        "data", QStringLiteral("代表Windows路径中各盘符的文件夹(默认 ~/tiltlink)。"), "DIR"};
    QCommandLineOption openPort{"open-port", QStringLiteral("窗口出现后按一次\"打开串口\"。")};
    QCommandLineOption shot{
        "screenshot", QStringLiteral("把主窗口的图片存到FILE(与 --quit-after 一起用)。"), "FILE"};
    QCommandLineOption quitAfter{"quit-after", QStringLiteral("MS毫秒后结束程序。"), "MS"};
    QCommandLineOption tabs{"tabs", QStringLiteral("三个标签栏显示第A、B、C页,例如 0,1,2。"),
                            "A,B,C"};
    QCommandLineOption demoSeed{
        "demo-seed",
        QStringLiteral("模拟传感器的误差组: 0为理想传感器(用户版默认),其它数字为各有真实误差的"
                       "传感器(工厂版默认1)。"),
        "N"};
    QCommandLineOption timeScale{
        "time-scale",
        QStringLiteral("程序时钟比实际时间快N倍(默认1): 60时一分钟的等待和超时一秒钟过完。"
                       "用于模拟演示;接真实传感器时回答的超时也会变短。"),
        "N"};
    QCommandLineOption demoAdapter{
        "demo-adapter",
        QStringLiteral("模拟传感器的数据像经过USB转串口那样分块到达: 每MS毫秒(1-255)一块,"
                       "FTDI转换器为16。"),
        "MS"};
    QCommandLineOption demoAddresses{
        "demo-addresses",
        QStringLiteral("模拟传感器的地址,例如 2,3,4 用于三个传感器的温度标定(默认2)。"
                       "几个传感器同时连续输出会互相干扰,和真实总线一样: 先设为单次输出。"),
        "LIST"};

    void AddTo(QCommandLineParser& cli) const {
        cli.setApplicationDescription(QStringLiteral("双轴串口倾角传感器的电脑软件。"));
        cli.addHelpOption();
        cli.addOptions({demo, demoSeed, demoAddresses, demoAdapter, port, data, openPort, shot,
                        quitAfter, tabs, timeScale});
    }
};

void LoadChinese(QCoreApplication& app, QTranslator& t) {
    if (t.load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_",
               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&t);
}

const char* ProgramName() { return TILTLINK_FACTORY_EDITION ? "tiltlink-factory" : "tiltlink"; }

bool AsksForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--help" || a == "-h" || a == "-?" || a == "--help-all") return true;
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
    // The help needs no window, so it works over SSH and on a headless station.
    if (AsksForHelp(argc, argv)) {
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationName(ProgramName());
        QTranslator chinese;
        LoadChinese(core, chinese);
        QCommandLineParser cli;
        Options().AddTo(cli);
        cli.process(core);  // prints the help and ends the program
        return 0;
    }
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "%s: 没有图形显示。请在桌面上启动,或用 ./scripts/demo.sh、"
                     "xvfb-run -a %s --demo,或设 QT_QPA_PLATFORM=offscreen。\n",
                     ProgramName(), ProgramName());
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramName());
    QApplication::setQuitOnLastWindowClosed(false);
    EndOnStopSignals(&app);
    QTranslator qtChinese;
    LoadChinese(app, qtChinese);

    QCommandLineParser cli;
    const Options o;
    o.AddTo(cli);
    const QCommandLineOption &demo = o.demo, &port = o.port, &data = o.data, &openPort = o.openPort,
                             &shot = o.shot, &quitAfter = o.quitAfter, &tabs = o.tabs,
                             &demoSeed = o.demoSeed, &timeScale = o.timeScale,
                             &demoAddresses = o.demoAddresses, &demoAdapter = o.demoAdapter;
    cli.process(app);

    double scale = 1.0;
    if (cli.isSet(timeScale)) {
        const auto parsed = ParseTimeScale(cli.value(timeScale));
        if (!parsed) {
            std::fprintf(stderr, "--time-scale 的值 '%s' 无效: 应为大于0、不超过%g的数\n",
                         qPrintable(cli.value(timeScale)), MaxTimeScale);
            return 2;
        }
        scale = *parsed;
    }

    PortMap ports;
    // The port numbers the user gave devices before (串口设置); the command line wins.
    QSettings settings(QStringLiteral("tiltlink"), QStringLiteral("tiltlink"));
    ports.SetRemembered(LoadRememberedPorts(settings));
    for (const QString& m : cli.values(port)) {
        if (!ports.MapFromArgument(m)) {
            std::fprintf(stderr, "--port 的值 '%s' 无效: 应为 N=设备\n", qPrintable(m));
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
                std::fprintf(stderr, "--demo-addresses 的值 '%s' 无效: 应为互不相同的0到255\n",
                             qPrintable(cli.value(demoAddresses)));
                return 2;
            }
            addresses.append(n);
        }
        if (addresses.isEmpty()) addresses = {2};
        int adapterMs = 0;
        if (cli.isSet(demoAdapter)) {
            bool ok = false;
            adapterMs = cli.value(demoAdapter).toInt(&ok);
            if (!ok || adapterMs < 1 || adapterMs > 255) {
                std::fprintf(stderr, "--demo-adapter 的值 '%s' 无效: 应为1到255的毫秒数\n",
                             qPrintable(cli.value(demoAdapter)));
                return 2;
            }
        }
        rig = Demo::Start(ports, seed, scale, &error, addresses);
        if (rig) rig->SetAdapterLatency(adapterMs);
        if (!rig) {
            std::fprintf(stderr, "模拟设备无法启动: %s\n", qPrintable(error));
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
    window.ToolsMenu()->addAction(QStringLiteral("串口设置..."), &window, [&] {
        ui::PortSettingsDialog dialog(ports.Remembered(), &window);
        if (dialog.exec() != QDialog::Accepted) return;
        ports.SetRemembered(dialog.Mapping());
        SaveRememberedPorts(settings, ports.Remembered());
        window.RefreshPortTooltip();
    });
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
                    std::fprintf(stderr, "无法保存图片 %s\n", qPrintable(file));
            }
            QApplication::quit();
        });
    }
    const int rc = app.exec();
    link.Close();
    return rc;
}
