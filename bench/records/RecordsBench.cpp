// Inserts N rows (default 10 000, one transaction each as the program writes them) into a
// fresh station record and times searches by product code: 1000 codes of 9 rows each, one
// code of 1000 rows (a product line), and every row. SQLite in a temporary folder, or the
// database of --db postgresql://... (which should be empty).
// Usage: tiltlink-bench-records [ROWS] [--db URL]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "StationRecord.h"

using namespace tiltlink::record;

namespace {

// Gives the element at index size / 2 of the sorted copy: the 11th of 21 values, and the upper of
// the two middle ones for an even count (the 101st of 200). The list must hold at least one value.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int rows = 10000;
    QString url;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--db") && i + 1 < args.size())
            url = args[++i];
        else
            rows = args[i].toInt();
    }
    // Declared before the record, so it is destroyed after it: the folder outlives the object that
    // works on the SQLite file inside.
    QTemporaryDir dir;
    StationRecord rec;
    const QString target = url.isEmpty() ? StationRecord::LocalDatabasePath(dir.path()) : url;
    if (!rec.Open(target)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(rec.Error()), qPrintable(rec.ErrorDetail()));
        return 1;
    }
    const int big = 1000;  // rows of the one large product line
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < rows; ++i) {
        RecordRow r;
        r.kind = RowKinds()[i % RowKinds().size()];
        // The first 1000 rows share one code; the others cycle through 1000 codes. With 10 000
        // rows, i = 1100, 2100, ... 9100 all get TL2-0100, which makes 9 rows for that code.
        r.productCode = i < big ? QStringLiteral("TL2-LINE")
                                : QStringLiteral("TL2-%1").arg(i % 1000, 4, 10, QChar('0'));
        r.address = i % 250;
        r.station = QStringLiteral("站 %1").arg(i % 3);
        r.operatorName = QStringLiteral("操作员");
        r.programVersion = QStringLiteral("0.1.0");
        r.recordFile = QStringLiteral("标定%1.txt").arg(i);
        // 64 characters, the length of a SHA-256 digest written in hex.
        r.recordSha256 = QString(64, QChar('e'));
        r.figures = QStringLiteral("{\"rms\":0.0123,\"max\":0.0456}");
        r.verdict = i % 7 ? QStringLiteral("合格") : QStringLiteral("不合格");
        r.payload = QString(QByteArray(40, '\x12').toHex());
        const AppendResult a = rec.Append(r);
        // One refused row ends the run, since the counts and times below assume that every row
        // went in.
        if (!a.ok) {
            std::fprintf(stderr, "%s\n", qPrintable(a.detail));
            return 1;
        }
    }
    const double insertS = t.nsecsElapsed() / 1e9;
    // Median time in milliseconds of `runs` searches for the same query; `found` receives the row
    // count of the last one. The result of Find is a temporary that dies within the timed
    // statement, so freeing the rows is part of the figure.
    auto timeFind = [&](const RecordQuery& q, int runs, size_t* found) {
        std::vector<double> ms;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer f;
            f.start();
            *found = rec.Find(q).size();
            ms.push_back(f.nsecsElapsed() / 1e6);
        }
        return Median(ms);
    };
    size_t smallFound = 0, bigFound = 0, allFound = 0;
    std::vector<double> smallMs;
    // Each of the 200 codes is searched once, so the median is taken across different codes, not
    // across repeats of one query. smallFound keeps the count of the last code, TL2-0299.
    for (int code = 100; code < 300; ++code) {
        RecordQuery q;
        q.productCode = QStringLiteral("TL2-%1").arg(code, 4, 10, QChar('0'));
        smallMs.push_back(timeFind(q, 1, &smallFound));
    }
    RecordQuery line;
    line.productCode = QStringLiteral("TL2-LINE");
    const double bigMs = timeFind(line, 21, &bigFound);
    // A query with no field set, for the search that returns every row.
    const double allMs = timeFind(RecordQuery{}, 11, &allFound);
    QElapsedTimer v;
    v.start();
    const size_t faults = rec.Verify().size();
    const double verifyMs = v.nsecsElapsed() / 1e6;
    std::printf("database: %s\n",
                rec.IsPostgres() ? "PostgreSQL" : "SQLite (WAL, synchronous=FULL)");
    std::printf("rows inserted: %d in %.2f s (%.2f ms a row)\n", rows, insertS,
                insertS * 1000 / rows);
    std::printf("search by product code, %zu rows found: median %.3f ms (200 codes)\n", smallFound,
                Median(smallMs));
    std::printf("search by product code, %zu rows found: median %.3f ms\n", bigFound, bigMs);
    std::printf("every row, %zu rows: median %.3f ms\n", allFound, allMs);
    std::printf("verify, %zu faults: %.1f ms\n", faults, verifyMs);
    return 0;
}
