/*
 * Backs CommandButton with a QPushButton subclass that is also the control's ControlLink and
 * paints itself in a stored back colour. The control reaches it through body() and forwards
 * caption, colour and clicks to it, relaying the button's clicked signal as its own.
 */
#include "ui/commandbutton.h"

#include "ui/keycodes.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

namespace ui {

namespace {

class ButtonBody : public QPushButton, public ControlLink {
public:
    explicit ButtonBody(QWidget* parent) : QPushButton(parent), back(palette().color(QPalette::Button))
    {
        // Keeps Qt from making the button the default one whenever it takes the focus.
        setAutoDefault(false);
    }

    QColor back;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (isEnterKey(*e)) {
            e->ignore();  // the form presses this button
            return;
        }
        QPushButton::keyPressEvent(e);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect r = rect();
        p.fillRect(r, back);
        // Raised bevel, sunk while pressed.
        const QColor light = back.lighter(150), dark = back.darker(170);
        // A checked button is drawn sunk like one held down.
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
        // The text moves one pixel right and down while sunk.
        if (down)
            textRect.translate(1, 1);
        p.setPen(isEnabled() ? QColor(Qt::black) : dark);
        p.setFont(font());
        // TextShowMnemonic underlines the access key of an & caption.
        style()->drawItemText(&p, textRect, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), text());
        if (hasFocus()) {
            QStyleOptionFocusRect fr;
            fr.initFrom(this);
            fr.rect = r.adjusted(3, 3, -3, -3);
            fr.backgroundColor = back;
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, &p, this);
        }
    }
};

// The cast holds because the constructor always makes a ButtonBody the control's widget.
ButtonBody* body(const CommandButton* b) { return static_cast<ButtonBody*>(b->widget()); }

}  // namespace

CommandButton::CommandButton(QWidget* parent) : Control(new ButtonBody(parent))
{
    connect(body(this), &QPushButton::clicked, this, &CommandButton::clicked);
}

void CommandButton::setCaption(const QString& caption) { body(this)->setText(caption); }

QString CommandButton::caption() const { return body(this)->text(); }

void CommandButton::setBackColor(const QColor& c)
{
    // An unchanged colour skips the repaint.
    if (c == body(this)->back)
        return;
    body(this)->back = c;
    body(this)->update();
}

QColor CommandButton::backColor() const { return body(this)->back; }

// QPushButton::click emits clicked, so this reaches the control's clicked signal too.
void CommandButton::click() { body(this)->click(); }

}  // namespace ui
