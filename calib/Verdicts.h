// The pass marks of the calibrations and the verdict of a result against its mark: precision,
// the largest angle error after the calibration below 0.1°; orthogonal, the spread of the
// combined tilt after it below 0.2 (degrees); temperature, the largest angle change over the
// temperature range after it below 0.1°. The 4-20 mA and antenna calibrations have no mark.
#pragma once
#include <QString>
#include <optional>

#include "Calc.h"

namespace tiltlink {

enum class JudgedCalibration { Precision, Orthogonal, Temperature };

struct PassMark {
    QString figure;      // the figure of merit the mark applies to, as the operator reads it
    double limit = 0.0;  // degrees; a result passes when its figure lies below
};
PassMark PassMarkOf(JudgedCalibration kind);

// Below the mark passes; at the mark, above it or not a number does not.
bool PassesMark(double figure, double limit);

struct Verdict {
    bool pass = false;
    double figure = 0.0;
    PassMark mark;
    // "合格" or "不合格", as the station record and the certificate's keys keep it.
    QString Word() const;
    // The same word in the language of the interface.
    QString WordShown() const;
    // The decision rule, e.g. "补偿后最大角度误差 < 0.1°".
    QString Rule() const;
    // For the window, in the language of the interface: the word, the figure and the rule.
    QString Label() const;
};

// The verdict of a successful result; nothing when the result lacks the figure.
std::optional<Verdict> Judge(JudgedCalibration kind, const calc::Result& result);
Verdict JudgeFigure(JudgedCalibration kind, double figure);

}  // namespace tiltlink
