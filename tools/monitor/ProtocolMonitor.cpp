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
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "Accessible.h"
#include "ChamberDecode.h"
#include "OnScreen.h"
#include "SaveName.h"
#include "TrendData.h"
#include "UserPaths.h"

namespace tiltlink::ui {

namespace {

QString TimeText(qint64 atMs) {
    return QDateTime::fromMSecsSinceEpoch(atMs).toString(QStringLiteral("hh:mm:ss.zzz"));
}

QString DirectionText(LinkDirection d) {
    return d == LinkDirection::Sent ? QStringLiteral("发送") : QStringLiteral("接收");
}

// Paints a cell's text from a cache of laid-out texts, one per column. Every refresh scrolls and
// so repaints all visible rows, and laying their texts out cost most of a refresh; most texts
// come again and again (the port, the direction, the length, the gap, a steady reading's bytes
// and its decoded line), so a text is laid out once for as long as its column keeps its width.
class CachedTextDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // Selection, hover and focus as the style draws them, without the text; a plain cell has
        // none of them (the view has drawn its row's background).
        if (opt.state & (QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver))
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        if (text.isEmpty()) return;
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect r = opt.rect.adjusted(margin, 0, -margin, 0);
        if (r.width() <= 0) return;
        auto& cache = cache_[static_cast<std::size_t>(
            std::clamp(index.column(), 0, int(MonitorModel::ColumnCount) - 1))];
        if (cache.size() > MaxCached) cache.clear();
        Laid& laid = cache[text];
        if (laid.width != r.width()) {
            laid.text.setTextFormat(Qt::PlainText);
            laid.text.setText(text);
            laid.text.prepare(QTransform(), opt.font);
            if (laid.text.size().width() > r.width()) {
                laid.text.setText(
                    QFontMetrics(opt.font).elidedText(text, Qt::ElideRight, r.width()));
                laid.text.prepare(QTransform(), opt.font);
            }
            laid.width = r.width();
        }
        const QSizeF size = laid.text.size();
        const double x =
            opt.displayAlignment & Qt::AlignRight ? r.right() + 1 - size.width() : r.left();
        const double y = r.top() + (r.height() - size.height()) / 2;
        const QPalette::ColorGroup group =
            opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        painter->save();
        painter->setClipRect(r);
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(group, opt.state & QStyle::State_Selected
                                                     ? QPalette::HighlightedText
                                                     : QPalette::Text));
        painter->drawStaticText(QPointF(x, y), laid.text);
        painter->restore();
    }

  private:
    // Texts of a column; beyond that its cache starts again (the times are all different).
    static constexpr qsizetype MaxCached = 2000;
    struct Laid {
        QStaticText text;
        int width = -1;
    };
    mutable std::array<QHash<QString, Laid>, MonitorModel::ColumnCount> cache_;
};

}  // namespace

// The table, timing its own paint: a refresh costs the decoding plus this paint, and the
// monitor spaces its refreshes by that cost.
class MonitorView final : public QTableView {
  public:
    explicit MonitorView(ProtocolMonitor& owner) : owner_(owner) {}

