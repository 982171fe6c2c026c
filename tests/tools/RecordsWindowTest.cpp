// The "标定记录" window on a real SQLite station record: every search field narrows the
// table, one row's fields show below it, the selection goes to CSV exactly as the record's
// export writes it; 打开结果 recomputes from the very record file the row names and refuses
// a changed one; 打开证书 opens the certificate's PDF, found from a calibration row too.
// TILTLINK_TOOLS_PNG_DIR=<folder> saves a picture of the window.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "Calc.h"
#include "Operator.h"
#include "RecordExport.h"
#include "RecordsWindow.h"
#include "SmallRecordFiles.h"
#include "StationLog.h"
#include "StationRecord.h"

using namespace tiltlink;

namespace {
// Makes a row for the search tests. The station follows from the operator: 张工 stands at 工位1,
// anyone else at 工位2, so a filter on either field picks the same rows. The file name follows from
// the address: 2 gives 精度2.txt. No such file is written, so these rows serve searching, display
// and export but not opening a result.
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
    // 64 characters is the length of a SHA-256 in hex.
    r.recordSha256 = QString(64, QChar('c'));
    r.figures = QStringLiteral("{\"largest angle error after (deg)\":0.004}");
    r.verdict = verdict;
    // The comma keeps both assignments under the one if: a row of another kind gets neither
    // payload nor acknowledgement.
    if (kind == "download") r.payload = QStringLiteral("77011a00fe"), r.acknowledged = true;
    return r;
}

// Creates the missing folders and replaces an existing file. Returns the path, or an empty string
// when the file can't be opened or takes fewer bytes than given. The file is closed on return, so
// a caller may hash it at once.
QString WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

// Compares exactly, with no tolerance: both sides are expected to come from the same calculation
// on the same bytes. Sizes are compared before each loop, so the indexes are valid in both
// results, and order counts as well as content. It doesn't look at ok or error; callers check
// those themselves.
bool SameFigures(const calc::Result& a, const calc::Result& b) {
    if (a.rows != b.rows || a.merits.size() != b.merits.size() ||
        a.figures.size() != b.figures.size())
        return false;
    for (std::size_t i = 0; i < a.merits.size(); ++i)
        if (a.merits[i].name != b.merits[i].name || a.merits[i].value != b.merits[i].value)
            return false;
    for (std::size_t f = 0; f < a.figures.size(); ++f) {
        const auto &sa = a.figures[f].series, &sb = b.figures[f].series;
        if (a.figures[f].title != b.figures[f].title || sa.size() != sb.size()) return false;
        for (std::size_t s = 0; s < sa.size(); ++s) {
            if (sa[s].name != sb[s].name || sa[s].points.size() != sb[s].points.size())
                return false;
            for (std::size_t p = 0; p < sa[s].points.size(); ++p)
                if (sa[s].points[p].x != sb[s].points[p].x ||
                    sa[s].points[p].y != sb[s].points[p].y)
                    return false;
        }
    }
    return true;
}

// Selects the row of the table whose record row has this id.
bool SelectRow(RecordsWindow& w, const QString& id) {
    for (std::size_t i = 0; i < w.Matches().size(); ++i)
        if (w.Matches()[i].id == id) {
            // The index in Matches() is used as the table's row, so this holds while the table
            // lists the rows in that order. An id outside the current matches gives false, which
            // is why a search has to come first.
            w.findChild<QTableView*>("RecordTable")->selectRow(static_cast<int>(i));
            return true;
        }
    return false;
}
}  // namespace

