/*
 * Works out what can still be shown for a stored row. LocateRecordFile searches the disk for the
 * file the row names and accepts it by its hash; Recompute runs the calculation of the row's kind
 * on a file with the arguments kept in the row's figures; MeritsDiffering compares the outcome
 * with those figures. CertificateOf goes the other way, from a row to the certificate that lists
 * the row's id. The functions share no state, so the caller must locate the file before computing
 * from it.
 */
#include "RecordLookup.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>

#include "StationLog.h"
#include "StationRecord.h"

namespace tiltlink {

namespace {
// Text that is not a JSON object gives an empty object, so callers see absent values, not an
// error, and must test each value's type.
QJsonObject FiguresOf(const record::RecordRow& row) {
    return QJsonDocument::fromJson(row.figures.toUtf8()).object();
}
}  // namespace

LocatedFile LocateRecordFile(const QString& name, const QString& sha256, const QStringList& folders,
                             const QString& knownPath) {
    LocatedFile out;
    if (name.isEmpty()) return out;
    // The known path may lie inside one of the folders, and folders may overlap; by canonical path
    // each real file is hashed and listed once.
    QSet<QString> seen;
    // True when the file at path is the one the row names.
    const auto check = [&](const QString& path) {
        const QFileInfo info(path);
        // The name is compared again because the iterator's filter is a wildcard pattern, and
        // because the known path went through no filter at all.
        if (!info.isFile() || info.fileName() != name) return false;
        const QString canonical = info.canonicalFilePath();
        if (seen.contains(canonical)) return false;
        seen.insert(canonical);
        out.candidates.append(canonical);
        // Without a recorded hash nothing can match: such a row ends as Changed or Missing, never
        // as Found.
        if (!sha256.isEmpty() && rows::FileSha256(canonical) == sha256.toLower()) {
            out.path = canonical;
            return true;
        }
        return false;
    };
    bool found = !knownPath.isEmpty() && check(knownPath);
    for (const QString& folder : folders) {
        if (found || folder.isEmpty() || !QFileInfo(folder).isDir()) continue;
        QDirIterator it(folder, {name}, QDir::Files | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (!found && it.hasNext()) found = check(it.next());
    }
    out.state = found                      ? LocatedFile::State::Found
                : out.candidates.isEmpty() ? LocatedFile::State::Missing
                                           : LocatedFile::State::Changed;
    return out;
}

// Each kind named here needs its own branch in Recompute; without one the caller would get an
// empty result with no error text.
bool CanRecompute(const QString& kind) {
    return kind == QLatin1String("precision") || kind == QLatin1String("orthogonal");
}

QString WhyNoResult(const QString& kind) {
    if (kind == QLatin1String("temperature"))
        return QCoreApplication::translate("RecordLookup",
                                           "温度补偿的计算要五个记录文件和当时从传感器读出的数值,"
                                           "这一行只记下第一个文件,不能重新计算");
    if (CanRecompute(kind)) return {};
    return QCoreApplication::translate("RecordLookup", "这一类记录没有结果图");
}

Recomputed Recompute(const record::RecordRow& row, const QString& path) {
    Recomputed out;
    const std::string file = QFile::encodeName(path).toStdString();
    if (row.kind == QLatin1String("precision")) {
        const QJsonObject f = FiguresOf(row);
        const QJsonValue start = f.value(QStringLiteral("start"));
        const QJsonValue end = f.value(QStringLiteral("end"));
        const QJsonValue interval = f.value(QStringLiteral("interval"));
        if (!start.isDouble() || !end.isDouble() || !interval.isDouble()) {
            out.error = QCoreApplication::translate(
                "RecordLookup", "这一行没有记下精度标定的起点、终点和间隔,不能重新计算");
            return out;
        }
        out.title = QCoreApplication::translate("RecordLookup", "精度标定结果");
        out.result = calc::Precision(file, start.toDouble(), end.toDouble(), interval.toDouble());
    } else if (row.kind == QLatin1String("orthogonal")) {
        out.title = QCoreApplication::translate("RecordLookup", "正交标定结果");
        out.result = calc::Orthogonal(file);
    } else {
        out.error = WhyNoResult(row.kind);
    }
    return out;
}

QStringList MeritsDiffering(const record::RecordRow& row, const calc::Result& result) {
    const QJsonObject f = FiguresOf(row);
    QStringList out;
    for (const calc::Merit& m : result.merits) {
        const QJsonValue v = f.value(QString::fromStdString(m.name));
        if (!v.isDouble()) continue;  // not recorded: nothing to compare
        // The allowance is relative above 1 and fixed below it: a merit of 250 may differ by
        // 2.5e-10, one of 0.003 by 1e-12.
        const double kept = v.toDouble();
        // The row keeps the double as JSON text; allow for its last digit only.
        if (std::abs(kept - m.value) > 1e-12 * std::max(1.0, std::abs(m.value)))
            out.append(QString::fromStdString(m.name));
    }
    return out;
}

std::optional<record::RecordRow> CertificateOf(const record::StationRecord& record,
                                               const record::RecordRow& row) {
    if (row.kind == QLatin1String("certificate")) return row;
    // A row without an id cannot be named by a certificate, so no search is made.
    if (row.id.isEmpty()) return std::nullopt;
    record::RecordQuery q;
    q.kind = QStringLiteral("certificate");
    // A certificate is made for one sensor: its rows carry the sensor's product code. A row
    // written without a code is looked for among every certificate.
    q.productCode = row.productCode;
    std::optional<record::RecordRow> newest;
    for (const record::RecordRow& c : record.Find(q)) {
        const QJsonArray sources = FiguresOf(c).value(QStringLiteral("source_rows")).toArray();
        if (!sources.contains(QJsonValue(row.id))) continue;
        // The times are compared as text, which gives their true order as long as they are written
        // in one fixed UTC format. Of two equal times the first found stays.
        if (!newest || c.utcTime > newest->utcTime) newest = c;
    }
    return newest;
}

}  // namespace tiltlink
