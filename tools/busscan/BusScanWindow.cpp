/*
 * Builds the scan window and drives one BusScan from it: the settings become a plan, the finds
 * become table rows, and the selected row feeds the recovery steps. OnStart stays inside the
 * scan's Run until it ends, while the Progressed and Found signals update the progress bar, status
 * and table. The finds list and the table share one index, so a row number picks the sensor to act
 * on. The busy flag guards this: while it is set, the settings, the recovery buttons and the
 * paused widget are disabled and only stopping is possible. Each recovery step ends in
 * ShowRecovery, which rewrites its row.
 */
#include "BusScanWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "Accessible.h"
#include "OnScreen.h"
#include "Readers.h"

namespace tiltlink::ui {

namespace {

// The order is shared by the header labels set in the constructor and the values array in SetRow;
// a new column needs an entry at the same place in both.
enum Column { ColAddress, ColBaud, ColMode, ColX, ColY, ColT, ColState, ColNote, ColumnCount };

// Rounds up, so a wait is not shown shorter than it is: 1 ms gives 1, 12220 ms gives 13, and only
// 0 gives 0.
QString Seconds(long long wallMs) {
    return QCoreApplication::translate("BusScanWindow", "%1秒")
        .arg(static_cast<long long>(std::ceil(wallMs / 1000.0)));
}

// The first match wins, so a conflict hides a wrong rate: a find with both flags set reads as a
// conflict only. SetRow picks the row colour in the same order.
QString StateText(const ScanFind& f, int startBaud) {
    if (f.collision)
        return QCoreApplication::translate("BusScanWindow", "地址冲突: 两个传感器同时应答");
    if (f.sharedAddress)
        return QCoreApplication::translate("BusScanWindow", "地址冲突: 另一波特率也有此地址");
    if (f.wrongRate)
        return QCoreApplication::translate("BusScanWindow", "波特率不符(扫描前为%1)")
            .arg(startBaud);
    return QCoreApplication::translate("BusScanWindow", "正常");
}

// Joins whatever applies with semicolons; a find with nothing to remark gives an empty string.
QString NoteText(const ScanFind& f, std::uint8_t addressInUse) {
    QStringList notes;
    if (f.address == addressInUse)
        notes << QCoreApplication::translate("BusScanWindow", "当前地址");
    if (f.wasStreaming)
        notes << QCoreApplication::translate("BusScanWindow", "原为连续输出,已改为单次输出");
    if (f.kind == ReplyKind::Accel) notes << f.text;
    // The count is for a sensor that was understood at least once. In a collision every answer was
    // garbled, so the text saying what was wrong is shown below instead.
    if (f.garbled > 0 && !f.collision)
        notes << QCoreApplication::translate("BusScanWindow", "%1次应答有乱码").arg(f.garbled);
    if (f.collision) notes << f.text;
    return notes.join(QStringLiteral("; "));
}

// The range has to come before the value: a new spin box ends at 99, and setting 255 first would
// be cut down to 99.
QSpinBox* Spin(QWidget* parent, const char* name, int min, int max, int value) {
    auto* s = NameControl(new QSpinBox(parent), QLatin1String(name), true);
    s->setRange(min, max);
    s->setValue(value);
    return s;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    return NameControl(new QPushButton(caption, parent), QLatin1String(name));
}

}  // namespace

// The window has no parent widget, so whoever creates it also has to delete it. The paused widget
// may be null; each use of it is checked.
BusScanWindow::BusScanWindow(FlowHost& host, ScanTarget target, QWidget* paused)
    : QWidget(nullptr, Qt::Window),
      host_(host),
      use_target_(std::move(target)),
      paused_(paused),
      scan_(host) {
    // Lets eventFilter see the paused widget being closed while a scan runs.
    if (paused_) paused_->installEventFilter(this);
    setObjectName(QStringLiteral("BusScanWindow"));
    setWindowTitle(tr("总线扫描"));
    KeepOnScreen(this);

    auto* settings =
        NameControl(new QGroupBox(tr("扫描设置"), this), QStringLiteral("ScanSettings"));
    auto* grid = new QGridLayout(settings);
    grid->addWidget(
        NameControl(new QLabel(tr("波特率:"), settings), QStringLiteral("ScanBaudCaption")), 0, 0);
    auto* rates = new QHBoxLayout;
    for (int b : ScanBauds) {
        auto* c = NameControl(new QCheckBox(QString::number(b), settings),
                              QStringLiteral("ScanBaud%1").arg(b));
        // Checked before the signal is connected: UpdateEstimate reads the spin boxes and writes
        // the estimate label, none of which exist yet.
        c->setChecked(true);
        connect(c, &QCheckBox::toggled, this, &BusScanWindow::UpdateEstimate);
        bauds_.push_back(c);
        rates->addWidget(c);
    }
    rates->addStretch();
    grid->addLayout(rates, 0, 1, 1, 3);
    grid->addWidget(
        NameControl(new QLabel(tr("地址从:"), settings), QStringLiteral("ScanFirstCaption")), 1, 0);
    auto* range = new QHBoxLayout;
    first_ = Spin(settings, "ScanFirst", 0, 255, 0);
    last_ = Spin(settings, "ScanLast", 0, 255, 255);
    margin_ = Spin(settings, "ScanMargin", 0, 1000, 20);
    margin_->setSuffix(tr(" 毫秒"));
    margin_->setToolTip(tr("每个地址在应答的线路时间之外多等的时间(串口适配器和系统的延迟)"));
    range->addWidget(first_);
    range->addWidget(
        NameControl(new QLabel(tr("到"), settings), QStringLiteral("ScanLastCaption")));
    range->addWidget(last_);
    range->addSpacing(16);
    range->addWidget(
        NameControl(new QLabel(tr("每地址余量:"), settings), QStringLiteral("ScanMarginCaption")));
    range->addWidget(margin_);
    range->addStretch();
    grid->addLayout(range, 1, 1, 1, 3);
    // Connected after Spin has set the starting values, so nothing calls UpdateEstimate before the
    // estimate label is created below.
    for (QSpinBox* s : {first_, last_, margin_})
        connect(s, &QSpinBox::valueChanged, this, &BusScanWindow::UpdateEstimate);
    start_ = Button(settings, "ScanStart", tr("开始扫描"));
    start_->setToolTip(tr("扫描期间主窗口暂停操作, 串口临时改用各个波特率, 结束后恢复"));
    stop_ = Button(settings, "ScanStop", tr("停止"));
    estimate_ = NameControl(new QLabel(settings), QStringLiteral("ScanEstimate"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(start_);
    buttons->addWidget(stop_);
    buttons->addWidget(estimate_, 1);
    grid->addLayout(buttons, 2, 0, 1, 4);

    progress_ = NameControl(new QProgressBar(this), QStringLiteral("ScanProgress"), true);
    progress_->setFormat(QStringLiteral("%p%"));
    progress_->setValue(0);
    status_ = new QLabel(tr("扫描前请先打开串口。扫描会把应答的传感器改为单次输出。"), this);
    NameControl(status_, QStringLiteral("ScanStatus"));
    status_->setWordWrap(true);

    table_ = new QTableWidget(0, ColumnCount, this);
    NameControl(table_, QStringLiteral("ScanTable"), true);
    table_->setHorizontalHeaderLabels({tr("地址"), tr("波特率"), tr("输出方式"), tr("X角度"),
                                       tr("Y角度"), tr("温度"), tr("状态"), tr("备注")});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(ColNote, QHeaderView::Stretch);
    table_->setMinimumHeight(180);
    connect(table_, &QTableWidget::itemSelectionChanged, this, &BusScanWindow::UpdateButtons);

    auto* recovery =
        NameControl(new QGroupBox(tr("选中的传感器"), this), QStringLiteral("ScanSelected"));
    auto* row = new QHBoxLayout(recovery);
    target_ = NameControl(new QComboBox(recovery), QStringLiteral("ScanTargetBaud"), true);
    // Only rates a sensor can be told to take are offered. The rate is also stored as item data,
    // which UpdateButtons and OnSetBaud read back as a number.
    for (int b : ScanBauds)
        if (BaudOpCode(b)) target_->addItem(QString::number(b), b);
    target_->setCurrentText(QStringLiteral("9600"));
    setBaud_ = Button(recovery, "ScanSetBaud", tr("改为此波特率"));
    use_ = Button(recovery, "ScanUse", tr("使用此地址"));
    use_->setToolTip(tr("主窗口的地址框和波特率改为这个传感器的"));
    newAddress_ = Spin(recovery, "ScanNewAddress", 0, 255, 2);
    writeAddress_ = Button(recovery, "ScanWriteAddress", tr("写新地址"));
    recheck_ = Button(recovery, "ScanRecheck", tr("重新检查"));
    row->addWidget(NameControl(new QLabel(tr("目标波特率:"), recovery),
                               QStringLiteral("ScanTargetBaudCaption")));
    row->addWidget(target_);
    row->addWidget(setBaud_);
    row->addSpacing(12);
    row->addWidget(use_);
    row->addSpacing(12);
    row->addWidget(
        NameControl(new QLabel(tr("新地址:"), recovery), QStringLiteral("ScanNewAddressCaption")));
    row->addWidget(newAddress_);
    row->addWidget(writeAddress_);
    row->addSpacing(12);
    row->addWidget(recheck_);
    row->addStretch();
    // Connected last in this group because UpdateButtons touches every recovery button, and
    // filling the list above already changes the current index.
    connect(target_, &QComboBox::currentIndexChanged, this, &BusScanWindow::UpdateButtons);

    auto* main = new QVBoxLayout(this);
    main->addWidget(settings);
    main->addWidget(progress_);
    main->addWidget(status_);
    main->addWidget(table_, 1);
    main->addWidget(recovery);

    connect(start_, &QPushButton::clicked, this, &BusScanWindow::OnStart);
    // The click arrives while OnStart is still inside Run, so this only asks for the end; OnStart
    // then finishes the table and releases the controls.
    connect(stop_, &QPushButton::clicked, this, [this] { scan_.Stop(); });
    connect(setBaud_, &QPushButton::clicked, this, &BusScanWindow::OnSetBaud);
    connect(use_, &QPushButton::clicked, this, &BusScanWindow::OnUse);
    connect(writeAddress_, &QPushButton::clicked, this, &BusScanWindow::OnWriteAddress);
    connect(recheck_, &QPushButton::clicked, this, &BusScanWindow::OnRecheck);
    connect(&scan_, &BusScan::Progressed, this, &BusScanWindow::OnProgress);
    connect(&scan_, &BusScan::Found, this, &BusScanWindow::OnFound);

    // Both calls need all widgets in place: the first fills the estimate, the second puts the
    // buttons in their idle state.
    UpdateEstimate();
    SetBusy(false);
    resize(820, 520);
}

BusScanWindow::~BusScanWindow() {
    scan_.Stop();
    // A busy window leaves the paused widget disabled, so it is enabled again here whatever state
    // this window was in.
    if (paused_) paused_->setEnabled(true);
}

// Returns false so that the close event still reaches the widget; the filter only watches and asks
// the scan to end.
bool BusScanWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == paused_ && event->type() == QEvent::Close) scan_.Stop();
    return false;
}

// The close is accepted at once, without waiting for the ask under way to finish.
void BusScanWindow::closeEvent(QCloseEvent* event) {
    scan_.Stop();
    event->accept();
}

ScanPlan BusScanWindow::Plan() const {
    ScanPlan plan;
    // A fresh plan already holds all rates, so it is emptied before the ticked ones are added.
    // Each rate is parsed back from its check box caption, which must therefore stay a plain
    // number.
    plan.bauds.clear();
    for (QCheckBox* c : bauds_)
        if (c->isChecked()) plan.bauds.push_back(c->text().toInt());
    plan.first = first_->value();
    plan.last = last_->value();
    plan.marginMs = margin_->value();
    return plan;
}

void BusScanWindow::UpdateEstimate() {
    const ScanPlan plan = Plan();
    // The range counts both ends and may be entered either way round: 0 to 255 gives 256, and 5 to
    // 3 gives 3.
    const int count = std::abs(plan.last - plan.first) + 1;
    long long programMs = 0;
    // Each rate costs its address budgets plus one listening period. With a budget of 45 ms, 256
    // addresses take 256 × 45 + 700 = 12220 program milliseconds.
    for (int b : plan.bauds)
        programMs += static_cast<long long>(count) * AddressBudgetMs(b, plan.marginMs) + ListenMs;
    // Dividing by the scale turns program time into wall time: at scale 2 those 12220 ms are shown
    // as 7 seconds.
    const double scale = host_.Sensor().waits.Scale();
    estimate_->setText(plan.bauds.empty()
                           ? tr("请至少选择一个波特率")
                           : tr("%1个地址 × %2个波特率, 无应答时最多约%3")
                                 .arg(count)
                                 .arg(plan.bauds.size())
                                 .arg(Seconds(static_cast<long long>(programMs / scale))));
}

// The one place that switches between idle and scanning, also used around each recovery step. The
// flag is stored first because UpdateButtons at the end reads it.
void BusScanWindow::SetBusy(bool busy) {
    busy_ = busy;
    start_->setEnabled(!busy);
    stop_->setEnabled(busy);
    for (QCheckBox* c : bauds_) c->setEnabled(!busy);
    for (QSpinBox* s : {first_, last_, margin_}) s->setEnabled(!busy);
    if (paused_) paused_->setEnabled(!busy);
    UpdateButtons();
}

// Gives -1 when nothing is selected or the row has no find behind it, so callers can index the
// finds with any result of 0 or more.
int BusScanWindow::SelectedRow() const {
    const auto rows = table_->selectionModel()->selectedRows();
    if (rows.isEmpty()) return -1;
    const int r = rows.front().row();
    return r < static_cast<int>(finds_.size()) ? r : -1;
}

void BusScanWindow::UpdateButtons() {
    const int r = SelectedRow();
    const bool can = !busy_ && r >= 0;
    // The pointer is null without a selection; the conditions below test for a valid row first, so
    // it is not followed then.
    const ScanFind* f = r >= 0 ? &finds_[static_cast<std::size_t>(r)] : nullptr;
    setBaud_->setEnabled(can && f->baud != target_->currentData().toInt());
    // In a conflict the address does not single out one sensor, so the main window cannot be
    // pointed at it. Writing an address and checking again stay possible.
    use_->setEnabled(can && !f->Conflict());
    writeAddress_->setEnabled(can);
    recheck_->setEnabled(can);
    target_->setEnabled(!busy_);
    newAddress_->setEnabled(!busy_);
}

// The row must already exist in the table. The table owns the items and deletes the old ones when
// they are replaced, so a row can be rewritten at will.
void BusScanWindow::SetRow(int row, const ScanFind& f) {
    const QString values[ColumnCount] = {QString::number(f.address),
                                         QString::number(f.baud),
                                         ReplyKindText(f.kind),
                                         f.x,
                                         f.y,
                                         f.temperature,
                                         StateText(f, outcome_.startBaud),
                                         NoteText(f, addressAtStart_)};
    const QColor shade = f.Conflict()  ? QColor(255, 205, 205)
                         : f.wrongRate ? QColor(255, 232, 190)
                                       : QColor();
    for (int c = 0; c < ColumnCount; ++c) {
        auto* item = new QTableWidgetItem(values[c]);
        if (shade.isValid()) item->setBackground(shade);
        item->setToolTip(tr("收到: %1").arg(HexDump(f.bytes)));
        table_->setItem(row, c, item);
    }
}

void BusScanWindow::OnStart() {
    if (busy_) return;
    table_->setRowCount(0);
    finds_.clear();
    outcome_ = {};
    // The starting rate and address are taken before Run: rows added during the scan need both for
    // their state and note, and the port changes its rate meanwhile.
    outcome_.startBaud = BaudOfSettings(host_.Sensor().link.Settings());
    addressAtStart_ = host_.Address().Address();
    progress_->setValue(0);
    status_->setText(tr("正在扫描…"));
    SetBusy(true);
    const ScanOutcome o = scan_.Run(Plan());
    outcome_ = o;
    // The table is rebuilt from the outcome: a second look may have changed or dropped rows,
    // and a conflict between two rates is known only at the end.
    finds_ = o.found;
    table_->setRowCount(static_cast<int>(finds_.size()));
    for (int i = 0; i < static_cast<int>(finds_.size()); ++i)
        SetRow(i, finds_[static_cast<std::size_t>(i)]);
    const auto count = [&](auto pred) { return std::count_if(finds_.begin(), finds_.end(), pred); };
    const auto conflicts = count([](const ScanFind& f) { return f.Conflict(); });
    // Conflicts are left out here so that a find with both problems is counted once, in the same
    // group as its row colour.
    const auto wrong = count([](const ScanFind& f) { return f.wrongRate && !f.Conflict(); });
    // A scan that never began shows just the reason. One that was cut short puts its reason in
    // front of the usual counts, so the finds made so far are still reported.
    QString text = !o.end.IsDone() && o.found.empty() && o.passes.empty() && !o.end.reason.isEmpty()
                       ? o.end.reason
                       : tr("%1: 找到%2个应答地址(地址冲突%3个, 波特率不符%4个), 用时%5")
                             .arg(o.end.IsDone() ? tr("扫描结束") : o.end.reason)
                             .arg(finds_.size())
                             .arg(conflicts)
                             .arg(wrong)
                             .arg(Seconds(o.wallMs));
    if (!finds_.empty()) text += tr("。扫描后串口回到%1波特率。").arg(o.startBaud);
    status_->setText(text);
    // The main display may stand still after the scan: its status line says why and what to do.
    if (!o.passes.empty()) host_.Status(ScanEndHint(o, host_.Readers().RunningText()));
    // Only a completed scan fills the bar; a stopped one leaves it where it got to.
    if (o.end.IsDone()) progress_->setValue(progress_->maximum());
    SetBusy(false);
}

void BusScanWindow::OnProgress(const ScanProgress& p) {
    // A maximum of 0 would turn the bar into a moving busy display, hence at least 1.
    progress_->setMaximum(std::max(1, p.total));
    progress_->setValue(p.done);
    const QString where = p.address < 0 ? tr("%1波特率: 监听连续输出").arg(p.baud)
                                        : tr("%1波特率 地址%2").arg(p.baud).arg(p.address);
    status_->setText(tr("已问%1/%2 · %3 · 已找到%4个 · 已用%5, 剩余约%6")
                         .arg(p.done)
                         .arg(p.total)
                         .arg(where)
                         .arg(p.found)
                         .arg(Seconds(p.elapsedWallMs), Seconds(p.leftWallMs)));
}

// The find is stored before its row is inserted, so no table row lacks a find. These rows are
// provisional until OnStart rebuilds the table.
void BusScanWindow::OnFound(const ScanFind& f) {
    finds_.push_back(f);
    const int row = table_->rowCount();
    table_->insertRow(row);
    SetRow(row, f);
}

// The row was chosen before the step ran; it still fits because OnStart, which replaces the finds,
// refuses to run while busy. Without a find, the old row stays and only the text is shown.
void BusScanWindow::ShowRecovery(int row, const Recovery& r) {
    if (r.find) {
        ScanFind f = *r.find;
        // Worked out again against the rate at the start of the scan: with 9600 then, a sensor
        // moved from 19200 to 9600 loses the mark. A start rate of 0 marks nothing.
        f.wrongRate = outcome_.startBaud != 0 && f.baud != outcome_.startBaud;
        // Whether the sensor was streaming is known from the scan's listening, so it is carried
        // over from the old row.
        f.wasStreaming = finds_[static_cast<std::size_t>(row)].wasStreaming;
        finds_[static_cast<std::size_t>(row)] = f;
        SetRow(row, f);
    }
    if (!r.text.isEmpty()) {
        status_->setText(r.text);
        host_.Op().Message(r.text);
    }
}

void BusScanWindow::OnSetBaud() {
    const int row = SelectedRow();
    if (row < 0 || busy_) return;
    SetBusy(true);
    const Recovery r = scan_.SetBaud(finds_[static_cast<std::size_t>(row)],
                                     target_->currentData().toInt(), margin_->value());
    SetBusy(false);
    ShowRecovery(row, r);
}

void BusScanWindow::OnUse() {
    const int row = SelectedRow();
    if (row < 0) return;
    const ScanFind& f = finds_[static_cast<std::size_t>(row)];
    // Both callbacks are optional; one that is not set is skipped.
    if (use_target_.useAddress) use_target_.useAddress(f.address);
    // The main window's address write takes the address it last talked to as the sensor's
    // present one: from now on that is this sensor.
    host_.Sensor().commands.SetLastAddress(f.address);
    // The rate box applies its rate to the port as soon as its text changes.
    if (f.baud != BaudOfSettings(host_.Sensor().link.Settings()))
        if (use_target_.useBaud) use_target_.useBaud(f.baud);
    const QString text = tr("主窗口改用地址%1, 波特率%2").arg(f.address).arg(f.baud);
    status_->setText(text);
    host_.Status(text);
}

void BusScanWindow::OnWriteAddress() {
    const int row = SelectedRow();
    if (row < 0 || busy_) return;
    std::vector<std::uint8_t> taken;
    // Takes the address of each row, including the selected one; an address found at two rates
    // appears twice.
    for (const auto& f : finds_) taken.push_back(f.address);
    SetBusy(true);
    const Recovery r = scan_.WriteAddress(finds_[static_cast<std::size_t>(row)],
                                          static_cast<std::uint8_t>(newAddress_->value()),
                                          margin_->value(), taken);
    SetBusy(false);
    ShowRecovery(row, r);
}

void BusScanWindow::OnRecheck() {
    const int row = SelectedRow();
    if (row < 0 || busy_) return;
    // A copy, since the message below still needs the address and rate that were asked.
    const ScanFind old = finds_[static_cast<std::size_t>(row)];
    SetBusy(true);
    const auto f = scan_.Recheck(old.address, old.baud, margin_->value());
    SetBusy(false);
    // Wraps the answer as a recovery result so the row and message take the same path as the other
    // steps. With no answer the row keeps its last known values and the status line reports the
    // silence.
    Recovery r;
    r.find = f;
    r.done = f.has_value();
    r.text = f ? tr("%1号地址在%2波特率%3")
                     .arg(old.address)
                     .arg(old.baud)
                     .arg(f->Conflict() ? tr("仍有两个传感器同时应答") : tr("应答正常"))
               : tr("%1号地址在%2波特率没有应答").arg(old.address).arg(old.baud);
    ShowRecovery(row, r);
}

}  // namespace tiltlink::ui
