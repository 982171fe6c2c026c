/*
 * Shows the blocks that cross the watched links in a live table that can be paused, filtered,
 * copied and saved. A tap on each link puts its blocks in queue_; the refresh timer calls Refresh,
 * where Take decodes them and hands them to the model, and the model's Changed signal widens the
 * hex column and scrolls to the newest line. Taps and timer run only while the window is shown.
 * Links, tap ids and decoders are parallel lists, and the place in them is the port number that
 * the queue, the model and the port box use.
 */
#include "ProtocolMonitor.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <memory>

#include "Accessible.h"
#include "CachedTextDelegate.h"
#include "ChamberDecode.h"
#include "OnScreen.h"
#include "SaveName.h"
#include "Utf8File.h"

namespace tiltlink::ui {

namespace {

QString TimeText(qint64 atMs) {
    return QDateTime::fromMSecsSinceEpoch(atMs).toString(QStringLiteral("hh:mm:ss.zzz"));
}

}  // namespace

// The table, timing its own paint: a refresh costs the decoding plus this paint, and the
// monitor spaces its refreshes by that cost.
class MonitorView final : public PaintTimed<QTableView> {
  public:
    explicit MonitorView(ProtocolMonitor& owner) : owner_(owner) {
        painted = [this](double ms) { owner_.Painted(ms); };
    }

  protected:
    // The operator scrolls with the wheel or the keys: following stops away from the end.
    void wheelEvent(QWheelEvent* event) override {
        // The base class moves the scroll bar first; Scrolled() then reads where it ended.
        QTableView::wheelEvent(event);
        owner_.Scrolled();
    }
    void keyPressEvent(QKeyEvent* event) override {
        QTableView::keyPressEvent(event);
        owner_.Scrolled();
    }

  private:
    ProtocolMonitor& owner_;
};

ProtocolMonitor::ProtocolMonitor(Operator& op, QWidget* parent) : QWidget(parent), op_(op) {
    setWindowTitle(tr("通信监视"));
    setObjectName(QStringLiteral("ProtocolMonitor"));
    KeepOnScreen(this);

    direction_ = new QComboBox;
    NameControl(direction_, QStringLiteral("MonitorDirection"), true);
    direction_->addItems({tr("全部方向"), tr("只看发送"), tr("只看接收")});
    port_ = new QComboBox;
    NameControl(port_, QStringLiteral("MonitorPort"), true);
    port_->addItem(tr("全部端口"));
    port_->setVisible(false);  // shown once a second port is watched
    pause_ = new QPushButton(tr("暂停"));
    NameControl(pause_, QStringLiteral("MonitorPause"));
    pause_->setCheckable(true);
    auto* clear = new QPushButton(tr("清除"));
    NameControl(clear, QStringLiteral("MonitorClear"));
    auto* copy = new QPushButton(tr("复制"));
    NameControl(copy, QStringLiteral("MonitorCopy"));
    copy->setToolTip(tr("复制选中的行;没有选中时复制显示的全部行"));
    auto* save = new QPushButton(tr("保存..."));
    NameControl(save, QStringLiteral("MonitorSave"));
    follow_ = new QCheckBox(tr("跟随最新"));
    NameControl(follow_, QStringLiteral("MonitorFollow"));
    follow_->setChecked(true);
    status_ = new QLabel;
    NameControl(status_, QStringLiteral("MonitorStatus"), true);
    // Where "保存" wrote, under the table; a long path never widens the window.
    saved_ = new QLabel;
    NameControl(saved_, QStringLiteral("MonitorSaved"), true);
    saved_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    saved_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    saved_->hide();

    // The controls were made without a parent. Laying them out in this window makes them its
    // children, and it deletes them.
    auto* bar = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{direction_, port_, pause_, clear, copy, save, follow_})
        bar->addWidget(w);
    bar->addStretch(1);
    bar->addWidget(status_);

