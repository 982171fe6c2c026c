/*
 * Turns a station name and a day into a certificate number by reading the station's counter file,
 * adding one and writing it back before the number is returned. The cleaned name picks both the
 * counter file and the text in the number, so names that clean to the same text share one
 * sequence. Any failure returns nothing and sets the error.
 */
#include "CertificateNumber.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>

namespace tiltlink::ui {

QString StationInNumber(const QString& station) {
    QString out;
    // Letters of any script stay, so "工位 1/A" becomes "工位_1_A" and holds no path separator.
    for (const QChar c : station.trimmed()) out += c.isLetterOrNumber() ? c : QLatin1Char('_');
    return out.isEmpty() ? QStringLiteral("STATION") : out;
}

std::optional<QString> NextCertificateNumber(const QString& dataRoot, const QString& station,
                                             const QDate& day, QString* error) {
    const QString name = StationInNumber(station);
    const QString folder = QDir(dataRoot).filePath(QStringLiteral("证书编号"));
    if (!QDir().mkpath(folder)) {
        *error = QCoreApplication::translate("CertificateNumber", "无法创建文件夹 %1").arg(folder);
        return std::nullopt;
    }
    const QString path = QDir(folder).filePath(name + QStringLiteral(".txt"));
    // Two programs on one data folder take turns; a lock left by a killed one is taken over
    // once its process is gone.
    QLockFile lock(path + QStringLiteral(".lock"));
    // Waits up to 5 seconds; the lock is then held until return, covering both the read and the
    // write.
    if (!lock.tryLock(5000)) {
        *error =
            QCoreApplication::translate("CertificateNumber", "证书编号文件被占用: %1").arg(path);
        return std::nullopt;
    }
    long long last = 0;
    // No file yet leaves last at 0, so the first number is 1.
    if (QFile::exists(path)) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            *error = QCoreApplication::translate("CertificateNumber", "无法读取证书编号文件 %1: %2")
                         .arg(path, f.errorString());
            return std::nullopt;
        }
        bool ok = false;
        last = f.readAll().trimmed().toLongLong(&ok);
        // An empty file fails here too, as empty text does not convert.
        if (!ok || last < 0) {
            *error =
                QCoreApplication::translate(
                    "CertificateNumber", "证书编号文件 %1 内容不是编号,为免编号重复,没有生成证书")
                    .arg(path);
            return std::nullopt;
        }
    }
    const long long next = last + 1;
    QSaveFile out(path);
    // QSaveFile replaces the old counter only on commit, so a failed write keeps the last count.
    if (!out.open(QIODevice::WriteOnly) || out.write(QByteArray::number(next) + "\n") < 0 ||
        !out.commit()) {
        *error = QCoreApplication::translate("CertificateNumber", "无法写入证书编号文件 %1: %2")
                     .arg(path, out.errorString());
        return std::nullopt;
    }
    // The day is only printed and does not restart the count: 41 stored gives 0042, and 12345
    // keeps all five digits.
    return QStringLiteral("TL-%1-%2-%3")
        .arg(name, day.toString(QStringLiteral("yyyyMMdd")))
        .arg(next, 4, 10, QLatin1Char('0'));
}

}  // namespace tiltlink::ui
