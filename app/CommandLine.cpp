/*
 * Turns the program's arguments into plain start values and starts the demo they ask for. The
 * constructor builds the option objects, AddTo registers them with a parser, and Read looks the
 * same objects up again once that parser has processed the arguments. Read stops at the first
 * value it refuses, so a StartOptions that comes back has passed its checks as a whole. StartDemo
 * then takes the demo values from it and hands back the running devices.
 */
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include "Clock.h"
#include "Language.h"

namespace tiltlink {

// The texts are translated while the options are constructed, so the translator must be installed
// before this object is made; main() does it in that order. An option with a value name ("DIR",
// "MS") takes a value, one without is a plain switch. The edition matters only for the default
// seed in Read.
CommandLine::CommandLine(bool factoryEdition)
    : factory_(factoryEdition),
      demo_("demo",
            QCoreApplication::translate(
                "CommandLine", "在程序内启动模拟传感器总线(地址2,串口1)和模拟温箱(串口3)。")),
      port_("port",
            QCoreApplication::translate(
                "CommandLine", "把串口号N对应到设备,例如 --port 1=/dev/ttyUSB0 (可重复)。"),
            "N=DEVICE"),
      data_("data",
            QCoreApplication::translate("CommandLine",
                                        "代表Windows路径中各盘符的文件夹(默认 ~/tiltlink)。"),
            "DIR"),
      openPort_("open-port",
                QCoreApplication::translate("CommandLine", "窗口出现后按一次\"打开串口\"。")),
      shot_("screenshot",
            QCoreApplication::translate("CommandLine",
                                        "把主窗口的图片存到FILE(与 --quit-after 一起用)。"),
            "FILE"),
      quitAfter_("quit-after", QCoreApplication::translate("CommandLine", "MS毫秒后结束程序。"),
                 "MS"),
      tabs_("tabs",
            QCoreApplication::translate("CommandLine", "三个标签栏显示第A、B、C页,例如 0,1,2。"),
            "A,B,C"),
      demoSeed_("demo-seed",
                QCoreApplication::translate(
                    "CommandLine",
                    "模拟传感器的误差组: 0为理想传感器(用户版默认),其它数字为各有真实"
                    "误差的传感器(工厂版默认1)。"),
                "N"),
      timeScale_("time-scale",
                 QCoreApplication::translate(
                     "CommandLine",
                     "程序时钟比实际时间快N倍(默认1): 60时一分钟的等待和超时一秒钟过完。"
                     "用于模拟演示;接真实传感器时回答的超时也会变短。"),
                 "N"),
      demoAdapter_(
          "demo-adapter",
          QCoreApplication::translate("CommandLine",
                                      "模拟传感器的数据像经过USB转串口那样分块到达: 每MS毫秒(1-255)"
                                      "一块,FTDI转换器为16。"),
          "MS"),
      demoAddresses_("demo-addresses",
                     QCoreApplication::translate(
                         "CommandLine",
                         "模拟传感器的地址,例如 2,3,4 用于三个传感器的温度标定(默认2)。"
                         "几个传感器同时连续输出会互相干扰,和真实总线一样: 先设为单次"
                         "输出。"),
                     "LIST"),
      demoCalibrated_(
          "demo-calibrated",
          QCoreApplication::translate(
              "CommandLine", "模拟传感器出厂时已做过精度标定,可直接练习正交标定和温度标定。")),
      db_("db",
          QCoreApplication::translate(
              "CommandLine",
              "标定记录: SQLite文件,或共用的服务器 postgresql://用户@主机/数据库"
              "(记录先存在数据文件夹的 tiltlink.db,服务器可达时再上传)。"
              "默认为数据文件夹中的 tiltlink.db。"),
          "DB"),
      // Read before the parser too (the translators come before these texts are made): see
      // ChosenLanguage.
      lang_("lang",
            QCoreApplication::translate("CommandLine",
                                        "界面语言: zh 为中文, en 为英文。不给时按设置 "
                                        "ui/language, 再按系统语言(英文系统为英文, 其它为中文)。"),
            "zh|en") {}

// Call it before the parser processes the arguments: an option not registered by then counts as
// unknown, and process() ends the program with an error.
void CommandLine::AddTo(QCommandLineParser& cli) const {
    cli.setApplicationDescription(
        QCoreApplication::translate("CommandLine", "双轴串口倾角传感器的电脑软件。"));
    cli.addHelpOption();
    cli.addVersionOption();
    // The help lists the options in this order, with the demo group first. A new option member has
    // to be added here as well as in the constructor.
    cli.addOptions({demo_, demoSeed_, demoAddresses_, demoAdapter_, demoCalibrated_, port_, data_,
                    db_, openPort_, shot_, quitAfter_, tabs_, timeScale_, lang_});
}

// Needs a parser that has already processed its arguments. error must point to a string, which is
// written only when nothing is returned.
std::optional<StartOptions> CommandLine::Read(const QCommandLineParser& cli, QString* error) const {
    StartOptions o;
    if (cli.isSet(timeScale_)) {
        const auto parsed = ParseTimeScale(cli.value(timeScale_));
        if (!parsed) {
            *error = QCoreApplication::translate(
                         "CommandLine", "--time-scale 的值 '%1' 无效: 应为大于0、不超过%2的数")
                         .arg(cli.value(timeScale_))
                         .arg(MaxTimeScale);
            return std::nullopt;
        }
        o.timeScale = *parsed;
    }
    // Only checked, not stored: main() has already chosen the language from the raw arguments. A
    // wrong code is refused here.
    if (cli.isSet(lang_) && !LanguageFromCode(cli.value(lang_))) {
        *error = QCoreApplication::translate("CommandLine", "--lang 的值 '%1' 无效: 应为 zh 或 en")
                     .arg(cli.value(lang_));
        return std::nullopt;
    }
    // Options that were not given yield empty strings, and main() takes empty as "not given": an
    // empty db falls back to the stored setting, empty tabs leave the tabs alone.
    o.ports = cli.values(port_);
    o.data = cli.value(data_);
    o.db = cli.value(db_);
    o.openPort = cli.isSet(openPort_);
    o.screenshot = cli.value(shot_);
    // Stays without a value when the option is absent, because 0 is a real request: quit as soon
    // as the event loop runs.
    if (cli.isSet(quitAfter_)) o.quitAfterMs = cli.value(quitAfter_).toInt();
    o.tabs = cli.value(tabs_);
    o.demo = cli.isSet(demo_);
    o.demoCalibrated = cli.isSet(demoCalibrated_);
    // Tests whether the option is present, not its value, so --demo-seed 0 gives ideal sensors in
    // the factory edition too.
    o.demoSeed = cli.isSet(demoSeed_) ? cli.value(demoSeed_).toUInt() : (factory_ ? 1u : 0u);
    if (cli.isSet(demoAddresses_)) {
        // Drops the default address 2 first; otherwise "3,4" would give 2, 3, 4 and an explicit
        // "2" would be refused as a duplicate.
        o.demoAddresses.clear();
        for (const QString& a : cli.value(demoAddresses_).split(',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int n = a.trimmed().toInt(&ok);
            // Demo::Start narrows each address to 8 bits, where 256 would turn into 0. With
            // "2,3,2" the third entry is refused because the list already holds 2.
            if (!ok || n < 0 || n > 255 || o.demoAddresses.contains(n)) {
                *error = QCoreApplication::translate(
                             "CommandLine", "--demo-addresses 的值 '%1' 无效: 应为互不相同的0到255")
                             .arg(cli.value(demoAddresses_));
                return std::nullopt;
            }
            o.demoAddresses.append(n);
        }
        // A value without any entry, such as ",", falls back to the default so that the demo still
        // has a sensor.
        if (o.demoAddresses.isEmpty()) o.demoAddresses = {2};
    }
    if (cli.isSet(demoAdapter_)) {
        bool ok = false;
        o.demoAdapterMs = cli.value(demoAdapter_).toInt(&ok);
        // 0 is refused although it is the field's default: going without an adapter is asked for
        // by leaving the option out.
        if (!ok || o.demoAdapterMs < 1 || o.demoAdapterMs > 255) {
            *error = QCoreApplication::translate(
                         "CommandLine", "--demo-adapter 的值 '%1' 无效: 应为1到255的毫秒数")
                         .arg(cli.value(demoAdapter_));
            return std::nullopt;
        }
    }
    return o;
}

// The returned Demo owns the devices behind the mapped ports and stops them when destroyed, so the
// caller must keep it for as long as the ports are used.
std::unique_ptr<Demo> StartDemo(const StartOptions& o, PortMap& ports, QString* error) {
    DemoSetup setup;
    setup.seed = o.demoSeed;
    setup.addresses = o.demoAddresses;
    setup.precisionCalibrated = o.demoCalibrated;
    // The simulated devices get the same scale as main()'s clock, so waits and answers keep the
    // same pace.
    auto demo = Demo::Start(ports, setup, o.timeScale, error);
    if (demo) demo->SetAdapterLatency(o.demoAdapterMs);
    return demo;
}

}  // namespace tiltlink
