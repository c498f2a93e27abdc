/*
 * Helpers for the auxiliary windows: resource texts with CR LF line breaks, and bold 8.25 pt
 * buttons placed in twips.
 */
#include "auxiliary/common.h"

#include "ui/commandbutton.h"
#include "ui/twips.h"
#include "ui/uifont.h"

#include <QFile>
#include <QStringList>

namespace auxiliary {

QString readWindowText(const QString& resourcePath)
{
    QFile f(resourcePath);
    // A resource that cannot be opened gives an empty text.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    // Drops the empty piece that a final newline leaves, so "a\nb\n" becomes "a\r\nb".
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines.join(QStringLiteral("\r\n"));
}

ui::CommandButton* makeButton(QWidget* parent, const QString& caption, int left, int top, int width, int height)
{
    auto* b = ui::place(new ui::CommandButton(parent), left, top, width, height);
    b->setFont(ui::uiFont(8.25, true));
    b->setCaption(caption);
    return b;
}

}  // namespace auxiliary
