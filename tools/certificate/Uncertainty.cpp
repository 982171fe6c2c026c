#include "Uncertainty.h"

#include <QRegularExpression>
#include <cmath>
#include <string_view>

namespace tiltlink::ui {

std::optional<Uncertainty> UncertaintyFrom(double residualSd) {
    if (!std::isfinite(residualSd) || residualSd < 0) return std::nullopt;
    Uncertainty out;
    out.residualSd = residualSd;
    const double resolution = ReadingResolutionDeg / std::sqrt(12.0);
    out.standard = std::sqrt(residualSd * residualSd + resolution * resolution);
    const double U = CoverageFactor * out.standard;
    // Two significant digits: the place of the second digit. Rounding may carry into the next
    // decade (0.0996 -> 0.10): then the second digit stands one place further left.
    int decimals = 1 - static_cast<int>(std::floor(std::log10(U)));
    double rounded = std::round(U * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    if (rounded >= std::pow(10.0, 2 - decimals)) {
        --decimals;
        rounded = std::round(U * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    }
    out.expanded = rounded;
    out.decimals = decimals;
    return out;
}

std::optional<double> ResidualSd(const CalibrationEntry& entry) {
    for (const auto& [name, value] : entry.merits)
        if (name == QStringLiteral("补偿后角度误差均方根(度)") && std::isfinite(value))
            return std::abs(value);
    double sumSq = 0.0;
    long long n = 0;
    for (const calc::Figure& f : entry.figures)
        for (const calc::Series& s : f.series) {
            const std::string_view name = s.name;
            if (name != "after" && !name.ends_with(" after")) continue;
            for (const calc::Point& p : s.points)
                if (std::isfinite(p.y)) {
                    sumSq += p.y * p.y;
                    ++n;
                }
        }
    if (n == 0) return std::nullopt;
    return std::sqrt(sumSq / static_cast<double>(n));
}

QString Rounded(double v, int decimals) {
    if (!std::isfinite(v)) return QStringLiteral("—");
    QString text;
    if (decimals >= 0) {
        text = QString::number(v, 'f', decimals);
    } else {
        // U of ten or more: the result to tens (or hundreds).
        const double step = std::pow(10.0, -decimals);
        text = QString::number(std::round(v / step) * step, 'f', 0);
    }
    // "-0.000" holds no digit but zero: the sign would say something that is not there.
    if (text.startsWith(QLatin1Char('-')) &&
        !text.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        text.remove(0, 1);
    return text;
}

}  // namespace tiltlink::ui
