#include "ui/textbox.h"

#include "ui/keycodes.h"
#include "ui/syscolor.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace ui {

namespace {

class TextBoxBody : public QLineEdit, public ControlLink {
public:
    TextBoxBody(QWidget* parent, TextBox* box) : QLineEdit(parent), box_(box) {}

    bool compact = false;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (isEnterKey(*e)) {
            e->ignore();  // the form's default button takes it
            return;
        }
        const int code = virtualKeyCode(*e);
        if (code != 0)
            emit box_->keyDown(code, shiftState(*e));
        if (isAccessKey(*e)) {
            e->ignore();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }

    void inputMethodEvent(QInputMethodEvent* e) override
    {
        // A composed character (dead key, input method) arrives without a key press of its own;
        // report it as the key it produces so the key-down still comes before the change.
        const QString commit = e->commitString();
        if (commit.size() == 1) {
            const QChar c = commit.at(0);
            emit box_->keyDown(c == u' ' ? kKeySpace : c.toUpper().unicode(), 0);
        }
        QLineEdit::inputMethodEvent(e);
    }

    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        // Tab selects the whole text in Qt; here a box reached by Tab keeps it, and typing adds
        // to it.
        if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason)
            deselect();
    }

    void paintEvent(QPaintEvent* e) override
    {
        if (!compact) {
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

private:
    TextBox* box_;
};

TextBoxBody* body(const TextBox* t) { return static_cast<TextBoxBody*>(t->widget()); }

}  // namespace

TextBox::TextBox(QWidget* parent) : Control(new TextBoxBody(parent, this))
{
    // Qt reports typing that replaces a selection with the same text; a box that ends up with
    // the text it held has not changed.
    connect(body(this), &QLineEdit::textChanged, this, [this, held = QString()](const QString& text) mutable {
        if (text == held)
            return;
        held = text;
        emit changed();
    });
}

void TextBox::setText(const QString& text) { body(this)->setText(text); }

QString TextBox::text() const { return body(this)->text(); }

void TextBox::setForeColor(const QColor& c) { setPaletteColor(widget(), QPalette::Text, c); }

QColor TextBox::foreColor() const { return widget()->palette().color(QPalette::Text); }

void TextBox::setAlignment(Qt::Alignment alignment) { body(this)->setAlignment(alignment); }

Qt::Alignment TextBox::alignment() const { return body(this)->alignment(); }

void TextBox::setBorderStyle(BorderStyle style) { body(this)->setFrame(style != BorderStyle::None); }

BorderStyle TextBox::borderStyle() const
{
    return body(this)->hasFrame() ? BorderStyle::FixedSingle : BorderStyle::None;
}

void TextBox::setTabStop(bool on) { widget()->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus); }

bool TextBox::tabStop() const { return widget()->focusPolicy() & Qt::TabFocus; }

void TextBox::setCompactPainting(bool on) { body(this)->compact = on; }

}  // namespace ui
