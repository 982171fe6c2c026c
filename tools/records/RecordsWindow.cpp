/*
 * Shows a window that searches the station record, lists the matches, details the topmost selected
 * row, exports rows to CSV and reopens a row's result or certificate. Search turns the fields into
 * a query and replaces matches_, which the table model reads through a pointer and Selected
 * indexes by row number, so model and vector must change together. A change of selection runs
 * ShowDetail, which also sets the two open buttons. Both open methods locate the file by name and
 * hash first and stop unless the hash agrees. Search and export report in count_, the open methods
 * in note_.
 */
#include "RecordsWindow.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTableView>
#include <QTimeZone>
#include <QVBoxLayout>

#include "Accessible.h"
#include "CalcFailureText.h"
#include "RecordExport.h"
#include "RecordLookup.h"
#include "StationLog.h"
#include "StationRecord.h"

namespace tiltlink {

namespace {
// The constructor gives the window this object name and Find looks for it; were the two to differ,
// Open would make a second window each time.
const QString WindowName = QStringLiteral("RecordsWindow");

// Text that does not parse is shown as it stands, so a damaged time is still visible. The text
// must carry its UTC mark, as Qt takes an ISO time without one for local time already.
QString LocalTime(const QString& utc) {
    const QDateTime t = QDateTime::fromString(utc, Qt::ISODateWithMs);
    return t.isValid() ? t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : utc;
}

QLabel* Caption(const QString& text, QWidget* parent, const QString& name) {
    return NameControl(new QLabel(text, parent), name);
}

// The table's column titles, translated when asked for.
constexpr const char* Heads[] = {
    QT_TRANSLATE_NOOP("RecordsWindow", "时间"),     QT_TRANSLATE_NOOP("RecordsWindow", "类型"),
    QT_TRANSLATE_NOOP("RecordsWindow", "产品编码"), QT_TRANSLATE_NOOP("RecordsWindow", "地址"),
    QT_TRANSLATE_NOOP("RecordsWindow", "工位"),     QT_TRANSLATE_NOOP("RecordsWindow", "操作员"),
    QT_TRANSLATE_NOOP("RecordsWindow", "结论"),     QT_TRANSLATE_NOOP("RecordsWindow", "记录文件")};
// The column count follows the titles, but the cases in data() are numbered by hand in the same
// order: a new title needs a new case there.
constexpr int HeadCount = static_cast<int>(std::size(Heads));
}  // namespace

// The matches as the table shows them. Cells are made when the view asks for them, so a
// search of ten thousand rows costs the rows on screen, not ten thousand times eight items.
class RecordTableModel : public QAbstractTableModel {
  public:
    using QAbstractTableModel::QAbstractTableModel;
    // Only the pointer is kept, so the vector must outlive the model and must not be changed while
    // it is set. Null shows an empty table. The reset makes the view ask for everything again and
    // drops the selection.
    void Set(const std::vector<record::RecordRow>* rows) {
        beginResetModel();
        rows_ = rows;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        // A flat table: a valid parent is a cell, and cells have no children.
        return parent.isValid() || !rows_ ? 0 : static_cast<int>(rows_->size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : HeadCount;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Roles other than the display text get an empty value, which leaves font, colour and
        // alignment to the view.
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
        const record::RecordRow& r = (*rows_)[static_cast<std::size_t>(index.row())];
        switch (index.column()) {
            case 0:
                return LocalTime(r.utcTime);
            case 1:
                return RecordsWindow::KindCaption(r.kind);
            case 2:
                return r.productCode;
            case 3:
                return QString::number(r.address);
            case 4:
                return r.station;
            case 5:
                return r.operatorName;
            case 6:
                // The record keeps the Chinese word; the table shows it in the window's language.
                return RecordsWindow::tr(r.verdict.toUtf8().constData());
            case 7:
                return r.recordFile;
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < HeadCount)
            return QCoreApplication::translate("RecordsWindow", Heads[section]);
        return QAbstractTableModel::headerData(section, o, role);
    }

  private:
    // Borrowed from the window, which owns the rows; null while Search exchanges them.
    const std::vector<record::RecordRow>* rows_ = nullptr;
};

// A kind without a caption is shown by its own key, so rows of an unfamiliar kind are still told
// apart. The map holds the source texts and translates them at each call, so it need not be
// rebuilt for another language.
QString RecordsWindow::KindCaption(const QString& kind) {
    static const QMap<QString, const char*> captions = {
        {QStringLiteral("precision"), QT_TRANSLATE_NOOP("RecordsWindow", "精度标定")},
        {QStringLiteral("orthogonal"), QT_TRANSLATE_NOOP("RecordsWindow", "正交标定")},
        {QStringLiteral("temperature"), QT_TRANSLATE_NOOP("RecordsWindow", "温度补偿")},
        {QStringLiteral("current_loop"), QT_TRANSLATE_NOOP("RecordsWindow", "4-20mA标定")},
        {QStringLiteral("antenna"), QT_TRANSLATE_NOOP("RecordsWindow", "天线调整")},
        {QStringLiteral("download"), QT_TRANSLATE_NOOP("RecordsWindow", "系数下载")},
        {QStringLiteral("factory_write"), QT_TRANSLATE_NOOP("RecordsWindow", "写工厂信息")},
        {QStringLiteral("factory_read"), QT_TRANSLATE_NOOP("RecordsWindow", "读工厂信息")},
        {QStringLiteral("certificate"), QT_TRANSLATE_NOOP("RecordsWindow", "证书")},
        {QStringLiteral("temperature_run"), QT_TRANSLATE_NOOP("RecordsWindow", "温度标定运行")}};
    const auto it = captions.find(kind);
    return it == captions.end() ? kind : QCoreApplication::translate("RecordsWindow", it.value());
}

RecordsWindow::RecordsWindow(record::StationRecord* record, Operator& op, RecordsHooks hooks,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), record_(record), op_(op), hooks_(std::move(hooks)) {
    NameControl(this, WindowName);
    setWindowTitle(tr("标定记录"));
    auto* fields = new QGridLayout;
    code_ = NameControl(new QLineEdit(this), QStringLiteral("RecordCode"));
    address_ = NameControl(new QLineEdit(this), QStringLiteral("RecordAddress"));
    address_->setMaximumWidth(60);
    byDate_ = NameControl(new QCheckBox(tr("日期从"), this), QStringLiteral("RecordByDate"));
    // The two dates start as the last 30 days, but they limit the search only while the box before
    // them is ticked.
    from_ = NameControl(new QDateEdit(QDate::currentDate().addDays(-30), this),
                        QStringLiteral("RecordFrom"));
    until_ = NameControl(new QDateEdit(QDate::currentDate(), this), QStringLiteral("RecordUntil"));
    for (QDateEdit* d : {from_, until_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    station_ = NameControl(new QLineEdit(this), QStringLiteral("RecordStation"));
    operator_ = NameControl(new QLineEdit(this), QStringLiteral("RecordOperator"));
    kind_ = NameControl(new QComboBox(this), QStringLiteral("RecordKind"));
    kind_->addItem(tr("全部"), QString());
    // The key travels as the item's data and the caption is only for reading; Search takes the
    // data, so the query does not depend on the window's language.
    for (const QString& k : record::RowKinds()) kind_->addItem(KindCaption(k), k);
    verdict_ = NameControl(new QComboBox(this), QStringLiteral("RecordVerdict"));
    verdict_->addItem(tr("全部"), QString());
    // The data is the Chinese word the record keeps, even where the item's text is translated. The
    // first item's data is empty, which Search passes on as an empty verdict.
    verdict_->addItem(tr("合格"), QStringLiteral("合格"));
    verdict_->addItem(tr("不合格"), QStringLiteral("不合格"));
    search_ = NameControl(new QPushButton(tr("查询"), this), QStringLiteral("RecordSearch"));
    export_ = NameControl(new QPushButton(tr("导出CSV..."), this), QStringLiteral("RecordExport"));
    result_ =
        NameControl(new QPushButton(tr("打开结果"), this), QStringLiteral("RecordOpenResult"));
    certificate_ =
        NameControl(new QPushButton(tr("打开证书"), this), QStringLiteral("RecordOpenCertificate"));

    fields->addWidget(Caption(tr("产品编码"), this, QStringLiteral("RecordCodeLabel")), 0, 0);
    fields->addWidget(code_, 0, 1);
    fields->addWidget(Caption(tr("地址"), this, QStringLiteral("RecordAddressLabel")), 0, 2);
    fields->addWidget(address_, 0, 3);
    fields->addWidget(byDate_, 0, 4);
    fields->addWidget(from_, 0, 5);
    fields->addWidget(Caption(tr("到"), this, QStringLiteral("RecordUntilLabel")), 0, 6);
    fields->addWidget(until_, 0, 7);
    fields->addWidget(Caption(tr("工位"), this, QStringLiteral("RecordStationLabel")), 1, 0);
    fields->addWidget(station_, 1, 1);
    fields->addWidget(Caption(tr("操作员"), this, QStringLiteral("RecordOperatorLabel")), 1, 2);
    fields->addWidget(operator_, 1, 3);
    fields->addWidget(Caption(tr("类型"), this, QStringLiteral("RecordKindLabel")), 1, 4);
    fields->addWidget(kind_, 1, 5);
    fields->addWidget(Caption(tr("结论"), this, QStringLiteral("RecordVerdictLabel")), 1, 6);
    fields->addWidget(verdict_, 1, 7);
    fields->setColumnStretch(1, 2);
    fields->setColumnStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    count_ = NameControl(new QLabel(this), QStringLiteral("RecordCount"));
    note_ = NameControl(new QLabel(this), QStringLiteral("RecordNote"));
    note_->setWordWrap(true);
    // The count keeps its width however long the note beside it grows.
    count_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    buttons->addWidget(count_);
    buttons->addWidget(note_, 1);
    buttons->addWidget(search_);
    buttons->addWidget(result_);
    buttons->addWidget(certificate_);
    buttons->addWidget(export_);

    model_ = new RecordTableModel(this);
    // The model gets the address of the member, which stays the same for the window's life; only
    // the contents change, in Search.
    model_->Set(&matches_);
    table_ = NameControl(new QTableView(this), QStringLiteral("RecordTable"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Every row is one line: the view need not measure each of ten thousand rows.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is one line of the window's font plus 8 pixels. With fixed sections this height
    // applies to the rows of later searches too.
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    // Column widths from the first rows; later rows of the same kind of text fit them.
    table_->horizontalHeader()->setResizeContentsPrecision(200);
    detail_ = NameControl(new QPlainTextEdit(this), QStringLiteral("RecordDetail"));
    detail_->setReadOnly(true);
    auto* split = NameControl(new QSplitter(Qt::Vertical, this), QStringLiteral("RecordSplit"));
    split->addWidget(table_);
    split->addWidget(detail_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addWidget(split, 1);
    resize(980, 620);

    connect(search_, &QPushButton::clicked, this, &RecordsWindow::Search);
    for (QLineEdit* e : {code_, address_, station_, operator_})
        connect(e, &QLineEdit::returnPressed, this, &RecordsWindow::Search);
    connect(export_, &QPushButton::clicked, this, [this] { ExportCsv(); });
    connect(result_, &QPushButton::clicked, this, [this] { OpenResult(); });
    connect(certificate_, &QPushButton::clicked, this, [this] { OpenCertificate(); });
    // The view has this selection model only since setModel above, so the connection must come
    // after it. Another setModel would bring a new selection model and need a new connection.
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RecordsWindow::ShowDetail);
    // The window also opens without a record. Return in a text field still reaches Search then,
    // which leaves at once.
    if (!record_) {
        count_->setText(tr("标定记录没有打开"));
        for (QWidget* w : std::initializer_list<QWidget*>{search_, export_}) w->setEnabled(false);
    }
    // Nothing is selected yet, so this greys both open buttons from the start.
    UpdateButtons();
}

RecordsWindow::~RecordsWindow() = default;

// Only direct children are looked at, so a window belonging to some nested widget is not taken for
// this parent's own.
RecordsWindow* RecordsWindow::Find(QWidget* parent) {
    return parent ? parent->findChild<RecordsWindow*>(WindowName, Qt::FindDirectChildrenOnly)
                  : nullptr;
}

// Keeps one window per parent. The log, operator and hooks count only when the window is made: an
// existing one goes on with those it was given first. Without a parent there is nothing to find,
// and each call makes a new window.
RecordsWindow* RecordsWindow::Open(QWidget* parent, StationLog* log, Operator& op,
                                   const RecordsHooks& hooks) {
    RecordsWindow* w = Find(parent);
    if (!w) w = new RecordsWindow(log ? &log->Record() : nullptr, op, hooks, parent);
    w->show();
    w->raise();
    w->activateWindow();
    // A window that was already there searches again with its fields as they stand, so rows
    // written since the last time appear.
    if (w->record_) w->Search();
    return w;
}

// The table changes only after a query that worked; a bad address or a failed query leaves the
// former matches and their details in place.
void RecordsWindow::Search() {
    if (!record_) return;
    record::RecordQuery q;
    q.productCode = code_->text().trimmed();
    // An empty field sets no address in the query at all, which is not the same as asking for
    // address 0.
    if (const QString a = address_->text().trimmed(); !a.isEmpty()) {
        bool ok = false;
        const int n = a.toInt(&ok);
        if (!ok) {
            count_->setText(tr("地址应为数字"));
            return;
        }
        q.address = n;
    }
    if (byDate_->isChecked()) {
        // The days are the user's local days, turned into UTC for the query. In a zone at UTC+8 a
        // day begins at 16:00 UTC of the day before, so the bare date would miss or add eight
        // hours of rows.
        q.from = from_->date().startOfDay().toUTC();
        q.until = until_->date().addDays(1).startOfDay().toUTC();  // the whole last day
    }
    q.station = station_->text().trimmed();
    q.operatorName = operator_->text().trimmed();
    q.kind = kind_->currentData().toString();
    q.verdict = verdict_->currentData().toString();
    QString error;
    // Taken into a local first, because the model is still reading matches_ and an error must not
    // cost the rows on screen.
    std::vector<record::RecordRow> found = record_->Find(q, &error);
    if (!error.isEmpty()) {
        count_->setText(tr("查询失败"));
        count_->setToolTip(error);
        return;
    }
    // Takes away the error text that an earlier failed search left behind.
    count_->setToolTip(QString());
    Note({});
    // The model lets go of the vector before it is replaced and takes it again afterwards.
    // Assigning under a set pointer would leave the view with the old row count over new rows.
    model_->Set(nullptr);
    matches_ = std::move(found);
    model_->Set(&matches_);
    // The widths are measured on the cells, so this must follow the new rows.
    table_->resizeColumnsToContents();
    // The record file's column takes the rest of the width.
    table_->horizontalHeader()->setSectionResizeMode(model_->columnCount() - 1,
                                                     QHeaderView::Stretch);
    count_->setText(tr("共%1条").arg(matches_.size()));
    // A model reset clears the selection without the selectionChanged signal, so ShowDetail does
    // not run by itself; the details and the buttons are brought up to date here.
    detail_->clear();
    UpdateButtons();
}

// Gives copies in table order. The selection model lists rows in the order they were picked, so
// without the sort the "first" row would depend on the clicking: picking row 7 and then row 2
// gives 2, 7. As copies they stay good when a later search replaces matches_.
std::vector<record::RecordRow> RecordsWindow::Selected() const {
    std::vector<record::RecordRow> out;
    QList<int> rows;
    for (const QModelIndex& i : table_->selectionModel()->selectedRows()) rows.append(i.row());
    std::sort(rows.begin(), rows.end());
    for (int r : rows)
        if (r >= 0 && r < static_cast<int>(matches_.size()))
            out.push_back(matches_[static_cast<std::size_t>(r)]);
    return out;
}

// With several rows selected the topmost one is described, the same row the open buttons act on.
void RecordsWindow::ShowDetail() {
    UpdateButtons();
    const auto rows = Selected();
    if (rows.empty()) {
        detail_->clear();
        return;
    }
    const record::RecordRow& r = rows.front();
    // Figures that parse as JSON are laid out with indents; others are shown raw, so a damaged
    // entry can still be read.
    QString figures = r.figures;
    if (const QJsonDocument d = QJsonDocument::fromJson(r.figures.toUtf8()); !d.isNull())
        figures = QString::fromUtf8(d.toJson(QJsonDocument::Indented)).trimmed();
    // Where one line takes several texts they go in through a single arg call, which fills the
    // places in one pass. In a chain of calls a "%2" inside a station name would be taken for a
    // place of its own.
    QStringList lines = {
        tr("编号: %1").arg(r.id),
        tr("类型: %1 (%2)").arg(KindCaption(r.kind), r.kind),
        tr("时间: %1 (UTC %2)").arg(LocalTime(r.utcTime), r.utcTime),
        tr("产品编码: %1").arg(r.productCode),
        tr("地址: %1").arg(r.address),
        tr("工位: %1   操作员: %2   程序版本: %3").arg(r.station, r.operatorName, r.programVersion),
        tr("记录文件: %1").arg(r.recordFile),
        tr("记录文件SHA-256: %1").arg(r.recordSha256),
        tr("结论: %1").arg(r.verdict.isEmpty() ? QStringLiteral("-") : r.verdict)};
    // Whether it was sent is told only for a row that has a payload to send.
    if (!r.payload.isEmpty())
        lines << tr("数据: %1").arg(r.payload)
              << tr("已发送: %1").arg(r.acknowledged ? tr("是") : tr("否"));
    if (!r.corrects.isEmpty()) lines << tr("更正记录: %1").arg(r.corrects);
    lines << tr("指标:") << figures << tr("校验值: %1").arg(r.hash);
    detail_->setPlainText(lines.join(QLatin1Char('\n')));
}

// Exports the selected rows, or the whole search when none is selected. It works on the rows in
// memory and does not query again, so the file matches what the table shows.
bool RecordsWindow::ExportCsv() {
    std::vector<record::RecordRow> rows = Selected();
    if (rows.empty()) rows = matches_;
    if (rows.empty()) {
        count_->setText(tr("没有可导出的记录"));
        return false;
    }
    const auto file = op_.SaveFile(tr("标定记录导出为"), tr("CSV文件(*.csv)|*.csv"), true);
    // Cancelling the file dialog is no failure: the labels keep their text.
    if (!file) return false;
    // QSaveFile writes to a temporary file and puts it in place only at commit, so a failed export
    // leaves an existing file of that name as it was. The chain below stops at the first step that
    // fails, and without a commit the temporary file is dropped.
    QSaveFile out(*file);
    if (!out.open(QIODevice::WriteOnly) || out.write(record::RowsToCsv(rows)) < 0 ||
        !out.commit()) {
        count_->setText(tr("导出失败"));
        count_->setToolTip(out.errorString());
        return false;
    }
    count_->setText(tr("已导出%1条到 %2").arg(rows.size()).arg(*file));
    return true;
}

}  // namespace tiltlink

namespace tiltlink {

// Text and tooltip are set together, so the detail of an earlier message cannot stay behind under
// a new one. Search clears both with an empty note.
void RecordsWindow::Note(const QString& text, const QString& detail) {
    note_->setText(text);
    note_->setToolTip(detail);
}

// The hook is asked at each use, so a change of folders counts at the next opening. Without the
// hook there are no folders, and only a path kept in the row itself can be tried.
QStringList RecordsWindow::Folders() const {
    return hooks_.recordFolders ? hooks_.recordFolders() : QStringList{};
}

// 打开结果 for a calibration the figure window can show again; 打开证书 when a certificate
// is there for the row. Both act on the first selected row.
void RecordsWindow::UpdateButtons() {
    // The pointer below looks into this local copy, so the copy must live to the end of the
    // method.
    const auto rows = Selected();
    const record::RecordRow* r = rows.empty() ? nullptr : &rows.front();
    // These tests look at the row alone. Whether the file exists and still has its hash is found
    // out only in OpenResult, which spares hashing files at each change of selection.
    const bool result = r && hooks_.showFigure && CanRecompute(r->kind) && !r->recordFile.isEmpty();
    result_->setEnabled(result);
    result_->setToolTip(!r || result ? QString() : WhyNoResult(r->kind));
    // For a row that is no certificate itself this queries the record, and it does so at each
    // change of selection.
    const bool certificate = r && record_ && CertificateOf(*record_, *r).has_value();
    certificate_->setEnabled(certificate);
    certificate_->setToolTip(!r || certificate ? QString() : tr("没有显示这一行的证书"));
}

namespace {
// The tooltip under a failure: the files that were looked at, or, when there were none, the
// folders that were searched, so the user can see where the file would have to be.
QString Listed(const QStringList& paths, const QStringList& folders) {
    QStringList lines;
    for (const QString& p : paths) lines << QDir::toNativeSeparators(p);
    if (lines.isEmpty())
        for (const QString& f : folders)
            lines << QCoreApplication::translate("RecordsWindow", "查找了 %1")
                         .arg(QDir::toNativeSeparators(f));
    return lines.join(QLatin1Char('\n'));
}
}  // namespace

// Goes from the row to its file, to the calculation, to the figure, and ends at the first step
// that fails with a note saying why. True means the figure was handed to the hook, even if its
// merits differ from the record.
bool RecordsWindow::OpenResult() {
    const auto rows = Selected();
    if (rows.empty()) {
        Note(tr("请先选择一行"));
        return false;
    }
    const record::RecordRow& r = rows.front();
    if (!CanRecompute(r.kind) || !hooks_.showFigure) {
        Note(WhyNoResult(r.kind));
        return false;
    }
    const QStringList folders = Folders();
    // No known path is given here, so the file is looked for in the folders alone; a certificate
    // row can also offer its pdf_path.
    const LocatedFile file = LocateRecordFile(r.recordFile, r.recordSha256, folders);
    // Each state but Found returns, so below the switch file.path names a file with the recorded
    // hash.
    switch (file.state) {
        case LocatedFile::State::NoName:
            Note(tr("这一行没有记录文件"));
            return false;
        case LocatedFile::State::Missing:
            Note(tr("找不到记录文件 %1").arg(r.recordFile), Listed({}, folders));
            return false;
        // A file of the right name with other contents would give figures that do not belong to
        // this row, so it is listed in the tooltip but not used.
        case LocatedFile::State::Changed:
            Note(tr("记录文件 %1 已被改动(SHA-256与记录不同),不用它计算").arg(r.recordFile),
                 Listed(file.candidates, folders));
            return false;
        case LocatedFile::State::Found:
            break;
    }
    const Recomputed again = Recompute(r, file.path);
    // This comes before the look at result.ok: with an error set no calculation was run, and the
    // result holds only its initial values.
    if (!again.error.isEmpty()) {
        Note(again.error, QDir::toNativeSeparators(file.path));
        return false;
    }
    if (!again.result.ok) {
        // A failure may have no text for the user; then a general hint stands in the note. The
        // calculation's own message goes into the tooltip either way.
        const QString reason = CalcFailureText(again.result.failure);
        Note(tr("重新计算失败: %1").arg(reason.isEmpty() ? tr("请检查记录文件") : reason),
             QDir::toNativeSeparators(file.path) + QLatin1Char('\n') +
                 QString::fromStdString(again.result.error));
        return false;
    }
    // The figure is shown before the comparison, so differing merits do not hold it back; the note
    // then tells how many differ.
    hooks_.showFigure(again.title, again.result);
    const QStringList differing = MeritsDiffering(r, again.result);
    if (differing.isEmpty())
        Note(tr("已打开结果: %1").arg(r.recordFile), QDir::toNativeSeparators(file.path));
    else
        // The figures' names are the calculation's own (English): they go in the tooltip.
        Note(tr("已打开结果,但重新计算的%1项指标与记录不同").arg(differing.size()),
             QDir::toNativeSeparators(file.path) + QLatin1Char('\n') +
                 differing.join(QLatin1Char('\n')));
    return true;
}

// Opens the PDF of the certificate that covers the topmost selected row. A certificate row stands
// for itself; for another row it is the newest certificate that lists the row's id.
bool RecordsWindow::OpenCertificate() {
    const auto rows = Selected();
    if (rows.empty() || !record_) {
        Note(tr("请先选择一行"));
        return false;
    }
    const std::optional<record::RecordRow> c = CertificateOf(*record_, rows.front());
    if (!c) {
        Note(tr("没有显示这一行的证书"));
        return false;
    }
    const QJsonObject f = QJsonDocument::fromJson(c->figures.toUtf8()).object();
    const QString pdfPath = f.value(QStringLiteral("pdf_path")).toString();
    // The row's file name comes first, and the last part of pdf_path serves when the row has none.
    // For the path "/a/b/c.pdf" that is "c.pdf".
    const QString name = c->recordFile.isEmpty() ? QFileInfo(pdfPath).fileName() : c->recordFile;
    const QString number = f.value(QStringLiteral("certificate_number")).toString();
    // Only for the messages: the certificate number where there is one, else the file name.
    const QString caption = number.isEmpty() ? name : number;
    const QStringList folders = Folders();
    // The recorded path is tried before the folders, so a PDF saved elsewhere is still found. It
    // must end in the same name and have the same hash; if not, the search goes on through the
    // folders.
    const LocatedFile pdf = LocateRecordFile(name, c->recordSha256, folders, pdfPath);
    switch (pdf.state) {
        // NoName arises here only when the row has neither a file name nor a usable pdf_path; it
        // is reported like a missing file.
        case LocatedFile::State::NoName:
        case LocatedFile::State::Missing:
            Note(tr("找不到证书文件 %1").arg(caption),
                 Listed(pdfPath.isEmpty() ? QStringList{} : QStringList{pdfPath}, folders));
            return false;
        // A PDF whose contents differ from the recorded hash is not shown as this row's
        // certificate; the tooltip lists the files that were compared.
        case LocatedFile::State::Changed:
            Note(tr("证书文件 %1 已被改动(SHA-256与记录不同),没有打开").arg(caption),
                 Listed(pdf.candidates, folders));
            return false;
        case LocatedFile::State::Found:
            break;
    }
    const QUrl url = QUrl::fromLocalFile(pdf.path);
    // A given hook takes the place of the desktop's own handler, and its answer decides between
    // the two notes below.
    const bool opened = hooks_.openUrl ? hooks_.openUrl(url) : QDesktopServices::openUrl(url);
    if (!opened) {
        Note(tr("没有能打开证书 %1 的程序").arg(caption), QDir::toNativeSeparators(pdf.path));
        return false;
    }
    Note(tr("已打开证书 %1").arg(caption), QDir::toNativeSeparators(pdf.path));
    return true;
}

}  // namespace tiltlink
