#pragma once

#include "ui/control.h"

#include <QColor>

namespace ui {

// A single-line text box. `keyDown` comes before the text change of the same keystroke;
// `changed` fires on every change of the text, typed or written, none for the same text.
// Enter is left to the form (its default button).
class TextBox : public Control {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    void setForeColor(const QColor& c);
    QColor foreColor() const;
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const;
    void setBorderStyle(BorderStyle style);
    BorderStyle borderStyle() const;
    // Whether Tab stops at the box; a click still puts the caret in it.
    void setTabStop(bool on);
    bool tabStop() const;
    // Draw the text centred across the whole box; narrow cells have no room for margins.
    void setCompactPainting(bool on);

signals:
    void keyDown(int keyCode, int shift);
    void changed();
};

}  // namespace ui
