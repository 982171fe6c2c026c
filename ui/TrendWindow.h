// The trend chart (趋势图): X angle, Y angle and temperature of the HEX readings against time,
// over a rolling window of 10 s to 1 h. Every reading is in the data (TrendData, fed by a sink
// of the reading whether the window is open or not); the chart is redrawn from it by a timer at
// most 30 times a second, each series replaced in one go by an envelope as wide as the plot,
// so the cost of drawing does not grow with the reading rate. Pause freezes the picture while
// the readings go on into the data. A cursor reads the values under it; two marked points show
// their difference. The shown range exports as CSV (every reading in it) and as PNG.
#pragma once
#include <QWidget>
#include <functional>
#include <optional>

#include "Operator.h"
#include "TrendData.h"

class QCheckBox;
class QChart;
class QChartView;
class QComboBox;
class QDateTimeAxis;
class QDoubleSpinBox;
class QGraphicsLineItem;
class QLabel;
class QLineSeries;
class QPushButton;
class QValueAxis;

namespace tiltlink::ui {

// CSV text of the samples: a header line, then time (local, to the millisecond), X, Y,
// temperature; CR LF line ends.
QString TrendCsv(const TrendData& data, std::int64_t from, std::int64_t to);

class TrendWindow : public QWidget {
    Q_OBJECT
  public:
    using Now = std::function<std::int64_t()>;
    // The data belongs to the caller and outlives the window; `now` gives the time of the
    // readings' clock (SteadyEpochMs by default).
    TrendWindow(const TrendData& data, Operator& op, Now now = {}, QWidget* parent = nullptr);
    ~TrendWindow() override;

    // The window lengths offered, in seconds.
    static const std::vector<int>& WindowChoices();
    void SetWindowSeconds(int seconds);
    int WindowSeconds() const { return windowSeconds_; }
    bool Paused() const { return paused_; }
    void SetPaused(bool paused);
    void SetAutoScale(bool on);
    // Fixed scale: the angle axis and the temperature axis.
    void SetFixedScale(double angleMin, double angleMax, double tempMin, double tempMax);

    // Draws now (the timer calls it). The shown range ends at now(); paused, where it ended.
    void Redraw();
    std::pair<std::int64_t, std::int64_t> ShownRange() const { return {shownFrom_, shownTo_}; }
    long long Redraws() const { return redraws_; }

    // The cursor and the two marks, at a time on the shown range.
    void MoveCursorTo(std::int64_t t);
    void Mark(std::int64_t t);
    void ClearMarks();
    QString CursorText() const;
    QString MarksText() const;

    bool ExportCsv();
    bool ExportPng();

    // For tests: the series (0 X, 1 Y, 2 temperature) and the axes.
    const QLineSeries* Series(int i) const;
    const QValueAxis* AngleAxis() const { return angleAxis_; }
    const QValueAxis* TemperatureAxis() const { return tempAxis_; }
    QChartView* View() const { return view_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void Schedule();
    void PlaceLines();
    std::int64_t TimeAt(double xPixel) const;
    void UpdateScaleControls();

    const TrendData& data_;
    Operator& op_;
    Now now_;
    int windowSeconds_ = 60;
    bool paused_ = false;
    bool autoScale_ = true;
    std::int64_t shownFrom_ = 0, shownTo_ = 0;
    long long drawnAdded_ = -1;  // data_.Added() at the last redraw
    long long redraws_ = 0;
    std::optional<std::int64_t> cursor_;
    std::optional<TrendSample> markA_, markB_;
    bool nextIsA_ = true;

    QChart* chart_ = nullptr;
    QChartView* view_ = nullptr;
    QLineSeries* series_[3] = {};
    QDateTimeAxis* timeAxis_ = nullptr;
    QValueAxis* angleAxis_ = nullptr;
    QValueAxis* tempAxis_ = nullptr;
    QGraphicsLineItem* cursorLine_ = nullptr;
    QGraphicsLineItem* markLines_[2] = {};
    QComboBox* window_ = nullptr;
    QPushButton* pause_ = nullptr;
    QCheckBox* auto_ = nullptr;
    QDoubleSpinBox* scale_[4] = {};  // angle min, max, temperature min, max
    QLabel* cursorLabel_ = nullptr;
    QLabel* marksLabel_ = nullptr;
    QLabel* status_ = nullptr;
    class QTimer* timer_ = nullptr;
};

}  // namespace tiltlink::ui
