// Writes rows to a station record as fast as it can and prints each id once its row is
// committed, until killed: the writer a test kills in the middle of a burst.
// Usage: record_burst_writer DB_FILE
#include <QCoreApplication>
#include <cstdio>

#include "StationRecord.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    tiltlink::record::StationRecord rec;
    if (!rec.Open(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "%s\n", qPrintable(rec.ErrorDetail()));
        return 1;
    }
    const QString block = QString(QByteArray(4096, '\x33').toHex());
    for (int i = 0;; ++i) {
        tiltlink::record::RecordRow r;
        r.kind = QStringLiteral("download");
        r.productCode = QStringLiteral("TL2-BURST");
        r.address = i % 250;
        r.station = QStringLiteral("burst");
        r.operatorName = QStringLiteral("测试");
        r.programVersion = QStringLiteral("0.1.0");
        r.payload = block;
        r.acknowledged = true;
        const auto a = rec.Append(r);
        if (!a.ok) {
            std::fprintf(stderr, "%s\n", qPrintable(a.detail));
            return 1;
        }
        std::printf("%s\n", qPrintable(a.row.id));
        std::fflush(stdout);
    }
}
