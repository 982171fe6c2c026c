// The precision (angle) calibration: record file, acceleration output, one acceleration line
// per table position, then the compensation that computes and downloads the coefficients.
#pragma once
#include <QObject>
#include <QString>
#include <optional>

#include "FlowHost.h"

namespace tiltlink {

// The sweep of the rotary table as typed: start, end and interval, degrees.
struct PrecisionRange {
    double start = 0.0, end = 0.0, interval = 0.0;
};

struct PrecisionOutcome {
    QString version = QStringLiteral(" ");  // Label35
    // Rows 27 and 28 of the result: largest angle error before and after (Label21, Label22).
    // Empty (the labels cleared) until this run has its own figures.
    std::optional<std::pair<QString, QString>> errors;
    // The result against the pass mark ("合格 ..." / "不合格 ..."); empty until judged.
    QString verdict;
    bool passed = false;
    bool downloaded = false;
    FlowEnd end;  // how the flow ended: Done when it ran to its end
};

class PrecisionFlow : public QObject {
    Q_OBJECT
  public:
    explicit PrecisionFlow(FlowHost& host) : host_(host) {}

    // "创建文件" (Command51): the record file, made anew; resets the line count.
    void CreateFile();
    // "加速度输出" (Command57).
    void AccelOutput();
    // "记录加速度" (Command49): arms the next calibration-output read; returns the caption.
    QString RecordAccel();
    // "角度补偿" (Command45).
    PrecisionOutcome AngleCompensation(const PrecisionRange& range);

    int AccelRecordCount() const { return accelRecordCount_; }

  signals:
    // The texts of the compensation changed (before the figure wait, so they show meanwhile).
    void Shown(const tiltlink::PrecisionOutcome& outcome);

  private:
    static PrecisionOutcome Stop(PrecisionOutcome o, FlowEnd end);

    FlowHost& host_;
    int accelRecordCount_ = 0;
};

}  // namespace tiltlink
