#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>

class QMdiSubWindow;
class QMenu;
class QAction;
class QKeySequence;

namespace ui {

class CommandButton;
class Control;

// A child window of the main window: fixed border, client size in twips, its own menus
// (shown in the main window's bar while it is active), a default button for Enter, and a
// tab order set by tab index. Created by the registry on show, destroyed on unload.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(const QString& name, QWidget* parent = nullptr);

    QString formName() const { return objectName(); }

    // The load handler; the registry runs it once, after creation and before the first show.
    virtual void Form_Load() {}

    void setClientSizeTwips(int width, int height);
    void setCaption(const QString& caption);
    QString caption() const { return windowTitle(); }
    void setBackColor(const QColor& c);
    QColor backColor() const;

    void setDefaultButton(CommandButton* b) { default_ = b; }
    CommandButton* defaultButton() const { return default_; }

    // Title bar without system menu and buttons (the chooser's).
    void setBareTitleBar(bool bare) { bare_ = bare; }
    bool bareTitleBar() const { return bare_; }

    // A menu of this window, in the bar's order; it belongs to the window and its items come
    // from addItem.
    QMenu* addMenu(const QString& title);
    const QList<QMenu*>& menus() const { return menus_; }

    // Classic tab index: take the control out of the tab order and put it back at place p.
    void setTabIndex(Control* control, int p);
    void addToTabOrder(Control* control);
    const QList<QWidget*>& tabOrder() const { return tabOrder_; }
    // Focus the first control of the tab order that can take it.
    void focusFirst();
    // The control that last had the focus while the window was active; the window gives it the
    // focus back when it becomes active again, or its first control if it can no longer take it.
    void rememberFocus(QWidget* control) { lastFocus_ = control; }
    void restoreFocus();

    // A command that stands on the menu bar itself, with no items below it: a click, its access
    // key or Enter on it runs it, and passing over it runs nothing.
    QAction* addBarCommand(const QString& title, std::function<void()> handler);
    // Where a button and a menu title share an access key, the button takes it while it can be
    // pressed; otherwise the menu opens.
    void preferAccessKey(CommandButton* button);

    // Position of the window's outer frame in the main window's client area, in twips.
    void moveTwips(double left, double top);
    QPointF positionTwips() const { return posTwips_; }
    QSizeF outerSizeTwips() const;
    void CentreOnScreen();

    QMdiSubWindow* subWindow() const;

    // Unload: the window closes and is destroyed later; no handler runs.
    void Unload();

    // While a command of this window runs on and ends with a notice, the other windows take
    // no input, so that the notice finds the learner here.
    void holdInput(bool hold) { emit inputHeld(this, hold); }

signals:
    void closing(ui::Form* form);
    void inputHeld(ui::Form* form, bool held);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void applyTabOrder();
    void setTabIndex(QWidget* control, int p);

    CommandButton* default_ = nullptr;
    QList<QMenu*> menus_;
    QList<QWidget*> tabOrder_;
    QList<CommandButton*> preferred_;
    QPointer<QWidget> lastFocus_;
    QPointF posTwips_;
    bool bare_ = false;
    bool closing_ = false;
};

// A menu command: the caption with its access key after '&', a shortcut (none when empty) and
// the handler it runs when chosen. The item belongs to its menu.
QAction* addItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut, std::function<void()> handler);

}  // namespace ui
