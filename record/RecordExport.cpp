/*
 * Exports record rows as CSV or JSON from one shared table of columns. Names gives the column
 * names and Values the matching texts of a row, and both exporters pair them purely by position.
 * CSV then quotes each value where needed, while JSON replaces two of the texts with typed values.
 */
#include "RecordExport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace tiltlink::record {

namespace {

// Must keep the same order and count as Values; a field added to only one of them would shift
// values under wrong names or index past the end.
const QStringList& Names() {
    static const QStringList names = {
        "id",          "kind",          "product_code", "address",
        "station",     "operator_name", "utc_time",     "program_version",
        "record_file", "record_sha256", "figures",      "verdict",
        "payload",     "acknowledged",  "corrects",     "prev_hash",
        "hash"};
    return names;
}

QStringList Values(const RecordRow& r) {
    return {r.id,          r.kind,
            r.productCode, QString::number(r.address),
            r.station,     r.operatorName,
            r.utcTime,     r.programVersion,
            r.recordFile,  r.recordSha256,
            r.figures,     r.verdict,
            r.payload,     r.acknowledged ? QStringLiteral("1") : QStringLiteral("0"),
            r.corrects,    r.prevHash,
            r.hash};
}

}  // namespace

QString CsvField(const QString& v) {
    if (!v.contains(QLatin1Char(',')) && !v.contains(QLatin1Char('"')) &&
        !v.contains(QLatin1Char('\n')) && !v.contains(QLatin1Char('\r')))
        return v;
    // Inner quotes are doubled before the outer ones are added: a"b becomes "a""b".
    QString q = v;
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QByteArray RowsToCsv(const std::vector<RecordRow>& rows) {
    QString text = Names().join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (const RecordRow& r : rows) {
        QStringList fields;
        for (const QString& v : Values(r)) fields << CsvField(v);
        text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    // With no rows the result is still the byte-order mark and the header line.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QByteArray RowsToJson(const std::vector<RecordRow>& rows) {
    QJsonArray array;
    for (const RecordRow& r : rows) {
        QJsonObject o;
        const QStringList values = Values(r);
        for (int i = 0; i < Names().size(); ++i) o.insert(Names()[i], values[i]);
        // insert replaces the text stored by the loop under the same key, so address ends up as a
        // JSON number and acknowledged as a boolean.
        o.insert(QStringLiteral("address"), r.address);
        o.insert(QStringLiteral("acknowledged"), r.acknowledged);
        array.append(o);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

}  // namespace tiltlink::record
