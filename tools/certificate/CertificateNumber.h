// The certificate's number: "TL-<station>-<yyyyMMdd>-<nnnn>", from a counter of the station
// kept in the data folder ("<data>/证书编号/<station>.txt", the last number given). Each number
// is given once: the counter goes up before the certificate is written, under a lock, so a
// certificate that fails to write leaves its number unused rather than given twice.
#pragma once
#include <QDate>
#include <QString>
#include <optional>

namespace tiltlink::ui {

// The station's name as it stands in a number and a file name: letters and digits kept, any
// other character "_"; empty becomes "STATION".
QString StationInNumber(const QString& station);

// The next number of the station, or nothing with the reason (the counter cannot be read or
// written, or holds something that is not a count: it is never started again from 1).
std::optional<QString> NextCertificateNumber(const QString& dataRoot, const QString& station,
                                             const QDate& day, QString* error);

}  // namespace tiltlink::ui
