// What the calibrations of this session downloaded, per sensor address: the kind, when, the
// figures of merit the calculation gave, the coefficients exactly as sent (single precision)
// and the figures of the result (errors before and after). The calibration certificate is made
// from it.
#pragma once
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "Calc.h"
#include "Verdicts.h"

namespace tiltlink {

struct CalibrationEntry {
    QString kind;  // "精度标定", "正交标定", "温度补偿"
    QDateTime at;
    QList<std::pair<QString, double>> merits;  // name, value
    std::vector<float> coefficients;           // as downloaded
    // The figures of the calculation as they were shown after it, so the certificate can draw
    // them again; the result itself is gone by then.
    std::vector<calc::Figure> figures;
    // The result against its pass mark; none for a calibration without a mark.
    std::optional<Verdict> verdict;
};

class CalibrationLog {
  public:
    // Records a download: rows first..first+count-1 (1-based) of the result are the values
    // sent; merits are the result's figures of merit, plus any the flow names.
    void Add(std::uint8_t address, const QString& kind, const calc::Result& result, int first,
             int count, QList<std::pair<QString, double>> extraMerits = {},
             std::optional<Verdict> verdict = std::nullopt);
    QList<CalibrationEntry> Entries(std::uint8_t address) const { return entries_.value(address); }
    // The entries of one address made on the given day, oldest first.
    QList<CalibrationEntry> EntriesOfDay(std::uint8_t address, const QDate& day) const {
        QList<CalibrationEntry> out;
        for (const CalibrationEntry& e : entries_.value(address))
            if (e.at.date() == day) out.append(e);
        return out;
    }
    // Called after every entry (the automatic certificate).
    std::function<void(std::uint8_t address)> added;

  private:
    QMap<int, QList<CalibrationEntry>> entries_;
};

}  // namespace tiltlink
