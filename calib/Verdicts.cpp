/*
 * Holds the pass mark of each judged calibration and turns a calculation result into a verdict.
 * Judge picks the figure that belongs to the calibration out of the result, and JudgeFigure
 * compares it with the mark from PassMarkOf. The verdict keeps figure and mark together, so its
 * texts can be formed later without the result. Word and Rule give fixed texts for records,
 * WordShown and Label translated ones for the window.
 */
#include "Verdicts.h"

#include <QCoreApplication>
#include <cmath>

namespace tiltlink {

PassMark PassMarkOf(JudgedCalibration kind) {
    switch (kind) {
        case JudgedCalibration::Precision:
            return {QStringLiteral(QT_TRANSLATE_NOOP("Verdict", "补偿后最大角度误差")), 0.1};
        case JudgedCalibration::Orthogonal:
            return {QStringLiteral(QT_TRANSLATE_NOOP("Verdict", "补偿后合成倾角偏差范围")), 0.2};
        case JudgedCalibration::Temperature:
            return {QStringLiteral(QT_TRANSLATE_NOOP("Verdict", "补偿后最大角度变化")), 0.1};
    }
    return {};
}

// The comparison alone already fails NaN; the finite test also keeps minus infinity from passing.
// With a limit of 0.1, 0.0999 passes and 0.1 does not.
bool PassesMark(double figure, double limit) { return std::isfinite(figure) && figure < limit; }

QString Verdict::Word() const { return pass ? QStringLiteral("合格") : QStringLiteral("不合格"); }

QString Verdict::Rule() const {
    return QStringLiteral("%1 < %2°").arg(mark.figure, QString::number(mark.limit));
}

QString Verdict::WordShown() const {
    return pass ? QCoreApplication::translate("Verdict", "合格")
                : QCoreApplication::translate("Verdict", "不合格");
}

QString Verdict::Label() const {
    // The figure's name is translated for the window only; Rule() keeps the recorded name.
    const QString name = QCoreApplication::translate("Verdict", mark.figure.toUtf8().constData());
    // Rounding is for display only: a figure of 0.09996 passes a limit of 0.1 yet reads 0.1000
    // here.
    const QString value = QString::number(figure, 'f', 4), limit = QString::number(mark.limit);
    return pass ? QCoreApplication::translate("Verdict", "合格  %1 %2°, 要求< %3°")
                      .arg(name, value, limit)
                : QCoreApplication::translate("Verdict", "不合格  %1 %2°, 要求< %3°")
                      .arg(name, value, limit);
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
            // Example: a largest deviation of 0.07 and a smallest of -0.05 give a spread of 0.12,
            // which passes the 0.2 mark.
            return JudgeFigure(kind, r.rows[12] - r.rows[13]);
        case JudgedCalibration::Temperature:
            // This figure is found by name, not by row, so the text must match the merit's name
            // exactly.
            for (const calc::Merit& m : r.merits)
                if (m.name == "largest angle change after (deg)") return JudgeFigure(kind, m.value);
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace tiltlink
