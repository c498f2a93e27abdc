#pragma once

#include <QFont>
#include <QObject>
#include <QRect>
#include <QWidget>

namespace ui {

class Control;

enum class BorderStyle { None, FixedSingle };

// The widget side of a control: tells the control when the widget goes first (its parent
// deletes it), before Qt deletes the control with the widget's children.
class ControlLink {
public:
    ControlLink() = default;
    ControlLink(const ControlLink&) = delete;
    ControlLink& operator=(const ControlLink&) = delete;
    virtual ~ControlLink();

private:
    friend class Control;
    Control* control_ = nullptr;
};

// What every control has: place and size, font, visibility, Enabled, tooltip and focus.
// A control is the program's handle on one Qt widget, so a window reaches the widget only
// through the control's properties and none of its writes skips the control's events.
// widget() is the one way to the widget itself, for what must hand it to Qt: the tab order,
// key and mouse events in tests. The control lives as long as its widget: it goes with the
// widget's parent, and a control made without a parent deletes its widget itself.
class Control : public QObject {
    Q_OBJECT
public:
    ~Control() override;

    QWidget* widget() const { return widget_; }

    void setGeometry(int x, int y, int width, int height);
    QRect geometry() const { return widget_->geometry(); }
    QPoint pos() const { return widget_->pos(); }
    int x() const { return widget_->x(); }
    int y() const { return widget_->y(); }
    int width() const { return widget_->width(); }
    int height() const { return widget_->height(); }
    void resize(int width, int height);

    void setFont(const QFont& font);
    QFont font() const { return widget_->font(); }

    void setVisible(bool on);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    // Shown within its window (the window itself may still be hidden).
    bool isVisible() const { return widget_->isVisible(); }
    bool isHidden() const { return widget_->isHidden(); }

    // Disabling the control that has the focus hands the focus on to the next control of the
    // window's tab order that can take it, wrapping round, but past the window's default button
    // (to that one only when nothing else can take it): the learner who pressed a button from
    // the keyboard goes on where they were, and the next Enter does not end up on the default
    // command (often the one that closes the window) because of the hand-off.
    void setEnabled(bool on);
    bool isEnabled() const { return widget_->isEnabled(); }

    void setToolTip(const QString& text);
    QString toolTip() const { return widget_->toolTip(); }

    void setFocus(Qt::FocusReason reason = Qt::OtherFocusReason);
    bool hasFocus() const { return widget_->hasFocus(); }

protected:
    // Takes the widget, which must also be a ControlLink, as this control's own.
    template <class W>
    explicit Control(W* widget) : Control(widget, widget)
    {
    }

private:
    Control(QWidget* widget, ControlLink* link);
    friend class ControlLink;

    QWidget* widget_;
    ControlLink* link_;
};

// Gives the focus of a control about to be disabled to the next one in its form's tab order
// (see Control::setEnabled); the form, which holds that order, does it.
void handFocusOn(QWidget* leaving);

// The control a widget belongs to, or nullptr.
template <class C>
C* controlOf(const QWidget* widget)
{
    return widget ? widget->findChild<C*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace ui
