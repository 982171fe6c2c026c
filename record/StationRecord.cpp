#include "StationRecord.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>

namespace tiltlink::record {

namespace {

const char* const kColumns =
    "id, kind, product_code, address, station, operator_name, utc_time, program_version, "
    "record_file, record_sha256, figures, verdict, payload, acknowledged, corrects, prev_hash, "
    "hash";

QString InsertSql(bool ignoreExisting) {
    QString sql = QStringLiteral(
                      "INSERT INTO record_rows (%1) VALUES "
                      "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                      .arg(QLatin1String(kColumns));
    if (ignoreExisting) sql += QStringLiteral(" ON CONFLICT (id) DO NOTHING");
    return sql;
}

// A null QString would bind as SQL NULL; every text column holds text, empty or not.
QVariant Text(const QString& s) { return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s); }

void BindRow(QSqlQuery& q, const RecordRow& r) {
    for (const QString* s : {&r.id, &r.kind, &r.productCode}) q.addBindValue(Text(*s));
    q.addBindValue(r.address);
    for (const QString* s : {&r.station, &r.operatorName, &r.utcTime, &r.programVersion,
                             &r.recordFile, &r.recordSha256, &r.figures, &r.verdict, &r.payload})
        q.addBindValue(Text(*s));
    q.addBindValue(r.acknowledged ? 1 : 0);
    for (const QString* s : {&r.corrects, &r.prevHash, &r.hash}) q.addBindValue(Text(*s));
}

// Reads a row from the columns of kColumns starting at `at`.
RecordRow ReadRow(const QSqlQuery& q, int at = 0) {
    RecordRow r;
    r.id = q.value(at + 0).toString();
    r.kind = q.value(at + 1).toString();
    r.productCode = q.value(at + 2).toString();
    r.address = q.value(at + 3).toInt();
    r.station = q.value(at + 4).toString();
    r.operatorName = q.value(at + 5).toString();
    r.utcTime = q.value(at + 6).toString();
    r.programVersion = q.value(at + 7).toString();
    r.recordFile = q.value(at + 8).toString();
    r.recordSha256 = q.value(at + 9).toString();
    r.figures = q.value(at + 10).toString();
    r.verdict = q.value(at + 11).toString();
    r.payload = q.value(at + 12).toString();
    r.acknowledged = q.value(at + 13).toInt() != 0;
    r.corrects = q.value(at + 14).toString();
    r.prevHash = q.value(at + 15).toString();
    r.hash = q.value(at + 16).toString();
    return r;
}

QString NewConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("tiltlink-record-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Sets a QPSQL connection up from postgresql://user[:password]@host[:port]/dbname[?host=/dir].
bool ConfigureServer(QSqlDatabase& db, const QString& url, QString* why) {
    const QUrl u(url, QUrl::TolerantMode);
    if (!u.isValid() ||
        (u.scheme() != QLatin1String("postgresql") && u.scheme() != QLatin1String("postgres"))) {
        *why = QStringLiteral("not a postgresql:// URL: ") + u.errorString();
        return false;
    }
    QString host = u.host(QUrl::FullyDecoded);
    const QUrlQuery query(u);
    if (query.hasQueryItem(QStringLiteral("host")))
        host = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
    db.setHostName(host);
    if (u.port() > 0) db.setPort(u.port());
    db.setUserName(u.userName(QUrl::FullyDecoded));
    if (!u.password().isEmpty()) db.setPassword(u.password(QUrl::FullyDecoded));
    QString name = u.path(QUrl::FullyDecoded);
    if (name.startsWith(QLatin1Char('/'))) name.remove(0, 1);
    if (name.isEmpty()) {
        *why = QStringLiteral("the URL names no database");
        return false;
    }
    db.setDatabaseName(name);
    db.setConnectOptions(QStringLiteral("connect_timeout=5"));
    return true;
}

bool IsPostgresDb(const QSqlDatabase& db) { return db.driverName() == QLatin1String("QPSQL"); }

// Starts a write transaction. SQLite takes the write lock at once (BEGIN IMMEDIATE), so the
// station's last hash read inside it is still the last when the row goes in.
bool Begin(QSqlDatabase& db) {
    if (IsPostgresDb(db)) return db.transaction();
    QSqlQuery q(db);
    return q.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

bool Commit(QSqlDatabase& db) {
    if (IsPostgresDb(db)) return db.commit();
    QSqlQuery q(db);
    return q.exec(QStringLiteral("COMMIT"));
}

void Rollback(QSqlDatabase& db) {
    if (IsPostgresDb(db)) {
        db.rollback();
        return;
    }
    QSqlQuery q(db);
    q.exec(QStringLiteral("ROLLBACK"));
}

// Brings the schema to `target`, all pending steps in one transaction. On PostgreSQL an
// advisory lock keeps two stations that open a fresh database at once from both migrating.
bool Migrate(QSqlDatabase& db, int target, QString* message, QString* detail) {
    const bool pg = IsPostgresDb(db);
    if (!Begin(db)) {
        *message = QCoreApplication::translate("StationRecord", "记录数据库无法开始事务");
        *detail = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    auto fail = [&](const QString& what) {
        *message = what;
        *detail = q.lastError().text();
        Rollback(db);
        return false;
    };
    if (pg && !q.exec(QStringLiteral("SELECT pg_advisory_xact_lock(7316001)")))
        return fail(QCoreApplication::translate("StationRecord", "记录数据库无法加锁"));
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version ("
                               "version INTEGER PRIMARY KEY, what TEXT NOT NULL, "
                               "applied_utc TEXT NOT NULL)")))
        return fail(QCoreApplication::translate("StationRecord", "无法建立记录数据库的版本表"));
    if (!q.exec(QStringLiteral("SELECT COALESCE(MAX(version), 0) FROM schema_version")) ||
        !q.next())
        return fail(QCoreApplication::translate("StationRecord", "无法读取记录数据库的版本"));
    const int current = q.value(0).toInt();
    q.finish();
    if (current > StationRecord::kSchemaVersion) {
        *message = QCoreApplication::translate(
                       "StationRecord", "记录数据库的版本 %1 比本程序支持的版本 %2 新，请升级程序")
                       .arg(current)
                       .arg(StationRecord::kSchemaVersion);
        *detail = QStringLiteral("schema_version %1").arg(current);
        Rollback(db);
        return false;
    }
    for (const StationRecord::Migration& m : StationRecord::Migrations()) {
        if (m.version <= current || m.version > target) continue;
        for (const QString& sql : pg ? m.postgres : m.sqlite)
            if (!q.exec(sql))
                return fail(
                    QCoreApplication::translate("StationRecord", "记录数据库升级到版本 %1 失败")
                        .arg(m.version));
        q.prepare(QStringLiteral(
            "INSERT INTO schema_version (version, what, applied_utc) VALUES (?, ?, ?)"));
        q.addBindValue(m.version);
        q.addBindValue(m.what);
        q.addBindValue(NowUtcText());
        if (!q.exec())
            return fail(QCoreApplication::translate("StationRecord", "记录数据库升级到版本 %1 失败")
                            .arg(m.version));
    }
    if (!Commit(db)) {
        *message = QCoreApplication::translate("StationRecord", "记录数据库升级无法提交");
        *detail = db.lastError().text();
        Rollback(db);
        return false;
    }
    return true;
}

}  // namespace

const std::vector<StationRecord::Migration>& StationRecord::Migrations() {
    static const std::vector<Migration> steps = {
        {1,
         QStringLiteral("record_rows, append-only"),
         {QStringLiteral(
              "CREATE TABLE record_rows (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
              "id TEXT NOT NULL UNIQUE, kind TEXT NOT NULL, product_code TEXT NOT NULL, "
              "address INTEGER NOT NULL, station TEXT NOT NULL, operator_name TEXT NOT NULL, "
              "utc_time TEXT NOT NULL, program_version TEXT NOT NULL, record_file TEXT NOT NULL, "
              "record_sha256 TEXT NOT NULL, figures TEXT NOT NULL, verdict TEXT NOT NULL, "
              "payload TEXT NOT NULL, acknowledged INTEGER NOT NULL, corrects TEXT NOT NULL, "
              "prev_hash TEXT NOT NULL, hash TEXT NOT NULL)"),
          QStringLiteral("CREATE TRIGGER record_rows_no_update BEFORE UPDATE ON record_rows "
                         "BEGIN SELECT RAISE(ABORT, 'record rows are append-only'); END"),
          QStringLiteral("CREATE TRIGGER record_rows_no_delete BEFORE DELETE ON record_rows "
                         "BEGIN SELECT RAISE(ABORT, 'record rows are append-only'); END")},
         {QStringLiteral(
              "CREATE TABLE record_rows (seq BIGSERIAL PRIMARY KEY, "
              "id TEXT NOT NULL UNIQUE, kind TEXT NOT NULL, product_code TEXT NOT NULL, "
              "address INTEGER NOT NULL, station TEXT NOT NULL, operator_name TEXT NOT NULL, "
              "utc_time TEXT NOT NULL, program_version TEXT NOT NULL, record_file TEXT NOT NULL, "
              "record_sha256 TEXT NOT NULL, figures TEXT NOT NULL, verdict TEXT NOT NULL, "
              "payload TEXT NOT NULL, acknowledged INTEGER NOT NULL, corrects TEXT NOT NULL, "
              "prev_hash TEXT NOT NULL, hash TEXT NOT NULL)"),
          QStringLiteral("CREATE FUNCTION record_rows_refuse() RETURNS trigger LANGUAGE plpgsql "
                         "AS $$ BEGIN RAISE EXCEPTION 'record rows are append-only'; END $$"),
          QStringLiteral("CREATE TRIGGER record_rows_no_change BEFORE UPDATE OR DELETE ON "
                         "record_rows FOR EACH ROW EXECUTE FUNCTION record_rows_refuse()"),
          QStringLiteral("CREATE TRIGGER record_rows_no_truncate BEFORE TRUNCATE ON "
                         "record_rows FOR EACH STATEMENT EXECUTE FUNCTION record_rows_refuse()")}},
        // The outbox for store and forward, and the indexes the searches use. A database made
        // before the outbox has every row queued, so a station pointed at a server later sends
        // its whole history (the server skips what it already has).
        {2,
         QStringLiteral("outbox and search indexes"),
         {QStringLiteral("CREATE TABLE outbox (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                         "id TEXT NOT NULL UNIQUE)"),
          QStringLiteral("INSERT INTO outbox (id) SELECT id FROM record_rows ORDER BY seq"),
          QStringLiteral("CREATE INDEX record_rows_product ON record_rows (product_code)"),
          QStringLiteral("CREATE INDEX record_rows_address ON record_rows (address)"),
          QStringLiteral("CREATE INDEX record_rows_time ON record_rows (utc_time)"),
          QStringLiteral("CREATE INDEX record_rows_station ON record_rows (station, seq)"),
          QStringLiteral("CREATE INDEX record_rows_operator ON record_rows (operator_name)"),
          QStringLiteral("CREATE INDEX record_rows_kind ON record_rows (kind)"),
          QStringLiteral("CREATE INDEX record_rows_verdict ON record_rows (verdict)")},
         {QStringLiteral("CREATE TABLE outbox (seq BIGSERIAL PRIMARY KEY, "
                         "id TEXT NOT NULL UNIQUE)"),
          QStringLiteral("CREATE INDEX record_rows_product ON record_rows (product_code)"),
          QStringLiteral("CREATE INDEX record_rows_address ON record_rows (address)"),
          QStringLiteral("CREATE INDEX record_rows_time ON record_rows (utc_time)"),
          QStringLiteral("CREATE INDEX record_rows_station ON record_rows (station, seq)"),
          QStringLiteral("CREATE INDEX record_rows_operator ON record_rows (operator_name)"),
          QStringLiteral("CREATE INDEX record_rows_kind ON record_rows (kind)"),
          QStringLiteral("CREATE INDEX record_rows_verdict ON record_rows (verdict)")}},
    };
    return steps;
}

StationRecord::StationRecord() = default;

StationRecord::~StationRecord() { Close(); }

bool StationRecord::IsServerUrl(const QString& target) {
    return target.startsWith(QLatin1String("postgresql://")) ||
           target.startsWith(QLatin1String("postgres://"));
}

QString StationRecord::DefaultDataFolder() {
    const QString env = qEnvironmentVariable("TILTLINK_DATA");
    return env.isEmpty() ? QDir::homePath() + QStringLiteral("/tiltlink") : env;
}

QString StationRecord::LocalDatabasePath(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("tiltlink.db"));
}

bool StationRecord::Fail(const QString& message, const QString& detail) {
    error_ = message;
    detail_ = detail;
    return false;
}

bool StationRecord::Open(const QString& target, const QString& serverUrl, int schemaVersion) {
    Close();
    error_.clear();
    detail_.clear();
    postgres_ = IsServerUrl(target);
    // The connections live inside the lambda, so a failed open can remove them afterwards.
    const bool ok = [&] {
        if (!postgres_ && !QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
            return Fail(QCoreApplication::translate("StationRecord", "缺少 SQLite 数据库驱动"),
                        QStringLiteral("QSQLITE missing"));
        if ((postgres_ || !serverUrl.isEmpty()) &&
            !QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
            return Fail(QCoreApplication::translate("StationRecord", "缺少 PostgreSQL 数据库驱动"),
                        QStringLiteral("QPSQL missing"));
        name_ = NewConnectionName();
        QSqlDatabase db = QSqlDatabase::addDatabase(
            postgres_ ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), name_);
        if (postgres_) {
            QString why;
            if (!ConfigureServer(db, target, &why))
                return Fail(QCoreApplication::translate("StationRecord", "记录服务器地址无效"),
                            why);
        } else {
            const QString folder = QFileInfo(target).absolutePath();
            if (!QDir().mkpath(folder))
                return Fail(
                    QCoreApplication::translate("StationRecord", "无法建立记录数据库的文件夹 %1")
                        .arg(folder),
                    folder);
            db.setDatabaseName(target);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        }
        if (!db.open())
            return Fail(postgres_
                            ? QCoreApplication::translate("StationRecord", "无法连接记录服务器")
                            : QCoreApplication::translate("StationRecord", "无法打开记录数据库 %1")
                                  .arg(target),
                        db.lastError().text());
        if (!postgres_) {
            // WAL: the window reads while a flow writes; FULL: a committed row survives a
            // power cut, not only a killed program.
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) ||
                !q.exec(QStringLiteral("PRAGMA synchronous=FULL")))
                return Fail(QCoreApplication::translate("StationRecord", "无法打开记录数据库 %1")
                                .arg(target),
                            q.lastError().text());
        }
        QString message, detail;
        if (!Migrate(db, schemaVersion, &message, &detail)) return Fail(message, detail);
        if (!postgres_ && !serverUrl.isEmpty()) {
            serverName_ = name_ + QStringLiteral("-server");
            QSqlDatabase server = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), serverName_);
            QString why;
            if (!ConfigureServer(server, serverUrl, &why))
                return Fail(QCoreApplication::translate("StationRecord", "记录服务器地址无效"),
                            why);
            serverUrl_ = serverUrl;
        }
        return true;
    }();
    if (!ok) {
        Close();
        return false;
    }
    open_ = true;
    return true;
}

