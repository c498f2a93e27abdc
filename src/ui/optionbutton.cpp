#include "ui/optionbutton.h"

namespace ui {

OptionButton::OptionButton(QWidget* parent) : QRadioButton(parent)
{
    setAutoExclusive(true);  // siblings form one group
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (on)
            emit click();
    });
}

}  // namespace ui
