// The station record: an append-only, hash-chained table of RecordRow in an SQLite file
// (<data>/tiltlink.db, made on first open) or on a PostgreSQL server (postgresql://user@host
// [:port]/dbname, or ?host=/socket/folder), the same schema and code for both.
//
// With a server URL the rows are written to the local SQLite file first, in the same
// transaction as their id in the outbox; Sync() sends the outbox to the server in order, and a
// row already there is skipped, so a row arrives once however often it is sent. Writing never
// waits for the server.
//
// The chain is per station: a row's prev_hash is the hash of that station's previous row, so
// stations write to one server at once without a lock between them. One StationRecord is used
// from one thread (Qt SQL connections are per thread); open one per thread.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "RecordRow.h"

namespace tiltlink::record {

struct RecordFault {
    enum class Kind { EditedContent, BrokenChain };
    QString id;
    QString station;
    Kind kind = Kind::EditedContent;
    QString text;  // Chinese, for the user
};

// Empty fields match everything. from is inclusive, until exclusive (UTC).
struct RecordQuery {
    QString productCode;
    std::optional<int> address;
    QDateTime from;
    QDateTime until;
    QString station;
    QString operatorName;
    QString kind;
    QString verdict;
    int limit = 0;  // 0: every match
};

struct AppendResult {
    bool ok = false;
    bool alreadyThere = false;  // a row with this id was there; nothing was written
    RecordRow row;              // as stored: id, time and hashes filled
    QString message;            // Chinese, for the user
    QString detail;             // the driver's text
};

struct SyncResult {
    bool ok = false;
    int sent = 0;
    int waiting = 0;
    QString message;  // Chinese, for the status line
    QString detail;   // the driver's text, for its tooltip
};

class StationRecord {
  public:
    static constexpr int kSchemaVersion = 2;
    struct Migration {
        int version;
        QString what;
        QStringList sqlite;
        QStringList postgres;
    };
    // Applied in order, each database from its schema_version up, in one transaction.
    static const std::vector<Migration>& Migrations();

    StationRecord();
    ~StationRecord();
    StationRecord(const StationRecord&) = delete;
    StationRecord& operator=(const StationRecord&) = delete;

    static bool IsServerUrl(const QString& target);
    // $TILTLINK_DATA, else ~/tiltlink (the program's data folder).
    static QString DefaultDataFolder();
    static QString LocalDatabasePath(const QString& dataFolder);

    // target: an SQLite file path (made with its folder when missing) or a postgresql:// URL.
    // serverUrl: the shared server the outbox goes to (with an SQLite target only).
    // schemaVersion: migrate only up to this version (tests of the migration).
    bool Open(const QString& target, const QString& serverUrl = {},
              int schemaVersion = kSchemaVersion);
    void Close();
    bool IsOpen() const { return open_; }
    bool IsPostgres() const { return postgres_; }
    QString ServerUrl() const { return serverUrl_; }
    int SchemaVersion() const;
    // Why the last Open failed: Chinese, and the driver's text.
    QString Error() const { return error_; }
    QString ErrorDetail() const { return detail_; }

    // Writes one row in one transaction. Empty id and time are filled (new UUID, now);
    // prev_hash and hash are always computed here.
    AppendResult Append(RecordRow row);

    std::vector<RecordRow> Find(const RecordQuery& q, QString* error = nullptr) const;
    std::optional<RecordRow> Row(const QString& id) const;
    qint64 Count() const;
    // Every row whose content does not match its hash, and every break in a station's chain
    // (a row deleted, inserted or re-hashed). error: set when the rows cannot be read.
    std::vector<RecordFault> Verify(QString* error = nullptr) const;

    // Rows not yet on the server (0 without a server).
    int Waiting() const;
    // Sends the waiting rows to the server in order, `batch` rows per server transaction.
    SyncResult Sync(int batch = 200);

  private:
    bool Fail(const QString& message, const QString& detail);
    bool OpenServer(QString* detail);
    QString name_;
    QString serverName_;
    QString serverUrl_;
    QString error_;
    QString detail_;
    bool open_ = false;
    bool postgres_ = false;
    bool serverReady_ = false;
};

}  // namespace tiltlink::record
