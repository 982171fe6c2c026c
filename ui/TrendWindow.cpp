/*
 * Draws the recorded readings as a rolling chart of two angles and a temperature, with a cursor,
 * two marks and exports. The window only reads the TrendData it is given: a timer polls it and
 * calls Redraw, which fixes the shown range in shownFrom_ and shownTo_. The cursor, the marks and
 * the CSV export all work on that range, so they agree with the picture even when it is paused.
 * Whatever moves the axes or the plot area must be followed by PlaceLines, because the lines are
 * placed in pixels.
 */
#include "TrendWindow.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QDoubleSpinBox>
#include <QGraphicsLineItem>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "SerialLink.h"
#include "UserPaths.h"

namespace tiltlink::ui {

namespace {

// Gives local time. The format goes through Latin-1, so it may hold only such characters.
QString TimeText(std::int64_t ms, const char* format = "hh:mm:ss.zzz") {
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QString::fromLatin1(format));
}

QString Angle(double v) { return QString::number(v, 'f', 2); }
QString Temperature(double v) { return QString::number(v, 'f', 0); }

// Whole units by integer division: 120 gives 2 minutes, but 90 would read as 1 minute. The lengths
// in WindowChoices all divide evenly.
QString WindowName(int seconds) {
    if (seconds < 60) return QStringLiteral("%1秒").arg(seconds);
    if (seconds < 3600) return QStringLiteral("%1分钟").arg(seconds / 60);
    return QStringLiteral("%1小时").arg(seconds / 3600);
}

// A range that shows every value with a margin, never narrower than `least`.
std::pair<double, double> Padded(double lo, double hi, double least) {
    if (lo > hi) return {-least, least};
    // For values 1.00 to 1.02 and a least width of 0.1 the width becomes 0.11 around 1.01, so the
    // range is 0.955 to 1.065.
    double span = std::max(hi - lo, least);
    const double mid = (lo + hi) / 2;
    span *= 1.1;
    return {mid - span / 2, mid + span / 2};
}

// Sets the axis to a padded range with round ticks when the values leave it or fill less than
// a third of it; otherwise leaves it, as a new range lays the whole chart out again. True when
// the range changed.
bool Fit(QValueAxis* axis, double lo, double hi, double least) {
    // No values at all arrive as lo above hi, and the axis then keeps its range.
    if (lo > hi) return false;
    const double span = axis->max() - axis->min();
    const bool inside = lo >= axis->min() && hi <= axis->max();
    // With the axis at 0 to 50, values 20 to 21 and a least width of 2, 2 * 3 is below 50, so the
    // axis shrinks. Without the one-third rule it would change on nearly every reading.
    if (inside && std::max(hi - lo, least) * 3 >= span) return false;
    const auto [a, b] = Padded(lo, hi, least);
    axis->setRange(a, b);
    // Rounds the ends to whole tick steps, so the final range may be wider than the padded one.
    axis->applyNiceNumbers();
    return true;
}

// Times stay in milliseconds since the epoch, the unit QDateTimeAxis uses; a double holds them
// exactly.
QList<QPointF> Points(const std::vector<std::pair<double, double>>& v) {
    QList<QPointF> out;
    out.reserve(static_cast<qsizetype>(v.size()));
    for (const auto& [t, value] : v) out.append(QPointF(t, value));
    return out;
}

// A label relaid out and repainted only when its text changes.
void SetText(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

constexpr int FastestRedrawMs = 33;  // about 30 pictures a second
constexpr int IdleRedrawMs = 1000;   // the time axis moves on without new readings

}  // namespace

// Writes the stored readings one by one, not the thinned points of the chart. The indices run from
// first up to but not including last, so an empty range gives the header line alone.
QString TrendCsv(const TrendData& data, std::int64_t from, std::int64_t to) {
    QString out = QStringLiteral("时间,X角度(°),Y角度(°),温度(℃)\r\n");
    const auto [first, last] = data.Range(from, to);
    // 48 characters a row is only an estimate to avoid repeated growth; longer rows still fit.
    out.reserve(static_cast<qsizetype>((last - first) * 48 + out.size()));
    for (std::size_t i = first; i < last; ++i) {
        const TrendSample& s = data.Samples()[i];
        out += TimeText(s.atMs, "yyyy-MM-dd hh:mm:ss.zzz") + QLatin1Char(',') + Angle(s.x) +
               QLatin1Char(',') + Angle(s.y) + QLatin1Char(',') + Temperature(s.temperature) +
               QStringLiteral("\r\n");
    }
    return out;
}

const std::vector<int>& TrendWindow::WindowChoices() {
    static const std::vector<int> choices = {10, 30, 60, 120, 300, 600, 1800, 3600};
    return choices;
}

// Builds the chart, then the controls, and connects signals only after the starting values are
// set, so setting those values calls no handler. The closing Redraw needs every axis, series, line
// and label to exist. An empty clock function is replaced by SteadyEpochMs.
TrendWindow::TrendWindow(const TrendData& data, Operator& op, Now now, QWidget* parent)
    : QWidget(parent), data_(data), op_(op), now_(now ? std::move(now) : Now(SteadyEpochMs)) {
    setWindowTitle(QStringLiteral("趋势图"));
    setObjectName(QStringLiteral("TrendWindow"));

    // Created without a parent: the chart view takes ownership of the chart, and the chart owns
    // the axes and series added to it.
    chart_ = new QChart;
    chart_->legend()->setAlignment(Qt::AlignTop);
    chart_->setMargins(QMargins(4, 4, 4, 4));
    chart_->setDropShadowEnabled(false);
    const char* names[] = {"X角度", "Y角度", "温度"};
    const QColor colors[] = {QColor(0, 90, 200), QColor(200, 40, 40), QColor(230, 140, 0)};
    timeAxis_ = new QDateTimeAxis;
    timeAxis_->setTitleText(QStringLiteral("时间"));
    timeAxis_->setFormat(QStringLiteral("hh:mm:ss"));
    timeAxis_->setTickCount(7);
    angleAxis_ = new QValueAxis;
    angleAxis_->setTitleText(QStringLiteral("角度(°)"));
    angleAxis_->setLabelFormat(QStringLiteral("%.2f"));
    tempAxis_ = new QValueAxis;
    tempAxis_->setTitleText(QStringLiteral("温度(℃)"));
    tempAxis_->setLabelFormat(QStringLiteral("%.1f"));
    // The axes must be in the chart before a series can be attached to them, and so must the
    // series itself.
    chart_->addAxis(timeAxis_, Qt::AlignBottom);
    chart_->addAxis(angleAxis_, Qt::AlignLeft);
    chart_->addAxis(tempAxis_, Qt::AlignRight);
    for (int i = 0; i < 3; ++i) {
        series_[i] = new QLineSeries;
        series_[i]->setName(QString::fromUtf8(names[i]));
        // A cosmetic pen one pixel wide takes the painter's fast line path; a wider one goes
        // through the stroker, which cost most of a redraw.
        QPen pen(colors[i], 1);
        pen.setCosmetic(true);
        series_[i]->setPen(pen);
        chart_->addSeries(series_[i]);
        series_[i]->attachAxis(timeAxis_);
        // Both angles share the left axis; the temperature has the right one to itself.
        series_[i]->attachAxis(i < 2 ? angleAxis_ : tempAxis_);
    }
    angleAxis_->setRange(-1, 1);
    tempAxis_->setRange(0, 50);

    // The lines are children of the chart, so they use its coordinates, the same that
    // mapToPosition returns. The Z values put them above the curves, with the marks above the
    // cursor.
    cursorLine_ = new QGraphicsLineItem(chart_);
    cursorLine_->setPen(QPen(Qt::gray, 1, Qt::DashLine));
    cursorLine_->setZValue(10);
    cursorLine_->hide();
    const QColor markColors[] = {QColor(150, 0, 150), QColor(0, 140, 140)};
    for (int i = 0; i < 2; ++i) {
        markLines_[i] = new QGraphicsLineItem(chart_);
        markLines_[i]->setPen(QPen(markColors[i], 1.5));
        markLines_[i]->setZValue(11);
        markLines_[i]->hide();
    }

    view_ = new QChartView(chart_);
    view_->setObjectName(QStringLiteral("TrendChart"));
    view_->setMinimumSize(640, 360);
    view_->setMouseTracking(true);
    // Mouse events go to the viewport, so the filter sits there. Without tracking, moves would
    // arrive only while a button is held.
    view_->viewport()->setMouseTracking(true);
    view_->viewport()->installEventFilter(this);

    window_ = new QComboBox;
    window_->setObjectName(QStringLiteral("TrendWindowLength"));
    for (int s : WindowChoices()) window_->addItem(WindowName(s), s);
    // Index 2 is 60 seconds. Its signal is not connected yet, so windowSeconds_ must start at the
    // same length by itself.
    window_->setCurrentIndex(2);
    pause_ = new QPushButton(QStringLiteral("暂停"));
    pause_->setObjectName(QStringLiteral("TrendPause"));
    pause_->setCheckable(true);
    pause_->setToolTip(QStringLiteral("暂停只停住图形,读数照常记录"));
    auto_ = new QCheckBox(QStringLiteral("自动刻度"));
    auto_->setObjectName(QStringLiteral("TrendAutoScale"));
    auto_->setChecked(true);
    const char* scaleNames[] = {"TrendAngleMin", "TrendAngleMax", "TrendTempMin", "TrendTempMax"};
    for (int i = 0; i < 4; ++i) {
        scale_[i] = new QDoubleSpinBox;
        scale_[i]->setObjectName(QString::fromLatin1(scaleNames[i]));
        // Boxes 0 and 1 are the angle limits, 2 and 3 the temperature limits. The decimals are set
        // before the range, since a spin box rounds its limits to them.
        scale_[i]->setDecimals(i < 2 ? 2 : 1);
        scale_[i]->setRange(i < 2 ? -180 : -100, i < 2 ? 180 : 200);
        scale_[i]->setSingleStep(i < 2 ? 0.1 : 1);
        // Off while the automatic scale is on; SetAutoScale switches them.
        scale_[i]->setEnabled(false);
    }
    auto* clearMarks = new QPushButton(QStringLiteral("清除标记"));
    clearMarks->setObjectName(QStringLiteral("TrendClearMarks"));
    auto* csv = new QPushButton(QStringLiteral("导出CSV..."));
    csv->setObjectName(QStringLiteral("TrendExportCsv"));
    csv->setToolTip(QStringLiteral("显示范围内的每一帧读数,带时间"));
    auto* png = new QPushButton(QStringLiteral("导出图片..."));
    png->setObjectName(QStringLiteral("TrendExportPng"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("时间窗口")));
    bar->addWidget(window_);
    bar->addWidget(pause_);
    bar->addSpacing(12);
    bar->addWidget(auto_);
    bar->addWidget(new QLabel(QStringLiteral("角度")));
    bar->addWidget(scale_[0]);
    bar->addWidget(new QLabel(QStringLiteral("至")));
    bar->addWidget(scale_[1]);
    bar->addWidget(new QLabel(QStringLiteral("温度")));
    bar->addWidget(scale_[2]);
    bar->addWidget(new QLabel(QStringLiteral("至")));
    bar->addWidget(scale_[3]);
    bar->addStretch(1);
    auto* bar2 = new QHBoxLayout;
    bar2->addWidget(clearMarks);
    bar2->addWidget(csv);
    bar2->addWidget(png);
    bar2->addStretch(1);

    cursorLabel_ = new QLabel;
    cursorLabel_->setObjectName(QStringLiteral("TrendCursor"));
    marksLabel_ = new QLabel;
    marksLabel_->setObjectName(QStringLiteral("TrendMarks"));
    marksLabel_->setWordWrap(true);
    // Room for both lines of the difference from the start, so the chart does not jump.
    marksLabel_->setMinimumHeight(2 * marksLabel_->fontMetrics().lineSpacing() + 2);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("TrendStatus"));
    for (QLabel* l : {cursorLabel_, marksLabel_, status_})
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(view_, 1);
    layout->addWidget(cursorLabel_);
    layout->addWidget(marksLabel_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addLayout(bar2);
    layout->addLayout(bottom);
    resize(1000, 620);

    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (paused_) return;
        // Without new readings the picture only needs to move on once a second.
        const bool fresh = data_.Added() != drawnAdded_;
        // shownTo_ is the end time of the last picture, so an idle chart is redrawn once it lags
        // by a second.
        if (fresh || now_() - shownTo_ >= IdleRedrawMs) Redraw();
    });
    connect(window_, &QComboBox::currentIndexChanged, this,
            [this] { SetWindowSeconds(window_->currentData().toInt()); });
    connect(pause_, &QPushButton::toggled, this, &TrendWindow::SetPaused);
    connect(auto_, &QCheckBox::toggled, this, &TrendWindow::SetAutoScale);
    for (auto* s : scale_)
        connect(s, &QDoubleSpinBox::valueChanged, this, [this] {
            // With the automatic scale on, the axes belong to Redraw. Otherwise the upper end is
            // held just above the lower: limits 5 and 3 give an axis from 5 to 5.01, while the
            // boxes keep what was entered.
            if (autoScale_) return;
            angleAxis_->setRange(scale_[0]->value(),
                                 std::max(scale_[1]->value(), scale_[0]->value() + 0.01));
            tempAxis_->setRange(scale_[2]->value(),
                                std::max(scale_[3]->value(), scale_[2]->value() + 0.1));
            PlaceLines();
        });
    connect(clearMarks, &QPushButton::clicked, this, &TrendWindow::ClearMarks);
    connect(csv, &QPushButton::clicked, this, [this] { ExportCsv(); });
    connect(png, &QPushButton::clicked, this, [this] { ExportPng(); });
    // The plot area also moves when the window is resized or the axis labels change width, and the
    // lines would then stand at the wrong times.
    connect(chart_, &QChart::plotAreaChanged, this, [this] { PlaceLines(); });

    cursorLabel_->setText(CursorText());
    marksLabel_->setText(MarksText());
    Redraw();
}

