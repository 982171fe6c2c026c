#include "TrendWindow.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QGraphicsLineItem>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>

#include "Accessible.h"
#include "OnScreen.h"
#include "PicturePace.h"
#include "SaveName.h"
#include "SerialLink.h"
#include "UserPaths.h"
#include "Utf8File.h"

namespace tiltlink::ui {

namespace {

QString TimeText(std::int64_t ms, const char* format = "hh:mm:ss.zzz") {
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QString::fromLatin1(format));
}

QString Angle(double v) { return QString::number(v, 'f', 2); }
QString Temperature(double v) { return QString::number(v, 'f', 0); }
QString Chamber(double v) { return QString::number(v, 'f', 1); }
template <class T, class F>
QString Optional(const std::optional<T>& v, F format) {
    return v ? format(*v) : QString();
}

QString WindowName(int seconds) {
    if (seconds < 60) return QCoreApplication::translate("TrendWindow", "%1秒").arg(seconds);
    if (seconds < 3600)
        return QCoreApplication::translate("TrendWindow", "%1分钟").arg(seconds / 60);
    return QCoreApplication::translate("TrendWindow", "%1小时").arg(seconds / 3600);
}

// A range that shows every value with a margin, never narrower than `least`.
std::pair<double, double> Padded(double lo, double hi, double least) {
    if (lo > hi) return {-least, least};
    double span = std::max(hi - lo, least);
    const double mid = (lo + hi) / 2;
    span *= 1.1;
    return {mid - span / 2, mid + span / 2};
}

// Sets the axis to a padded range with round ticks when the values leave it or fill less than
// a third of it; otherwise leaves it, as a new range lays the whole chart out again. True when
// the range changed.
bool Fit(QValueAxis* axis, double lo, double hi, double least) {
    if (lo > hi) return false;
    const double span = axis->max() - axis->min();
    const bool inside = lo >= axis->min() && hi <= axis->max();
    if (inside && std::max(hi - lo, least) * 3 >= span) return false;
    const auto [a, b] = Padded(lo, hi, least);
    axis->setRange(a, b);
    axis->applyNiceNumbers();
    return true;
}

QList<QPointF> Points(const TrendPoints& v) {
    QList<QPointF> out;
    out.reserve(static_cast<qsizetype>(v.size()));
    for (const auto& [t, value] : v) out.append(QPointF(t, value));
    return out;
}

// A label relaid out and repainted only when its text changes.
void SetText(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

QString AxisFormat(std::int64_t tickMs) {
    if (tickMs < 1000) return QStringLiteral("hh:mm:ss.zzz");
    if (tickMs < 60'000) return QStringLiteral("hh:mm:ss");
    if (tickMs < 6 * 3'600'000LL) return QStringLiteral("hh:mm");
    return QStringLiteral("MM-dd hh:mm");
}

// One picture per pixel the newest reading moves, at most about 30 a second; the budget spaces
// them by their cost but keeps at least three a second while readings come in; a plot whose
// pixel stands for several seconds (an hour's window, a long run) still shows its newest readings
// within a second.
constexpr PicturePace Pace{33, 333, 1000, TrendWindow::CpuShare};

}  // namespace

QString TrendCsv(const TrendData& data, std::int64_t from, std::int64_t to) {
    QString out = QStringLiteral("时间,X角度(°),Y角度(°),温度(℃)\r\n");
    const auto [first, last] = data.Range(from, to);
    out.reserve(static_cast<qsizetype>((last - first) * 48 + out.size()));
    for (std::size_t i = first; i < last; ++i) {
        const TrendSample& s = data.Samples()[i];
        out += TimeText(s.atMs, "yyyy-MM-dd hh:mm:ss.zzz") + QLatin1Char(',') + Angle(s.x) +
               QLatin1Char(',') + Angle(s.y) + QLatin1Char(',') + Temperature(s.temperature) +
               QStringLiteral("\r\n");
    }
    return out;
}

QString RunCsv(const RunTrend& run, std::int64_t from, std::int64_t to) {
    QString out = QStringLiteral(
        "时间,地址,采样次数,X角度(°),Y角度(°),传感器温度(℃),温箱温度(℃),记录温度TSP(℃)\r\n");
    for (const RunTrend::Row& r : run.Rows(from, to)) {
        const RunSample& s = r.sample;
        QStringList f{TimeText(r.atMs, "yyyy-MM-dd hh:mm:ss.zzz")};
        if (r.address) {
            f << QString::number(*r.address) << QString::number(s.pass) << Optional(s.x, Angle)
              << Optional(s.y, Angle) << Optional(s.temperature, Temperature) << QString()
              << Optional(s.chamber, Chamber);
        } else {
            f << QString() << QString() << QString() << QString() << QString()
              << Optional(s.chamber, Chamber) << QString();
        }
        out += f.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return out;
}

const std::vector<int>& TrendWindow::WindowChoices() {
    static const std::vector<int> choices = {10, 30, 60, 120, 300, 600, 1800, 3600};
    return choices;
}

TrendWindow::TrendWindow(const TrendData& data, Operator& op, Now now, QWidget* parent)
    : QWidget(parent),
      data_(data),
      op_(op),
      now_(now ? std::move(now) : Now(SteadyEpochMs)),
      pacer_(Pace) {
    setWindowTitle(tr("趋势图"));
    setObjectName(QStringLiteral("TrendWindow"));
    KeepOnScreen(this);
    BuildChart();
    BuildCursorLines();
    BuildView();
    BuildControls();
    LayOut();
    Wire();
    ShowPageControls();
    cursorLabel_->setText(CursorText());
    marksLabel_->setText(MarksText());
    Redraw();
}

// The chart: the time axis, the angle axis on the left, the temperature axis on the right, and
// the four series, each hidden and shown again by a click on its legend entry.
void TrendWindow::BuildChart() {
    chart_ = new QChart;
    chart_->legend()->setAlignment(Qt::AlignTop);
    chart_->setMargins(QMargins(4, 4, 4, 4));
    chart_->setDropShadowEnabled(false);
    const QColor colors[] = {QColor(0, 90, 200), QColor(200, 40, 40), QColor(230, 140, 0),
                             QColor(0, 140, 60)};
    timeAxis_ = new QDateTimeAxis;
    timeAxis_->setTitleText(tr("时间"));
    timeAxis_->setFormat(QStringLiteral("hh:mm:ss"));
    angleAxis_ = new QValueAxis;
    angleAxis_->setTitleText(tr("角度(°)"));
    angleAxis_->setLabelFormat(QStringLiteral("%.2f"));
    tempAxis_ = new QValueAxis;
    tempAxis_->setTitleText(tr("温度(℃)"));
    tempAxis_->setLabelFormat(QStringLiteral("%.1f"));
    // One set of horizontal grid lines (the angle axis's): the temperature axis has other ticks,
    // and its own lines would cross the plot between them.
    tempAxis_->setGridLineVisible(false);
    chart_->addAxis(timeAxis_, Qt::AlignBottom);
    chart_->addAxis(angleAxis_, Qt::AlignLeft);
    chart_->addAxis(tempAxis_, Qt::AlignRight);
    // The temperatures first: a chart paints its series in the order they were added, so the
    // angle lines lie over a temperature line that crosses them.
    for (int i : {2, 3, 0, 1}) {
        series_[i] = new QLineSeries;
        // A cosmetic pen one pixel wide takes the painter's fast line path; a wider one goes
        // through the stroker, which cost most of a redraw.
        QPen pen(colors[i], 1);
        pen.setCosmetic(true);
        series_[i]->setPen(pen);
        chart_->addSeries(series_[i]);
        series_[i]->attachAxis(timeAxis_);
        series_[i]->attachAxis(i < 2 ? angleAxis_ : tempAxis_);
    }
    for (int i = 0; i < 4; ++i)
        for (QLegendMarker* m : chart_->legend()->markers(series_[i]))
            connect(m, &QLegendMarker::clicked, this, [this, i] { SetSeriesShown(i, hidden_[i]); });
    angleAxis_->setRange(-1, 1);
    tempAxis_->setRange(0, 50);
}

// The cursor and the two marks, lines over the plot, hidden until placed.
void TrendWindow::BuildCursorLines() {
    // Pens of width 0 (one pixel, cosmetic): the line items then work out their bounds without
    // the stroker, which a paint asks of them every time.
    cursorLine_ = new QGraphicsLineItem(chart_);
    cursorLine_->setPen(QPen(Qt::gray, 0, Qt::DashLine));
    cursorLine_->setZValue(10);
    cursorLine_->hide();
    const QColor markColors[] = {QColor(150, 0, 150), QColor(0, 140, 140)};
    for (int i = 0; i < 2; ++i) {
        markLines_[i] = new QGraphicsLineItem(chart_);
        markLines_[i]->setPen(QPen(markColors[i], 0));
        markLines_[i]->setZValue(11);
        markLines_[i]->hide();
    }
}

void TrendWindow::BuildView() {
    // The view times its paint: a picture's cost is the redraw from the data plus this paint,
    // and the window spaces its pictures by that cost.
    auto* view = new PaintTimed<QChartView>(chart_);
    view->painted = [this](double ms) { Painted(ms); };
    view_ = view;
    NameControl(view_, QStringLiteral("TrendChart"), true);
    view_->setMinimumSize(640, 360);
    view_->setMouseTracking(true);
    view_->viewport()->setMouseTracking(true);
    view_->viewport()->installEventFilter(this);
}

// The page tabs, the controls above and below the chart, and the labels of the cursor, the marks,
// the status and the export.
void TrendWindow::BuildControls() {
    pages_ = new QTabBar;
    NameControl(pages_, QStringLiteral("TrendPages"), true);
    pages_->addTab(tr("实时数据"));
    pages_->setDrawBase(false);
    pages_->setExpanding(false);
    pages_->hide();  // until there is a second page
    window_ = new QComboBox;
    NameControl(window_, QStringLiteral("TrendWindowLength"), true);
    for (int s : WindowChoices()) window_->addItem(WindowName(s), s);
    window_->setCurrentIndex(2);
    windowLabel_ =
        NameControl(new QLabel(tr("时间窗口")), QStringLiteral("TrendWindowLengthCaption"));
    address_ = new QComboBox;
    NameControl(address_, QStringLiteral("TrendRunAddress"), true);
    address_->setMinimumContentsLength(4);
    address_->setToolTip(tr("图上显示这个地址的采样读数"));
    addressLabel_ = NameControl(new QLabel(tr("地址")), QStringLiteral("TrendRunAddressCaption"));
    pause_ = new QPushButton(tr("暂停"));
    NameControl(pause_, QStringLiteral("TrendPause"));
    pause_->setCheckable(true);
    pause_->setToolTip(tr("暂停只停住图形,读数照常记录"));
    auto_ = new QCheckBox(tr("自动刻度"));
    NameControl(auto_, QStringLiteral("TrendAutoScale"));
    auto_->setChecked(true);
    const char* scaleNames[] = {"TrendAngleMin", "TrendAngleMax", "TrendTempMin", "TrendTempMax"};
    for (int i = 0; i < 4; ++i) {
        scale_[i] = new QDoubleSpinBox;
        NameControl(scale_[i], QString::fromLatin1(scaleNames[i]), true);
        scale_[i]->setDecimals(i < 2 ? 2 : 1);
        scale_[i]->setRange(i < 2 ? -180 : -100, i < 2 ? 180 : 200);
        scale_[i]->setSingleStep(i < 2 ? 0.1 : 1);
        scale_[i]->setEnabled(false);
    }
    clearMarks_ = new QPushButton(tr("清除标记"));
    NameControl(clearMarks_, QStringLiteral("TrendClearMarks"));
    exportCsv_ = new QPushButton(tr("导出CSV..."));
    NameControl(exportCsv_, QStringLiteral("TrendExportCsv"));
    exportCsv_->setToolTip(tr("显示范围内的每一个读数,带时间"));
    exportPng_ = new QPushButton(tr("导出图片..."));
    NameControl(exportPng_, QStringLiteral("TrendExportPng"));
    resetZoom_ = new QPushButton(tr("复位"));
    NameControl(resetZoom_, QStringLiteral("TrendResetZoom"));
    resetZoom_->setToolTip(tr("在图上滚动鼠标滚轮缩放时间轴;复位回到整个时间窗口"));
    resetZoom_->setEnabled(false);
    saved_ = new QLabel;
    NameControl(saved_, QStringLiteral("TrendSaved"), true);
    saved_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    saved_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cursorLabel_ = new QLabel;
    NameControl(cursorLabel_, QStringLiteral("TrendCursor"), true);
    marksLabel_ = new QLabel;
    NameControl(marksLabel_, QStringLiteral("TrendMarks"), true);
    marksLabel_->setWordWrap(true);
    // Room for both lines of the difference from the start, so the chart does not jump.
    marksLabel_->setMinimumHeight(2 * marksLabel_->fontMetrics().lineSpacing() + 2);
    status_ = new QLabel;
    NameControl(status_, QStringLiteral("TrendStatus"), true);
    // The values can be copied; the status changes too often to be a selectable text, which
    // lays itself out as a document at every paint.
    for (QLabel* l : {cursorLabel_, marksLabel_})
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

// The controls above the chart, the chart, the cursor and marks under it, then the status, the
// export and its buttons.
void TrendWindow::LayOut() {
    auto* bar = new QHBoxLayout;
    bar->addWidget(windowLabel_);
    bar->addWidget(window_);
    bar->addWidget(addressLabel_);
    bar->addWidget(address_);
    bar->addWidget(pause_);
    bar->addWidget(resetZoom_);
    bar->addSpacing(12);
    bar->addWidget(auto_);
    bar->addWidget(NameControl(new QLabel(tr("角度")), QStringLiteral("TrendAngleCaption")));
    bar->addWidget(scale_[0]);
    bar->addWidget(NameControl(new QLabel(tr("至")), QStringLiteral("TrendAngleToCaption")));
    bar->addWidget(scale_[1]);
    bar->addWidget(NameControl(new QLabel(tr("温度")), QStringLiteral("TrendTempCaption")));
    bar->addWidget(scale_[2]);
    bar->addWidget(NameControl(new QLabel(tr("至")), QStringLiteral("TrendTempToCaption")));
    bar->addWidget(scale_[3]);
    bar->addStretch(1);
    auto* bar2 = new QHBoxLayout;
    bar2->addWidget(clearMarks_);
    bar2->addWidget(exportCsv_);
    bar2->addWidget(exportPng_);
    bar2->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(bar);
    layout->addWidget(view_, 1);
    layout->addWidget(cursorLabel_);
    layout->addWidget(marksLabel_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addWidget(saved_, 1);
    bottom->addLayout(bar2);
    layout->addLayout(bottom);
    resize(1000, 620);
}

// The redraw timer and what each control does.
void TrendWindow::Wire() {
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &TrendWindow::Tick);
    connect(pages_, &QTabBar::currentChanged, this,
            [this](int index) { SetPage(index == 1 ? Page::Run : Page::Live); });
    connect(window_, &QComboBox::currentIndexChanged, this,
            [this] { SetWindowSeconds(window_->currentData().toInt()); });
    connect(address_, &QComboBox::currentIndexChanged, this, [this] {
        ShowPageControls();
        Redraw();
    });
    connect(pause_, &QPushButton::toggled, this, &TrendWindow::SetPaused);
    connect(auto_, &QCheckBox::toggled, this, &TrendWindow::SetAutoScale);
    for (auto* s : scale_)
        connect(s, &QDoubleSpinBox::valueChanged, this, [this] {
            if (autoScale_) return;
            angleAxis_->setRange(scale_[0]->value(),
                                 std::max(scale_[1]->value(), scale_[0]->value() + 0.01));
            tempAxis_->setRange(scale_[2]->value(),
                                std::max(scale_[3]->value(), scale_[2]->value() + 0.1));
            PlaceLines();
        });
    connect(clearMarks_, &QPushButton::clicked, this, &TrendWindow::ClearMarks);
    connect(exportCsv_, &QPushButton::clicked, this, [this] { ExportCsv(); });
    connect(resetZoom_, &QPushButton::clicked, this, &TrendWindow::ResetZoom);
    connect(exportPng_, &QPushButton::clicked, this, [this] { ExportPng(); });
    connect(chart_, &QChart::plotAreaChanged, this, [this] {
        PlaceLines();
        Schedule();
    });
}

TrendWindow::~TrendWindow() = default;

const QLineSeries* TrendWindow::Series(int i) const {
    return i >= 0 && i < 4 ? series_[i] : nullptr;
}

void TrendWindow::AddRunPage(const RunTrend& run, Now now) {
    run_ = &run;
    runNow_ = now ? std::move(now) : Now(SteadyEpochMs);
    if (pages_->count() < 2) pages_->addTab(tr("温箱运行"));
    pages_->show();
}

void TrendWindow::SetPage(Page page) {
    if (page == Page::Run && !run_) return;
    {
        const QSignalBlocker block(pages_);
        pages_->setCurrentIndex(page == Page::Run ? 1 : 0);
    }
    if (page == page_) return;
    page_ = page;
    zoom_.reset();
    resetZoom_->setEnabled(false);
    ClearMarks();
    cursor_.reset();
    // The pages run on their own clocks: a paused page starts from its own now.
    shownTo_ = 0;
    drawnAdded_ = -1;
    if (page_ == Page::Run) FillAddresses();
    ShowPageControls();
    Redraw();
}

void TrendWindow::FillAddresses() {
    if (!run_) return;
    const std::vector<int> addresses = run_->Addresses();
    bool same = static_cast<int>(addresses.size()) == address_->count();
    for (int i = 0; same && i < address_->count(); ++i)
        same = address_->itemData(i).toInt() == addresses[static_cast<std::size_t>(i)];
    if (same) return;
    const std::optional<int> kept = RunAddress();
    {
        const QSignalBlocker block(address_);
        address_->clear();
        for (int a : addresses) address_->addItem(QString::number(a), a);
        const int index = kept ? address_->findData(*kept) : -1;
        address_->setCurrentIndex(index >= 0 ? index : 0);
    }
    ShowPageControls();
}

std::optional<int> TrendWindow::RunAddress() const {
    if (address_->currentIndex() < 0) return std::nullopt;
    return address_->currentData().toInt();
}

bool TrendWindow::SetRunAddress(int address) {
    FillAddresses();
    const int index = address_->findData(address);
    if (index < 0) return false;
    if (index != address_->currentIndex()) address_->setCurrentIndex(index);  // redraws
    return true;
}

void TrendWindow::ShowPageControls() {
    const bool run = page_ == Page::Run;
    windowLabel_->setVisible(!run);
    window_->setVisible(!run);
    addressLabel_->setVisible(run);
    address_->setVisible(run);
    clearMarks_->setVisible(!run);
    marksLabel_->setVisible(!run);
    const std::optional<int> a = run ? RunAddress() : std::nullopt;
    const char* names[] = {QT_TR_NOOP("X角度"), QT_TR_NOOP("Y角度"), QT_TR_NOOP("温度")};
    for (int i = 0; i < 3; ++i) {
        const QString name = a ? tr("地址%1 %2").arg(*a).arg(tr(names[i])) : tr(names[i]);
        if (series_[i]->name() != name) series_[i]->setName(name);
        // A run's samples come twenty at a soak's end, hours apart: each one is a dot.
        if (series_[i]->pointsVisible() != run) series_[i]->setPointsVisible(run);
    }
    series_[3]->setName(tr("温箱温度"));
    ApplySeriesVisibility();
}

void TrendWindow::ApplySeriesVisibility() {
    const bool run = page_ == Page::Run;
    const QColor text = palette().color(QPalette::WindowText);
    for (int i = 0; i < 4; ++i) {
        const bool onPage = i < 3 || run;
        const bool shown = onPage && !hidden_[i];
        if (series_[i]->isVisible() != shown) series_[i]->setVisible(shown);
        // A hidden series hides its legend entry too: it stays, greyed, to be clicked again.
        for (QLegendMarker* m : chart_->legend()->markers(series_[i])) {
            if (m->isVisible() != onPage) m->setVisible(onPage);
            QColor label = text, box = series_[i]->color();
            if (hidden_[i]) {
                label.setAlpha(90);
                box.setAlpha(60);
            }
            if (m->labelBrush().color() != label) m->setLabelBrush(label);
            if (m->brush().color() != box) m->setBrush(box);
        }
    }
}

void TrendWindow::SetSeriesShown(int i, bool shown) {
    if (i < 0 || i >= 4 || hidden_[i] == !shown) return;
    hidden_[i] = !shown;
    ApplySeriesVisibility();
    Redraw();
}

TrendFrame TrendWindow::PageFrame(std::int64_t end) const {
    // Ticks on round times of the local clock, whatever its offset from UTC.
    const std::int64_t offset = QDateTime::fromMSecsSinceEpoch(end).offsetFromUtc() * 1000LL;
    if (page_ == Page::Run && run_)
        return RunFrame(run_->Started() ? run_->StartMs() : end, end, offset);
    return LiveFrame(end, windowSeconds_, offset);
}

void TrendWindow::ZoomAt(std::int64_t t, double factor) {
    if (!(factor > 0)) return;
    const std::int64_t end = paused_ && shownTo_ != 0 ? shownTo_ : NowOfPage();
    const TrendFrame own = PageFrame(end);
    const auto [from, to] = zoom_ ? *zoom_ : std::make_pair(frame_.from, frame_.to);
    // The longest: the hour the data keeps, or twice the whole run.
    const std::int64_t longest = page_ == Page::Live
                                     ? TrendData::KeepMs
                                     : std::max<std::int64_t>(2 * (own.to - own.from), 3'600'000);
    const auto span =
        static_cast<std::int64_t>(std::llround(static_cast<double>(to - from) * factor));
    const std::int64_t newSpan = std::clamp(span, MinZoomMs, longest);
    t = std::clamp(t, from, to);
    const double at =
        to > from ? static_cast<double>(t - from) / static_cast<double>(to - from) : 0.5;
    const std::int64_t newFrom =
        t - static_cast<std::int64_t>(std::llround(at * static_cast<double>(newSpan)));
    zoom_ = std::make_pair(newFrom, newFrom + newSpan);
    resetZoom_->setEnabled(true);
    cursor_.reset();
    Schedule();
    Redraw();
}

void TrendWindow::ResetZoom() {
    if (!zoom_) return;
    zoom_.reset();
    resetZoom_->setEnabled(false);
    Redraw();
}

void TrendWindow::Painted(double ms) {
    if (!pacer_.Painted(ms)) return;  // an expose or a cursor move, not a picture
    Schedule();
}

int TrendWindow::RedrawIntervalMs() const { return timer_->interval(); }

void TrendWindow::Schedule() {
    const double width = std::max(100.0, chart_->plotArea().width());
    const double span = (page_ == Page::Live && !zoom_) || frame_.to <= frame_.from
                            ? windowSeconds_ * 1000.0
                            : static_cast<double>(frame_.to - frame_.from);
    pacer_.Pace(*timer_, span / width);
}

bool TrendWindow::Drawable() const {
    if (!isVisible() || isMinimized()) return false;
    const QWindow* w = window()->windowHandle();
    return !w || w->isExposed();
}

std::int64_t TrendWindow::NowOfPage() const {
    return page_ == Page::Run && runNow_ ? runNow_() : now_();
}

long long TrendWindow::AddedOfPage() const {
    return page_ == Page::Run && run_ ? run_->Added() : data_.Added();
}

void TrendWindow::Tick() {
    if (!Drawable()) return;
    if (statusStale_) ShowStatus(false);
    if (paused_) return;
    // Without new readings the picture only changes when the time axis moves on.
    // Zoomed, the axis stays where the operator put it.
    if (AddedOfPage() != drawnAdded_ || (!zoom_ && NowOfPage() >= frame_.to)) Redraw();
}

void TrendWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Schedule();
    timer_->start();
    if (!paused_) Redraw();
}

void TrendWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    timer_->stop();
}

void TrendWindow::SetWindowSeconds(int seconds) {
    seconds = std::clamp(seconds, WindowChoices().front(), WindowChoices().back());
    windowSeconds_ = seconds;
    zoom_.reset();
    resetZoom_->setEnabled(false);
    const int index = window_->findData(seconds);
    if (index >= 0 && index != window_->currentIndex()) window_->setCurrentIndex(index);
    Schedule();
    Redraw();
}

void TrendWindow::SetPaused(bool paused) {
    paused_ = paused;
    if (pause_->isChecked() != paused) pause_->setChecked(paused);
    pause_->setText(paused ? tr("继续") : tr("暂停"));
    Redraw();
}

void TrendWindow::SetAutoScale(bool on) {
    autoScale_ = on;
    if (auto_->isChecked() != on) auto_->setChecked(on);
    for (auto* s : scale_) s->setEnabled(!on);
    if (on)
        Redraw();
    else
        UpdateScaleControls();
}

void TrendWindow::SetFixedScale(double angleMin, double angleMax, double tempMin, double tempMax) {
    SetAutoScale(false);
    const double v[] = {angleMin, angleMax, tempMin, tempMax};
    for (int i = 0; i < 4; ++i) scale_[i]->setValue(v[i]);
    angleAxis_->setRange(angleMin, std::max(angleMax, angleMin + 0.01));
    tempAxis_->setRange(tempMin, std::max(tempMax, tempMin + 0.1));
    PlaceLines();
}

void TrendWindow::UpdateScaleControls() {
    const double v[] = {angleAxis_->min(), angleAxis_->max(), tempAxis_->min(), tempAxis_->max()};
    for (int i = 0; i < 4; ++i) {
        const QSignalBlocker block(scale_[i]);
        scale_[i]->setValue(v[i]);
    }
}

void TrendWindow::SetFrame(const TrendFrame& frame) {
    if (frame == frame_) return;
    frame_ = frame;
    ++frameMoves_;
    // Each of these lays the axis out again: only what changed is set.
    if (timeAxis_->tickCount() != frame.Ticks()) timeAxis_->setTickCount(frame.Ticks());
    const QString format = AxisFormat(frame.tickMs);
    if (timeAxis_->format() != format) timeAxis_->setFormat(format);
    timeAxis_->setRange(QDateTime::fromMSecsSinceEpoch(frame.from),
                        QDateTime::fromMSecsSinceEpoch(frame.to));
    Schedule();
}

void TrendWindow::Redraw() {
    QElapsedTimer cost;
    cost.start();
    // Paused, the picture keeps its end; a new length or scale redraws it there.
    std::int64_t end = paused_ && shownTo_ != 0 ? shownTo_ : NowOfPage();
    const bool run = page_ == Page::Run;
    if (run) FillAddresses();
    if (zoom_) {
        const std::int64_t offset =
            QDateTime::fromMSecsSinceEpoch(zoom_->first).offsetFromUtc() * 1000LL;
        SetFrame(ZoomFrame(zoom_->first, zoom_->second, offset));
        // The readings up to now, or to the end of the zoomed frame.
        end = std::clamp(end, frame_.from, frame_.to);
    } else {
        SetFrame(PageFrame(end));
    }
    shownFrom_ = frame_.from;
    shownTo_ = end;
    const int buckets = std::max(100, static_cast<int>(chart_->plotArea().width()));
    std::array<TrendPoints, 4> lists;
    if (!run) {
        // Columns of the whole frame, one a pixel; the readings up to the picture's end.
        TrendData::Envelope e = data_.Draw(frame_.from, frame_.to, buckets, end);
        lists = {std::move(e.x), std::move(e.y), std::move(e.temperature), {}};
    } else {
        if (const auto a = RunAddress())
            for (int q = 0; q < 3; ++q)
                lists[static_cast<std::size_t>(q)] =
                    run_->DrawSamples(*a, q, frame_.from, frame_.to, buckets, end);
        lists[3] = run_->DrawChamber(frame_.from, frame_.to, buckets, end);
    }
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // An empty series stays as it is: nothing to lay out again. A hidden one is drawn when
        // it is shown again.
        if (lists[i].empty() && series_[i]->count() == 0) continue;
        if (!series_[i]->isVisible()) continue;
        series_[i]->replace(Points(lists[i]));
    }
    if (autoScale_) {
        // The scales fit the series shown: hiding one lets the others fill the plot.
        double lo = INFINITY, hi = -INFINITY, tlo = INFINITY, thi = -INFINITY;
        for (std::size_t i = 0; i < 2; ++i)
            if (series_[i]->isVisible())
                for (const auto& p : lists[i])
                    lo = std::min(lo, p.second), hi = std::max(hi, p.second);
        for (std::size_t i = 2; i < 4; ++i)
            if (series_[i]->isVisible())
                for (const auto& p : lists[i])
                    tlo = std::min(tlo, p.second), thi = std::max(thi, p.second);
        const bool a = Fit(angleAxis_, lo, hi, 0.1), t = Fit(tempAxis_, tlo, thi, 2.0);
        if (a || t) UpdateScaleControls();
    }
    drawnAdded_ = AddedOfPage();
    ++redraws_;
    ShowStatus(false);
    PlaceLines();
    SetText(cursorLabel_, CursorText());
    pacer_.Made(static_cast<double>(cost.nsecsElapsed()) / 1e6);
}

QString TrendWindow::StatusText() const {
    QString pausedText = paused_ ? tr(" (已暂停,读数照常记录)") : QString();
    if (zoom_) pausedText += tr(" (已缩放,按\"复位\"恢复)");
    if (page_ == Page::Live) {
        const auto [first, last] = data_.Range(shownFrom_, shownTo_);
        return tr("显示范围内%1帧,共收到%2帧%3")
            .arg(last - first)
            .arg(data_.Added())
            .arg(pausedText);
    }
    if (!run_->Started())
        return tr("还没有温度标定运行: 开始温度标定后这里显示温箱温度和各地址的采样") + pausedText;
    std::size_t samples = 0;
    const std::vector<int> addresses = run_->Addresses();
    for (int a : addresses) samples += run_->Samples(a).size();
    return tr("运行开始于%1: 温箱温度读数%2个, %3个地址共采样%4次%5")
        .arg(TimeText(run_->StartMs(), "hh:mm:ss"))
        .arg(run_->Chamber().size())
        .arg(addresses.size())
        .arg(samples)
        .arg(pausedText);
}

void TrendWindow::ShowStatus(bool now) {
    // A new text lays the window out again: the counts change at most once a second, a page
    // or the pause at once.
    const bool soon = statusShown_.isValid() && statusShown_.elapsed() < 1000;
    if (soon && !now && statusPage_ == page_ && statusPaused_ == paused_ &&
        statusZoomed_ == zoom_.has_value()) {
        statusStale_ = true;
        return;
    }
    SetText(status_, StatusText());
    statusStale_ = false;
    statusPage_ = page_;
    statusPaused_ = paused_;
    statusZoomed_ = zoom_.has_value();
    statusShown_.start();
}

std::int64_t TrendWindow::TimeAt(double xPixel) const {
    const QPointF v =
        chart_->mapToValue(QPointF(xPixel, chart_->plotArea().center().y()), series_[0]);
    return static_cast<std::int64_t>(std::llround(v.x()));
}

void TrendWindow::PlaceLines() {
    const QRectF area = chart_->plotArea();
    auto place = [&](QGraphicsLineItem* line, std::optional<std::int64_t> t) {
        if (!t || *t < shownFrom_ || *t > shownTo_ || area.isEmpty()) {
            line->hide();
            return;
        }
        const double x = chart_->mapToPosition(QPointF(static_cast<double>(*t), 0), series_[0]).x();
        line->setLine(x, area.top(), x, area.bottom());
        line->show();
    };
    place(cursorLine_, cursor_);
    place(markLines_[0], markA_ ? std::optional<std::int64_t>(markA_->atMs) : std::nullopt);
    place(markLines_[1], markB_ ? std::optional<std::int64_t>(markB_->atMs) : std::nullopt);
}

bool TrendWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport()) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(event);
            const QPointF at = chart_->mapFromScene(view_->mapToScene(m->position().toPoint()));
            if (chart_->plotArea().contains(at)) {
                const std::int64_t t = TimeAt(at.x());
                if (event->type() == QEvent::MouseButtonPress && m->button() == Qt::LeftButton &&
                    page_ == Page::Live)
                    Mark(t);
                else
                    MoveCursorTo(t);
            }
        } else if (event->type() == QEvent::Wheel) {
            // The wheel zooms the time axis about the time under the pointer, a fifth a notch.
            auto* w = static_cast<QWheelEvent*>(event);
            const QPointF at = chart_->mapFromScene(view_->mapToScene(w->position().toPoint()));
            const int delta = w->angleDelta().y();
            if (delta != 0 && chart_->plotArea().contains(at)) {
                ZoomAt(TimeAt(at.x()), std::pow(0.8, delta / 120.0));
                return true;
            }
        } else if (event->type() == QEvent::Leave) {
            cursor_.reset();
            PlaceLines();
            cursorLabel_->setText(CursorText());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TrendWindow::MoveCursorTo(std::int64_t t) {
    cursor_ = t;
    PlaceLines();
    cursorLabel_->setText(CursorText());
}

void TrendWindow::Mark(std::int64_t t) {
    if (page_ != Page::Live) return;
    const auto s = data_.Nearest(t, shownFrom_, shownTo_);
    if (!s) return;
    (nextIsA_ ? markA_ : markB_) = *s;
    nextIsA_ = !nextIsA_;
    PlaceLines();
    marksLabel_->setText(MarksText());
}

void TrendWindow::ClearMarks() {
    markA_.reset();
    markB_.reset();
    nextIsA_ = true;
    PlaceLines();
    marksLabel_->setText(MarksText());
}

static QString SampleText(const TrendSample& s) {
    return QCoreApplication::translate("TrendWindow", "%1  X %2°  Y %3°  温度 %4℃")
        .arg(TimeText(s.atMs), Angle(s.x), Angle(s.y), Temperature(s.temperature));
}

QString TrendWindow::CursorText() const {
    if (!cursor_) return tr("光标: 把鼠标移到图上读数");
    if (page_ == Page::Run && run_) {
        QString t = tr("光标 %1").arg(TimeText(*cursor_, "hh:mm:ss"));
        const auto c = run_->NearestChamber(*cursor_, shownFrom_, shownTo_);
        const std::optional<int> a = RunAddress();
        const auto s = a ? run_->NearestSample(*a, *cursor_, shownFrom_, shownTo_) : std::nullopt;
        if (!c && !s) return t + tr(": 没有读数");
        if (c) t += tr("  温箱 %1℃ (%2)").arg(Chamber(c->celsius), TimeText(c->atMs, "hh:mm:ss"));
        if (s) {
            const QString none = QStringLiteral("-");
            t += tr("  地址%1 第%2次 (%3)  X %4°  Y %5°  温度 %6℃")
                     .arg(*a)
                     .arg(s->pass)
                     .arg(TimeText(s->atMs, "hh:mm:ss"), s->x ? Angle(*s->x) : none,
                          s->y ? Angle(*s->y) : none,
                          s->temperature ? Temperature(*s->temperature) : none);
        }
        return t;
    }
    const auto s = data_.Nearest(*cursor_, shownFrom_, shownTo_);
    if (!s) return tr("光标 %1: 没有读数").arg(TimeText(*cursor_));
    return tr("光标 %1").arg(SampleText(*s));
}

QString TrendWindow::MarksText() const {
    if (!markA_ && !markB_) return tr("标记: 在图上单击两点,标记A和B,显示两点之差");
    QString t;
    if (markA_) t += QStringLiteral("A ") + SampleText(*markA_);
    if (markB_) t += QStringLiteral("    B ") + SampleText(*markB_);
    if (markA_ && markB_) {
        const TrendSample& a = *markA_;
        const TrendSample& b = *markB_;
        t += tr("\nB-A: 时间 %1秒  X %2°  Y %3°  温度 %4℃")
                 .arg(QString::number((b.atMs - a.atMs) / 1000.0, 'f', 3), Angle(b.x - a.x),
                      Angle(b.y - a.y), Temperature(b.temperature - a.temperature));
    }
    return t;
}

void TrendWindow::ShowSaved(const QString& text, const QString& tooltip) {
    saved_->setText(text);
    saved_->setToolTip(tooltip);
}

bool TrendWindow::ExportCsv() {
    const bool run = page_ == Page::Run && run_;
    const auto file = SaveName(op_, run ? tr("导出温箱运行数据") : tr("导出趋势数据"),
                               tr("CSV文件 (*.csv)"), QStringLiteral("csv"));
    if (!file) return false;
    // With the byte-order mark and CR LF: spreadsheets on Windows open it with the Chinese
    // header intact.
    const QString error = WriteUtf8WithBom(
        *file, run ? RunCsv(*run_, shownFrom_, shownTo_) : TrendCsv(data_, shownFrom_, shownTo_));
    const QString where = QDir::toNativeSeparators(*file);
    if (error.isEmpty()) {
        ShowSaved(tr("已导出到 %1").arg(where), where);
        return true;
    }
    ShowSaved(tr("没有导出: %1").arg(where), error);
    op_.Message(tr("趋势数据没有导出: %1\n%2").arg(*file, error));
    return false;
}

bool TrendWindow::ExportPng() {
    const auto file = SaveName(op_, tr("导出趋势图"), tr("PNG图片 (*.png)"), QStringLiteral("png"));
    if (!file) return false;
    const QString where = QDir::toNativeSeparators(*file);
    if (view_->grab().save(*file, "PNG")) {
        ShowSaved(tr("已导出到 %1").arg(where), where);
        return true;
    }
    ShowSaved(tr("没有导出: %1").arg(where), where);
    op_.Message(tr("趋势图没有导出: %1").arg(*file));
    return false;
}

}  // namespace tiltlink::ui
