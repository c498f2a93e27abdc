/*
 * Control and the widget's ControlLink hold pointers to each other, and whichever is destroyed
 * first clears the other's, so neither deletes the widget twice.
 */
#include "ui/control.h"

namespace ui {

ControlLink::~ControlLink()
{
    if (control_) {
        // The widget is going first; the control's destructor, which follows, then leaves it
        // alone.
        control_->widget_ = nullptr;
        control_->link_ = nullptr;
    }
}

Control::Control(QWidget* widget, ControlLink* link) : QObject(widget), widget_(widget), link_(link)
{
    link_->control_ = this;
}

Control::~Control()
{
    // Still here: the control was deleted first (one made on the stack), and takes its widget.
    if (widget_) {
        link_->control_ = nullptr;
        // Detaching from the widget first keeps the widget from deleting this control again among
        // its children.
        setParent(nullptr);
        delete widget_;
    }
}

void Control::setGeometry(int x, int y, int width, int height) { widget_->setGeometry(x, y, width, height); }

void Control::resize(int width, int height) { widget_->resize(width, height); }

void Control::setFont(const QFont& font) { widget_->setFont(font); }

void Control::setVisible(bool on) { widget_->setVisible(on); }

void Control::setToolTip(const QString& text) { widget_->setToolTip(text); }

void Control::setFocus(Qt::FocusReason reason) { widget_->setFocus(reason); }

void Control::setEnabled(bool on)
{
    if (!on && widget_->hasFocus())
        handFocusOn(widget_);
    widget_->setEnabled(on);
}

}  // namespace ui
