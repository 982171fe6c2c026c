// One row of the station record and the hash that chains it to the row before it. A row is
// never changed once written: a correction is a new row whose `corrects` names the old one.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tiltlink::record {

// What a row records, stored as this text.
const QStringList& RowKinds();
// The verdicts a row may carry; empty for rows without one (a download, a factory read).
const QStringList& RowVerdicts();

struct RecordRow {
    QString id;    // UUID text; the idempotent key across databases
    QString kind;  // one of RowKinds()
    QString productCode;
    int address = 0;
    QString station;
    QString operatorName;
    QString utcTime;  // ISO 8601, UTC, milliseconds: 2026-12-24T08:15:02.125Z
    QString programVersion;
    QString recordFile;         // the record file's name
    QString recordSha256;       // its SHA-256, hex
    QString figures;            // figures of merit, JSON text
    QString verdict;            // "合格", "不合格" or empty
    QString payload;            // bytes as text (hex or base64), e.g. a coefficient block as sent
    bool acknowledged = false;  // for a download: the sensor acknowledged the block
    QString corrects;           // id of the row this one corrects, or empty
    QString prevHash;           // hash of the station's previous row, empty for its first
    QString hash;               // RowHash() of this row

    bool operator==(const RecordRow&) const = default;
};

// The bytes the hash covers: a format tag, then every field but `hash`, prev_hash last, each
// as its UTF-8 length, a colon and its UTF-8 bytes, so no two rows give the same bytes.
QByteArray CanonicalBytes(const RecordRow& row);
// SHA-256 of CanonicalBytes(), lower-case hex.
QString RowHash(const RecordRow& row);

QString UtcText(const QDateTime& t);
QString NowUtcText();
QString NewRowId();

}  // namespace tiltlink::record
