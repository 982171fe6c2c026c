// The "标定记录" window on a real SQLite station record: every search field narrows the
// table, one row's fields show below it, the selection goes to CSV exactly as the record's
// export writes it. TILTLINK_TOOLS_PNG_DIR=<folder> saves a picture of the window.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "Operator.h"
#include "RecordExport.h"
#include "RecordsWindow.h"
#include "StationRecord.h"

using namespace tiltlink;

namespace {
record::RecordRow Row(const QString& kind, const QString& code, int address, const QString& who,
                      const QString& day, const QString& verdict) {
    record::RecordRow r;
    r.kind = kind;
    r.productCode = code;
    r.address = address;
    r.station = who == "张工" ? QStringLiteral("工位1") : QStringLiteral("工位2");
    r.operatorName = who;
    r.utcTime = day + QStringLiteral("T08:00:00.000Z");
    r.programVersion = QStringLiteral("0.1.0");
    r.recordFile = QStringLiteral("精度%1.txt").arg(address);
    r.recordSha256 = QString(64, QChar('c'));
    r.figures = QStringLiteral("{\"largest angle error after (deg)\":0.004}");
    r.verdict = verdict;
    if (kind == "download") r.payload = QStringLiteral("77011a00fe"), r.acknowledged = true;
    return r;
}
}  // namespace

class RecordsWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    record::StationRecord record_;
    ScriptedOperator op_;

  private slots:
    void initTestCase() {
        QVERIFY(record_.Open(dir_.filePath("tiltlink.db")));
        const QList<record::RecordRow> rows = {
            Row("precision", "KB417-A", 2, "张工", "2026-12-01", "合格"),
            Row("download", "KB417-A", 2, "张工", "2026-12-01", ""),
            Row("orthogonal", "KB417-A", 2, "张工", "2026-12-02", "不合格"),
            Row("precision", "KB417-B", 3, "李工", "2026-12-05", "合格"),
            Row("factory_write", "KB417-B", 3, "李工", "2026-12-06", ""),
        };
        for (const auto& r : rows) QVERIFY(record_.Append(r).ok);
    }

    void searchFieldsNarrowTheTable_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("found");
        QTest::newRow("nothing set") << ""
                                     << "" << 5;
        QTest::newRow("product code") << "RecordCode"
                                      << "KB417-B" << 2;
        QTest::newRow("address") << "RecordAddress"
                                 << "2" << 3;
        QTest::newRow("station") << "RecordStation"
                                 << "工位1" << 3;
        QTest::newRow("operator") << "RecordOperator"
                                  << "李工" << 2;
        QTest::newRow("kind") << "RecordKind"
                              << "precision" << 2;
        QTest::newRow("verdict") << "RecordVerdict"
                                 << "不合格" << 1;
        QTest::newRow("dates, both days inclusive") << "dates"
                                                    << "2026-12-02,2026-12-05" << 2;
    }
    void searchFieldsNarrowTheTable() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, found);
        RecordsWindow w(&record_, op_);
        if (field == "dates") {
            w.findChild<QCheckBox*>("RecordByDate")->setChecked(true);
            w.findChild<QDateEdit*>("RecordFrom")
                ->setDate(QDate::fromString(value.section(',', 0, 0), Qt::ISODate));
            w.findChild<QDateEdit*>("RecordUntil")
                ->setDate(QDate::fromString(value.section(',', 1, 1), Qt::ISODate));
        } else if (auto* box = w.findChild<QComboBox*>(field)) {
            box->setCurrentIndex(box->findData(value));
            QVERIFY(box->currentIndex() > 0);
        } else if (auto* edit = w.findChild<QLineEdit*>(field)) {
            edit->setText(value);
        }
        w.findChild<QPushButton*>("RecordSearch")->click();
        auto* table = w.findChild<QTableWidget*>("RecordTable");
        QCOMPARE(table->rowCount(), found);
        QCOMPARE(int(w.Matches().size()), found);
        QCOMPARE(w.findChild<QLabel*>("RecordCount")->text(), QString("共%1条").arg(found));
    }

    void aRowShowsItsFieldsAndTheSelectionIsExported() {
        RecordsWindow w(&record_, op_);
        w.resize(1000, 640);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Search();
        auto* table = w.findChild<QTableWidget*>("RecordTable");
        QCOMPARE(table->item(0, 1)->text(), QString("精度标定"));
        table->selectRow(1);  // the download
        const QString detail = w.findChild<QPlainTextEdit*>("RecordDetail")->toPlainText();
        QVERIFY2(detail.contains("系数下载") && detail.contains("77011a00fe") &&
                     detail.contains("已发送: 是"),
                 qPrintable(detail));
        table->selectRow(0);
        QVERIFY(w.findChild<QPlainTextEdit*>("RecordDetail")
                    ->toPlainText()
                    .contains("largest angle error after (deg)"));
        if (const QString d = qEnvironmentVariable("TILTLINK_TOOLS_PNG_DIR"); !d.isEmpty())
            w.grab().save(d + "/records.png");

        // Rows 1 and 3 selected: the file is the record's own CSV of those two rows.
        table->clearSelection();
        table->setSelectionMode(QAbstractItemView::MultiSelection);
        table->selectRow(1);
        table->selectRow(3);
        const QString file = dir_.filePath("export.csv");
        op_.files = {file};
        w.findChild<QPushButton*>("RecordExport")->click();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), record::RowsToCsv({w.Matches()[1], w.Matches()[3]}));
        QVERIFY(w.findChild<QLabel*>("RecordCount")->text().startsWith("已导出2条"));
    }

    void withoutARecordTheWindowSaysSo() {
        RecordsWindow w(nullptr, op_);
        QCOMPARE(w.findChild<QLabel*>("RecordCount")->text(), QString("标定记录没有打开"));
        QVERIFY(!w.findChild<QPushButton*>("RecordSearch")->isEnabled());
    }

    void everyControlIsNamed() {
        RecordsWindow w(&record_, op_);
        for (QWidget* c : w.findChildren<QWidget*>()) {
            if (c->objectName().startsWith("qt_") || !c->parentWidget() || c->parentWidget() != &w)
                continue;
            QVERIFY2(!c->objectName().isEmpty(), c->metaObject()->className());
            QCOMPARE(c->accessibleDescription(), c->objectName());
        }
    }
};

QTEST_MAIN(RecordsWindowTest)
#include "RecordsWindowTest.moc"
