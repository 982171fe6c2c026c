// The certificate and the station record: what the record knows of the calibrations a
// certificate shows (the rows they are kept in, the block as downloaded, the record files'
// SHA-256, the chamber run of a temperature calibration), and the row the certificate itself
// leaves there.
#pragma once
#include <QList>
#include <QString>

#include "Certificate.h"
#include "RecordRow.h"
#include "StationRecord.h"

namespace tiltlink::ui {

// The row kind a calibration of the log is recorded under ("precision", ...); empty for a kind
// the record does not know.
QString RecordKindOf(const QString& entryKind);

// One trace per entry of `info`, from the record: the newest calibration row of the entry's
// kind and address written on its day, no later than the entry and after the entry of the same
// kind before it, of the same product code when both name one; the first download row of that
// calibration after it; for a temperature calibration the newest chamber run over the address
// before it. What the record does not hold stays empty.
QList<EntryTrace> TracesFromRecord(const record::StationRecord& record,
                                   const CertificateInfo& info);

// The certificate's own row: kind "certificate", its sensor, its verdict, the PDF's name and
// SHA-256, and in figures its number, both files' paths, the rows it shows, each calibration's
// expanded uncertainty as printed and the decision rule. `issued` carries the number.
record::RecordRow CertificateRow(const CertificateInfo& issued, const QString& pdfPath,
                                 const QString& csvPath);

}  // namespace tiltlink::ui