  protected:
    void paintEvent(QPaintEvent* event) override {
        QElapsedTimer t;
        t.start();
        QTableView::paintEvent(event);
        owner_.Painted(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    // The operator scrolls with the wheel or the keys: following stops away from the end.
    void wheelEvent(QWheelEvent* event) override {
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

int MonitorModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int MonitorModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

const MonitorLine& MonitorModel::Shown(int row) const {
    const long long seq = shown_[static_cast<std::size_t>(row)];
    return lines_[static_cast<std::size_t>(seq - lines_.front().seq)];
}

QVariant MonitorModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const MonitorLine& l = Shown(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
            case Time:
                return l.timeText;
            case Gap:
                return QString::number(l.gapMs);
            case Port:
                return portNames_.value(l.port);
            case Direction:
                return DirectionText(l.direction);
            case Length:
                return static_cast<int>(l.bytes.size());
            case Hex:
                return l.hexText;
            case Decoded:
                return l.decoded.text;
        }
    } else if (role == Qt::ToolTipRole && (index.column() == Hex || index.column() == Decoded)) {
        return index.column() == Hex ? l.hexText : l.decoded.text;
    } else if (role == Qt::FontRole && (index.column() == Hex || index.column() == Time)) {
        // Hex lines up in a fixed font; the decoded text keeps the window's font, which has
        // every character it uses (the fixed font has no ℃).
        return QFontDatabase::systemFont(QFontDatabase::FixedFont);
    } else if (role == Qt::ForegroundRole && index.column() == Decoded && l.decoded.fault) {
        return QColor(Qt::red);
    } else if (role == Qt::ForegroundRole && index.column() == Direction) {
        return l.direction == LinkDirection::Sent ? QColor(0, 0, 160) : QColor(0, 110, 0);
    } else if (role == Qt::TextAlignmentRole &&
               (index.column() == Gap || index.column() == Length)) {
        return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant MonitorModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Vertical) return {};
    static const char* const titles[] = {"时间",   "间隔(毫秒)", "端口", "方向",
                                         "字节数", "十六进制",   "解析"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(titles[section]) : QVariant();
}

bool MonitorModel::Passes(const MonitorLine& l) const {
    if (direction_ >= 0 && static_cast<int>(l.direction) != direction_) return false;
    return port_ < 0 || l.port == port_;
}

void MonitorModel::SetFilter(int direction, int port) {
    beginResetModel();
    direction_ = direction;
    port_ = port;
    shown_.clear();
    for (const auto& l : lines_)
        if (Passes(l)) shown_.push_back(l.seq);
    endResetModel();
    emit Changed();
}

void MonitorModel::Append(std::vector<MonitorLine> lines, std::size_t cap) {
    if (lines.empty()) return;
    // The taps queue blocks in the order they were written or read, but a block read is stamped
    // with its first byte's arrival: it can be older than a block written before the read, or
    // than one of the other port. The lines go in time order; equal times keep their order.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const MonitorLine& a, const MonitorLine& b) { return a.atMs < b.atMs; });
    // Held lines later than the oldest new one (a few, at the end) come off and go back in
    // between the new ones.
    std::size_t later = 0;
    while (later < lines_.size() && lines_[lines_.size() - 1 - later].atMs > lines.front().atMs)
        ++later;
    if (later > 0) {
        const long long firstLater = lines_[lines_.size() - later].seq;
        std::size_t rows = 0;
        while (rows < shown_.size() && shown_[shown_.size() - 1 - rows] >= firstLater) ++rows;
        if (rows > 0)
            beginRemoveRows({}, static_cast<int>(shown_.size() - rows),
                            static_cast<int>(shown_.size()) - 1);
        shown_.erase(shown_.end() - static_cast<long>(rows), shown_.end());
        std::vector<MonitorLine> back(
            std::make_move_iterator(lines_.end() - static_cast<long>(later)),
            std::make_move_iterator(lines_.end()));
        lines_.erase(lines_.end() - static_cast<long>(later), lines_.end());
        if (rows > 0) endRemoveRows();
        nextSeq_ = firstLater;
        std::vector<MonitorLine> merged;
        merged.reserve(back.size() + lines.size());
        // Held lines first among equal times: they came first.
        std::merge(std::make_move_iterator(back.begin()), std::make_move_iterator(back.end()),
                   std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()),
                   std::back_inserter(merged),
                   [](const MonitorLine& a, const MonitorLine& b) { return a.atMs < b.atMs; });
        lines = std::move(merged);
    }
    qint64 previous = lines_.empty() ? -1 : lines_.back().atMs;
    for (auto& l : lines) {
        l.seq = nextSeq_++;
        l.gapMs = previous < 0 ? 0 : l.atMs - previous;
        previous = l.atMs;
        longest_ = std::max(longest_, l.bytes.size());
    }
    // Only the last `cap` of a large batch can stay.
    if (lines.size() > cap) lines.erase(lines.begin(), lines.end() - static_cast<long>(cap));
    std::size_t passing = 0;
    for (const auto& l : lines) passing += Passes(l);
    if (passing > 0) beginInsertRows({}, rowCount(), rowCount() + static_cast<int>(passing) - 1);
    for (auto& l : lines) {
        if (Passes(l)) shown_.push_back(l.seq);
        lines_.push_back(std::move(l));
    }
    if (passing > 0) endInsertRows();
    if (lines_.size() <= cap) {
        emit Changed();
        return;
    }
    const long long firstKept = lines_[lines_.size() - cap].seq;
    std::size_t gone = 0;
    while (gone < shown_.size() && shown_[gone] < firstKept) ++gone;
    if (gone > 0) beginRemoveRows({}, 0, static_cast<int>(gone) - 1);
    shown_.erase(shown_.begin(), shown_.begin() + static_cast<long>(gone));
    lines_.erase(lines_.begin(), lines_.end() - static_cast<long>(cap));
    if (gone > 0) endRemoveRows();
    emit Changed();
}

void MonitorModel::Clear() {
    beginResetModel();
    lines_.clear();
    shown_.clear();
    longest_ = 0;
    endResetModel();
    emit Changed();
}

QString MonitorModel::LineText(const MonitorLine& l) const {
    return QStringList{l.timeText,
                       QString::number(l.gapMs),
                       portNames_.value(l.port),
                       DirectionText(l.direction),
                       QString::number(l.bytes.size()),
                       l.hexText,
                       l.decoded.text}
        .join(QLatin1Char('\t'));
}

ProtocolMonitor::ProtocolMonitor(Operator& op, QWidget* parent) : QWidget(parent), op_(op) {
    setWindowTitle(QStringLiteral("通信监视"));
    setObjectName(QStringLiteral("ProtocolMonitor"));
    KeepOnScreen(this);

    direction_ = new QComboBox;
    NameControl(direction_, QStringLiteral("MonitorDirection"), true);
    direction_->addItems(
        {QStringLiteral("全部方向"), QStringLiteral("只看发送"), QStringLiteral("只看接收")});
    port_ = new QComboBox;
    NameControl(port_, QStringLiteral("MonitorPort"), true);
    port_->addItem(QStringLiteral("全部端口"));
    port_->setVisible(false);  // shown once a second port is watched
    pause_ = new QPushButton(QStringLiteral("暂停"));
    NameControl(pause_, QStringLiteral("MonitorPause"));
    pause_->setCheckable(true);
    auto* clear = new QPushButton(QStringLiteral("清除"));
    NameControl(clear, QStringLiteral("MonitorClear"));
    auto* copy = new QPushButton(QStringLiteral("复制"));
    NameControl(copy, QStringLiteral("MonitorCopy"));
    copy->setToolTip(QStringLiteral("复制选中的行;没有选中时复制显示的全部行"));
    auto* save = new QPushButton(QStringLiteral("保存..."));
    NameControl(save, QStringLiteral("MonitorSave"));
    follow_ = new QCheckBox(QStringLiteral("跟随最新"));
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

    auto* bar = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{direction_, port_, pause_, clear, copy, save, follow_})
        bar->addWidget(w);
    bar->addStretch(1);
    bar->addWidget(status_);

    view_ = new MonitorView(*this);
    NameControl(view_, QStringLiteral("MonitorView"), true);
    view_->setModel(&model_);
    view_->setItemDelegate(new CachedTextDelegate(view_));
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
    const int widths[] = {mono.horizontalAdvance(QStringLiteral("00:00:00.000")) + 16,
                          fm.horizontalAdvance(QStringLiteral("间隔(毫秒)")) + 16,
                          fm.horizontalAdvance(QStringLiteral("传感器")) + 16,
                          fm.horizontalAdvance(QStringLiteral("接收")) + 16,
                          fm.horizontalAdvance(QStringLiteral("字节数")) + 16};
    for (int c = 0; c < MonitorModel::Hex; ++c) view_->setColumnWidth(c, widths[c]);
    FitHexColumn(HexColumnBytes);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(view_, 1);
    layout->addWidget(saved_);
    resize(1100, 520);

    refresh_.setInterval(RefreshMs);
    connect(&refresh_, &QTimer::timeout, this, &ProtocolMonitor::Refresh);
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

ProtocolMonitor::~ProtocolMonitor() { Tap(false); }

void ProtocolMonitor::Watch(SerialLink& link, const QString& portName, Protocol protocol) {
    links_.emplace_back(&link);
    tapIds_.push_back(0);
    if (protocol == Protocol::Sensor) {
        auto d = std::make_shared<SensorBlockDecoder>();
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
    for (int i = 1; i < port_->count(); ++i) names << port_->itemText(i);
    names << portName;
    model_.SetPortNames(names);
    port_->addItem(portName);
    port_->setVisible(links_.size() > 1);
    if (tapping_) {
        tapping_ = false;
        Tap(true);
    }
}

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

void ProtocolMonitor::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    Flush();
    Tap(false);
}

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

void ProtocolMonitor::Scrolled() {
    if (scrolling_) return;
    const QScrollBar* bar = view_->verticalScrollBar();
    const bool atEnd = bar->value() >= bar->maximum();
    if (follow_->isChecked() != atEnd) follow_->setChecked(atEnd);
}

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

void ProtocolMonitor::Refresh() {
    QElapsedTimer cost;
    cost.start();
    if (Take()) {
        ++refreshes_;
        refreshMs_ += static_cast<double>(cost.nsecsElapsed()) / 1e6;
        paintPending_ = true;
        statusStale_ = true;
    }
    if (paused_ && !statusStale_) statusStale_ = status_->text() != StatusText();
    // A new status text lays the window out again: at most once a second.
    if (statusStale_ && (!statusShown_.isValid() || statusShown_.elapsed() >= 1000)) UpdateStatus();
}

void ProtocolMonitor::Painted(double ms) {
    if (!paintPending_) return;
    paintPending_ = false;
    const double sample = refreshMs_ + ms;
    refreshMs_ = 0;
    costMs_ = costMs_ == 0 ? sample : 0.8 * costMs_ + 0.2 * sample;
    constexpr PicturePace pace{RefreshMs, SlowestRefreshMs, SlowestRefreshMs, CpuShare};
    const int interval = pace.IntervalMs(RefreshMs, costMs_);
    if (std::abs(interval - refresh_.interval()) * 10 > refresh_.interval())
        refresh_.setInterval(interval);
}

void ProtocolMonitor::SetPaused(bool paused) {
    paused_ = paused;
    if (pause_->isChecked() != paused) pause_->setChecked(paused);
    pause_->setText(paused ? QStringLiteral("继续") : QStringLiteral("暂停"));
    if (!paused) Flush();
    UpdateStatus();
}

void ProtocolMonitor::Clear() {
    queue_.clear();
    dropped_ = 0;
    model_.Clear();
    UpdateStatus();
}

QString ProtocolMonitor::StatusText() const {
    QString text = QStringLiteral("显示%1行 / 共%2行 (最多保留%3行)")
                       .arg(model_.rowCount())
                       .arg(model_.Held())
                       .arg(MaxLines);
    if (paused_) text += QStringLiteral("  已暂停,等待显示%1块").arg(queue_.size());
    if (dropped_ > 0) text += QStringLiteral("  暂停期间丢弃最早的%1块").arg(dropped_);
    return text;
}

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
        std::sort(numbers.begin(), numbers.end());
        for (int r : numbers) out << model_.LineText(model_.Shown(r));
    }
    QApplication::clipboard()->setText(out.join(QLatin1Char('\n')));
}

bool ProtocolMonitor::Save() {
    const auto file = SaveName(op_, QStringLiteral("保存通信记录"),
                               QStringLiteral("文本文件 (*.txt)"), QStringLiteral("txt"));
    if (!file) return false;
    QStringList lines;
    QStringList titles;
    for (int c = 0; c < MonitorModel::ColumnCount; ++c)
        titles << model_.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    lines << titles.join(QLatin1Char('\t'));
    lines << ShownText();
    // UTF-8 with a byte-order mark, CR LF: editors and spreadsheets on Windows read it as such.
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    const QString error = CreateFileWith(*file, bytes);
    const QString where = QDir::toNativeSeparators(*file);
    if (!error.isEmpty()) {
        saved_->setText(QStringLiteral("通信记录没有保存: %1").arg(where));
        saved_->setToolTip(error);
        saved_->show();
        op_.Message(QStringLiteral("通信记录没有保存: %1\n%2").arg(*file, error));
        return false;
    }
    saved_->setText(QStringLiteral("已保存到 %1 (%2行)").arg(where).arg(lines.size() - 1));
    saved_->setToolTip(where);
    saved_->show();
    return true;
}

}  // namespace tiltlink::ui
