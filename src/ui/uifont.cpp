#include "ui/uifont.h"

#include <QFontDatabase>
#include <QResource>

namespace ui {
namespace {

// The interface font travels inside the program: without it the fallback is wider and cuts captions.
// Registered from the program's own data, not by name: a font named by a resource path is copied
// into memory once to register it and once more for each face drawn, which start-up pays.
void registerCarriedFonts()
{
    static const bool registered = [] {
        for (const char* file : {":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"})
            if (QFontDatabase::addApplicationFontFromData(QResource(QString::fromLatin1(file)).uncompressedData()) < 0)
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
