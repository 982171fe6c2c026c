// The scale of a chart axis, shared by the figure window and the certificate's charts: the
// data range widened by a little so no point sits on the frame, with labelled grid lines at
// whole multiples of a round step (1, 2 or 5 times a power of ten, about seven to an axis).
#pragma once
#include <QString>
#include <limits>
#include <vector>

namespace tiltlink::ui {

struct ValueRange {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    void Add(double v);
    bool Empty() const { return lo > hi; }
};

struct AxisScale {
    double lo = 0.0, hi = 1.0, step = 0.1;
    int decimals = 1;
    // The grid lines, from the lowest to the highest.
    std::vector<double> Ticks() const;
    // A grid line's label; zero reads "0.0", never "-0.0" from rounding.
    QString Label(double tick) const;
};

// A flat range gets a width of its own (at least fallbackHalfWidth to each side) and an empty
// one the range 0 to 1, so the axis always has ticks. `whole`: steps of at least 1 (record
// numbers).
AxisScale ScaleFor(ValueRange r, double fallbackHalfWidth, bool whole);

}  // namespace tiltlink::ui
