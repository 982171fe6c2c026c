#include "FigureWindow.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QColor>
#include <QGridLayout>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "Accessible.h"
#include "ChartScale.h"
#include "FigureTexts.h"
#include "OnScreen.h"

namespace tiltlink::ui {

namespace {

// Three significant digits down to a millionth of a degree: the errors after a calibration
// are that small, and a reader compares them with the errors before.
QString MeritValue(double v) {
    if (!std::isfinite(v)) return QStringLiteral("—");
    int decimals = 4;
    if (v != 0.0)
        decimals = std::clamp(2 - static_cast<int>(std::floor(std::log10(std::abs(v)))), 4, 6);
    return QString::number(v, 'f', decimals);
}

// Grid lines of the axis at the scale's ticks, labelled by the scale.
void SetAxisRange(QCategoryAxis* axis, const ValueRange& r, double fallbackHalfWidth, bool whole) {
    const AxisScale scale = ScaleFor(r, fallbackHalfWidth, whole);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setStartValue(scale.lo);
    for (double tick : scale.Ticks()) axis->append(scale.Label(tick), tick);
    axis->setRange(scale.lo, scale.hi);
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

    auto* xAxis = new QCategoryAxis;
    auto* yAxis = new QCategoryAxis;
    xAxis->setTitleText(FigureText(figure.xLabel));
    yAxis->setTitleText(FigureText(figure.yLabel));
    for (QCategoryAxis* axis : {xAxis, yAxis}) {
        axis->setTitleFont(base);
        axis->setLabelsFont(base);
    }
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);

    ValueRange xr, yr;
    for (const auto& s : figure.series) {
        auto* line = new QLineSeries;
        line->setName(FigureText(s.name));
        line->setPointsVisible(true);
        chart->addSeries(line);  // the theme gives the colour here; the pen is set after it
        QPen pen = line->pen();
        pen.setWidthF(2.0);
        if (s.name == "before") pen.setColor(BeforeColour());
        if (s.name == "after") pen.setColor(AfterColour());
        line->setPen(pen);
        for (const auto& p : s.points) {
            // A point that is not a number would break the axis range and the drawing.
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
            line->append(p.x, p.y);
            xr.Add(p.x);
            yr.Add(p.y);
        }
        line->attachAxis(xAxis);
        line->attachAxis(yAxis);
    }
    SetAxisRange(xAxis, xr, 1.0, AllWhole(figure.series));
    SetAxisRange(yAxis, yr, 0.001, false);
    return chart;
}

QChartView* MakeView(QChart* chart, int index) {
    auto* view = new QChartView(chart);
    view->setAccessibleName(chart->title());
    NameControl(view, QStringLiteral("FigureChart%1").arg(index + 1), true);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(300, 240);
    return view;
}

}  // namespace

FigureWindow::FigureWindow(const QString& title, const calc::Result& result, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("FigureWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    KeepOnScreen(this);
    resize(760, 520);

    const QFont base = font();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);

    for (const auto& figure : result.figures) charts_.append(MakeChart(figure, base));
    if (charts_.isEmpty()) {
        auto* none =
            new QLabel(result.ok ? tr("没有可显示的图")
                                 : tr("计算失败：%1").arg(QString::fromStdString(result.error)));
        NameControl(none, QStringLiteral("FigureNone"));
        none->setAlignment(Qt::AlignCenter);
        none->setWordWrap(true);
        layout->addWidget(none, 1);
    } else if (charts_.size() <= 2) {
        // One or two figures (the X and Y axes of a calibration) side by side, to compare.
        auto* grid = new QGridLayout;
        for (int i = 0; i < charts_.size(); ++i) grid->addWidget(MakeView(charts_[i], i), 0, i);
        layout->addLayout(grid, 1);
    } else {
        auto* tabs = NameControl(new QTabWidget, QStringLiteral("FigureTabs"), true);
        for (int i = 0; i < charts_.size(); ++i)
            tabs->addTab(MakeView(charts_[i], i), charts_[i]->title());
        layout->addWidget(tabs, 1);
    }

    // The merits in a grid, as many to a row as fit the window, so no merit is broken.
    QStringList parts;
    int widest = 0;
    for (const auto& m : result.merits) {
        //: A figure of merit and its value.
        parts << tr("%1：%2").arg(FigureText(m.name), MeritValue(m.value));
        widest = std::max(widest, fontMetrics().horizontalAdvance(parts.back()));
    }
    constexpr int Gap = 24;
    const int usable =
        width() - layout->contentsMargins().left() - layout->contentsMargins().right();
    int columns = 4;
    while (columns > 1 && columns * (widest + Gap) > usable) --columns;
    auto* merits = new QGridLayout;
    merits->setHorizontalSpacing(Gap);
    merits->setContentsMargins(4, 2, 4, 2);
    for (int i = 0; i < parts.size(); ++i) {
        auto* label = NameControl(new QLabel(parts[i]), QStringLiteral("FigureMerit%1").arg(i + 1));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        merits->addWidget(label, i / columns, i % columns);
    }
    merits->setColumnStretch(columns, 1);
    layout->addLayout(merits);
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
