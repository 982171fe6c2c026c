// The flows' way into the station record: they hand over a row with what they know (kind,
// address, record file, figures, verdict, payload) and the log fills in who wrote it (station,
// operator, program version), the product code known for the address and the record file's
// SHA-256, then appends it. A row that cannot be written does not stop the flow; the log
// tells its owner (the status line) instead.
#pragma once
#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>

#include "Calc.h"
#include "Frames.h"
#include "RecordRow.h"
#include "StationRecord.h"
#include "Verdicts.h"

namespace tiltlink {

struct StationIdentity {
    QString station;       // the station setting, else the host name
    QString operatorName;  // the OS user
    QString programVersion;
    // The machine's host name and the OS user, for a station without settings.
    static StationIdentity OfThisMachine(const QString& programVersion);
};

class StationLog {
  public:
    StationLog(record::StationRecord& record, StationIdentity identity)
        : record_(record), identity_(std::move(identity)) {}

    // The product code known for an address; empty when none is known.
    std::function<QString(std::uint8_t address)> productCodeOf;
    // Called after every append, written or not (the status line's count and failures).
    std::function<void(const record::AppendResult&)> appended;

    // codeFromBook: an empty product code is taken from productCodeOf (not for a read that
    // found no code: the row says what the sensor gave).
    record::AppendResult Write(record::RecordRow row, bool codeFromBook = true);
    record::StationRecord& Record() { return record_; }
    const StationIdentity& Identity() const { return identity_; }

  private:
    record::StationRecord& record_;
    StationIdentity identity_;
};

namespace rows {

// SHA-256 of a file, lower-case hex; empty when it cannot be read.
QString FileSha256(const QString& path);
QString Hex(const Bytes& bytes);
// The result's figures of merit by name, the verdict's figure and rule with them.
QJsonObject MeritsOf(const calc::Result& result, const std::optional<Verdict>& verdict);
QString Json(const QJsonObject& o);

// A calibration's row: kind one of record::RowKinds(), recordFile the file it was computed
// from (name and SHA-256 are taken from it), verdict word when there is a mark.
record::RecordRow Calibration(const QString& kind, std::uint8_t address, const QString& recordFile,
                              const QJsonObject& figures, const std::optional<Verdict>& verdict);
// A download: the block exactly as sent, in hex; acknowledged when the port took all of it
// (the sensor sends no reply to a coefficient block, so that is all the program can know).
record::RecordRow Download(const QString& calibrationKind, std::uint8_t address,
                           const QString& recordFile, const Bytes& block, bool acknowledged);

}  // namespace rows

}  // namespace tiltlink
