// The expanded uncertainty of a calibration's result and the rounding of the results to it.
// The standard uncertainty combines the scatter the fit leaves (the residuals' standard
// deviation s_res) with the resolution of the readings (0.01°, a rectangular distribution of
// width 0.01°): u = sqrt(s_res² + (0.01/√12)²); the expanded uncertainty U = 2u (k = 2) is
// given to two significant digits and every result of the calibration to the same decimal place.
#pragma once
#include <QString>
#include <optional>

#include "CalibrationLog.h"

namespace tiltlink::ui {

inline constexpr double ReadingResolutionDeg = 0.01;
inline constexpr double CoverageFactor = 2.0;

struct Uncertainty {
    double residualSd = 0.0;  // s_res (degrees)
    double standard = 0.0;    // u
    double expanded = 0.0;    // U = k·u, rounded to two significant digits
    int decimals = 0;         // the decimal place of U's last digit, and of the results
};

// From s_res. A value that is not finite or below zero gives nothing.
std::optional<Uncertainty> UncertaintyFrom(double residualSd);

// s_res of a calibration: the root mean square of the residuals its calculation reports. The
// precision calibration reports it as a figure of merit (both angles at every reading after
// the fit); the others give the residuals as the points of their figures' "after" series
// (orthogonal: each slope reading's deviation from its slope's mean; temperature: each angle's
// change over the soaks). Nothing when the entry holds neither.
std::optional<double> ResidualSd(const CalibrationEntry& entry);

// v rounded to `decimals` places, as text; a result that rounds to zero is "0.00…" without a
// sign.
QString Rounded(double v, int decimals);

}  // namespace tiltlink::ui