TrendWindow::~TrendWindow() = default;

// Gives null for an index outside 0 to 2.
const QLineSeries* TrendWindow::Series(int i) const {
    return i >= 0 && i < 3 ? series_[i] : nullptr;
}

void TrendWindow::Schedule() {
    // One picture per pixel the time axis moves, at most about 30 a second: an hour on a
    // plot a thousand pixels wide needs a picture only every 3.6 s (held to 1 s).
    const double width = std::max(100.0, chart_->plotArea().width());
    // At 1000 pixels, 60 seconds gives 60 ms, while 10 seconds gives 10 ms and is raised to 33.
    // The floor of 100 pixels covers a chart not laid out yet.
    const int ms = static_cast<int>(windowSeconds_ * 1000.0 / width);
    timer_->setInterval(std::clamp(ms, FastestRedrawMs, IdleRedrawMs));
}

// The timer runs only while the window is visible. Readings that came meanwhile are in the data,
// so one redraw catches up; a paused picture stays as it was.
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

// Can be called from code or by the combo box. Setting the box's index calls this method again
// through its signal, but the index then matches, so it goes no deeper. A length not in the list,
// such as 45, is used while the box keeps its old entry.
void TrendWindow::SetWindowSeconds(int seconds) {
    seconds = std::clamp(seconds, WindowChoices().front(), WindowChoices().back());
    windowSeconds_ = seconds;
    const int index = window_->findData(seconds);
    if (index >= 0 && index != window_->currentIndex()) window_->setCurrentIndex(index);
    // The ticks fall between whole seconds as the window rolls: short windows label them to
    // the millisecond, so a label never reads a second off from the line under it.
    timeAxis_->setFormat(seconds <= 30    ? QStringLiteral("hh:mm:ss.zzz")
                         : seconds <= 600 ? QStringLiteral("hh:mm:ss")
                                          : QStringLiteral("hh:mm"));
    Schedule();
    Redraw();
}

