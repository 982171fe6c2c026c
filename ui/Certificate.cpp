/*
 * Turns one CertificateInfo into a calibration certificate in two forms, a CSV table and an A4
 * PDF, saved side by side under the same base name. MakeCertificate runs the job: it derives the
 * base path, creates the folder, writes the CSV and then the PDF, and stops at the first failure.
 * Finished steps are not undone, so a failed PDF leaves the CSV on disk.
 */
#include "Certificate.h"

#include <QDir>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include "UserPaths.h"

namespace tiltlink::ui {

static QString Number(double v) { return QString::number(v, 'g', 9); }

// The path has no extension. The date goes in without a time, so certificates for the same code
// and address on one day share it.
QString CertificateBase(const QString& dataRoot, const CertificateInfo& info) {
    QString code = info.productCode.trimmed();
    // The code names a folder: characters a file name cannot hold become "_".
    code.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
    // "." and ".." would name the certificate folder itself or its parent, and an empty code would
    // name no folder, so these get a fixed name.
    if (code.isEmpty() || code == QLatin1String(".") || code == QLatin1String(".."))
        code = QStringLiteral("无产品编码");
    return QDir(dataRoot).filePath(QStringLiteral("证书/%1/%2号-%3")
                                       .arg(code)
                                       .arg(info.address)
                                       .arg(info.at.toString(QStringLiteral("yyyyMMdd"))));
}

QByteArray CertificateCsv(const CertificateInfo& info) {
    QStringList lines{QStringLiteral("项目,名称,数值"),
                      QStringLiteral("传感器,产品编码,%1").arg(info.productCode),
                      QStringLiteral("传感器,地址,%1").arg(info.address),
                      QStringLiteral("传感器,日期时间,%1")
                          .arg(info.at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
                      QStringLiteral("传感器,工位,%1").arg(info.station)};
    for (const CalibrationEntry& e : info.entries) {
        lines.append(QStringLiteral("%1,时间,%2")
                         .arg(e.kind, e.at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
        for (const auto& [name, value] : e.merits)
            lines.append(QStringLiteral("%1,%2,%3").arg(e.kind, name, Number(value)));
        for (std::size_t i = 0; i < e.coefficients.size(); ++i)
            lines.append(QStringLiteral("%1,系数%2,%3")
                             .arg(e.kind)
                             .arg(i + 1)
                             .arg(Number(e.coefficients[i])));
    }
    // UTF-8 with its mark, so spreadsheet programs read the Chinese right.
    return QByteArray("\xEF\xBB\xBF") + lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

bool WriteCertificatePdf(const QString& path, const CertificateInfo& info) {
    QPdfWriter pdf(path);
    // Page size and resolution come before width() and height() are read, since both depend on
    // them; at 300 units per inch the margin of 200 is about 17 mm.
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(300);
    pdf.setTitle(QStringLiteral("倾角传感器标定证书"));
    QPainter p;
    if (!p.begin(&pdf)) return false;
    const int margin = 200, width = pdf.width() - 2 * margin, bottom = pdf.height() - margin;
    int y = margin;
    // Prints one line at y and moves y down by the text height and a quarter of it: a height of 40
    // advances 50. A line that would cross the bottom starts a new page instead.
    const auto line = [&](const QString& text, int points, bool bold = false) {
        QFont f = p.font();
        f.setPointSize(points);
        f.setBold(bold);
        p.setFont(f);
        const int h = p.fontMetrics().height();
        if (y + h > bottom) {
            pdf.newPage();
            y = margin;
        }
        p.drawText(QRect(margin, y, width, h), Qt::AlignLeft | Qt::AlignVCenter, text);
        y += h + h / 4;
    };
    line(QStringLiteral("倾角传感器标定证书"), 18, true);
    line(QStringLiteral("产品编码: %1")
             .arg(info.productCode.isEmpty() ? QStringLiteral("(未读出)") : info.productCode),
         11);
    line(QStringLiteral("地址: %1    日期: %2    工位: %3")
             .arg(info.address)
             .arg(info.at.toString(QStringLiteral("yyyy-MM-dd HH:mm")), info.station),
         11);
    for (const CalibrationEntry& e : info.entries) {
        y += 40;
        line(QStringLiteral("%1  (%2)").arg(e.kind, e.at.toString(QStringLiteral("HH:mm:ss"))), 13,
             true);
        for (const auto& [name, value] : e.merits)
            line(QStringLiteral("    %1: %2").arg(name, Number(value)), 10);
        QStringList row;
        for (std::size_t i = 0; i < e.coefficients.size(); ++i) {
            row.append(QStringLiteral("%1=%2").arg(i + 1).arg(Number(e.coefficients[i])));
            // A row is printed at four values or at the last one: six coefficients give a row of 1
            // to 4 and a row of 5 and 6.
            if (row.size() == 4 || i + 1 == e.coefficients.size()) {
                line(QStringLiteral("    系数 ") + row.join(QStringLiteral("   ")), 9);
                row.clear();
            }
        }
    }
    if (info.entries.isEmpty()) line(QStringLiteral("本次没有下载过标定系数。"), 11);
    return p.end();
}

// error must point to a string; it is written only on failure. On success the PDF's path comes
// first, then the CSV's.
std::optional<QStringList> MakeCertificate(const QString& dataRoot, const CertificateInfo& info,
                                           QString* error) {
    const QString base = CertificateBase(dataRoot, info);
    if (!QDir().mkpath(QFileInfo(base).path())) {
        *error = QStringLiteral("无法创建文件夹 %1").arg(QFileInfo(base).path());
        return std::nullopt;
    }
    const QString csv = base + QStringLiteral(".csv"), pdf = base + QStringLiteral(".pdf");
    if (const QString e = CreateFileWith(csv, CertificateCsv(info)); !e.isEmpty()) {
        *error = QStringLiteral("无法写入 %1: %2").arg(csv, e);
        return std::nullopt;
    }
    if (!WriteCertificatePdf(pdf, info)) {
        *error = QStringLiteral("无法写入 %1").arg(pdf);
        return std::nullopt;
    }
    return QStringList{pdf, csv};
}

}  // namespace tiltlink::ui