    view_ = new MonitorView(*this);
    NameControl(view_, QStringLiteral("MonitorView"), true);
    view_->setModel(&model_);
    // setItemDelegate() does not take ownership, so the view is given as the parent.
    view_->setItemDelegate(new CachedTextDelegate(MonitorModel::ColumnCount, view_));
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setWordWrap(false);
    view_->setAlternatingRowColors(true);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setStretchLastSection(true);
    view_->horizontalHeader()->setHighlightSections(false);
    const QFontMetrics mono(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics fm(view_->font());
    // One width for each column before Hex, in column order; the loop below runs up to Hex, so a
    // column added before it needs an entry here.
    const int widths[] = {
        mono.horizontalAdvance(QStringLiteral("00:00:00.000")) + 16,
        fm.horizontalAdvance(tr("间隔(毫秒)")) + 16, fm.horizontalAdvance(tr("传感器")) + 16,
        fm.horizontalAdvance(tr("接收")) + 16, fm.horizontalAdvance(tr("字节数")) + 16};
    for (int c = 0; c < MonitorModel::Hex; ++c) view_->setColumnWidth(c, widths[c]);
    FitHexColumn(HexColumnBytes);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(view_, 1);
    layout->addWidget(saved_);
    resize(1100, 520);

    refresh_.setInterval(RefreshMs);
    connect(&refresh_, &QTimer::timeout, this, &ProtocolMonitor::Refresh);
    // Entry 0 of each box is "all", which becomes -1; entry 1 becomes 0, the sent direction or the
    // first port. The boxes are connected only after their first entries are in, because adding
    // the first entry changes the current index and would run this.
    const auto filter = [this] {
        model_.SetFilter(direction_->currentIndex() - 1, port_->currentIndex() - 1);
        UpdateStatus();
    };
    connect(direction_, &QComboBox::currentIndexChanged, this, filter);
    connect(port_, &QComboBox::currentIndexChanged, this, filter);
    connect(pause_, &QPushButton::toggled, this, &ProtocolMonitor::SetPaused);
    connect(clear, &QPushButton::clicked, this, &ProtocolMonitor::Clear);
    connect(copy, &QPushButton::clicked, this, &ProtocolMonitor::CopyToClipboard);
    connect(save, &QPushButton::clicked, this, [this] { Save(); });
    connect(&model_, &MonitorModel::Changed, this, &ProtocolMonitor::Changed);
    connect(follow_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) ScrollToNewest();
    });
    // Clicks and drags on the scroll bar; the value has moved when the queued call comes.
    connect(view_->verticalScrollBar(), &QScrollBar::actionTriggered, this,
            &ProtocolMonitor::Scrolled, Qt::QueuedConnection);
    UpdateStatus();
}

// The taps hold a pointer to this window, so they must come off the links before it goes.
ProtocolMonitor::~ProtocolMonitor() { Tap(false); }

// Adds one entry to each of the parallel lists and to the port box, in the same order, so that box
// entry n + 1 is port n. It can be called while the window is already tapping.
void ProtocolMonitor::Watch(SerialLink& link, const QString& portName, Protocol protocol) {
    links_.emplace_back(&link);
    tapIds_.push_back(0);
    if (protocol == Protocol::Sensor) {
        auto d = std::make_shared<SensorBlockDecoder>();
        // Each link has a decoder of its own, so a command sent on one port cannot name a reply on
        // another. Copies of this function share the decoder through the pointer, and with it the
        // last command.
        decoders_.emplace_back([d](LinkDirection dir, const QByteArray& b) {
            return dir == LinkDirection::Sent ? d->Sent(b) : d->Received(b);
        });
    } else {
        auto d = std::make_shared<ChamberBlockDecoder>();
        decoders_.emplace_back([d](LinkDirection dir, const QByteArray& b) {
            return dir == LinkDirection::Sent ? d->Sent(b) : d->Received(b);
        });
    }
    QStringList names;
    // Starts at 1 to leave out "all ports"; the model looks names up by port number, from 0.
    for (int i = 1; i < port_->count(); ++i) names << port_->itemText(i);
    names << portName;
    model_.SetPortNames(names);
    port_->addItem(portName);
    port_->setVisible(links_.size() > 1);
    // Tap() does nothing when the state asked for is the present one, so the flag is cleared
    // first. The run over all links then takes off each tap that is on and puts it on again, so no
    // link ends up with two.
    if (tapping_) {
        tapping_ = false;
        Tap(true);
    }
}

// An id of 0 means that the link has no tap. Switching off leaves queue_ as it is; a caller that
// wants its blocks in the table must call Flush() first, as hideEvent does.
void ProtocolMonitor::Tap(bool on) {
    if (on == tapping_) return;
    tapping_ = on;
    for (std::size_t i = 0; i < links_.size(); ++i) {
        if (!links_[i]) continue;
        if (tapIds_[i] != 0) links_[i]->RemoveTap(tapIds_[i]);
        tapIds_[i] = 0;
        if (!on) continue;
        const int port = static_cast<int>(i);
        // The tap only queues: decoding and drawing wait for the refresh timer.
        tapIds_[i] = links_[i]->AddTap([this, port](const LinkBlock& b) {
            queue_.push_back({port, b});
            // Bounds the queue while nothing empties it, as during a pause: the oldest block goes
            // and is counted for the status line.
            if (queue_.size() > MaxLines) {
                queue_.pop_front();
                ++dropped_;
            }
        });
    }
    if (on)
        refresh_.start();
    else
        refresh_.stop();
}