void StationRecord::Close() {
    for (QString* n : {&name_, &serverName_}) {
        if (n->isEmpty()) continue;
        {
            QSqlDatabase db = QSqlDatabase::database(*n, false);
            if (db.isOpen()) db.close();
        }
        QSqlDatabase::removeDatabase(*n);
        n->clear();
    }
    open_ = false;
    serverReady_ = false;
    serverUrl_.clear();
}

int StationRecord::SchemaVersion() const {
    if (!open_) return 0;
    QSqlQuery q(QSqlDatabase::database(name_, false));
    if (!q.exec(QStringLiteral("SELECT COALESCE(MAX(version), 0) FROM schema_version")) ||
        !q.next())
        return 0;
    return q.value(0).toInt();
}

AppendResult StationRecord::Append(RecordRow row) {
    AppendResult out;
    auto fail = [&](const QString& message, const QString& detail) {
        out.message = message;
        out.detail = detail;
        return out;
    };
    if (!open_)
        return fail(QCoreApplication::translate("StationRecord", "记录数据库未打开"),
                    QStringLiteral("not open"));
    if (!RowKinds().contains(row.kind))
        return fail(QCoreApplication::translate("StationRecord", "记录种类无效：%1").arg(row.kind),
                    row.kind);
    if (!RowVerdicts().contains(row.verdict))
        return fail(QCoreApplication::translate("StationRecord", "结论无效：%1").arg(row.verdict),
                    row.verdict);
    if (row.station.isEmpty())
        return fail(QCoreApplication::translate("StationRecord", "站名为空，记录无法写入"),
                    QStringLiteral("empty station"));
    if (row.id.isEmpty()) row.id = NewRowId();
    if (row.utcTime.isEmpty()) row.utcTime = NowUtcText();

    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (!Begin(db))
        return fail(QCoreApplication::translate("StationRecord", "记录写入失败"),
                    db.lastError().text());
    QSqlQuery q(db);
    auto abort = [&](const QString& message) {
        const QString detail = q.lastError().text();
        q.finish();
        Rollback(db);
        return fail(message, detail);
    };
    // Rows of one station go in one after the other, so each takes the hash of the one before.
    if (postgres_) {
        q.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(hashtextextended(?, 0))"));
        q.addBindValue(row.station);
        if (!q.exec()) return abort(QCoreApplication::translate("StationRecord", "记录写入失败"));
    }
    q.prepare(QStringLiteral("SELECT %1 FROM record_rows WHERE id = ?").arg(kColumns));
    q.addBindValue(row.id);
    if (!q.exec()) return abort(QCoreApplication::translate("StationRecord", "记录写入失败"));
    if (q.next()) {
        out.ok = true;
        out.alreadyThere = true;
        out.row = ReadRow(q);
        q.finish();
        Rollback(db);
        return out;
    }
    if (!row.corrects.isEmpty()) {
        q.prepare(QStringLiteral("SELECT 1 FROM record_rows WHERE id = ?"));
        q.addBindValue(row.corrects);
        if (!q.exec()) return abort(QCoreApplication::translate("StationRecord", "记录写入失败"));
        if (!q.next()) {
            q.finish();
            Rollback(db);
            return fail(QCoreApplication::translate("StationRecord", "要更正的记录 %1 不存在")
                            .arg(row.corrects),
                        row.corrects);
        }
    }
    q.prepare(
        QStringLiteral("SELECT hash FROM record_rows WHERE station = ? ORDER BY seq DESC LIMIT 1"));
    q.addBindValue(row.station);
    if (!q.exec()) return abort(QCoreApplication::translate("StationRecord", "记录写入失败"));
    row.prevHash = q.next() ? q.value(0).toString() : QString();
    row.hash = RowHash(row);
    q.prepare(InsertSql(false));
    BindRow(q, row);
    if (!q.exec()) return abort(QCoreApplication::translate("StationRecord", "记录写入失败"));
    if (!postgres_) {
        q.prepare(QStringLiteral("INSERT INTO outbox (id) VALUES (?)"));
        q.addBindValue(row.id);
        if (!q.exec()) return abort(QCoreApplication::translate("StationRecord", "记录写入失败"));
    }
    q.finish();
    if (!Commit(db)) {
        const QString detail = db.lastError().text();
        Rollback(db);
        return fail(QCoreApplication::translate("StationRecord", "记录写入失败"), detail);
    }
    out.ok = true;
    out.row = row;
    return out;
}

