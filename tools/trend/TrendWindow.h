// The trend chart (趋势图): X angle, Y angle and temperature of the HEX readings against time,
// over a rolling window of 10 s to 1 h; in the factory edition a second page (温箱运行) shows a
// temperature calibration run: the chamber's temperature and the sampled readings of one
// address of the run. Every reading is in the data (TrendData and RunTrend, fed whether the
// window is open or not); the chart is redrawn from it by a timer, each series replaced in one
// go by an envelope as wide as the plot, so the cost of a picture does not grow with the
// reading rate. The time axis moves in whole ticks (its labels are laid out again only then),
// and the pictures are spaced so the chart takes at most a small share of the window thread,
// measured picture by picture. Nothing is drawn while the window is hidden or minimised. Pause
// freezes the picture while the readings go on into the data. A cursor reads the values under
// it; two marked points show their difference. The shown range exports as CSV (every reading
// in it) and as PNG, and the window says where. A click on a legend entry hides its series (and
// leaves it out of the automatic scale); another click shows it again. The mouse wheel zooms
// the time axis about the time under the pointer, "复位" goes back to the page's own frame.
// The temperatures have their own axis on the right and are drawn under the angle lines.
#pragma once
#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <optional>

#include "Operator.h"
#include "PicturePace.h"
#include "RunTrend.h"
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
class QTabBar;
class QValueAxis;

namespace tiltlink::ui {

// CSV text of the samples: a header line, then time (local, to the millisecond), X, Y,
// temperature; CR LF line ends.
QString TrendCsv(const TrendData& data, std::int64_t from, std::int64_t to);
// CSV text of a run's rows (RunTrend::Rows): time, address, pass, X, Y, sensor temperature,
// the chamber's temperature (a poll) and the chamber value of the record (a sample); a value
// that is missing is an empty field. CR LF line ends.
QString RunCsv(const RunTrend& run, std::int64_t from, std::int64_t to);

class TrendWindow : public QWidget {
    Q_OBJECT
  public:
    using Now = std::function<std::int64_t()>;
    // The data belongs to the caller and outlives the window; `now` gives the time of the
    // readings' clock (SteadyEpochMs by default).
    TrendWindow(const TrendData& data, Operator& op, Now now = {}, QWidget* parent = nullptr);
    ~TrendWindow() override;

    // The page of a chamber run; `now` is the clock its readings are stamped with. The run
    // belongs to the caller and outlives the window.
    void AddRunPage(const RunTrend& run, Now now = {});
    enum class Page { Live, Run };
    void SetPage(Page page);
    Page CurrentPage() const { return page_; }
    bool HasRunPage() const { return run_ != nullptr; }
    // The address of the run whose readings are drawn; false when the run has none such.
    bool SetRunAddress(int address);
    std::optional<int> RunAddress() const;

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
    // From the start of the time axis to the newest time drawn.
    std::pair<std::int64_t, std::int64_t> ShownRange() const { return {shownFrom_, shownTo_}; }
    const TrendFrame& Frame() const { return frame_; }
    long long Redraws() const { return redraws_; }
    // How often the time axis took a new range (its labels were laid out again).
    long long FrameMoves() const { return frameMoves_; }
    // The measured cost of a picture (the redraw and its paint, averaged) and the interval
    // the timer keeps between pictures because of it and of the plot's width.
    double PictureCostMs() const { return pacer_.CostMs(); }
    int RedrawIntervalMs() const;
    // The share of one core the pictures may take while readings stream in.
    static constexpr double CpuShare = 0.002;

    // The cursor and the two marks, at a time on the shown range.
    void MoveCursorTo(std::int64_t t);
    void Mark(std::int64_t t);
    void ClearMarks();
    QString CursorText() const;
    QString MarksText() const;

    // Exports the shown range; ".csv" or ".png" is added to a name without it. Where it went is
    // shown beside the status line.
    bool ExportCsv();
    bool ExportPng();