// Setting the button calls this method once more through toggled, with the state already equal, so
// it ends there. Pausing redraws at the same end time and adds the note to the status; resuming
// jumps to the present.
void TrendWindow::SetPaused(bool paused) {
    paused_ = paused;
    if (pause_->isChecked() != paused) pause_->setChecked(paused);
    pause_->setText(paused ? QStringLiteral("继续") : QStringLiteral("暂停"));
    Redraw();
}

void TrendWindow::SetAutoScale(bool on) {
    autoScale_ = on;
    if (auto_->isChecked() != on) auto_->setChecked(on);
    for (auto* s : scale_) s->setEnabled(!on);
    // Switched off, the boxes take over the range now shown, so the picture does not jump.
    // Switched on, Redraw refits an axis only if Fit finds it necessary.
    if (on)
        Redraw();
    else
        UpdateScaleControls();
}

// The automatic scale must go off first, or the next redraw would fit the axes again.
void TrendWindow::SetFixedScale(double angleMin, double angleMax, double tempMin, double tempMax) {
    SetAutoScale(false);
    const double v[] = {angleMin, angleMax, tempMin, tempMax};
    // Each box that changes sets the axes from a mix of new and old limits. The direct setRange
    // calls below therefore come last, and also apply the exact values, which the boxes round and
    // clamp.
    for (int i = 0; i < 4; ++i) scale_[i]->setValue(v[i]);
    angleAxis_->setRange(angleMin, std::max(angleMax, angleMin + 0.01));
    tempAxis_->setRange(tempMin, std::max(tempMax, tempMin + 0.1));
    PlaceLines();
}

