#pragma once

#include <QRadioButton>

namespace ui {

// An option button: selecting it, by the learner or by setValue(true), fires `click`
// at once when it was not selected before. As in any option group, only the selected
// button is a tab stop, and the arrow keys select the next or previous button of the group
// (wrapping round); the focus moves first, so the click's handler may move it on.
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(QWidget* parent = nullptr);

    void setValue(bool on) { setChecked(on); }
    bool value() const { return isChecked(); }

signals:
    void click();

protected:
    void checkStateSet() override;
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void updateTabStop();
};

}  // namespace ui
