/*
 * Completes the rows handed over by the flows and appends them to the station record, directly or
 * through a writer. The functions in rows build such rows from a calibration or a download,
 * leaving the station, operator, program version, id and time empty. StationLog::Write fills
 * whatever is still empty and passes the row on. Both ways report through the appended callback,
 * which is optional.
 */
#include "StationLog.h"

#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSysInfo>

namespace tiltlink {

StationIdentity StationIdentity::OfThisMachine(const QString& programVersion) {
    StationIdentity id;
    id.station = QSysInfo::machineHostName();
    // The effective user is looked up in the password database, which can have no entry for it;
    // the USER variable is then the fallback.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        id.operatorName = QString::fromLocal8Bit(pw->pw_name);
    if (id.operatorName.isEmpty()) id.operatorName = qEnvironmentVariable("USER");
    id.programVersion = programVersion;
    return id;
}

// machine_ is copied from identity_, not from the parameter, which has been moved from by then.
// This relies on identity_ being declared before machine_. The copy keeps the machine's own names
// for SetNames to fall back on.
StationLog::StationLog(record::StationRecord& record, StationIdentity identity,
                       record::RecordWriter* writer)
    : record_(record), identity_(std::move(identity)), machine_(identity_), writer_(writer) {
    if (writer_)
        reports_ = QObject::connect(writer_, &record::RecordWriter::Appended, writer_,
                                    [this](const record::AppendResult& r, int waiting) {
                                        if (appended) appended(r, waiting);
                                    });
}

// The connected lambda holds this, and the writer may outlive the log, so the connection has to go
// first. Without a writer there is none, and disconnecting does nothing.
StationLog::~StationLog() { QObject::disconnect(reports_); }

// Each name is decided separately: a station of blanks with operator " A1 " gives the machine's
// station name and operator "A1".
void StationLog::SetNames(const QString& station, const QString& operatorName) {
    identity_.station = station.trimmed().isEmpty() ? machine_.station : station.trimmed();
    identity_.operatorName =
        operatorName.trimmed().isEmpty() ? machine_.operatorName : operatorName.trimmed();
}

record::RecordRow StationLog::Write(record::RecordRow row, bool codeFromBook) {
    if (row.station.isEmpty()) row.station = identity_.station;
    if (row.operatorName.isEmpty()) row.operatorName = identity_.operatorName;
    if (row.programVersion.isEmpty()) row.programVersion = identity_.programVersion;
    if (codeFromBook && row.productCode.isEmpty() && productCodeOf)
        row.productCode = productCodeOf(static_cast<std::uint8_t>(row.address));
    // The time is when it happened, not when the writer got to it.
    if (row.id.isEmpty()) row.id = record::NewRowId();
    if (row.utcTime.isEmpty()) row.utcTime = record::NowUtcText();
    // With a writer the outcome is not known yet and arrives later through its Appended signal;
    // calling appended here as well would report the row twice.
    if (writer_) {
        writer_->Append(row);
        return row;
    }
    record::AppendResult r;
    if (!record_.IsOpen()) {
        r.message = QCoreApplication::translate("StationLog", "标定记录没有打开,这一行没有记下");
        r.detail = record_.ErrorDetail();
    } else {
        r = record_.Append(row);
    }
    if (appended) appended(r, record_.Waiting());
    return row;
}

// Without a writer there is nothing to wait for, as Write has finished its append before
// returning.
bool StationLog::Flush(int timeoutMs) { return !writer_ || writer_->Flush(timeoutMs); }

namespace rows {

QString FileSha256(const QString& path) {
    QFile f(path);
    // An empty result means the file was not read. A readable file of zero bytes still gives a
    // full 64-digit hash.
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f)) return {};
    return QString::fromLatin1(h.result().toHex());
}

// Two lower-case digits for each byte with leading zeros kept, so 0x0A 0xFF becomes "0aff".
QString Hex(const Bytes& bytes) {
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()))
            .toHex());
}

QJsonObject MeritsOf(const calc::Result& result, const std::optional<Verdict>& verdict) {
    QJsonObject o;
    // Inserting under an existing key replaces its value: of two merits with the same name the
    // later one stays, and the verdict entries go in last.
    for (const calc::Merit& m : result.merits) o.insert(QString::fromStdString(m.name), m.value);
    if (verdict) {
        o.insert(QStringLiteral("verdict figure"), verdict->figure);
        o.insert(QStringLiteral("decision rule"), verdict->Rule());
    }
    return o;
}

QString Json(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

namespace {
record::RecordRow Base(const QString& kind, std::uint8_t address, const QString& recordFile) {
    record::RecordRow row;
    row.kind = kind;
    row.address = address;
    if (!recordFile.isEmpty()) {
        row.recordFile = QFileInfo(recordFile).fileName();
        // The hash covers the file as it is at this moment; lines added afterwards no longer match
        // it.
        row.recordSha256 = FileSha256(recordFile);
    }
    return row;
}
}  // namespace

record::RecordRow Calibration(const QString& kind, std::uint8_t address, const QString& recordFile,
                              const QJsonObject& figures, const std::optional<Verdict>& verdict) {
    record::RecordRow row = Base(kind, address, recordFile);
    row.figures = Json(figures);
    if (verdict) row.verdict = verdict->Word();
    return row;
}

record::RecordRow Download(const QString& calibrationKind, std::uint8_t address,
                           const QString& recordFile, const Bytes& block, bool acknowledged) {
    // The row's kind is "download" for every calibration; which one it was goes into the figures.
    record::RecordRow row = Base(QStringLiteral("download"), address, recordFile);
    QJsonObject f;
    f.insert(QStringLiteral("calibration"), calibrationKind);
    f.insert(QStringLiteral("bytes"), static_cast<int>(block.size()));
    row.figures = Json(f);
    row.payload = Hex(block);
    row.acknowledged = acknowledged;
    return row;
}

}  // namespace rows

}  // namespace tiltlink
