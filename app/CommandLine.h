// The command line of both editions: the options in the operator's language, read into plain
// values, and the demo they ask for. main() and the tests that follow the README's recipes read
// a command line through the same code.
#pragma once
#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

#include "Demo.h"

class QCommandLineParser;

namespace tiltlink {

struct StartOptions {
    bool demo = false;
    std::uint32_t demoSeed = 0;
    QList<int> demoAddresses{2};
    int demoAdapterMs = 0;  // 0: no USB adapter in between
    bool demoCalibrated = false;
    double timeScale = 1.0;
    QStringList ports;  // "N=DEVICE", in the order given
    QString data;
    bool openPort = false;
    QString screenshot;
    std::optional<int> quitAfterMs;
    QString tabs;
    QString db;  // the station record: an SQLite file or a postgresql:// server; empty: default
};

class CommandLine {
  public:
    explicit CommandLine(bool factoryEdition);
    // Help text, description and every option.
    void AddTo(QCommandLineParser& cli) const;
    // The options of a parsed command line; nothing, with the message for the operator, when a
    // value is refused (the program then ends with exit code 2). Port mappings are checked
    // where they are applied.
    std::optional<StartOptions> Read(const QCommandLineParser& cli, QString* error) const;

  private:
    const bool factory_;
    QCommandLineOption demo_, port_, data_, openPort_, shot_, quitAfter_, tabs_, demoSeed_,
        timeScale_, demoAdapter_, demoAddresses_, demoCalibrated_, db_, lang_;
};

// The demo a command line asks for, with its port mapping made (ports 1 and 3); nothing with
// the reason when the simulated devices cannot start. Call only when options.demo is set.
std::unique_ptr<Demo> StartDemo(const StartOptions& options, PortMap& ports, QString* error);

}  // namespace tiltlink