std::vector<RecordRow> StationRecord::Find(const RecordQuery& f, QString* error) const {
    std::vector<RecordRow> rows;
    if (!open_) {
        if (error) *error = QStringLiteral("not open");
        return rows;
    }
    QStringList where;
    QVariantList values;
    auto add = [&](const char* clause, const QVariant& v) {
        where << QLatin1String(clause);
        values << v;
    };
    if (!f.productCode.isEmpty()) add("product_code = ?", f.productCode);
    if (f.address) add("address = ?", *f.address);
    if (f.from.isValid()) add("utc_time >= ?", UtcText(f.from));
    if (f.until.isValid()) add("utc_time < ?", UtcText(f.until));
    if (!f.station.isEmpty()) add("station = ?", f.station);
    if (!f.operatorName.isEmpty()) add("operator_name = ?", f.operatorName);
    if (!f.kind.isEmpty()) add("kind = ?", f.kind);
    if (!f.verdict.isEmpty()) add("verdict = ?", f.verdict);
    QString sql = QStringLiteral("SELECT %1 FROM record_rows").arg(kColumns);
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY utc_time, seq");
    if (f.limit > 0) sql += QStringLiteral(" LIMIT %1").arg(f.limit);
    QSqlQuery q(QSqlDatabase::database(name_, false));
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) {
        if (error) *error = q.lastError().text();
        return rows;
    }
    while (q.next()) rows.push_back(ReadRow(q));
    return rows;
}

