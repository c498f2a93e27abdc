/*
 * Presents a multi-line plain text editor whose lower part may be covered by other controls of the
 * same window. TextField forwards its settings to TextFieldBody, a QTextEdit that wraps at the
 * widget width, never accepts rich text, and lets Tab move the focus. Controls registered through
 * keepClearOf are held as guarded pointers, and coveredFrom finds the highest top among the
 * visible ones. After each key press the view scrolls so the caret's line, plus kGap, stays above
 * that top. writeText gives the document a bottom margin as tall as the covered strip, and it only
 * does so when covering controls were registered before the call.
 */
#include "ui/textfield.h"

#include "ui/keycodes.h"
#include "ui/syscolor.h"

#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QScrollBar>
#include <QTextEdit>
#include <QTextFrame>

namespace ui {

namespace {

constexpr int kGap = 6;  // a little air between the caret's line and the controls over the field

class TextFieldBody : public QTextEdit, public ControlLink {
public:
    explicit TextFieldBody(QWidget* parent) : QTextEdit(parent)
    {
        setAcceptRichText(false);
        setTabChangesFocus(true);
        setLineWrapMode(QTextEdit::WidgetWidth);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFocusPolicy(Qt::StrongFocus);
    }

    // Guarded pointers become null when a covering control is deleted, so coveredFrom skips it and
    // does not read a destroyed widget.
    QList<QPointer<QWidget>> covers;

    // The highest top of the covering controls, in the parent's pixels; -1 without any.
    int coveredFrom() const
    {
        // Hidden or deleted controls do not count, and the smallest y wins: covers at y 300 and y
        // 250 give 250. The y values are taken in each cover's own parent, so the same-window rule
        // matters here.
        int top = -1;
        for (const QWidget* w : covers)
            if (w && !w->isHidden() && (top < 0 || w->y() < top))
                top = w->y();
        return top;
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (isAccessKey(*e)) {
            e->ignore();
            return;
        }
        // Only a bare Insert toggles the mode. With a modifier, or in a locked field, the key goes
        // on to QTextEdit.
        if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier && !isReadOnly()) {
            setOverwriteMode(!overwriteMode());
            // A wide caret shows that typing overwrites.
            setCursorWidth(overwriteMode() ? fontMetrics().averageCharWidth() : 1);
            return;
        }
        QTextEdit::keyPressEvent(e);
        // Runs after QTextEdit has handled the key, so cursorRect already shows where the caret
        // moved to. Mouse clicks do not pass through here.
        keepCaretClear();
    }

private:
    void keepCaretClear()
    {
        const int top = coveredFrom();
        if (top < 0 || !parentWidget())
            return;
        // Maps the covers' top from the parent into viewport coordinates, the same space as
        // cursorRect. For example, with a limit of 200 and a caret bottom of 198, below is 198 + 6
        // - 200 = 4, so the view scrolls down 4 pixels.
        const int limit = viewport()->mapFrom(parentWidget(), QPoint(0, top)).y();
        const int below = cursorRect().bottom() + kGap - limit;
        if (below > 0)
            verticalScrollBar()->setValue(verticalScrollBar()->value() + below);
        else if (textCursor().atStart())
            verticalScrollBar()->setValue(0);  // the top margin too, as at opening
    }
};

TextFieldBody* body(const TextField* f) { return static_cast<TextFieldBody*>(f->widget()); }

}  // namespace

TextField::TextField(QWidget* parent) : Control(new TextFieldBody(parent)) {}

void TextField::setLocked(bool on)
{
    // After read-only is set, selection by keyboard is added so the arrow keys still move the
    // caret through the text.
    body(this)->setReadOnly(on);
    if (on)
        body(this)->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

bool TextField::locked() const { return body(this)->isReadOnly(); }

void TextField::setScrollBars(ScrollBars bars)
{
    body(this)->setVerticalScrollBarPolicy(bars == ScrollBars::Vertical ? Qt::ScrollBarAlwaysOn
                                                                         : Qt::ScrollBarAlwaysOff);
}

ScrollBars TextField::scrollBars() const
{
    return body(this)->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ? ScrollBars::Vertical : ScrollBars::None;
}

void TextField::setBackColor(const QColor& c) { setPaletteColor(widget(), QPalette::Base, c); }

QColor TextField::backColor() const { return widget()->palette().color(QPalette::Base); }

void TextField::keepClearOf(std::initializer_list<Control*> covers)
{
    // Appends and never clears, so calling it twice adds more covers. Duplicates change nothing,
    // because coveredFrom takes the minimum.
    for (Control* c : covers)
        body(this)->covers.append(c->widget());
}

void TextField::writeText(const QString& text)
{
    TextFieldBody* f = body(this);
    f->setPlainText(text);
    const int top = f->coveredFrom();
    if (top < 0)
        return;
    QTextFrame* root = f->document()->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    // The margin is the field's bottom minus the highest cover top, both in parent pixels. A field
    // at y 100 that is 300 high ends at 400, and a cover at 320 gives 80 pixels of room below the
    // last line.
    format.setBottomMargin(f->y() + f->height() - top);
    root->setFrameFormat(format);
}

QString TextField::text() const { return body(this)->toPlainText(); }

}  // namespace ui