void ProtocolMonitor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Tap(true);
}

// The queue is taken in before the timer stops, or its blocks would wait for the next show. During
// a pause Flush() takes nothing and they do wait. Blocks that pass while the window is hidden are
// not recorded.
void ProtocolMonitor::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    Flush();
    Tap(false);
}

// Moves everything queued into the model, and returns whether there was anything. In a pause the
// queue is left alone; its blocks carry their own times, so they show correctly when taken later.
bool ProtocolMonitor::Take() {
    if (paused_ || queue_.empty()) return false;
    std::vector<MonitorLine> lines;
    lines.reserve(queue_.size());
    for (auto& q : queue_) {
        MonitorLine l;
        l.atMs = q.block.atMs;
        l.port = q.port;
        l.direction = q.block.direction;
        l.bytes = q.block.bytes;
        // Decoded in queue order, before the model sorts by time: the sensor decoder names some
        // replies after the last command it was given, so the order of these calls matters.
        l.decoded = decoders_[static_cast<std::size_t>(q.port)](l.direction, l.bytes);
        l.timeText = TimeText(l.atMs);
        l.hexText = HexBytes(l.bytes);
        lines.push_back(std::move(l));
    }
    queue_.clear();
    model_.Append(std::move(lines), MaxLines);  // Changed() follows the newest line
    return true;
}

bool ProtocolMonitor::Following() const { return follow_->isChecked(); }

void ProtocolMonitor::SetFollowing(bool on) { follow_->setChecked(on); }

// Called from within the model's Append, SetFilter and Clear, once the rows are settled. The
// column is fitted to the longest line since the last clear, shown or not.
void ProtocolMonitor::Changed() {
    FitHexColumn(static_cast<int>(model_.LongestBytes()));
    ScrollToNewest();
}

void ProtocolMonitor::ScrollToNewest() {
    if (!follow_->isChecked()) return;
    // Whatever the scroll bar says now: rows that went at the top or a filter that reset the
    // view move it, and following must not depend on where they left it.
    scrolling_ = true;
    view_->scrollToBottom();
    scrolling_ = false;
}

// Ties the check box to the scroll position: leaving the end clears it, coming back to the end
// sets it again. When all rows fit, the value equals the maximum, so following stays on.
void ProtocolMonitor::Scrolled() {
    if (scrolling_) return;
    const QScrollBar* bar = view_->verticalScrollBar();
    const bool atEnd = bar->value() >= bar->maximum();
    if (follow_->isChecked() != atEnd) follow_->setChecked(atEnd);
}

