#pragma once

#include <QtMath>

namespace ui {

// One logical pixel is 15 twips; Qt scales logical pixels for high-DPI screens.
inline constexpr double kTwipsPerPixel = 15.0;

inline int px(double twips) { return qRound(twips / kTwipsPerPixel); }
inline double toTwips(double pixels) { return pixels * kTwipsPerPixel; }

}  // namespace ui
