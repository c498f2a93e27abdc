#include "ui/uifont.h"

#include <QFontDatabase>

namespace ui {
namespace {

// The interface font travels inside the program: without it the fallback is wider and cuts captions.
void registerCarriedFonts()
{
    static const bool registered = [] {
        for (const char* file : {":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"})
            if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0)
                qWarning("could not load the interface font %s", file);
        return true;
    }();
    Q_UNUSED(registered);
}

}  // namespace

QString uiFontFamily() { return QStringLiteral("Liberation Sans"); }

QFont uiFont(double pointSize, bool bold)
{
    registerCarriedFonts();
    QFont f(uiFontFamily());
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pointSize);
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    return f;
}

}  // namespace ui
