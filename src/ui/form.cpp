/*
 * Form is a child window whose size and place are given in twips and converted with px and
 * toTwips. It keeps its own list of menus, a tab order list that it links into Qt's focus chain, a
 * list of buttons that take access keys first, and a default button. Key presses reach event()
 * first, where a preferred button can take its access key, and then keyPressEvent, where Enter
 * clicks the focused or default button. When hosted in a QMdiSubWindow, caption and position also
 * apply to that outer frame. handFocusOn uses the tab order to move the focus on from a control.
 */
#include "ui/form.h"

#include "ui/commandbutton.h"
#include "ui/keycodes.h"
#include "ui/syscolor.h"
#include "ui/twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>

namespace ui {

namespace {

// The action is the connection's context, so the handler goes away with the action; the action is
// returned so callers can chain.
QAction* runs(QAction* a, std::function<void()> handler)
{
    QObject::connect(a, &QAction::triggered, a, [handler = std::move(handler)] { handler(); });
    return a;
}

}  // namespace

Form::Form(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    // Without auto-fill, the Window colour set by setBackColor would not be painted.
    setAutoFillBackground(true);
}

void Form::setClientSizeTwips(int width, int height)
{
    // The form cannot be resized by the user.
    setFixedSize(px(width), px(height));
}

void Form::setCaption(const QString& caption)
{
    setWindowTitle(caption);
    // The subwindow copies the title once when it is adopted, so later captions must reach it here
    // too.
    if (auto* sw = subWindow())
        sw->setWindowTitle(caption);
}

void Form::setBackColor(const QColor& c)
{
    setPaletteColor(this, QPalette::Window, c);
}

QColor Form::backColor() const { return palette().color(QPalette::Window); }

QMenu* Form::addMenu(const QString& title)
{
    // The main window only borrows it for its bar; it goes with the form.
    auto* m = new QMenu(title, this);
    // The menu takes the form's font rather than the main window's.
    m->setFont(font());
    menus_.append(m);
    return m;
}

QAction* addItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut, std::function<void()> handler)
{
    QAction* a = menu->addAction(caption);
    a->setShortcut(shortcut);
    return runs(a, std::move(handler));
}

void Form::addToTabOrder(Control* control)
{
    // A control added twice keeps its first place.
    if (!tabOrder_.contains(control->widget())) {
        tabOrder_.append(control->widget());
        // The others keep their order: only the new last one needs its place.
        if (tabOrder_.size() > 1)
            QWidget::setTabOrder(tabOrder_[tabOrder_.size() - 2], tabOrder_.last());
    }
}

void Form::setTabIndex(Control* control, int p) { setTabIndex(control->widget(), p); }

void Form::setTabIndex(QWidget* control, int p)
{
    tabOrder_.removeAll(control);
    // Taken out first, then clamped to 0..size: with three others, p = 10 puts it last and p = -1
    // puts it first.
    tabOrder_.insert(qBound(0, p, int(tabOrder_.size())), control);
    // An insertion changes neighbours anywhere in the list, so the whole chain is linked again.
    applyTabOrder();
}

void Form::applyTabOrder()
{
    // Each pair puts the later control after the earlier; with zero or one entries nothing is
    // linked.
    for (int i = 1; i < tabOrder_.size(); ++i)
        QWidget::setTabOrder(tabOrder_[i - 1], tabOrder_[i]);
}

void Form::focusFirst()
{
    // If no control can take the focus, the focus stays where it was.
    for (QWidget* w : std::as_const(tabOrder_)) {
        if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void Form::restoreFocus()
{
    QWidget* last = lastFocus_;
    // lastFocus_ is a QPointer, so a destroyed control reads as null. Click-only focus is enough
    // here, unlike focusFirst, which needs TabFocus.
    if (last && last->isVisibleTo(this) && last->isEnabled() && last->focusPolicy() != Qt::NoFocus) {
        if (!last->hasFocus())
            last->setFocus(Qt::ActiveWindowFocusReason);
    } else if (!isAncestorOf(QApplication::focusWidget())) {
        // A focus already somewhere in the form is left alone.
        focusFirst();
    }
}

QAction* Form::addBarCommand(const QString& title, std::function<void()> handler)
{
    // The bar shows a menu's action; one without its popup runs like a plain item.
    QAction* a = addMenu(title)->menuAction();
    // Once its popup is detached, the bar action triggers directly.
    a->setMenu(static_cast<QMenu*>(nullptr));
    return runs(a, std::move(handler));
}

void Form::preferAccessKey(CommandButton* button)
{
    // Buttons are tried in the order they were added; the first that matches wins.
    if (!preferred_.contains(button))
        preferred_.append(button);
}

bool Form::event(QEvent* e)
{
    // Two owners of one access key make Qt only take turns between them; the preferred button
    // takes the key before it becomes a shortcut at all.
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        const QKeySequence pressed(ke->keyCombination());
        for (CommandButton* b : std::as_const(preferred_)) {
            // mnemonic gives the Alt sequence of the caption, so a caption of "&OK" matches Alt+O.
            if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->caption()) == pressed) {
                // On ShortcutOverride only accepting keeps any shortcut from firing, so the
                // KeyPress that follows does the click.
                if (e->type() == QEvent::KeyPress)
                    b->click();
                e->accept();
                return true;
            }
        }
    }
    return QWidget::event(e);
}

