#pragma once

#include <QtMath>

namespace ui {

// One logical pixel is 15 twips; Qt scales logical pixels for high-DPI screens.
inline constexpr double kTwipsPerPixel = 15.0;

inline int px(double twips) { return qRound(twips / kTwipsPerPixel); }
inline double toTwips(double pixels) { return pixels * kTwipsPerPixel; }

// Sets a control's geometry from twips and hands the control back, for one-line creation.
template <class W>
W* place(W* w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
    return w;
}

}  // namespace ui
