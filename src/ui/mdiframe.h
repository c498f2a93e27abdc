#pragma once

#include "pictures/picture.h"

#include <QHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>

#include <future>

class QShortcut;

namespace ui {

class Form;
struct MdiFrameTestAccess;

// The workspace: paints the back colour everywhere and the picture once, at its own size, in
// the middle of what shows; scroll bars reach the windows that lie beyond it.
// Every picture it gets draws quickly: our own drawings, or the part of an outside picture
// that a reader process rendered for this screen.
class Workspace : public QMdiArea {
    Q_OBJECT
public:
    explicit Workspace(QWidget* parent = nullptr);

    void setPicture(pictures::Picture picture);
    pictures::Picture picture() const { return picture_; }
    void setBackColor(const QColor& c);
    QColor backColor() const { return back_; }
    // Where the picture stands in the viewport, in logical pixels.
    QRectF pictureRect() const;
    // The screen an outside picture is rendered for before it is set.
    pictures::Screen pictureScreen() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void renderFirstFrame();

    pictures::Picture picture_;
    QColor back_;
    // A picture set before the window first shows is rendered beside the creation of the
    // windows for the first paint, which would otherwise wait for it; later paints draw it.
    std::future<QImage> firstFrame_;
    QRect firstPart_;
    QSizeF firstSize_;
};

// The multiple-document main window. The active child's menus stand in its menu bar;
// Ctrl+F4 closes the active child, Ctrl+F6 activates the next and Alt+Minus opens its window
// menu, without any handler. A minimised child that the keyboard makes active is restored, and
// a child made active again or restored by any path gives the focus back to the control that
// had it; minimising the active child activates the one active before it. The workspace
// scrolls to show the active child and the control with the focus; a child keeps its place in
// the workspace, not in what shows of it. While a child holds the input (Form::holdInput),
// the other children take none and cannot be made active, and the pointer waits over them.
// Maximised without a window manager, the frame fills the screen itself.
class MdiFrame : public QMainWindow {
    Q_OBJECT
public:
    MdiFrame();
    ~MdiFrame() override;

    QMdiSubWindow* adopt(Form* form);
    // Makes a child the active one, as a click on it would.
    void activate(QMdiSubWindow* sw);

    // The background: the back colour everywhere, the picture once in the middle of what shows.
    void setPicture(pictures::Picture picture);
    pictures::Picture Picture() const;
    void setBackColor(const QColor& c);
    QColor BackColor() const;
    // The screen an outside picture is rendered for before it is set.
    pictures::Screen pictureScreen() const;

    // The workspace's size when the window is restored, in twips (the menu bar comes on top).
    void setClientSizeTwips(int width, int height);

    QMenu* addOwnMenu(const QString& title);
    const QList<QMenu*>& ownMenus() const { return ownMenus_; }
    // The menus now in the bar: the active child's, or the frame's own when no child is open.
    QList<QMenu*> currentMenus() const;
    Form* activeForm() const;

    virtual void MDIForm_Load() {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    friend struct MdiFrameTestAccess;
    Workspace* workspace() const { return area_; }

    void updateMenus();
    void updateFrameKeys();
    void childActivated(QMdiSubWindow* sw);
    void childStateChanged(QMdiSubWindow* sw, Qt::WindowStates was, Qt::WindowStates now);
    void holdInputFor(Form* form);
    void releaseInput(Form* form);
    QPoint scrolled() const;
    bool heldFrom(QObject* receiver, QEvent* e) const;
    void updateHeldCursor(QObject* entered);
    void focusMoved(QWidget* now);
    void bringIntoView(QMdiSubWindow* sw);
    void scrollTo(const QRect& r);

    Workspace* area_;
    QList<QMenu*> ownMenus_;
    QList<QPointer<QMenu>> shown_;
    QShortcut* closeChild_;
    QShortcut* nextChild_;
    QShortcut* windowMenu_;
    QRect restored_;              // where the window goes back to when maximised by us
    bool keyboardInput_ = false;  // the last input came from the keyboard, not the mouse
    QPointer<QWidget> clickFocused_;  // the widget the last focus change gave the focus to, if a click did
    QHash<const QMdiSubWindow*, QPoint> places_;  // each child's place in the workspace, while not minimised
    QHash<const QMdiSubWindow*, QPoint> restoreAt_;  // a minimised child's place before
    QPointer<Form> holder_;
    bool waitCursor_ = false;  // the holder's cursor is the waiting one
};

}  // namespace ui
