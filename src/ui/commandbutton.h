#pragma once

#include <QPushButton>

namespace ui {

// A command button drawn in its own back colour, with its access key and focus mark.
// Enter is left to the form, which presses the focused button at once (see Form).
class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(QWidget* parent = nullptr);

    void setCaption(const QString& caption) { setText(caption); }
    QString caption() const { return text(); }
    void setBackColor(const QColor& c);
    QColor backColor() const { return back_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QColor back_;
};

}  // namespace ui
