// Rows as CSV (UTF-8 with a byte-order mark, like the program's other CSV files, one header
// line of the column names) or as a JSON array of objects with the same names.
#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

#include "RecordRow.h"

namespace tiltlink::record {

// One CSV field: as it is, or quoted (inner quotes doubled) when it holds a comma, a quote or a
// line break. The certificate's CSV uses it too.
QString CsvField(const QString& v);

QByteArray RowsToCsv(const std::vector<RecordRow>& rows);
QByteArray RowsToJson(const std::vector<RecordRow>& rows);

}  // namespace tiltlink::record
