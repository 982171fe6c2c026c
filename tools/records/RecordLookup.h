// What the "标定记录" window needs beyond the search: the record file a row names, found on
// disk and checked against the SHA-256 the row keeps; the result computed again from that
// file; the certificate that shows a row.
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "Calc.h"
#include "RecordRow.h"

namespace tiltlink {
namespace record {
class StationRecord;
}

struct LocatedFile {
    enum class State {
        Found,    // path: a file of the row's name whose SHA-256 is the row's
        Changed,  // files of that name exist, none with the row's SHA-256 (candidates)
        Missing,  // no file of that name in the folders
        NoName,   // the row names no file
    };
    State state = State::NoName;
    QString path;
    QStringList candidates;  // every file of the name looked at, for the tooltip
};

// Looks for the file `name` first at `knownPath` (when given), then in each folder and its
// subfolders. A file counts only when its SHA-256 (lower-case hex) equals `sha256`.
LocatedFile LocateRecordFile(const QString& name, const QString& sha256, const QStringList& folders,
                             const QString& knownPath = {});

// Kinds whose result the calibration shows in the figure window and that one record file and
// the row's own figures are enough to compute again.
bool CanRecompute(const QString& kind);
// Why a kind's result cannot be shown again, in Chinese (for the greyed button's tooltip).
QString WhyNoResult(const QString& kind);

struct Recomputed {
    calc::Result result;
    QString title;  // the figure window's title, as the calibration names it
    QString error;  // Chinese when the row lacks what the calculation needs
};
// The calculation of the row's kind on the file at path, with the arguments the row keeps.
Recomputed Recompute(const record::RecordRow& row, const QString& path);
// The names of the row's figures of merit whose value differs from the recomputed result.
QStringList MeritsDiffering(const record::RecordRow& row, const calc::Result& result);

// A certificate row itself, or the newest certificate row whose source_rows name the row.
std::optional<record::RecordRow> CertificateOf(const record::StationRecord& record,
                                               const record::RecordRow& row);

}  // namespace tiltlink
