/*
 * Cuts a run of rows out of a calculation result, checks each value and packs them into one
 * download block. Any failure returns before the block is built.
 */
#include "Downloads.h"

#include <QCoreApplication>
#include <cmath>
#include <limits>

namespace tiltlink {

std::optional<Bytes> CoefficientBlock(std::uint8_t address, std::uint8_t enableCode,
                                      std::uint8_t opCode, const std::vector<double>& rows,
                                      int first, int count, QString* error) {
    // With first = 5 and count = 3 the result needs 7 rows. first must be at least 1.
    if (static_cast<int>(rows.size()) < first - 1 + count) {
        *error = QCoreApplication::translate("Downloads", "结果只有%1行,需要%2行")
                     .arg(rows.size())
                     .arg(first - 1 + count);
        return std::nullopt;
    }
    std::vector<double> values(rows.begin() + (first - 1), rows.begin() + (first - 1 + count));
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        // NaN and infinity fail the first test, and finite values too large for a float the
        // second. The message counts rows as the result does, so i = 0 is reported as row first.
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
            *error = QCoreApplication::translate("Downloads", "第%1行不是有效数值")
                         .arg(first + static_cast<int>(i));
            return std::nullopt;
        }
    }
    return BuildDownloadBlock(address, enableCode, opCode, FloatPayload(values));
}

}  // namespace tiltlink