    // Series 0-3 shown or hidden (the legend's click).
    void SetSeriesShown(int i, bool shown);
    bool SeriesShown(int i) const { return i >= 0 && i < 4 && !hidden_[i]; }
    // Zooms the time axis by `factor` (below 1 narrower) keeping time t where it is on the axis;
    // the range stays between MinZoomMs and the page's longest. ResetZoom returns to the
    // page's rolling window or whole run.
    void ZoomAt(std::int64_t t, double factor);
    void ResetZoom();
    bool Zoomed() const { return zoom_.has_value(); }
    static constexpr std::int64_t MinZoomMs = 1000;

    // For tests: the series (0 X, 1 Y, 2 temperature, 3 the chamber's temperature on the run
    // page) and the axes.
    const QLineSeries* Series(int i) const;
    const QValueAxis* AngleAxis() const { return angleAxis_; }
    const QValueAxis* TemperatureAxis() const { return tempAxis_; }
    const QDateTimeAxis* TimeAxis() const { return timeAxis_; }
    QChartView* View() const { return view_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    // The steps of the constructor.
    void BuildChart();
    void BuildCursorLines();
    void BuildView();
    void BuildControls();
    void LayOut();
    void Wire();
    void Tick();
    bool Drawable() const;
    void Schedule();
    void PlaceLines();
    void SetFrame(const TrendFrame& frame);
    void ShowPageControls();
    void FillAddresses();
    void Painted(double ms);
    QString StatusText() const;
    void ShowStatus(bool now);
    std::int64_t NowOfPage() const;
    long long AddedOfPage() const;
    std::int64_t TimeAt(double xPixel) const;
    // The page's own frame (not zoomed) for a picture ending at `end`.
    TrendFrame PageFrame(std::int64_t end) const;
    void ApplySeriesVisibility();
    void ShowSaved(const QString& text, const QString& tooltip);
    void UpdateScaleControls();

    const TrendData& data_;
    Operator& op_;
    Now now_;
    const RunTrend* run_ = nullptr;
    Now runNow_;
    Page page_ = Page::Live;
    int windowSeconds_ = 60;
    bool paused_ = false;
    bool autoScale_ = true;
    std::int64_t shownFrom_ = 0, shownTo_ = 0;
    TrendFrame frame_{0, 0, 0};
    long long drawnAdded_ = -1;  // the page's count of readings at the last redraw
    long long redraws_ = 0, frameMoves_ = 0;
    PicturePacer pacer_;  // a picture's cost: the redraw and its paint
    bool statusStale_ = false, statusPaused_ = false, statusZoomed_ = false;
    std::optional<std::pair<std::int64_t, std::int64_t>> zoom_;
    bool hidden_[4] = {};
    Page statusPage_ = Page::Live;
    QElapsedTimer statusShown_;
    std::optional<std::int64_t> cursor_;
    std::optional<TrendSample> markA_, markB_;
    bool nextIsA_ = true;

    QChart* chart_ = nullptr;
    QChartView* view_ = nullptr;
    QLineSeries* series_[4] = {};
    QDateTimeAxis* timeAxis_ = nullptr;
    QValueAxis* angleAxis_ = nullptr;
    QValueAxis* tempAxis_ = nullptr;
    QGraphicsLineItem* cursorLine_ = nullptr;
    QGraphicsLineItem* markLines_[2] = {};
    QTabBar* pages_ = nullptr;
    QComboBox* window_ = nullptr;
    QLabel* windowLabel_ = nullptr;
    QComboBox* address_ = nullptr;
    QLabel* addressLabel_ = nullptr;
    QPushButton* pause_ = nullptr;
    QCheckBox* auto_ = nullptr;
    QDoubleSpinBox* scale_[4] = {};  // angle min, max, temperature min, max
    QPushButton* clearMarks_ = nullptr;
    QPushButton* exportCsv_ = nullptr;
    QPushButton* exportPng_ = nullptr;
    QLabel* cursorLabel_ = nullptr;
    QLabel* marksLabel_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* saved_ = nullptr;
    QPushButton* resetZoom_ = nullptr;
    class QTimer* timer_ = nullptr;
};

}  // namespace tiltlink::ui
