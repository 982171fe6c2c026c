// The main window is designed in twips (1/1440 inch). At 96 dpi one pixel is 15 twips; every
// geometry of the layout goes through these helpers so the scale is stated once.
#pragma once
#include <QRect>

namespace tiltlink::ui {

inline constexpr int kTwipsPerPixel = 15;

// Nearest whole pixel, halves away from zero (so negative positions round like positive ones).
constexpr int Px(int twips) {
    return (twips >= 0 ? twips + kTwipsPerPixel / 2 : twips - kTwipsPerPixel / 2) / kTwipsPerPixel;
}

// Exact pixels, for painting at sub-pixel precision.
constexpr double PxF(double twips) { return twips / kTwipsPerPixel; }

inline QRect TwipRect(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

}  // namespace tiltlink::ui
