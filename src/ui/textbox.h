#pragma once

#include <QLineEdit>

namespace ui {

// A single-line text box. `keyDown` comes before the text change of the same keystroke;
// `changed` fires on every change of the text, typed or written, none for the same text.
// Enter is left to the form (its default button).
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    void setForeColor(const QColor& c);
    QColor foreColor() const;
    // Draw the text centred across the whole box; narrow cells have no room for margins.
    void setCompactPainting(bool on) { compact_ = on; }

signals:
    void keyDown(int keyCode, int shift);
    void changed();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QString held_;
    bool compact_ = false;
};

}  // namespace ui
