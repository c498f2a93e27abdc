#pragma once

#include "ui/control.h"

namespace ui {

// An option button: selecting it, by the learner or by setValue(true), fires `click`
// at once when it was not selected before. As in any option group, only the selected
// button is a tab stop, and the arrow keys select the next or previous button of the group
// (wrapping round); the focus moves first, so the click's handler may move it on.
class OptionButton : public Control {
    Q_OBJECT
public:
    explicit OptionButton(QWidget* parent = nullptr);

    void setValue(bool on);
    bool value() const;
    // The selection a window is created with: set without the click, as no one chose it.
    void setInitialValue(bool on);

signals:
    void click();
    // The learner chose the button (mouse or keys), also when it was selected already.
    void chosen();
};

}  // namespace ui
