#pragma once

#include "ui/picture.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QPixmap>

class QShortcut;

namespace ui {

class Form;

// The workspace: paints the back colour everywhere and the picture once, at its own size.
class Workspace : public QMdiArea {
    Q_OBJECT
public:
    explicit Workspace(QWidget* parent = nullptr);

    void setPicture(Picture picture);
    Picture picture() const { return picture_; }
    void setBackColor(const QColor& c);
    QColor backColor() const { return back_; }
    // Where the picture stands in the viewport, in logical pixels.
    QRectF pictureRect() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Picture picture_;
    QColor back_;
    QPixmap cache_;  // a part of the picture, at the screen's pixel ratio
    QRect cachePart_;  // that part, in the picture's own logical pixels
    QSizeF cacheSize_;
};

// The multiple-document main window. The active child's menus stand in its menu bar;
// Ctrl+F4 closes the active child and Ctrl+F6 activates the next, without any handler.
class MdiFrame : public QMainWindow {
    Q_OBJECT
public:
    MdiFrame();
    ~MdiFrame() override;

    Workspace* workspace() const { return area_; }
    QMdiSubWindow* adopt(Form* form);

    QMenu* addOwnMenu(const QString& title);
    const QList<QMenu*>& ownMenus() const { return ownMenus_; }
    // The menus now in the bar: the active child's, or the frame's own when no child is open.
    QList<QMenu*> currentMenus() const;
    Form* activeForm() const;

    virtual void MDIForm_Load() {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void updateMenus();
    void updateFrameKeys();

    Workspace* area_;
    QList<QMenu*> ownMenus_;
    QList<QMenu*> shown_;
    QShortcut* closeChild_;
    QShortcut* nextChild_;
};

}  // namespace ui
