#include "ui/uifont.h"

namespace ui {

QString uiFontFamily() { return QStringLiteral("Liberation Sans"); }

QFont uiFont(double pointSize, bool bold)
{
    QFont f(uiFontFamily());
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pointSize);
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    return f;
}

}  // namespace ui
