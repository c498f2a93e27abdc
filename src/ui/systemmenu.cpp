/*
 * Builds a child window's system menu with restore, move, minimise and close items, enabling
 * restore or minimise each time it opens, according to whether the window is minimised. The move
 * item starts a keyboard move: an application-wide event filter takes every key, and the arrows
 * move the window by its single or page step. Return or Enter keeps the new place and Escape puts
 * the window back where the move began. A mouse press, or the application losing activation, ends
 * the move and keeps the place.
 */
#include "ui/systemmenu.h"

#include "ui/form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>

namespace ui {

SystemMenu::SystemMenu(QMdiSubWindow* window) : QMenu(window), window_(window)
{
    // The menu belongs to the window, so its items never outlive it.
    restore_ = addItem(this, QStringLiteral("&Wiederherstellen"), {}, [window] { window->showNormal(); });
    move_ = addItem(this, QStringLiteral("&Verschieben"), {}, [this] { startKeyboardMove(); });
    minimize_ = addItem(this, QStringLiteral("Mi&nimieren"), {}, [window] { window->showMinimized(); });
    addSeparator();
    // The frame binds Ctrl+F4 for whichever child is active; the menu only shows it.
    close_ = addItem(this,
                     QStringLiteral("&Schliessen\t%1").arg(QKeySequence(Qt::CTRL | Qt::Key_F4).toString(
                         QKeySequence::NativeText)),
                     {}, [window] { window->close(); });
    connect(this, &QMenu::aboutToShow, this, &SystemMenu::updateItems);
    // Also run once here, so the items start in the right state before the menu is first shown.
    updateItems();
}

void SystemMenu::updateItems()
{
    const bool minimized = window_ && window_->isMinimized();
    restore_->setEnabled(minimized);
    minimize_->setEnabled(!minimized);
}

void SystemMenu::startKeyboardMove()
{
    // A second start during a move would overwrite the starting point that Escape returns to.
    if (!window_ || moving_)
        return;
    moving_ = true;
    moveStart_ = window_->pos();
    // Filtering the whole application catches the keys whichever widget has the focus.
    qApp->installEventFilter(this);
}

void SystemMenu::endKeyboardMove(bool keep)
{
    qApp->removeEventFilter(this);
    moving_ = false;
    if (!keep && window_)
        window_->move(moveStart_);
}

bool SystemMenu::eventFilter(QObject* watched, QEvent* e)
{
    if (!moving_ || !window_)
        return QMenu::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::ShortcutOverride:
        // While moving, every key belongs to the move, menu shortcuts included.
        e->accept();
        return true;
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(e);
        // Ctrl with an arrow moves by the page step instead of the single step.
        const int step = ke->modifiers() & Qt::ControlModifier ? window_->keyboardPageStep()
                                                                : window_->keyboardSingleStep();
        QPoint delta;
        switch (ke->key()) {
        case Qt::Key_Left: delta = {-step, 0}; break;
        case Qt::Key_Right: delta = {step, 0}; break;
        case Qt::Key_Up: delta = {0, -step}; break;
        case Qt::Key_Down: delta = {0, step}; break;
        case Qt::Key_Return:
        case Qt::Key_Enter: endKeyboardMove(true); return true;
        case Qt::Key_Escape: endKeyboardMove(false); return true;
        // Other keys are swallowed so that they reach no widget during the move.
        default: return true;
        }
        window_->move(window_->pos() + delta);
        return true;
    }
    case QEvent::KeyRelease:
        // Releases are swallowed too, so no widget sees the release of a key whose press the move
        // took.
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::ApplicationDeactivate:
        endKeyboardMove(true);
        // The press is not eaten: after the move ends, it goes on to its target.
        break;
    default: break;
    }
    return QMenu::eventFilter(watched, e);
}

}  // namespace ui
