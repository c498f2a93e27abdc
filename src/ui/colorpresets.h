#pragma once

#include <QColor>

namespace ui {

inline constexpr int kColorPresetCount = 20;

// The 20 colours of the colour buttons, 0 to 19 (lesson windows use 1 to 17, the background
// window all of them); an invalid colour for any other index.
QColor ColorPresets(int index);

}  // namespace ui
