#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace ui {

enum SysColorIndex { kMenuBackground = 4, kAppWorkspace = 12, kTooltipBackground = 24 };

// The colour the desktop uses for a classic system colour index.
QColor sysColor(int index);

// Sets one colour of a widget's own palette, keeping the others.
void setPaletteColor(QWidget* widget, QPalette::ColorRole role, const QColor& color);

}  // namespace ui
