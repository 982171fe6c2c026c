#include "ChartScale.h"

#include <algorithm>
#include <cmath>

namespace tiltlink::ui {

void ValueRange::Add(double v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
}

// A step of 1, 2 or 5 times a power of ten that cuts `span` into about seven parts.
static double TickStep(double span) {
    const double raw = span / 7.0;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= raw) return m * power;
    return 10.0 * power;
}

AxisScale ScaleFor(ValueRange r, double fallbackHalfWidth, bool whole) {
    if (r.Empty()) r = {0.0, 1.0};
    double margin = (r.hi - r.lo) * 0.06;
    if (margin == 0.0) margin = std::max(fallbackHalfWidth, std::abs(r.hi) * 0.1);
    AxisScale s;
    s.lo = r.lo - margin;
    s.hi = r.hi + margin;
    s.step = TickStep(s.hi - s.lo);
    if (whole) s.step = std::max(1.0, std::round(s.step));
    s.decimals = std::max(0, -static_cast<int>(std::floor(std::log10(s.step))));
    return s;
}

std::vector<double> AxisScale::Ticks() const {
    std::vector<double> ticks;
    // A range too wide for a double (points near its limits) has no ticks.
    if (!std::isfinite(step) || !(step > 0.0) || !std::isfinite(lo / step)) return ticks;
    for (long long k = static_cast<long long>(std::ceil(lo / step)); k * step <= hi; ++k)
        ticks.push_back(k == 0 ? 0.0 : static_cast<double>(k) * step);
    return ticks;
}

QString AxisScale::Label(double tick) const {
    // A tick that rounds to zero at the shown decimals is written as zero, without its sign.
    const QString text = QString::number(tick, 'f', decimals);
    return text.toDouble() == 0.0 ? QString::number(0.0, 'f', decimals) : text;
}

}  // namespace tiltlink::ui
