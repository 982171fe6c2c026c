#include "Verdicts.h"

#include <cmath>

namespace tiltlink {

PassMark PassMarkOf(JudgedCalibration kind) {
    switch (kind) {
        case JudgedCalibration::Precision:
            return {QStringLiteral("补偿后最大角度误差"), 0.1};
        case JudgedCalibration::Orthogonal:
            return {QStringLiteral("补偿后合成倾角偏差范围"), 0.2};
        case JudgedCalibration::Temperature:
            return {QStringLiteral("补偿后最大角度变化"), 0.1};
    }
    return {};
}

bool PassesMark(double figure, double limit) { return std::isfinite(figure) && figure < limit; }

QString Verdict::Word() const { return pass ? QStringLiteral("合格") : QStringLiteral("不合格"); }

QString Verdict::Rule() const {
    return QStringLiteral("%1 < %2°").arg(mark.figure, QString::number(mark.limit));
}

QString Verdict::Label() const {
    return QStringLiteral("%1  %2 %3°, 要求< %4°")
        .arg(Word(), mark.figure, QString::number(figure, 'f', 4), QString::number(mark.limit));
}

Verdict JudgeFigure(JudgedCalibration kind, double figure) {
    Verdict v;
    v.mark = PassMarkOf(kind);
    v.figure = figure;
    v.pass = PassesMark(figure, v.mark.limit);
    return v;
}

std::optional<Verdict> Judge(JudgedCalibration kind, const calc::Result& r) {
    if (!r.ok) return std::nullopt;
    switch (kind) {
        case JudgedCalibration::Precision:
            // Row 28: the largest angle error after the calibration.
            if (r.rows.size() < 28) return std::nullopt;
            return JudgeFigure(kind, r.rows[27]);
        case JudgedCalibration::Orthogonal:
            // Rows 13 and 14: largest and smallest deviation after; the check looks at their
            // spread.
            if (r.rows.size() < 14) return std::nullopt;
            return JudgeFigure(kind, r.rows[12] - r.rows[13]);
        case JudgedCalibration::Temperature:
            for (const calc::Merit& m : r.merits)
                if (m.name == "largest angle change after (deg)") return JudgeFigure(kind, m.value);
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace tiltlink
