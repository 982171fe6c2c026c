#include "CertificateJob.h"

#include <QCoreApplication>
#include <QDir>

#include "CertificateRecord.h"
#include "StationLog.h"

namespace tiltlink::ui {

CertificateResult IssueCertificate(const CertificateRequest& request,
                                   const CertificateSources& sources) {
    CertificateResult result;
    CertificateInfo info;
    info.address = request.address;
    info.at = request.at;
    // The day's calibrations of this sensor. Without one there is nothing to certify: say so
    // before the sensor is asked for its product code.
    info.entries = sources.log.EntriesOfDay(info.address, info.at.date());
    if (info.entries.isEmpty()) {
        result.text = NoCalibrationText(info);
        result.alert = true;
        return result;
    }
    // The code known for this very address (read from it, written into it or composed for it
    // this session); ChanPin_XX may belong to another sensor. Nothing known: the sensor is asked.
    info.productCode = sources.codes.CodeFor(info.address).value_or(QString());
    QString codeMissing, leftSingle;
    if (info.productCode.isEmpty()) {
        if (sources.progress)
            sources.progress(
                QCoreApplication::translate("CertificateJob", "正在从%1号地址读产品编码…")
                    .arg(info.address));
        const ProductCodeRead read = sources.readCode(info.address);
        info.productCode = read.code;
        codeMissing = !read.read ? read.why
                      : read.code.isEmpty()
                          ? QCoreApplication::translate("CertificateJob", "传感器里没有产品编码")
                          : QString();
        // The read needs single output; a sensor whose output the program did not know is
        // left there rather than started streaming on a bus that may have been quiet.
        if (read.foundUnknown && read.leftIn == Delivery::Single)
            leftSingle =
                QCoreApplication::translate("CertificateJob",
                                            "。%1号地址传感器停在单次输出,按\"连续输出\"恢复显示")
                    .arg(info.address);
    }
    info.station = request.station;
    info.operatorName = OperatorName(request.settings);
    info.roomTemperatureC = request.settings.roomTemperatureC;
    info.references = request.settings.references;
    if (sources.stationLog) {
        // The calibration's rows may still be on their way to the file (they are written on
        // the record's own thread); the certificate names them, so it waits for them first.
        sources.stationLog->Flush(5000);
        info.traces = TracesFromRecord(sources.stationLog->Record(), info);
    }
    QString error;
    CertificateInfo issued;
    result.files = MakeCertificate(request.dataRoot, info, &error, &issued);
    // The certificate's row names the code it shows, not one the book learned since.
    if (result.files && sources.stationLog)
        sources.stationLog->Write(
            CertificateRow(issued, result.files->value(0), result.files->value(1)), false);
    if (!result.files) {
        result.text = QCoreApplication::translate("CertificateJob", "证书没有保存: %1").arg(error) +
                      leftSingle;
        result.alert = true;
    } else if (codeMissing.isEmpty()) {
        result.text = QCoreApplication::translate("CertificateJob", "证书已保存: %1")
                          .arg(QDir::toNativeSeparators(result.files->first())) +
                      leftSingle;
    } else {
        result.text =
            QCoreApplication::translate("CertificateJob", "证书已保存,产品编码未读出(%1): %2")
                .arg(codeMissing, QDir::toNativeSeparators(result.files->first())) +
            leftSingle;
    }
    return result;
}

}  // namespace tiltlink::ui
