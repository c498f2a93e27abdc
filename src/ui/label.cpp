#include "ui/label.h"

#include "ui/syscolor.h"

namespace ui {

Label::Label(QWidget* parent) : QLabel(parent)
{
    setMargin(0);
    setIndent(0);
    setTextFormat(Qt::PlainText);
}

void Label::setCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    QLabel::setText(caption);
    if (autoSize_)
        adjustSize();
    emit changed();
}

void Label::setBackColor(const QColor& c)
{
    setPaletteColor(this, QPalette::Window, c);
    setAutoFillBackground(true);
}

QColor Label::backColor() const { return palette().color(QPalette::Window); }

void Label::setForeColor(const QColor& c)
{
    setPaletteColor(this, QPalette::WindowText, c);
}

QColor Label::foreColor() const { return palette().color(QPalette::WindowText); }

void Label::setAutoSize(bool on)
{
    autoSize_ = on;
    if (on)
        adjustSize();
}

}  // namespace ui
