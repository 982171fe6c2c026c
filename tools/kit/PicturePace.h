// How often a live picture (a chart redraw, a monitor refresh) is made, and what it costs.
// PicturePace gives the interval from the time a pixel stands for and a picture's cost;
// PicturePacer measures that cost picture by picture (the window's own work plus the paint that
// shows it) and keeps the window's timer at the pace; PaintTimed is a view that times its own
// paint for the pacer.
#pragma once
#include <QElapsedTimer>
#include <functional>

class QPaintEvent;
class QTimer;

namespace tiltlink {

// The pace of a live picture: no faster than `fastestMs` nor than the picture can show anything
// new (`usefulMs`, the time a pixel stands for), and spaced so pictures of `costMs` take at most
// `share` of one core, though never beyond `budgetCapMs` (it must be seen to move); never slower
// than `slowestMs`. A cost of 0 (not measured yet) leaves only the useful pace.
struct PicturePace {
    int fastestMs = 33, budgetCapMs = 333, slowestMs = 1000;
    double share = 0.002;
    int IntervalMs(double usefulMs, double costMs) const;
};

}  // namespace tiltlink

namespace tiltlink::ui {

// A picture's cost, averaged over the pictures, and the timer's interval from it.
class PicturePacer {
  public:
    explicit PicturePacer(PicturePace pace) : pace_(pace) {}

    // The window made a picture in `ms` (decoding, a redraw from the data); its paint follows.
    void Made(double ms);
    // The view painted in `ms`. True when the paint showed a picture made since the last one,
    // whose cost is then counted; false for an expose or a cursor move.
    bool Painted(double ms);
    // 0 until a picture has been measured.
    double CostMs() const { return costMs_; }
    int IntervalMs(double usefulMs) const { return pace_.IntervalMs(usefulMs, costMs_); }
    // Sets the timer to the pace for `usefulMs`. A restarted timer waits its whole interval
    // again: only a change of more than a tenth sets it.
    void Pace(QTimer& timer, double usefulMs) const;

  private:
    PicturePace pace_;
    double costMs_ = 0;  // averaged
    double madeMs_ = 0;  // the making of the pictures not painted yet
    bool paintPending_ = false;
};

// A view (QTableView, QChartView, ...) that tells `painted` how long each of its paints took.
template <class View>
class PaintTimed : public View {
  public:
    using View::View;
    std::function<void(double ms)> painted;

  protected:
    void paintEvent(QPaintEvent* event) override {
        QElapsedTimer t;
        t.start();
        View::paintEvent(event);
        if (painted) painted(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
};

}  // namespace tiltlink::ui