std::optional<RecordRow> StationRecord::Row(const QString& id) const {
    if (!open_) return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(name_, false));
    q.prepare(QStringLiteral("SELECT %1 FROM record_rows WHERE id = ?").arg(kColumns));
    q.addBindValue(id);
    if (!q.exec() || !q.next()) return std::nullopt;
    return ReadRow(q);
}

qint64 StationRecord::Count() const {
    if (!open_) return 0;
    QSqlQuery q(QSqlDatabase::database(name_, false));
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM record_rows")) || !q.next()) return 0;
    return q.value(0).toLongLong();
}

std::vector<RecordFault> StationRecord::Verify(QString* error) const {
    std::vector<RecordFault> faults;
    if (!open_) {
        if (error) *error = QStringLiteral("not open");
        return faults;
    }
    QSqlQuery q(QSqlDatabase::database(name_, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT %1 FROM record_rows ORDER BY station, seq").arg(kColumns))) {
        if (error) *error = q.lastError().text();
        return faults;
    }
    QString station;
    QString lastHash;
    bool first = true;
    while (q.next()) {
        const RecordRow r = ReadRow(q);
        if (first || r.station != station) {
            station = r.station;
            lastHash.clear();
            first = false;
        }
        if (RowHash(r) != r.hash)
            faults.push_back(
                {r.id, r.station, RecordFault::Kind::EditedContent,
                 QCoreApplication::translate("StationRecord", "内容被改动：哈希与内容不符")});
        if (r.prevHash != lastHash)
            faults.push_back({r.id, r.station, RecordFault::Kind::BrokenChain,
                              lastHash.isEmpty() && !r.prevHash.isEmpty()
                                  ? QCoreApplication::translate("StationRecord",
                                                                "记录链断开：本站之前的记录缺失")
                                  : QCoreApplication::translate("StationRecord",
                                                                "记录链断开：前一行缺失或被改动")});
        lastHash = r.hash;
    }
    return faults;
}

int StationRecord::Waiting() const {
    if (!open_ || postgres_ || serverUrl_.isEmpty()) return 0;
    QSqlQuery q(QSqlDatabase::database(name_, false));
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM outbox")) || !q.next()) return 0;
    return q.value(0).toInt();
}

bool StationRecord::OpenServer(QString* detail) {
    QSqlDatabase server = QSqlDatabase::database(serverName_, false);
    if (!server.isOpen() && !server.open()) {
        *detail = server.lastError().text();
        return false;
    }
    if (!serverReady_) {
        QString message;
        if (!Migrate(server, kSchemaVersion, &message, detail)) {
            *detail = message + QStringLiteral(": ") + *detail;
            server.close();
            return false;
        }
        serverReady_ = true;
    }
    return true;
}

SyncResult StationRecord::Sync(int batch) {
    SyncResult out;
    if (!open_ || postgres_ || serverUrl_.isEmpty()) {
        out.ok = open_;
        out.message = open_ ? QCoreApplication::translate("StationRecord", "未设置记录服务器")
                            : QCoreApplication::translate("StationRecord", "记录数据库未打开");
        return out;
    }
    QSqlDatabase local = QSqlDatabase::database(name_, false);
    QSqlDatabase server = QSqlDatabase::database(serverName_, false);
    auto fail = [&](const QString& what, const QString& detail) {
        // A connection that failed once is opened afresh at the next Sync (the server may
        // have been restarted under it).
        server.close();
        serverReady_ = false;
        out.waiting = Waiting();
        out.message = QCoreApplication::translate("StationRecord", "%1，%2 条记录在本机等待发送")
                          .arg(what)
                          .arg(out.waiting);
        out.detail = detail;
        return out;
    };
    QString detail;
    if (!OpenServer(&detail))
        return fail(QCoreApplication::translate("StationRecord", "无法连接记录服务器"), detail);
    for (;;) {
        QSqlQuery pick(local);
        pick.setForwardOnly(true);
        pick.prepare(
            QStringLiteral("SELECT o.seq, %1 FROM outbox o JOIN record_rows r ON "
                           "r.id = o.id ORDER BY o.seq LIMIT ?")
                .arg(QString(QLatin1String(kColumns))
                         .replace(QLatin1String("id, kind"), QLatin1String("r.id, kind"))));
        pick.addBindValue(batch);
        if (!pick.exec())
            return fail(QCoreApplication::translate("StationRecord", "读取本机待发送记录失败"),
                        pick.lastError().text());
        std::vector<RecordRow> rows;
        qint64 lastSeq = 0;
        while (pick.next()) {
            lastSeq = pick.value(0).toLongLong();
            rows.push_back(ReadRow(pick, 1));
        }
        pick.finish();
        if (rows.empty()) break;
        if (!server.transaction())
            return fail(QCoreApplication::translate("StationRecord", "记录服务器写入失败"),
                        server.lastError().text());
        QSqlQuery put(server);
        put.prepare(InsertSql(true));
        for (const RecordRow& r : rows) {
            BindRow(put, r);
            if (!put.exec()) {
                const QString why = put.lastError().text();
                put.finish();
                server.rollback();
                return fail(QCoreApplication::translate("StationRecord", "记录服务器写入失败"),
                            why);
            }
        }
        put.finish();
        if (!server.commit()) {
            const QString why = server.lastError().text();
            server.rollback();
            return fail(QCoreApplication::translate("StationRecord", "记录服务器写入失败"), why);
        }
        // The server has them now; if the program ends before this, they are sent again
        // and the server skips them.
        QSqlQuery done(local);
        done.prepare(QStringLiteral("DELETE FROM outbox WHERE seq <= ?"));
        done.addBindValue(lastSeq);
        if (!done.exec())
            return fail(QCoreApplication::translate("StationRecord", "本机待发送记录无法更新"),
                        done.lastError().text());
        out.sent += int(rows.size());
    }
    out.ok = true;
    out.waiting = Waiting();
    out.message = out.sent > 0
                      ? QCoreApplication::translate("StationRecord", "已向记录服务器发送 %1 条记录")
                            .arg(out.sent)
                      : QCoreApplication::translate("StationRecord", "记录服务器已是最新");
    return out;
}

}  // namespace tiltlink::record
