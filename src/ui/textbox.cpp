#include "ui/textbox.h"

#include "ui/keycodes.h"
#include "ui/syscolor.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

namespace ui {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent)
{
    // Qt reports typing that replaces a selection with the same text; a box that ends up with
    // the text it held has not changed.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text == held_)
            return;
        held_ = text;
        emit changed();
    });
}

void TextBox::setForeColor(const QColor& c)
{
    setPaletteColor(this, QPalette::Text, c);
}

QColor TextBox::foreColor() const { return palette().color(QPalette::Text); }

void TextBox::keyPressEvent(QKeyEvent* e)
{
    if (isEnterKey(*e)) {
        e->ignore();  // the form's default button takes it
        return;
    }
    const int code = virtualKeyCode(*e);
    if (code != 0)
        emit keyDown(code, shiftState(*e));
    if (isAccessKey(*e)) {
        e->ignore();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TextBox::inputMethodEvent(QInputMethodEvent* e)
{
    // A composed character (dead key, input method) arrives without a key press of its own;
    // report it as the key it produces so the key-down still comes before the change.
    const QString commit = e->commitString();
    if (commit.size() == 1) {
        const QChar c = commit.at(0);
        emit keyDown(c == u' ' ? kKeySpace : c.toUpper().unicode(), 0);
    }
    QLineEdit::inputMethodEvent(e);
}

void TextBox::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // Tab selects the whole text in Qt; here a box reached by Tab keeps it, and typing adds to it.
    if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason)
        deselect();
}

void TextBox::paintEvent(QPaintEvent* e)
{
    if (!compact_) {
        QLineEdit::paintEvent(e);
        return;
    }
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    p.setPen(palette().color(QPalette::Text));
    p.setFont(font());
    const QFontMetrics fm(font());
    const int w = fm.horizontalAdvance(text());
    const int x = (width() - w) / 2;
    const int baseline = (height() + fm.ascent() - fm.descent()) / 2;
    p.drawText(x, baseline, text());
    if (hasFocus()) {
        const int cx = qBound(1, x + fm.horizontalAdvance(text().left(cursorPosition())), width() - 1);
        const int h = fm.ascent() + fm.descent();
        const int top = baseline - fm.ascent();
        p.fillRect(cx, top, 1, h, palette().color(QPalette::Text));
    }
}

}  // namespace ui
