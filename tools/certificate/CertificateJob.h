// Issuing the certificate of one sensor (生成证书): the day's calibrations from the log, the
// product code known for the address or read from the sensor, the station and its settings,
// both files with the station's next certificate number, and the words the operator reads
// afterwards. No window: the host shows the texts.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

#include "Certificate.h"

namespace tiltlink {
class StationLog;
}

namespace tiltlink::ui {

struct CertificateRequest {
    QString dataRoot;
    std::uint8_t address = 0;
    QDateTime at;
    QString station;
    // The operator, the room temperature and the reference equipment the certificate names.
    StationSettings settings;
};

// What the job needs from the session: the log, the codes known, and a way to ask the sensor.
struct CertificateSources {
    const CalibrationLog& log;
    const ProductCodeBook& codes;
    std::function<ProductCodeRead(std::uint8_t address)> readCode;
    // Progress while the job waits on the sensor (the status line).
    std::function<void(const QString&)> progress;
    // The station record: the rows the certificate shows are read from it, and the certificate
    // leaves its own row there. None: the certificate is made without either.
    StationLog* stationLog = nullptr;
};

struct CertificateResult {
    std::optional<QStringList> files;  // the paths written, or nothing
    QString text;                      // for the operator: what was saved, or why not
    bool alert = false;                // a refusal or a failure the operator must see
};

// Without a calibration of the day nothing is asked of the sensor and nothing is written; a
// certificate that was not written leaves no row.
CertificateResult IssueCertificate(const CertificateRequest& request,
                                   const CertificateSources& sources);

}  // namespace tiltlink::ui