void TrendWindow::UpdateScaleControls() {
    const double v[] = {angleAxis_->min(), angleAxis_->max(), tempAxis_->min(), tempAxis_->max()};
    for (int i = 0; i < 4; ++i) {
        // Signals are blocked because the boxes round: letting them through would write rounded
        // limits, or a half-updated pair, back to the axes.
        const QSignalBlocker block(scale_[i]);
        scale_[i]->setValue(v[i]);
    }
}

void TrendWindow::Redraw() {
    // Paused, the picture keeps its end; a new length or scale redraws it there.
    const std::int64_t to = paused_ && shownTo_ != 0 ? shownTo_ : now_();
    const std::int64_t from = to - static_cast<std::int64_t>(windowSeconds_) * 1000;
    shownFrom_ = from;
    shownTo_ = to;
    // About one bucket for each pixel of width, so the work of drawing follows the plot's size and
    // not the number of readings.
    const int buckets = std::max(100, static_cast<int>(chart_->plotArea().width()));
    const TrendData::Envelope e = data_.Draw(from, to, buckets);
    series_[0]->replace(Points(e.x));
    series_[1]->replace(Points(e.y));
    series_[2]->replace(Points(e.temperature));
    timeAxis_->setRange(QDateTime::fromMSecsSinceEpoch(from), QDateTime::fromMSecsSinceEpoch(to));
    if (autoScale_) {
        // Starting from opposite infinities leaves lo above hi when there are no points, which Fit
        // takes as nothing to fit.
        double lo = INFINITY, hi = -INFINITY, tlo = INFINITY, thi = -INFINITY;
        for (const auto* list : {&e.x, &e.y})
            for (const auto& p : *list) lo = std::min(lo, p.second), hi = std::max(hi, p.second);
        for (const auto& p : e.temperature)
            tlo = std::min(tlo, p.second), thi = std::max(thi, p.second);
        // Both fits run before the test, as joining the calls with || would skip the temperature
        // whenever the angle axis changed. The angle range is at least 0.1 degrees wide, the
        // temperature range 2.
        const bool a = Fit(angleAxis_, lo, hi, 0.1), t = Fit(tempAxis_, tlo, thi, 2.0);
        if (a || t) UpdateScaleControls();
    }
    // Remembers how many readings this picture includes; the timer compares it to tell whether new
    // ones came.
    drawnAdded_ = data_.Added();
    ++redraws_;
    const auto [first, last] = data_.Range(from, to);
    SetText(status_, QStringLiteral("显示范围内%1帧,共收到%2帧%3")
                         .arg(last - first)
                         .arg(data_.Added())
                         .arg(paused_ ? QStringLiteral(" (已暂停,读数照常记录)") : QString()));
    // Comes after the axis ranges are set, since the mapping from time to pixel depends on them.
    PlaceLines();
    SetText(cursorLabel_, CursorText());
}

