/*
 * Defines the fixed vocabularies of a record row, its hash and the texts for its time and id.
 * CanonicalBytes serialises the fields through Put and RowHash digests the result. A row therefore
 * has to be complete, prevHash included, before its hash is computed.
 */
#include "RecordRow.h"

#include <QCryptographicHash>
#include <QTimeZone>
#include <QUuid>

namespace tiltlink::record {

const QStringList& RowKinds() {
    static const QStringList kinds = {
        QStringLiteral("precision"),     QStringLiteral("orthogonal"),
        QStringLiteral("temperature"),   QStringLiteral("current_loop"),
        QStringLiteral("antenna"),       QStringLiteral("download"),
        QStringLiteral("factory_write"), QStringLiteral("factory_read"),
        QStringLiteral("certificate"),   QStringLiteral("temperature_run")};
    return kinds;
}

const QStringList& RowVerdicts() {
    static const QStringList verdicts = {QString(), QStringLiteral("合格"),
                                         QStringLiteral("不合格")};
    return verdicts;
}

namespace {
void Put(QByteArray& out, const QString& value) {
    // The length counts UTF-8 bytes, not characters: "合格" is written with length 6, and an empty
    // value as "0:" and a line feed.
    const QByteArray bytes = value.toUtf8();
    out += QByteArray::number(bytes.size());
    out += ':';
    out += bytes;
    out += '\n';
}
}  // namespace

QByteArray CanonicalBytes(const RecordRow& r) {
    // The tag, the field order and the text forms below all enter the hash; changing one makes
    // hashes already stored stop matching their rows.
    QByteArray out = "tiltlink-record-row-1\n";
    Put(out, r.id);
    Put(out, r.kind);
    Put(out, r.productCode);
    Put(out, QString::number(r.address));
    Put(out, r.station);
    Put(out, r.operatorName);
    Put(out, r.utcTime);
    Put(out, r.programVersion);
    Put(out, r.recordFile);
    Put(out, r.recordSha256);
    Put(out, r.figures);
    Put(out, r.verdict);
    Put(out, r.payload);
    Put(out, r.acknowledged ? QStringLiteral("1") : QStringLiteral("0"));
    Put(out, r.corrects);
    Put(out, r.prevHash);
    return out;
}

QString RowHash(const RecordRow& row) {
    return QString::fromLatin1(
        QCryptographicHash::hash(CanonicalBytes(row), QCryptographicHash::Sha256).toHex());
}

QString UtcText(const QDateTime& t) {
    // The Z is only appended as text, so the conversion to UTC before it is what makes it true.
    return t.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

QString NowUtcText() { return UtcText(QDateTime::currentDateTimeUtc()); }

QString NewRowId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

}  // namespace tiltlink::record
