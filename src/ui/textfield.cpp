#include "ui/textfield.h"

#include "ui/keycodes.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextFrame>

namespace ui {

namespace {

constexpr int kGap = 6;  // a little air between the caret's line and the controls over the field

}  // namespace

TextField::TextField(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
}

void TextField::setLocked(bool on)
{
    setReadOnly(on);
    if (on)
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TextField::keepClearOf(std::initializer_list<QWidget*> covers)
{
    for (QWidget* w : covers)
        covers_.append(w);
}

int TextField::coveredFrom() const
{
    int top = -1;
    for (const QWidget* w : covers_)
        if (w && !w->isHidden() && (top < 0 || w->y() < top))
            top = w->y();
    return top;
}

void TextField::writeText(const QString& text)
{
    setPlainText(text);
    const int top = coveredFrom();
    if (top < 0)
        return;
    QTextFrame* root = document()->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    format.setBottomMargin(y() + height() - top);
    root->setFrameFormat(format);
}

void TextField::keyPressEvent(QKeyEvent* e)
{
    if (isAccessKey(*e)) {
        e->ignore();
        return;
    }
    if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier && !isReadOnly()) {
        setOverwriteMode(!overwriteMode());
        // A wide caret shows that typing overwrites.
        setCursorWidth(overwriteMode() ? fontMetrics().averageCharWidth() : 1);
        return;
    }
    QTextEdit::keyPressEvent(e);
    keepCaretClear();
}

void TextField::keepCaretClear()
{
    const int top = coveredFrom();
    if (top < 0 || !parentWidget())
        return;
    const int limit = viewport()->mapFrom(parentWidget(), QPoint(0, top)).y();
    const int below = cursorRect().bottom() + kGap - limit;
    if (below > 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + below);
    else if (textCursor().atStart())
        verticalScrollBar()->setValue(0);  // the top margin too, as at opening
}

}  // namespace ui
