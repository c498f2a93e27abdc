#include "ui/commandbutton.h"

#include "ui/keycodes.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace ui {

CommandButton::CommandButton(QWidget* parent) : QPushButton(parent), back_(palette().color(QPalette::Button))
{
    setAutoDefault(false);
}

void CommandButton::setBackColor(const QColor& c)
{
    if (c == back_)
        return;
    back_ = c;
    update();
}

void CommandButton::keyPressEvent(QKeyEvent* e)
{
    if (isEnterKey(*e)) {
        e->ignore();  // the form presses this button
        return;
    }
    QPushButton::keyPressEvent(e);
}

void CommandButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, back_);
    // Raised bevel, sunk while pressed.
    const QColor light = back_.lighter(150), dark = back_.darker(170);
    const bool down = isDown() || isChecked();
    p.setPen(down ? dark : light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(down ? light : dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(Qt::black);
    if (hasFocus())
        p.drawRect(r.adjusted(0, 0, -1, -1));

    QRect textRect = r.adjusted(1, 1, -1, -1);
    if (down)
        textRect.translate(1, 1);
    p.setPen(isEnabled() ? QColor(Qt::black) : dark);
    p.setFont(font());
    style()->drawItemText(&p, textRect, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), text());
    if (hasFocus()) {
        QStyleOptionFocusRect fr;
        fr.initFrom(this);
        fr.rect = r.adjusted(3, 3, -3, -3);
        fr.backgroundColor = back_;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, &p, this);
    }
}

}  // namespace ui
