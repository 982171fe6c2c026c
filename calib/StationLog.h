// The flows' way into the station record: they hand over a row with what they know (kind,
// address, record file, figures, verdict, payload) and the log fills in who wrote it (station,
// operator, program version), the product code known for the address and the record file's
// SHA-256, then appends it. A row that cannot be written does not stop the flow; the log
// tells its owner (the status line) instead.
//
// With a RecordWriter the row is written on the writer's thread and Write returns at once;
// without one (the tests' host double) it is written before Write returns. Either way reads go
// through Record(), a connection of the calling thread.
#pragma once
#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>

#include "Calc.h"
#include "Frames.h"
#include "RecordRow.h"
#include "RecordWriter.h"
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
    StationLog(record::StationRecord& record, StationIdentity identity,
               record::RecordWriter* writer = nullptr);
    ~StationLog();
    StationLog(const StationLog&) = delete;
    StationLog& operator=(const StationLog&) = delete;

    // The product code known for an address; empty when none is known.
    std::function<QString(std::uint8_t address)> productCodeOf;
    // Called after every append, written or not (the status line's count and failures), on
    // the thread the log is used from. waiting: rows not yet on the shared server.
    std::function<void(const record::AppendResult&, int waiting)> appended;

    // codeFromBook: an empty product code is taken from productCodeOf (not for a read that
    // found no code: the row says what the sensor gave). Returns the row as handed over, its
    // id and time filled; appended() tells whether it was written.
    record::RecordRow Write(record::RecordRow row, bool codeFromBook = true);
    // Waits until every row written so far is in the station's database; false on timeout.
    bool Flush(int timeoutMs = 10000);
    record::StationRecord& Record() { return record_; }
    const StationIdentity& Identity() const { return identity_; }
    // The station and operator named in the rows from now on (the station settings); an empty
    // one: the host name, the user logged in.
    void SetNames(const QString& station, const QString& operatorName);

  private:
    record::StationRecord& record_;
    StationIdentity identity_;
    StationIdentity machine_;
    record::RecordWriter* writer_;
    QMetaObject::Connection reports_;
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
