// The calibration certificate of one sensor and day: product code, address, date and time,
// station, and for each calibration of the day its figures of merit, the coefficients as
// downloaded and the charts of its error before and after; as a PDF for people and a CSV for
// programs, in a folder per product code.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>

#include "CalibrationLog.h"
#include "FactoryInfoFlow.h"

namespace tiltlink::ui {

// The product codes this session knows, each for the address it belongs to: read from that
// sensor, written into it, or confirmed in the composer while the window followed it. A
// certificate takes its sensor's code from here and never another address's; an address with
// nothing known is asked.
class ProductCodeBook {
  public:
    using Origin = ProductCodeOrigin;
    // A read that found no code forgets what was known: the sensor is asked again next time.
    // A code written to one address no longer counts as composed for another.
    void Note(std::uint8_t address, const QString& code, Origin origin);
    std::optional<QString> CodeFor(std::uint8_t address) const;

  private:
    struct Known {
        QString code;
        Origin origin;
    };
    std::map<std::uint8_t, Known> known_;
};

struct CertificateInfo {
    QString productCode;
    std::uint8_t address = 0;
    QString station;
    QDateTime at;
    QList<CalibrationEntry> entries;
};

// "<data>/证书/<product code>/<address>号-<yyyyMMdd>": the day's file of the sensor.
QString CertificateBase(const QString& dataRoot, const CertificateInfo& info);
// The CSV text: one value per line (section, name, value); numbers with 9 significant digits,
// which is every digit a single-precision coefficient has. After all of those, the points of
// the charts: "<kind>图,<chart>/<标定前|标定后>/<x>,<y>".
QByteArray CertificateCsv(const CertificateInfo& info);
// The PDF on A4: an empty product code is shown as "(未读出)".
bool WriteCertificatePdf(const QString& path, const CertificateInfo& info);
// Why no certificate is written for a sensor without a calibration on the day of `info.at`.
QString NoCalibrationText(const CertificateInfo& info);
// Writes both files; the paths written, or nothing with the reason (no calibration of the
// day among them: nothing is written then).
std::optional<QStringList> MakeCertificate(const QString& dataRoot, const CertificateInfo& info,
                                           QString* error);

}  // namespace tiltlink::ui
