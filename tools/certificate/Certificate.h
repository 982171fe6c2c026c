// The calibration certificate of one sensor and day: its number on every page, product code,
// model, address, date and time, station, operator and a field for who approves it; the room
// temperature and the reference equipment with their due dates; for each calibration of the
// day its results before and after with their expanded uncertainty and the decision rule, the
// coefficients as downloaded (and the block as sent, the record files' SHA-256 and the station
// record's row when known) and the charts of its error before and after; as a PDF/A-1b for
// people and archives and a CSV for programs, in a folder per product code.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <utility>

#include "CalibrationLog.h"
#include "FactoryInfoFlow.h"
#include "StationSettings.h"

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

// What is known of a calibration beyond its log entry. Each field may be empty: the
// certificate then shows "—".
struct EntryTrace {
    QByteArray blockSent;      // the coefficient block exactly as sent
    QStringList recordFiles;   // the record files the calculation read (paths)
    QString recordRow;         // the station record's row the result is kept in
    QString chamberProgramme;  // a temperature calibration: the chamber's programme
    QString temperaturesReached;
    // Further rows of the station record the certificate shows: the download of the block and,
    // for a temperature calibration, the chamber run.
    QString downloadRow;
    QString runRow;
    // The record files as the station record keeps them (name, SHA-256 when the calibration
    // read them); shown where no path is known.
    QList<std::pair<QString, QString>> recordedFiles;
};

struct CertificateInfo {
    QString productCode;
    std::uint8_t address = 0;
    QString station;
    QDateTime at;
    QList<CalibrationEntry> entries;
    // Empty: MakeCertificate takes the station's next number.
    QString number;
    QString operatorName;
    std::optional<double> roomTemperatureC;
    std::array<ReferenceEquipment, 3> references;  // by ReferenceRole
    QList<EntryTrace> traces;                      // by entry; one missing is not known
};

// "判定规则: ...": how 合格 and 不合格 are decided.
QString DecisionRuleText();
// The model the product code names (the part before its first "-"); empty when none.
QString ProductModel(const QString& productCode);
// The reference equipment the day's calibrations used: the turntable for precision and
// orthogonal, the chamber for temperature, the meter for 4-20 mA.
QList<ReferenceRole> ReferencesUsed(const CertificateInfo& info);
// One result of a calibration before and after the adjustment (a figure of merit the
// calculation gives for both, or only one of them).
struct ResultRow {
    QString item;  // e.g. "最大角度误差(度)"
    std::optional<double> before, after;
    bool degrees = true;  // rounded to the uncertainty's place; otherwise to 0.01
};
QList<ResultRow> ResultRows(const CalibrationEntry& entry);
// The expanded uncertainty (k = 2) of a calibration as the certificate prints it; "—" without one.
QString PrintedUncertainty(const CalibrationEntry& entry);
// The certificate's verdict: "不合格" when one calibration failed its mark, "合格" when at least
// one was judged and none failed, empty when none was judged.
QString CertificateVerdict(const CertificateInfo& info);

// "<data>/证书/<product code>/<address>号-<yyyyMMdd>": the day's file of the sensor.
QString CertificateBase(const QString& dataRoot, const CertificateInfo& info);
// The CSV text: one value per line (section, name, value); numbers with 9 significant digits,
// which is every digit a single-precision coefficient has. After all of those, the points of
// the charts: "<kind>图,<chart>/<标定前|标定后>/<x>,<y>".
QByteArray CertificateCsv(const CertificateInfo& info);
// The lines that come after all of CertificateCsv's, which older readers know: the number,
// model, operator and approver, the decision rule, the room temperature, the reference
// equipment, and per calibration its results before and after, s_res and U, the chamber's
// programme, the block as sent, the record files with their SHA-256 and the record's row.
QByteArray CertificateAuditCsv(const CertificateInfo& info);
// The PDF/A-1b on A4: an empty product code is shown as "(未读出)".
bool WriteCertificatePdf(const QString& path, const CertificateInfo& info);
// Why no certificate is written for a sensor without a calibration on the day of `info.at`.
QString NoCalibrationText(const CertificateInfo& info);
// Writes both files (the CSV is CertificateCsv then CertificateAuditCsv); without a number in
// `info` the station's next one is taken first. The paths written, or nothing with the reason (no
// calibration of the day among them: nothing is written then). issued: set to `info` as
// written, with its number, when both files were written.
std::optional<QStringList> MakeCertificate(const QString& dataRoot, const CertificateInfo& info,
                                           QString* error, CertificateInfo* issued = nullptr);

}  // namespace tiltlink::ui
