// Temperature compensation: the record files of chamber runs turned into temperature
// coefficients. The sensor is prepared, its two reference values are read, the temperature
// operation runs on up to five record files and its 18 values are downloaded after a
// plausibility test.
#pragma once
#include <QObject>
#include <QString>
#include <array>
#include <optional>

#include "FlowHost.h"

namespace tiltlink {

// What the path window and the mode buttons collect (str1 to str5, CompMode).
struct TemperatureInputs {
    std::array<QString, 5> paths;
    double mode = 0.0;  // 0 zero-point compensation (only the first path), 1 full
    double startC = 0.0, endC = 0.0;
};

struct TemperatureOutcome {
    QString plausibility;           // for Label52; empty when there is nothing to say
    bool reachedComponent = false;  // the mode must be chosen again before the next run
    bool downloaded = false;
    FlowEnd end;  // how the flow ended: Done when it downloaded
    // After a download: the largest angle change over the temperature range before and after
    // the compensation, and the result against the pass mark. Empty otherwise.
    QString result;
    QString verdict;      // "合格" or "不合格", in the language of the interface
    QString verdictRule;  // the figure and the rule, for the verdict's tooltip
    bool passed = false;
};

// The two values of the 15-byte reply to OpReadValues: bytes 5-8 and 9-12 as unsigned
// 32-bit numbers, most significant byte first, each divided by 10000.
std::optional<std::pair<double, double>> DecodeReadValues(const QByteArray& reply);

// The plausibility test of the first eight single-precision values of a block: the text
// for Label52 and whether the block is sent.
struct Plausibility {
    QString text;
    bool send = true;
};
Plausibility TemperaturePlausibility(const std::vector<double>& rows);

// The captions of the five paths of the path window, in order.
extern const std::array<const char*, 5> TemperaturePathCaptions;
// The caption of path i (0..4) in the language of the interface.
QString TemperaturePathCaption(int i);

class TemperatureFlow : public QObject {
    Q_OBJECT
  public:
    explicit TemperatureFlow(FlowHost& host) : host_(host) {}

    // "温度补偿" (Command76).
    TemperatureOutcome Compensate(const TemperatureInputs& in);
    // "取消温度补偿" (Command77): the cancel pair, no question.
    void Cancel();

    // How long the 15-byte reply may take, program milliseconds: 15 bytes at the slowest
    // rate (4800 baud) take 31 ms; the rest is the firmware's time to answer.
    static constexpr int ReadValuesTimeoutMs = 1000;

  private:
    TemperatureOutcome Run(const TemperatureInputs& in);

    FlowHost& host_;
};

}  // namespace tiltlink
