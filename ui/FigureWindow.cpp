#include "FigureWindow.h"

#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

namespace tiltlink::ui {

namespace {

struct TextPair {
    const char* given;
    const char* shown;
};

// Names and labels the calculation gives, with their Chinese text. Anything not here is
// shown as the calculation wrote it.
constexpr TextPair Texts[] = {
    // series
    {"before", "补偿前"},
    {"after", "补偿后"},
    // precision calibration
    {"X sweep: angle error", "X 轴角度误差"},
    {"Y sweep: angle error", "Y 轴角度误差"},
    {"table angle (deg)", "位置 (°)"},
    {"X error (deg)", "X 角度误差 (°)"},
    {"Y error (deg)", "Y 角度误差 (°)"},
    {"largest angle error before (deg)", "补偿前最大误差 (°)"},
    {"largest angle error after (deg)", "补偿后最大误差 (°)"},
    {"rms angle error after (deg)", "补偿后均方根误差 (°)"},
    {"reference temperature (degC)", "参考温度 (℃)"},
    // orthogonal calibration
    {"combined tilt on the slopes: deviation from the slope's mean", "各记录合成倾角（相对本坡均值）"},
    {"record number", "记录号"},
    {"deviation (deg)", "合成倾角偏差 (°)"},
    {"largest deviation before (deg)", "补偿前最大值 (°)"},
    {"smallest deviation before (deg)", "补偿前最小值 (°)"},
    {"largest deviation after (deg)", "补偿后最大值 (°)"},
    {"smallest deviation after (deg)", "补偿后最小值 (°)"},
    {"spread before (deg)", "补偿前范围 (°)"},
    {"spread after (deg)", "补偿后范围 (°)"},
};

// Three significant digits down to a millionth of a degree: the errors after a calibration
// are that small, and a reader compares them with the errors before.
QString MeritValue(double v) {
    if (!std::isfinite(v)) return QStringLiteral("—");
    int decimals = 4;
    if (v != 0.0) decimals = std::clamp(2 - static_cast<int>(std::floor(std::log10(std::abs(v)))), 4, 6);
    return QString::number(v, 'f', decimals);
}

struct Range {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    void Add(double v) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    bool Empty() const { return lo > hi; }
};

// The data range widened by a little so no point sits on the frame; a flat or empty range
// gets a width of its own so the axis still has ticks.
void SetAxisRange(QValueAxis* axis, Range r, double fallbackHalfWidth) {
    if (r.Empty()) r = {0.0, 1.0};
    double margin = (r.hi - r.lo) * 0.05;
    if (margin == 0.0) margin = std::max(fallbackHalfWidth, std::abs(r.hi) * 0.1);
    axis->setRange(r.lo - margin, r.hi + margin);
    axis->applyNiceNumbers();
}

bool AllWhole(const std::vector<calc::Series>& series) {
    for (const auto& s : series)
        for (const auto& p : s.points)
            if (std::isfinite(p.x) && p.x != std::round(p.x)) return false;
    return true;
}

QChart* MakeChart(const calc::Figure& figure, const QFont& base) {
    auto* chart = new QChart;
    chart->setTitle(FigureText(figure.title));
    QFont titleFont = base;
    titleFont.setBold(true);
    titleFont.setPointSizeF(base.pointSizeF() + 1);
    chart->setTitleFont(titleFont);
    chart->legend()->setFont(base);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));

    auto* xAxis = new QValueAxis;
    auto* yAxis = new QValueAxis;
    xAxis->setTitleText(FigureText(figure.xLabel));
    yAxis->setTitleText(FigureText(figure.yLabel));
    for (QValueAxis* axis : {xAxis, yAxis}) {
        axis->setTitleFont(base);
        axis->setLabelsFont(base);
    }
    xAxis->setLabelFormat(AllWhole(figure.series) ? "%.0f" : "%.4g");
    yAxis->setLabelFormat("%.3g");
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);

    Range xr, yr;
    for (const auto& s : figure.series) {
        auto* line = new QLineSeries;
        line->setName(FigureText(s.name));
        line->setPointsVisible(true);
        QPen pen = line->pen();
        pen.setWidthF(2.0);
        line->setPen(pen);
        for (const auto& p : s.points) {
            // A point that is not a number would break the axis range and the drawing.
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
            line->append(p.x, p.y);
            xr.Add(p.x);
            yr.Add(p.y);
        }
        chart->addSeries(line);
        line->attachAxis(xAxis);
        line->attachAxis(yAxis);
    }
    SetAxisRange(xAxis, xr, 1.0);
    SetAxisRange(yAxis, yr, 0.001);
    return chart;
}

QChartView* MakeView(QChart* chart) {
    auto* view = new QChartView(chart);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(300, 240);
    return view;
}

}  // namespace

QString FigureText(const std::string& text) {
    for (const TextPair& t : Texts)
        if (text == t.given) return QString::fromUtf8(t.shown);
    return QString::fromStdString(text);
}

FigureWindow::FigureWindow(const QString& title, const calc::Result& result, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    resize(760, 520);

    const QFont base = font();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);

    for (const auto& figure : result.figures) charts_.append(MakeChart(figure, base));
    if (charts_.isEmpty()) {
        auto* none = new QLabel(result.ok ? QStringLiteral("没有可显示的图")
                                          : QStringLiteral("计算失败：") +
                                                QString::fromStdString(result.error));
        none->setAlignment(Qt::AlignCenter);
        none->setWordWrap(true);
        layout->addWidget(none, 1);
    } else if (charts_.size() <= 2) {
        // One or two figures (the X and Y axes of a calibration) side by side, to compare.
        auto* grid = new QGridLayout;
        for (int i = 0; i < charts_.size(); ++i) grid->addWidget(MakeView(charts_[i]), 0, i);
        layout->addLayout(grid, 1);
    } else {
        auto* tabs = new QTabWidget;
        for (QChart* chart : charts_) tabs->addTab(MakeView(chart), chart->title());
        layout->addWidget(tabs, 1);
    }

    QStringList parts;
    for (const auto& m : result.merits)
        parts << FigureText(m.name) + QStringLiteral("：") + MeritValue(m.value);
    merits_ = new QLabel(parts.join(QStringLiteral("    ")));
    merits_->setObjectName(QStringLiteral("merits"));
    merits_->setWordWrap(true);
    merits_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(merits_);
}

int FigureWindow::ChartCount() const { return static_cast<int>(charts_.size()); }

QStringList FigureWindow::SeriesNames(int chart) const {
    QStringList names;
    if (chart < 0 || chart >= charts_.size()) return names;
    for (const QAbstractSeries* s : charts_[chart]->series()) names << s->name();
    return names;
}

QString FigureWindow::AxisTitle(int chart, Qt::Orientation orientation) const {
    if (chart < 0 || chart >= charts_.size()) return {};
    const auto axes = charts_[chart]->axes(orientation);
    return axes.isEmpty() ? QString() : axes.first()->titleText();
}

const QChart* FigureWindow::Chart(int chart) const {
    return chart >= 0 && chart < charts_.size() ? charts_[chart] : nullptr;
}

QString FigureWindow::MeritText() const { return merits_->text(); }

void FigureWindow::closeEvent(QCloseEvent* event) {
    // close() and the close box both arrive here; a second close of a window already closing
    // must not end the caller's wait twice.
    if (!closed_) {
        closed_ = true;
        emit Closed();
    }
    event->accept();
}

}  // namespace tiltlink::ui
