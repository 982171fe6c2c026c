// Rows as CSV (UTF-8 with a byte-order mark, like the program's other CSV files, one header
// line of the column names) or as a JSON array of objects with the same names.
#pragma once
#include <QByteArray>
#include <vector>

#include "RecordRow.h"

namespace tiltlink::record {

QByteArray RowsToCsv(const std::vector<RecordRow>& rows);
QByteArray RowsToJson(const std::vector<RecordRow>& rows);

}  // namespace tiltlink::record
