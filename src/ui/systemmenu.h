#pragma once

#include <QMenu>
#include <QPointer>

class QMdiSubWindow;

namespace ui {

// A child window's own window menu: restore, move with the arrow keys, minimise, close.
// Items follow the window's state when the menu opens; a fixed window has no size or maximise.
class SystemMenu : public QMenu {
    Q_OBJECT
public:
    explicit SystemMenu(QMdiSubWindow* window);

    QAction* restoreItem() const { return restore_; }
    QAction* moveItem() const { return move_; }
    QAction* minimizeItem() const { return minimize_; }
    QAction* closeItem() const { return close_; }

    // Arrow keys move the window, Enter keeps the place, Esc puts it back.
    void startKeyboardMove();
    bool keyboardMoving() const { return moving_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void updateItems();
    void endKeyboardMove(bool keep);

    QPointer<QMdiSubWindow> window_;
    QAction* restore_;
    QAction* move_;
    QAction* minimize_;
    QAction* close_;
    QPoint moveStart_;
    bool moving_ = false;
};

}  // namespace ui
