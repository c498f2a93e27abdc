#pragma once

#include <QColor>

namespace ui {

enum SysColorIndex { kMenuBackground = 4, kAppWorkspace = 12, kTooltipBackground = 24 };

// The colour the desktop uses for a classic system colour index.
QColor sysColor(int index);

}  // namespace ui