// Works on two records, both filled once by initTestCase: record_ holds five invented rows for
// searching and export, audit_ holds rows with real files behind them for the two open buttons.
// The tests share them and each makes its own window. Members are destroyed in reverse order, so
// each record goes before the temporary folder its database lies in.
class RecordsWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    record::StationRecord record_;
    ScriptedOperator op_;

    // A second record whose rows name real record files and certificates under data_.
    QTemporaryDir data_;
    record::StationRecord audit_;
    // Row ids are new on each run, so the data tables name a row by its key here. A key has to
    // match exactly, as in "other figures": operator[] would quietly insert an empty row for a
    // misspelt one.
    QMap<QString, record::RecordRow> rows_;  // by a short name
    // The keys differ from those of rows_ where rows share a file: "o" is the file of both
    // "orthogonal" and "other figures".
    QMap<QString, QString> files_;           // record files and PDFs by a short name

    // What the window passed to its hooks. The hooks hold it by reference, so a test declares it
    // before the window.
    struct Calls {
        QList<QPair<QString, calc::Result>> figures;
        QList<QUrl> urls;
    };
    // Stands in for the program around the window, so no viewer is started and each request can be
    // counted. Without withFigure the showFigure hook stays empty, the case in which a result
    // can't be shown. recordFolders gives the root of data_, while the record files lie in folders
    // below it, such as C/倾角记录数据/p.txt.
    RecordsHooks Hooks(Calls& calls, bool withFigure = true) {
        RecordsHooks h;
        if (withFigure)
            h.showFigure = [&calls](const QString& t, const calc::Result& r) {
                calls.figures.append({t, r});
            };
        h.openUrl = [&calls](const QUrl& u) {
            calls.urls.append(u);
            return true;
        };
        h.recordFolders = [this] { return QStringList{data_.path()}; };
        return h;
    }

    // Appends the row as the station log would, with who wrote it.
    bool Append(record::RecordRow r) {
        // The row is a copy: the one kept in rows_ lacks these three fields, which does no harm as
        // the tests read just its id.
        r.station = QStringLiteral("工位1");
        r.operatorName = QStringLiteral("张工");
        r.programVersion = QStringLiteral("0.1.0");
        const record::AppendResult a = audit_.Append(r);
        if (!a.ok) qWarning() << a.message << a.detail;
        return a.ok;
    }

    // A calibration row as the flows write it: name and SHA-256 taken from the file.
    bool AddCalibration(const QString& name, const QString& kind, const QString& file,
                        const QString& day, QJsonObject figures = {}) {
        // The file must exist and hold its original bytes at this point, because the row takes its
        // hash now. A test that wants a mismatch changes the file afterwards.
        record::RecordRow r = rows::Calibration(kind, 5, file, figures, std::nullopt);
        r.id = record::NewRowId();
        r.productCode = QStringLiteral("KB417-AUDIT");
        r.utcTime = day + QStringLiteral("T09:00:00.000Z");
        // Kept so that a later certificate can name this row as a source.
        rows_[name] = r;
        return Append(r);
    }
    // Writes a PDF and the row that names it. The sources are keys of rows_ and must have been
    // added before, since value() gives a default row for an unknown key. The name goes into the
    // bytes, so two certificates have different hashes.
    bool AddCertificate(const QString& name, const QString& day, const QStringList& sources) {
        const QString pdf = WriteFile(data_.filePath("证书/KB417-AUDIT/" + name + ".pdf"),
                                      "%PDF-1.4 certificate " + name.toUtf8());
        files_[name] = pdf;
        record::RecordRow r;
        r.id = record::NewRowId();
        r.kind = QStringLiteral("certificate");
        r.productCode = QStringLiteral("KB417-AUDIT");
        r.address = 5;
        r.utcTime = day + QStringLiteral("T10:00:00.000Z");
        // The row's own field has the bare file name; the full path is in the figures under
        // pdf_path.
        r.recordFile = QFileInfo(pdf).fileName();
        r.recordSha256 = rows::FileSha256(pdf);
        r.verdict = QStringLiteral("合格");
        QJsonArray ids;
        for (const QString& s : sources) ids.append(rows_.value(s).id);
        // source_rows is the link from a certificate back to the rows it rests on. It lets the
        // window find "newer" when the "precision" or "download" row is selected.
        r.figures = rows::Json({{"certificate_number", "TL-2026-" + name},
                                {"pdf_path", pdf},
                                {"source_rows", ids},
                                {"decision_rule", "U <= 0.05"}});
        rows_[name] = r;
        return Append(r);
    }

    // Every row of audit_ has this product code, so the search lists them all and SelectRow can
    // find any of them.
    void SearchAudit(RecordsWindow& w) {
        w.findChild<QLineEdit*>("RecordCode")->setText("KB417-AUDIT");
        w.Search();
    }

  private slots:
    // Qt Test runs this once before the tests and skips them if it fails. The order matters: files
    // first, then the rows that hash them, then certificates that name those rows, and the changes
    // to files last.
    void initTestCase() {
        QVERIFY(audit_.Open(data_.filePath("tiltlink.db")));
        const QString folder = data_.filePath("C/倾角记录数据/");
        const QString p = WriteFile(folder + "p.txt", testing::small::PrecisionFile().c_str());
        const QString o = WriteFile(folder + "o.txt", testing::small::OrthoFile().c_str());
        QVERIFY(!p.isEmpty() && !o.isEmpty());
        files_["p"] = p;
        files_["o"] = o;
        // The precision row keeps the range the calculation ran on, as the flow writes it.
        const calc::Result pr = calc::Precision(QFile::encodeName(p).toStdString(), -30, 30, 10);
        QVERIFY2(pr.ok, pr.error.c_str());
        QJsonObject pf = rows::MeritsOf(pr, std::nullopt);
        // The same range as in the calculation above and in the expected result of
        // theResultIsComputedFromTheNamedFile; the three have to change together.
        pf.insert("start", -30);
        pf.insert("end", 30);
        pf.insert("interval", 10);
        const calc::Result orr = calc::Orthogonal(QFile::encodeName(o).toStdString());
        QVERIFY2(orr.ok, orr.error.c_str());
        QVERIFY(AddCalibration("precision", "precision", p, "2026-12-01", pf));
        QVERIFY(AddCalibration("orthogonal", "orthogonal", o, "2026-12-01",
                               rows::MeritsOf(orr, std::nullopt)));
        // Names a file that exists, so it is the kind of the row, not a lack of data, that keeps
        // its result button off.
        QVERIFY(AddCalibration("temperature", "temperature", p, "2026-12-02"));
        record::RecordRow d = rows::Download("precision", 5, p, {0x77, 0x05}, true);
        d.id = record::NewRowId();
        d.productCode = "KB417-AUDIT";
        rows_["download"] = d;
        QVERIFY(Append(d));
        // No record file and no certificate: the row for which both buttons stay off.
        record::RecordRow f;
        f.kind = "factory_write";
        f.productCode = "KB417-AUDIT";
        f.id = record::NewRowId();
        rows_["factory_write"] = f;
        QVERIFY(Append(f));
        // The newer certificate is written first: "newest" is by time, not by order.
        QVERIFY(AddCertificate("newer", "2026-12-11", {"precision", "download"}));
        // "precision" is now on two certificates, "download" on the newer alone.
        QVERIFY(AddCertificate("older", "2026-12-10", {"precision"}));

        // Rows whose record file the test changes or removes after writing the row, a row
        // whose figures are not what its file gives, and a copy of the same name but other
        // content beside the true file.
        const QString c = WriteFile(folder + "changed.txt", testing::small::OrthoFile().c_str());
        QVERIFY(AddCalibration("changed", "orthogonal", c, "2026-12-03"));
        // The altered text is used twice: to overwrite changed.txt, and as the false twin below.
        QByteArray text = testing::small::OrthoFile().c_str();
        text.replace("0.31", "0.36");  // one reading of the zero plane
        // Same path, other bytes: the name in the row still leads to the file, but the hash no
        // longer fits.
        QVERIFY(!WriteFile(c, text).isEmpty());
        files_["changed"] = c;
        const QString m = WriteFile(folder + "missing.txt", testing::small::OrthoFile().c_str());
        QVERIFY(AddCalibration("missing", "orthogonal", m, "2026-12-03"));
        // Removed after the row was written, since the row needed the file for its hash.
        QVERIFY(QFile::remove(m));
        QJsonObject wrong = rows::MeritsOf(orr, std::nullopt);
        const QString firstMerit = QString::fromStdString(orr.merits.front().name);
        // insert() replaces the value under an existing key, so one figure is off by 0.01 and the
        // rest agree. The test expects the note to count exactly 1 difference.
        wrong.insert(firstMerit, orr.merits.front().value + 0.01);
        QVERIFY(AddCalibration("other figures", "orthogonal", o, "2026-12-03", wrong));
        const QString twin =
            WriteFile(data_.filePath("A/twin.txt"), testing::small::OrthoFile().c_str());
        QVERIFY(AddCalibration("twin", "orthogonal", twin, "2026-12-04"));
        // The folder 0-first sorts before A, so a search that took the first file of the right
        // name in that order would get the altered one. The hash has to decide.
        QVERIFY(!WriteFile(data_.filePath("0-first/twin.txt"), text).isEmpty());
        files_["twin"] = twin;
        // A certificate whose PDF was changed after its row was written.
        QVERIFY(AddCertificate("tampered", "2026-12-12", {"orthogonal"}));
        // "tampered" is the one certificate that names "orthogonal", so that row has no intact
        // certificate to fall back on.
        QVERIFY(!WriteFile(files_["tampered"], "%PDF-1.4 another certificate").isEmpty());

        QVERIFY(record_.Open(dir_.filePath("tiltlink.db")));
        // The counts in searchFieldsNarrowTheTable_data are taken from these five rows, and the
        // export test relies on their order. Adding or moving a row means going through both.
        const QList<record::RecordRow> rows = {
            Row("precision", "KB417-A", 2, "张工", "2026-12-01", "合格"),
            Row("download", "KB417-A", 2, "张工", "2026-12-01", ""),
            Row("orthogonal", "KB417-A", 2, "张工", "2026-12-02", "不合格"),
            Row("precision", "KB417-B", 3, "李工", "2026-12-05", "合格"),
            Row("factory_write", "KB417-B", 3, "李工", "2026-12-06", ""),
        };
        for (const auto& r : rows) QVERIFY(record_.Append(r).ok);
    }

    // field is the object name of the control to set; "dates" is a marker for the tick box and the
    // two date fields together.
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
        // The rows of 12-02 and 12-05 lie on the two limits themselves. A search that left out the
        // last day would find 1 instead of 2.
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
            // findData() gives -1 for a value the box doesn't offer. The check for an index above
            // 0 catches that, and also a box still on its first entry, before a wrong count could
            // mislead.
            box->setCurrentIndex(box->findData(value));
            QVERIFY(box->currentIndex() > 0);
        } else if (auto* edit = w.findChild<QLineEdit*>(field)) {
            edit->setText(value);
        }
        w.findChild<QPushButton*>("RecordSearch")->click();
        auto* table = w.findChild<QTableView*>("RecordTable");
        // Table, Matches() and label must agree, because the tests use a table row as an index
        // into Matches().
        QCOMPARE(table->model()->rowCount(), found);
        QCOMPARE(int(w.Matches().size()), found);
        QCOMPARE(w.findChild<QLabel*>("RecordCount")->text(), QString("共%1条").arg(found));
    }

    void aRowShowsItsFieldsAndTheSelectionIsExported() {
        RecordsWindow w(&record_, op_);
        w.resize(1000, 640);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Search();
        auto* table = w.findChild<QTableView*>("RecordTable");
        // Columns are addressed by position: 1 is the kind, shown as its Chinese label, and 7 the
        // record file. Reordering the columns changes these numbers.
        QCOMPARE(table->model()->index(0, 1).data().toString(), QString("精度标定"));
        QCOMPARE(table->model()->index(0, 7).data().toString(), QString("精度2.txt"));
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
        // In this mode selectRow() adds to the selection instead of replacing it. Row 0 was still
        // selected from the step before, hence the clearing first.
        table->setSelectionMode(QAbstractItemView::MultiSelection);
        table->selectRow(1);
        table->selectRow(3);
        const QString file = dir_.filePath("export.csv");
        // The scripted operator's answer when the export asks for a file name.
        op_.files = {file};
        w.findChild<QPushButton*>("RecordExport")->click();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Compared byte for byte. Row 2 lies between the two and must not slip in, as it would if
        // the selection were taken as a range.
        QCOMPARE(f.readAll(), record::RowsToCsv({w.Matches()[1], w.Matches()[3]}));
        QVERIFY(w.findChild<QLabel*>("RecordCount")->text().startsWith("已导出2条"));
    }

    // A result needs a kind that can be recomputed and a hook to show it; a certificate needs
    // neither, just a certificate row that is selected or names the selected one.
    void theButtonsFollowTheRowKind_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("figureHook");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("certificate");
        QTest::newRow("precision, on two certificates") << "precision" << true << true << true;
        QTest::newRow("precision, no figure window") << "precision" << false << false << true;
        QTest::newRow("orthogonal, on a certificate") << "orthogonal" << true << true << true;
        // The button is on although the file no longer matches its hash: the file is checked on
        // opening, not on selecting.
        QTest::newRow("orthogonal, on none") << "changed" << true << true << false;
        QTest::newRow("temperature") << "temperature" << true << false << false;
        QTest::newRow("download, on a certificate") << "download" << true << false << true;
        QTest::newRow("factory write") << "factory_write" << true << false << false;
        QTest::newRow("certificate") << "older" << true << false << true;
    }
    void theButtonsFollowTheRowKind() {
        QFETCH(QString, row);
        QFETCH(bool, figureHook);
        QFETCH(bool, result);
        QFETCH(bool, certificate);
        Calls calls;
        RecordsWindow w(&audit_, op_, Hooks(calls, figureHook));
        auto* openResult = w.findChild<QPushButton*>("RecordOpenResult");
        auto* openCertificate = w.findChild<QPushButton*>("RecordOpenCertificate");
        QVERIFY(openResult && openCertificate);
        SearchAudit(w);
        QVERIFY(!openResult->isEnabled() && !openCertificate->isEnabled());  // nothing selected
        QVERIFY(SelectRow(w, rows_[row].id));
        QCOMPARE(openResult->isEnabled(), result);
        QCOMPARE(openCertificate->isEnabled(), certificate);
        // A greyed button says why.
        if (!result) QVERIFY(figureHook ? !openResult->toolTip().isEmpty() : true);
        if (!certificate) QCOMPARE(openCertificate->toolTip(), QString("没有显示这一行的证书"));
    }

    // file is a key of files_, not always the row's own key. title also decides which calculation
    // gives the expected result.
    void theResultIsComputedFromTheNamedFile_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("file");  // the file the figure must come from
        QTest::addColumn<QString>("note");
        QTest::newRow("precision") << "precision"
                                   << "精度标定结果"
                                   << "p"
                                   << "已打开结果";
        QTest::newRow("orthogonal") << "orthogonal"
                                    << "正交标定结果"
                                    << "o"
                                    << "已打开结果";
        QTest::newRow("a changed copy of the name elsewhere") << "twin"
                                                              << "正交标定结果"
                                                              << "twin"
                                                              << "已打开结果";
        // Differing figures don't block the opening: the recomputed result is shown and the note
        // tells how many disagree.
        QTest::newRow("figures not what the file gives") << "other figures"
                                                         << "正交标定结果"
                                                         << "o"
                                                         << "重新计算的1项指标与记录不同";
    }
    void theResultIsComputedFromTheNamedFile() {
        QFETCH(QString, row);
        QFETCH(QString, title);
        QFETCH(QString, file);
        QFETCH(QString, note);
        Calls calls;
        RecordsWindow w(&audit_, op_, Hooks(calls));
        SearchAudit(w);
        QVERIFY(SelectRow(w, rows_[row].id));
        w.findChild<QPushButton*>("RecordOpenResult")->click();
        QCOMPARE(calls.figures.size(), 1);
        QCOMPARE(calls.figures[0].first, title);
        const std::string path = QFile::encodeName(files_[file]).toStdString();
        // Computed here directly from the file, so the window's result is held against the
        // calculation and not against the figures stored in the row.
        const calc::Result expected =
            title == "精度标定结果" ? calc::Precision(path, -30, 30, 10) : calc::Orthogonal(path);
        // Two failed calculations without figures could compare equal, so the expected one must
        // have succeeded and drawn something.
        QVERIFY(expected.ok && !expected.figures.empty());
        QVERIFY(SameFigures(calls.figures[0].second, expected));
        QVERIFY2(w.findChild<QLabel*>("RecordNote")->text().contains(note),
                 qPrintable(w.findChild<QLabel*>("RecordNote")->text()));
        if (const QString d = qEnvironmentVariable("TILTLINK_TOOLS_PNG_DIR");
            !d.isEmpty() && row == "other figures") {
            w.resize(1000, 640);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.grab().save(d + "/records-result.png");
        }
    }

    // Two refusals with different causes: a file that is found but has other bytes, and one that
    // isn't found, where the tooltip says where it was looked for.
    void aRecordFileNotAsRecordedIsRefused_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("changed after the row") << "changed"
                                               << "已被改动"
                                               << "changed.txt";
        QTest::newRow("gone") << "missing"
                              << "找不到记录文件 missing.txt"
                              << "查找了";
    }
    void aRecordFileNotAsRecordedIsRefused() {
        QFETCH(QString, row);
        QFETCH(QString, note);
        QFETCH(QString, tooltip);
        Calls calls;
        RecordsWindow w(&audit_, op_, Hooks(calls));
        SearchAudit(w);
        QVERIFY(SelectRow(w, rows_[row].id));
        // Called directly rather than by a click, for its return value. The refusal must come
        // before the showFigure hook is reached.
        QVERIFY(!w.OpenResult());
        QVERIFY(calls.figures.isEmpty());
        auto* label = w.findChild<QLabel*>("RecordNote");
        QVERIFY2(label->text().contains(note), qPrintable(label->text()));
        QVERIFY2(label->toolTip().contains(tooltip), qPrintable(label->toolTip()));
    }

    void theCertificateIsOpened_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("pdf");  // empty: refused
        QTest::addColumn<QString>("note");
        QTest::newRow("from the calibration: the newest of two") << "precision"
                                                                 << "newer"
                                                                 << "已打开证书 TL-2026-newer";
        QTest::newRow("from the download") << "download"
                                           << "newer"
                                           << "已打开证书";
        QTest::newRow("the certificate row itself") << "older"
                                                    << "older"
                                                    << "已打开证书";
        QTest::newRow("its PDF changed") << "tampered"
                                         << ""
                                         << "已被改动";
        // The changed PDF is found by way of source_rows here, so the check has to hold on that
        // path as well as from the certificate's own row.
        QTest::newRow("from a calibration, its PDF changed") << "orthogonal"
                                                             << ""
                                                             << "已被改动";
    }
    void theCertificateIsOpened() {
        QFETCH(QString, row);
        QFETCH(QString, pdf);
        QFETCH(QString, note);
        Calls calls;
        RecordsWindow w(&audit_, op_, Hooks(calls));
        SearchAudit(w);
        QVERIFY(SelectRow(w, rows_[row].id));
        // An empty pdf in the data means a refusal, so the return value must be true exactly when
        // a name is given.
        QCOMPARE(w.OpenCertificate(), !pdf.isEmpty());
        if (pdf.isEmpty()) {
            QVERIFY(calls.urls.isEmpty());
        } else {
            QCOMPARE(calls.urls.size(), 1);
            // The canonical path has symbolic links resolved, so the comparison holds where the
            // temporary folder is reached through a link. It is empty for a file that doesn't
            // exist.
            QCOMPARE(calls.urls[0],
                     QUrl::fromLocalFile(QFileInfo(files_[pdf]).canonicalFilePath()));
        }
        auto* label = w.findChild<QLabel*>("RecordNote");
        QVERIFY2(label->text().contains(note), qPrintable(label->text()));
    }

    void withoutARecordTheWindowSaysSo() {
        // A null record is a valid argument: the window still opens, with searching switched off.
        RecordsWindow w(nullptr, op_);
        QCOMPARE(w.findChild<QLabel*>("RecordCount")->text(), QString("标定记录没有打开"));
        QVERIFY(!w.findChild<QPushButton*>("RecordSearch")->isEnabled());
    }

    void everyControlIsNamed() {
        RecordsWindow w(&record_, op_);
        // findChildren() goes down through all levels, so it also returns the inner parts of
        // tables and boxes. The parent check keeps the window's direct children, and names
        // starting with qt_ are Qt's own.
        for (QWidget* c : w.findChildren<QWidget*>()) {
            if (c->objectName().startsWith("qt_") || !c->parentWidget() || c->parentWidget() != &w)
                continue;
            QVERIFY2(!c->objectName().isEmpty(), c->metaObject()->className());
            // The description repeats the object name, the same name these tests use to find a
            // control.
            QCOMPARE(c->accessibleDescription(), c->objectName());
        }
    }
};

// Widgets need a QApplication, which this macro creates; the guiless variant would not do.
QTEST_MAIN(RecordsWindowTest)
#include "RecordsWindowTest.moc"
