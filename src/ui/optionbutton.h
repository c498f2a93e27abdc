#pragma once

#include <QRadioButton>

namespace ui {

// An option button: selecting it, by the learner or by setValue(true), fires `click`
// at once when it was not selected before.
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(QWidget* parent = nullptr);

    void setValue(bool on) { setChecked(on); }
    bool value() const { return isChecked(); }

signals:
    void click();
};

}  // namespace ui