// Measures a text of the same form as HexBytes makes: 3 bytes give "FF FF FF", 8 characters. A
// count below 1 is measured as one byte.
int ProtocolMonitor::HexColumnWidth(int bytes) const {
    const QFontMetrics mono(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QString text = QStringLiteral("FF");
    for (int i = 1; i < bytes; ++i) text += QStringLiteral(" FF");
    // The delegate's margins on both sides, and a little room.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1;
    return mono.horizontalAdvance(text) + 2 * margin + 8;
}

void ProtocolMonitor::FitHexColumn(int bytes) {
    // Wide enough for the longest line up to MaxHexColumnBytes (longer ones are elided, their
    // tooltip has them whole); never narrower than the operator made it.
    bytes = std::clamp(bytes, HexColumnBytes, MaxHexColumnBytes);
    // hexFitBytes_ only grows, so a clear does not shrink the column, and a column the operator
    // has narrowed stays so until a longer line than any fitted before comes in.
    if (bytes <= hexFitBytes_) return;
    hexFitBytes_ = bytes;
    const int width = HexColumnWidth(bytes);
    if (view_->columnWidth(MonitorModel::Hex) < width)
        view_->setColumnWidth(MonitorModel::Hex, width);
}

void ProtocolMonitor::Flush() {
    Take();
    UpdateStatus();
}

// Runs at each tick of the timer. Only a tick that took blocks counts as a refresh and reports its
// cost, in milliseconds; the paint that follows is reported through Painted().
void ProtocolMonitor::Refresh() {
    QElapsedTimer cost;
    cost.start();
    if (Take()) {
        ++refreshes_;
        pacer_.Made(static_cast<double>(cost.nsecsElapsed()) / 1e6);
        statusStale_ = true;
    }
    // In a pause Take() returns false though the number of waiting blocks may have grown, so the
    // text itself is compared. The flag stays set until the text is written: a change 300 ms after
    // the last update is shown by the first tick at 1000 ms or later.
    if (paused_ && !statusStale_) statusStale_ = status_->text() != StatusText();
    // A new status text lays the window out again: at most once a second.
    if (statusStale_ && (!statusShown_.isValid() || statusShown_.elapsed() >= 1000)) UpdateStatus();
}

// The view reports each of its paints here. The timer gets a new interval only when pacer_ answers
// true.
void ProtocolMonitor::Painted(double ms) {
    if (pacer_.Painted(ms)) pacer_.Pace(refresh_, RefreshMs);
}

void ProtocolMonitor::SetPaused(bool paused) {
    paused_ = paused;
    // A call that did not come from the button sets it here, which calls this method again through
    // toggled(). The button then agrees with the argument, so it goes no deeper.
    if (pause_->isChecked() != paused) pause_->setChecked(paused);
    pause_->setText(paused ? tr("继续") : tr("暂停"));
    // What came in during the pause is shown at once instead of at the next tick.
    if (!paused) Flush();
    UpdateStatus();
}

// The waiting blocks go too, or they would appear in the table just cleared. The decoders keep
// what they remember, so a reply can still be named after a command sent before the clear.
void ProtocolMonitor::Clear() {
    queue_.clear();
    dropped_ = 0;
    model_.Clear();
    UpdateStatus();
}

QString ProtocolMonitor::StatusText() const {
    QString text = tr("显示%1行 / 共%2行 (最多保留%3行)")
                       .arg(model_.rowCount())
                       .arg(model_.Held())
                       .arg(MaxLines);
    if (paused_) text += tr("  已暂停,等待显示%1块").arg(queue_.size());
    if (dropped_ > 0) text += tr("  暂停期间丢弃最早的%1块").arg(dropped_);
    return text;
}

// The label is left alone when the text is the same, to spare a new layout. The one-second wait in
// Refresh() starts again either way.
void ProtocolMonitor::UpdateStatus() {
    const QString text = StatusText();
    if (status_->text() != text) status_->setText(text);
    statusStale_ = false;
    statusShown_.start();
}

QStringList ProtocolMonitor::ShownText() const {
    QStringList out;
    for (int r = 0; r < model_.rowCount(); ++r) out << model_.LineText(model_.Shown(r));
    return out;
}

void ProtocolMonitor::CopyToClipboard() {
    QStringList out;
    const QModelIndexList rows = view_->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        out = ShownText();
    } else {
        QList<int> numbers;
        for (const auto& i : rows) numbers << i.row();
        // The selection need not list its rows from top to bottom: rows picked as 7, 2, 5 are
        // copied as 2, 5, 7.
        std::sort(numbers.begin(), numbers.end());
        for (int r : numbers) out << model_.LineText(model_.Shown(r));
    }
    QApplication::clipboard()->setText(out.join(QLatin1Char('\n')));
}

// Writes the column titles and the lines that pass the filter, not all those held. Returns false
// when no file was chosen, which leaves the label as it was, or when writing failed.
bool ProtocolMonitor::Save() {
    const auto file =
        SaveName(op_, tr("保存通信记录"), tr("文本文件 (*.txt)"), QStringLiteral("txt"));
    if (!file) return false;
    QStringList lines;
    QStringList titles;
    for (int c = 0; c < MonitorModel::ColumnCount; ++c)
        titles << model_.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    lines << titles.join(QLatin1Char('\t'));
    lines << ShownText();
    // With the byte-order mark and CR LF: editors and spreadsheets on Windows read it as such.
    const QString error =
        WriteUtf8WithBom(*file, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    const QString where = QDir::toNativeSeparators(*file);
    // A failure goes to the label, with the reason as its tooltip, and to the operator as a
    // message.
    if (!error.isEmpty()) {
        saved_->setText(tr("通信记录没有保存: %1").arg(where));
        saved_->setToolTip(error);
        saved_->show();
        op_.Message(tr("通信记录没有保存: %1\n%2").arg(*file, error));
        return false;
    }
    // The title line is not counted: 12 rows make 13 entries and are reported as 12.
    saved_->setText(tr("已保存到 %1 (%2行)").arg(where).arg(lines.size() - 1));
    saved_->setToolTip(where);
    saved_->show();
    return true;
}

}  // namespace tiltlink::ui