// Inverse of the mapping in PlaceLines. Only the horizontal value counts, so the height is
// arbitrary, and any series would do as all share the time axis.
std::int64_t TrendWindow::TimeAt(double xPixel) const {
    const QPointF v =
        chart_->mapToValue(QPointF(xPixel, chart_->plotArea().center().y()), series_[0]);
    return static_cast<std::int64_t>(std::llround(v.x()));
}

void TrendWindow::PlaceLines() {
    const QRectF area = chart_->plotArea();
    auto place = [&](QGraphicsLineItem* line, std::optional<std::int64_t> t) {
        // A line whose time is unset or outside the range is hidden, not forgotten: a mark keeps
        // its reading and shows again if a longer window brings it back.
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

// Watches the mouse over the chart and always passes the event on, so the view still handles it. A
// left press inside the plot sets a mark; moves and other buttons place the cursor. The second
// press of a double click is a different event type and sets none.
bool TrendWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport()) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(event);
            // Goes from viewport to scene to chart coordinates, in which the plot area is given.
            const QPointF at = chart_->mapFromScene(view_->mapToScene(m->position().toPoint()));
            if (chart_->plotArea().contains(at)) {
                const std::int64_t t = TimeAt(at.x());
                if (event->type() == QEvent::MouseButtonPress && m->button() == Qt::LeftButton)
                    Mark(t);
                else
                    MoveCursorTo(t);
            }
        } else if (event->type() == QEvent::Leave) {
            // Only leaving the view clears the cursor; moving onto the axes or the legend keeps
            // its last place.
            cursor_.reset();
            PlaceLines();
            cursorLabel_->setText(CursorText());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TrendWindow::MoveCursorTo(std::int64_t t) {
    // The cursor is kept as a time, not a pixel, so with the mouse at rest its line drifts left
    // with the curve.
    cursor_ = t;
    PlaceLines();
    cursorLabel_->setText(CursorText());
}

// Snaps to the nearest reading in the shown range. Clicks alternate, so a third one replaces A and
// keeps B. Without a reading nothing changes, and the same mark remains next in turn.
void TrendWindow::Mark(std::int64_t t) {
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
    // The next click after clearing sets A again.
    nextIsA_ = true;
    PlaceLines();
    marksLabel_->setText(MarksText());
}

static QString SampleText(const TrendSample& s) {
    return QStringLiteral("%1  X %2°  Y %3°  温度 %4℃")
        .arg(TimeText(s.atMs), Angle(s.x), Angle(s.y), Temperature(s.temperature));
}

QString TrendWindow::CursorText() const {
    if (!cursor_) return QStringLiteral("光标: 把鼠标移到图上读数");
    // The search is limited to the shown range, so the text never quotes a reading outside the
    // picture. The time printed is the reading's own, which may differ from the line's.
    const auto s = data_.Nearest(*cursor_, shownFrom_, shownTo_);
    if (!s) return QStringLiteral("光标 %1: 没有读数").arg(TimeText(*cursor_));
    return QStringLiteral("光标 ") + SampleText(*s);
}

QString TrendWindow::MarksText() const {
    if (!markA_ && !markB_) return QStringLiteral("标记: 在图上单击两点,标记A和B,显示两点之差");
    QString t;
    if (markA_) t += QStringLiteral("A ") + SampleText(*markA_);
    if (markB_) t += QStringLiteral("    B ") + SampleText(*markB_);
    // The difference is B minus A, so it is negative in time when B was clicked to the left: A at
    // 2000 ms and B at 500 ms give -1.500 seconds. It uses the stored values, so 1.004 and 1.016
    // differ by 0.01 although they read 1.00 and 1.02.
    if (markA_ && markB_) {
        const TrendSample& a = *markA_;
        const TrendSample& b = *markB_;
        t += QStringLiteral("\nB-A: 时间 %1秒  X %2°  Y %3°  温度 %4℃")
                 .arg(QString::number((b.atMs - a.atMs) / 1000.0, 'f', 3), Angle(b.x - a.x),
                      Angle(b.y - a.y), Temperature(b.temperature - a.temperature));
    }
    return t;
}

// Exports the range shown when the file is written. The timer goes on while a modal file dialog is
// open, so an unpaused chart may have rolled on since the click. False means either cancelled,
// without a message, or failed, with one.
bool TrendWindow::ExportCsv() {
    const auto file =
        op_.SaveFile(QStringLiteral("导出趋势数据"), QStringLiteral("CSV文件 (*.csv)"), true);
    if (!file) return false;
    // UTF-8 with a byte-order mark and CR LF: spreadsheets on Windows open it with the Chinese
    // header intact.
    const QByteArray bytes =
        QByteArray("\xEF\xBB\xBF") + TrendCsv(data_, shownFrom_, shownTo_).toUtf8();
    const QString error = CreateFileWith(*file, bytes);
    if (error.isEmpty()) return true;
    op_.Message(QStringLiteral("趋势数据没有导出: %1\n%2").arg(*file, error));
    return false;
}

bool TrendWindow::ExportPng() {
    const auto file =
        op_.SaveFile(QStringLiteral("导出趋势图"), QStringLiteral("PNG图片 (*.png)"), true);
    if (!file) return false;
    // Saves the chart as it looks on screen, in its present size and with the visible cursor and
    // mark lines, but without the text labels below. The format is PNG whatever the file's ending.
    if (view_->grab().save(*file, "PNG")) return true;
    op_.Message(QStringLiteral("趋势图没有导出: %1").arg(*file));
    return false;
}

}  // namespace tiltlink::ui
