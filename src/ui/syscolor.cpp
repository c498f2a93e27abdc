#include "ui/syscolor.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace ui {

QColor sysColor(int index)
{
    const QPalette pal = QApplication::palette();
    switch (index) {
    case kTooltipBackground:
        return QApplication::palette("QToolTip").color(QPalette::ToolTipBase);
    case kAppWorkspace:
        // Qt has no role for the MDI workspace; use the shade desktops give it.
        return QColor(171, 171, 171);
    case kMenuBackground:
        return pal.color(QPalette::Window);
    default:
        return pal.color(QPalette::Window);
    }
}

void setPaletteColor(QWidget* widget, QPalette::ColorRole role, const QColor& color)
{
    QPalette p = widget->palette();
    p.setColor(role, color);
    widget->setPalette(p);
}

}  // namespace ui
