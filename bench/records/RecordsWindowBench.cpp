// The "标定记录" window on a station record of N rows (default 10 000) in a real SQLite file:
// the time from Search() to the table filled and drawn, for a search by product code that
// finds N rows (one product line; the record holds N/10 rows of another code besides), one
// that finds those N/10, and every row. Median of 15 runs each. Run it with a display (xvfb-run) or
// -platform offscreen. Usage: tiltlink-bench-records-window [ROWS]
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "Operator.h"
#include "RecordsWindow.h"
#include "StationRecord.h"

using namespace tiltlink;

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const int rows = args.isEmpty() ? 10000 : std::max(10, args.first().toInt());
    QTemporaryDir dir;
    record::StationRecord rec;
    if (!rec.Open(record::StationRecord::LocalDatabasePath(dir.path()))) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(rec.Error()), qPrintable(rec.ErrorDetail()));
        return 1;
    }
    // N rows of one product line, then N/10 of another.
    QElapsedTimer insert;
    insert.start();
    for (int i = 0; i < rows + rows / 10; ++i) {
        record::RecordRow r;
        r.kind = record::RowKinds()[i % record::RowKinds().size()];
        r.productCode = i < rows ? QStringLiteral("TL2-LINE") : QStringLiteral("TL2-OTHER");
        r.address = i % 250;
        r.station = QStringLiteral("站 %1").arg(i % 3);
        r.operatorName = QStringLiteral("操作员");
        r.programVersion = QStringLiteral("0.1.0");
        r.recordFile = QStringLiteral("标定%1.txt").arg(i);
        r.recordSha256 = QString(64, QChar('e'));
        r.figures = QStringLiteral("{\"rms\":0.0123,\"max\":0.0456}");
        r.verdict = i % 7 ? QStringLiteral("合格") : QStringLiteral("不合格");
        r.payload = QString::fromLatin1(QByteArray(40, '\x12').toHex());
        if (const record::AppendResult a = rec.Append(r); !a.ok) {
            std::fprintf(stderr, "%s\n", qPrintable(a.detail));
            return 1;
        }
    }
    const double insertS = insert.nsecsElapsed() / 1e9;

    ScriptedOperator op;
    RecordsWindow w(&rec, op);
    w.resize(1000, 640);
    w.show();
    app.processEvents();
    auto* code = w.findChild<QLineEdit*>(QStringLiteral("RecordCode"));
    auto* table = w.findChild<QAbstractItemView*>(QStringLiteral("RecordTable"));
    if (!code || !table) {
        std::fprintf(stderr, "the window has no RecordCode or RecordTable\n");
        return 1;
    }
    std::printf("rows inserted: %d in %.2f s\n", rows + rows / 10, insertS);
    for (const QString& c : {QStringLiteral("TL2-LINE"), QStringLiteral("TL2-OTHER"), QString()}) {
        code->setText(c);
        std::vector<double> filled, drawn;
        int listed = 0;
        for (int run = 0; run < 15; ++run) {
            QElapsedTimer t;
            t.start();
            w.Search();
            listed = table->model()->rowCount();
            filled.push_back(t.nsecsElapsed() / 1e6);
            w.repaint();  // the table drawn with the new rows, synchronously
            drawn.push_back(t.nsecsElapsed() / 1e6);
            app.processEvents();
        }
        std::printf(
            "code \"%s\": %d rows listed, Search() to filled median %.1f ms, to drawn "
            "median %.1f ms\n",
            qPrintable(c.isEmpty() ? QStringLiteral("(any)") : c), listed, Median(filled),
            Median(drawn));
    }
    return 0;
}
