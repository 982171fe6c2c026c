/*
 * Builds one entry for a download and appends it to the list of its sensor address. Add copies
 * what must outlive the calculation result: merits under their translated names, the sent rows in
 * single precision, and the figures.
 */
#include "CalibrationLog.h"

namespace tiltlink {

// The calculation's figures of merit under the names the operator reads.
static QString MeritName(const std::string& name) {
    // The left texts must match the calculation's merit names exactly. A name not listed gives an
    // empty string, and Add then leaves that merit out.
    static const std::pair<const char*, const char*> names[] = {
        {"largest deviation before (deg)", "补偿前最大偏差(度)"},
        {"smallest deviation before (deg)", "补偿前最小偏差(度)"},
        {"largest deviation after (deg)", "补偿后最大偏差(度)"},
        {"smallest deviation after (deg)", "补偿后最小偏差(度)"},
        {"spread before (deg)", "补偿前偏差范围(度)"},
        {"spread after (deg)", "补偿后偏差范围(度)"},
        {"largest angle error before (deg)", "补偿前最大角度误差(度)"},
        {"largest angle error after (deg)", "补偿后最大角度误差(度)"},
        {"rms angle error after (deg)", "补偿后角度误差均方根(度)"},
        {"reference temperature (degC)", "参考温度(摄氏度)"},
        {"largest angle change before (deg)", "补偿前最大角度变化(度)"},
        {"largest angle change after (deg)", "补偿后最大角度变化(度)"},
    };
    for (const auto& [from, to] : names)
        if (name == from) return QString::fromUtf8(to);
    return {};
}

void CalibrationLog::Add(std::uint8_t address, const QString& kind, const calc::Result& result,
                         int first, int count, QList<std::pair<QString, double>> extraMerits,
                         std::optional<Verdict> verdict) {
    CalibrationEntry e;
    e.kind = kind;
    e.at = QDateTime::currentDateTime();
    e.merits = std::move(extraMerits);
    for (const auto& m : result.merits)
        if (const QString name = MeritName(m.name); !name.isEmpty())
            e.merits.append({name, m.value});
    // i is 1-based: first = 1 and count = 3 copy rows[0] to rows[2]. Missing rows end the loop
    // early, and first must be at least 1.
    for (int i = first; i < first + count && i - 1 < static_cast<int>(result.rows.size()); ++i)
        e.coefficients.push_back(static_cast<float>(result.rows[static_cast<std::size_t>(i - 1)]));
    e.figures = result.figures;
    e.verdict = verdict;
    entries_[address].append(e);
    // Called last, so a listener that asks for Entries already finds the new one.
    if (added) added(address);
}

}  // namespace tiltlink
