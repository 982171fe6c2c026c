#include "CertificateRecord.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include "StationLog.h"

namespace tiltlink::ui {

namespace {

// A row is stamped when it is handed to the record, a moment before the log's entry is made;
// this much later still belongs to the entry, for clocks that tick coarsely.
constexpr qint64 kEntrySlackMs = 1000;
// How far back a chamber run may have started before the temperature calibration it fed.
constexpr qint64 kLongestRunDays = 14;

QDateTime TimeOf(const record::RecordRow& row) {
    QDateTime t = QDateTime::fromString(row.utcTime, Qt::ISODateWithMs);
    t.setTimeZone(QTimeZone::utc());
    return t;
}

QJsonObject FiguresOf(const record::RecordRow& row) {
    return QJsonDocument::fromJson(row.figures.toUtf8()).object();
}

// A row of another sensor that happened to sit at the address: both name a code and they differ.
bool OtherSensor(const record::RecordRow& row, const QString& productCode) {
    return !row.productCode.isEmpty() && !productCode.isEmpty() && row.productCode != productCode;
}

// The text of a figure of the run's row: a string as it is, anything else as JSON.
QString FigureText(const QJsonValue& v) {
    if (v.isUndefined() || v.isNull()) return {};
    if (v.isString()) return v.toString();
    if (v.isDouble()) return QString::number(v.toDouble());
    const QJsonDocument doc =
        v.isArray() ? QJsonDocument(v.toArray()) : QJsonDocument(v.toObject());
    return QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
}

// The chamber temperatures a run reached (°C, a list of numbers) as "-39.8 / -20.1 / 0.2 ℃".
QString TemperaturesText(const QJsonValue& v) {
    if (!v.isArray()) return FigureText(v);
    QStringList shown;
    for (const QJsonValue& t : v.toArray())
        shown << (t.isDouble() ? QString::number(t.toDouble(), 'f', 1) : FigureText(t));
    return shown.isEmpty() ? QString() : shown.join(QStringLiteral(" / ")) + QStringLiteral(" ℃");
}

// The chamber's programme as written ("-40 ℃ 至 80 ℃, 间隔 20 ℃, 升温时间 10, 恒温时间 40, 共 14
// 段"); any other form as it is stored.
QString ProgrammeText(const QJsonValue& v) {
    if (!v.isObject()) return FigureText(v);
    const QJsonObject p = v.toObject();
    const auto n = [&](const char* key) {
        return QString::number(p.value(QLatin1String(key)).toDouble());
    };
    return QStringLiteral("%1 ℃ 至 %2 ℃, 间隔 %3 ℃, 升温时间 %4, 恒温时间 %5, 共 %6 段")
        .arg(n("start"), n("end"), n("step"), n("ramp time"), n("soak time"), n("segments"));
}

}  // namespace

QString RecordKindOf(const QString& entryKind) {
    if (entryKind == QStringLiteral("精度标定")) return QStringLiteral("precision");
    if (entryKind == QStringLiteral("正交标定")) return QStringLiteral("orthogonal");
    if (entryKind.startsWith(QStringLiteral("温度"))) return QStringLiteral("temperature");
    if (entryKind.contains(QStringLiteral("4-20")) || entryKind.contains(QStringLiteral("电流")))
        return QStringLiteral("current_loop");
    if (entryKind.contains(QStringLiteral("天线"))) return QStringLiteral("antenna");
    return {};
}

QList<EntryTrace> TracesFromRecord(const record::StationRecord& record,
                                   const CertificateInfo& info) {
    QList<EntryTrace> traces;
    if (!record.IsOpen()) return traces;
    // The rows of the address on the days of the entries, oldest first.
    QMap<QDate, std::vector<record::RecordRow>> ofDay;
    for (qsizetype i = 0; i < info.entries.size(); ++i) {
        const CalibrationEntry& e = info.entries[i];
        EntryTrace t;
        const QString kind = RecordKindOf(e.kind);
        const QDate day = e.at.date();
        if (!ofDay.contains(day)) {
            record::RecordQuery q;
            q.address = info.address;
            q.from = QDateTime(day, QTime(0, 0)).toUTC();
            q.until = QDateTime(day.addDays(1), QTime(0, 0)).toUTC();
            ofDay.insert(day, record.Find(q));
        }
        const std::vector<record::RecordRow>& rows = ofDay[day];
        const QDateTime until = e.at.toUTC().addMSecs(kEntrySlackMs);
        // The entry of the same kind before this one owns the rows up to its own time.
        QDateTime after;
        for (qsizetype j = 0; j < i; ++j)
            if (RecordKindOf(info.entries[j].kind) == kind)
                after = info.entries[j].at.toUTC().addMSecs(kEntrySlackMs);
        const record::RecordRow* calibration = nullptr;
        for (const record::RecordRow& r : rows) {
            const QDateTime at = TimeOf(r);
            if (kind.isEmpty() || r.kind != kind || at > until ||
                (after.isValid() && at <= after) || OtherSensor(r, info.productCode))
                continue;
            calibration = &r;  // oldest first: the last that fits is the newest
        }
        if (calibration) {
            t.recordRow = calibration->id;
            if (!calibration->recordFile.isEmpty())
                t.recordedFiles.append({calibration->recordFile, calibration->recordSha256});
            const QDateTime from = TimeOf(*calibration);
            for (const record::RecordRow& r : rows) {
                const QDateTime at = TimeOf(r);
                if (r.kind != QStringLiteral("download") || at < from || at > until ||
                    OtherSensor(r, info.productCode) ||
                    FiguresOf(r).value(QStringLiteral("calibration")).toString() != kind)
                    continue;
                t.downloadRow = r.id;
                t.blockSent = QByteArray::fromHex(r.payload.toLatin1());
                break;
            }
        }
        if (kind == QStringLiteral("temperature")) {
            // The newest chamber run over this address before the calibration; its row is kept
            // under the run's first address.
            record::RecordQuery q;
            q.kind = QStringLiteral("temperature_run");
            q.from = until.addDays(-kLongestRunDays);
            q.until = until;
            for (const record::RecordRow& r : record.Find(q)) {
                const QJsonObject f = FiguresOf(r);
                const int first = f.value(QStringLiteral("first address")).toInt(r.address);
                const int last = f.value(QStringLiteral("last address")).toInt(r.address);
                if (info.address < first || info.address > last) continue;
                t.runRow = r.id;
                t.chamberProgramme = ProgrammeText(f.value(QStringLiteral("programme")));
                t.temperaturesReached =
                    TemperaturesText(f.value(QStringLiteral("temperatures reached")));
            }
        }
        traces.append(t);
    }
    return traces;
}

record::RecordRow CertificateRow(const CertificateInfo& issued, const QString& pdfPath,
                                 const QString& csvPath) {
    record::RecordRow row;
    // Station, operator and program version are the log's, as on every other row of the
    // station, so the row stays in the station's chain.
    row.kind = QStringLiteral("certificate");
    row.productCode = issued.productCode;
    row.address = issued.address;
    row.verdict = CertificateVerdict(issued);
    row.recordFile = QFileInfo(pdfPath).fileName();
    row.recordSha256 = rows::FileSha256(pdfPath);
    QJsonObject f;
    f.insert(QStringLiteral("certificate_number"), issued.number);
    f.insert(QStringLiteral("pdf_path"), QFileInfo(pdfPath).absoluteFilePath());
    if (!csvPath.isEmpty())
        f.insert(QStringLiteral("csv_path"), QFileInfo(csvPath).absoluteFilePath());
    QJsonArray sources;
    for (const EntryTrace& t : issued.traces)
        for (const QString& id : {t.recordRow, t.downloadRow, t.runRow})
            if (!id.isEmpty() && !sources.contains(id)) sources.append(id);
    f.insert(QStringLiteral("source_rows"), sources);
    // Each calibration's U as printed, under its kind; a kind made twice on the day is told
    // apart by its time.
    QJsonObject uncertainty, verdicts;
    for (const CalibrationEntry& e : issued.entries) {
        QString name = e.kind;
        if (uncertainty.contains(name))
            name += QStringLiteral(" ") + e.at.toString(QStringLiteral("HH:mm:ss"));
        uncertainty.insert(name, PrintedUncertainty(e));
        if (e.verdict) verdicts.insert(name, e.verdict->Word());
    }
    f.insert(QStringLiteral("uncertainty"), uncertainty);
    f.insert(QStringLiteral("verdicts"), verdicts);
    f.insert(QStringLiteral("decision_rule"), DecisionRuleText().section(QStringLiteral(": "), 1));
    row.figures = rows::Json(f);
    return row;
}

}  // namespace tiltlink::ui
