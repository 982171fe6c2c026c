/*
 * Measures what a live picture costs and turns that into a timer interval: Made adds up the work,
 * Painted closes the sample with the paint, and Pace applies the result.
 */
#include "PicturePace.h"

#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tiltlink {

int PicturePace::IntervalMs(double usefulMs, double costMs) const {
    // With the default share, 0.2 ms gives 100 ms; 1 ms would give 500 and is held at 333.
    const double budget =
        share > 0 ? std::min(std::max(0.0, costMs) / share, double(budgetCapMs)) : 0.0;
    const double ms = std::clamp(std::max(usefulMs, budget), double(fastestMs), double(slowestMs));
    return static_cast<int>(std::lround(ms));
}

}  // namespace tiltlink

namespace tiltlink::ui {

void PicturePacer::Made(double ms) {
    madeMs_ += ms;
    paintPending_ = true;
}

bool PicturePacer::Painted(double ms) {
    if (!paintPending_) return false;
    paintPending_ = false;
    const double sample = madeMs_ + ms;
    madeMs_ = 0;
    // The first sample is taken whole; later ones count a fifth.
    costMs_ = costMs_ == 0 ? sample : 0.8 * costMs_ + 0.2 * sample;
    return true;
}

void PicturePacer::Pace(QTimer& timer, double usefulMs) const {
    const int ms = IntervalMs(usefulMs);
    if (std::abs(ms - timer.interval()) * 10 > timer.interval()) timer.setInterval(ms);
}

}  // namespace tiltlink::ui