QMdiSubWindow* Form::subWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

QSizeF Form::outerSizeTwips() const
{
    const QWidget* outer = subWindow() ? static_cast<const QWidget*>(subWindow()) : this;
    return {toTwips(outer->width()), toTwips(outer->height())};
}

void Form::moveTwips(double left, double top)
{
    // The requested place is stored as given, not read back from the widget.
    posTwips_ = {left, top};
    QWidget* outer = subWindow() ? static_cast<QWidget*>(subWindow()) : this;
    QPoint at(px(left), px(top));
    // A scrolled workspace has moved its contents' origin.
    if (const QMdiArea* area = subWindow() ? subWindow()->mdiArea() : nullptr)
        at -= QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
    // With a horizontal scroll value of 50, the frame lands 50 pixels further left in the
    // viewport, which is the same place in the workspace.
    outer->move(at);
}

void Form::CentreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // This centres on the primary screen, whatever screen the form is on. A screen 15360 twips
    // wide and an outer width of 6000 give a left of 4680; a form larger than the screen gets a
    // negative place.
    const QSizeF screenTw(toTwips(screen->geometry().width()), toTwips(screen->geometry().height()));
    const QSizeF outer = outerSizeTwips();
    moveTwips((screenTw.width() - outer.width()) / 2, (screenTw.height() - outer.height()) / 2);
}

void Form::Unload()
{
    // MdiFrame sets its subwindows to delete on close, so closing the frame rather than the form
    // ends both.
    if (auto* sw = subWindow())
        sw->close();
    else
        close();
}

void Form::keyPressEvent(QKeyEvent* e)
{
    // Enter presses the focused button, or else the default one, at once: keys typed right
    // after it go where the click put the focus.
    if (isEnterKey(*e)) {
        auto* focused = controlOf<CommandButton>(QApplication::focusWidget());
        // Focus on a non-button, or on a button of another window, falls back to the default
        // button.
        CommandButton* target = focused && isAncestorOf(focused->widget()) ? focused : default_;
        // With no clickable target, Enter goes on to QWidget's handling.
        if (target && target->isVisible() && target->isEnabled()) {
            target->click();
            return;
        }
    }
    QWidget::keyPressEvent(e);
}

void Form::closeEvent(QCloseEvent* e)
{
    // The subwindow's close and the form's own close can both arrive; the flag lets `closing` be
    // emitted only once, and it is never reset.
    if (!closing_) {
        closing_ = true;
        emit closing(this);
    }
    // A close is always accepted; nothing here can cancel it.
    e->accept();
}

// The form knows the tab order and the default button.
void handFocusOn(QWidget* leaving)
{
    Form* form = nullptr;
    // The search starts at the parent, so the Form nearest above the control is found.
    for (QWidget* w = leaving->parentWidget(); w && !form; w = w->parentWidget())
        form = qobject_cast<Form*>(w);
    if (!form)
        return;
    const QList<QWidget*>& order = form->tabOrder();
    const qsizetype at = order.indexOf(leaving);
    // A control outside the tab order moves no focus.
    if (at < 0)
        return;
    const QWidget* preset = form->defaultButton() ? form->defaultButton()->widget() : nullptr;
    QWidget* fallback = nullptr;
    for (qsizetype i = 1; i < order.size(); ++i) {
        // This wraps around and skips the leaving control itself: with [a,b,c,d] and c leaving, it
        // visits d, a, b.
        QWidget* w = order[(at + i) % order.size()];
        if (!w->isVisibleTo(form) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        // The default button is taken only when no other control can take the focus.
        if (w != preset) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
        fallback = w;
    }
    if (fallback)
        fallback->setFocus(Qt::TabFocusReason);
}

}  // namespace ui
