#pragma once

#include "ui/control.h"

#include <QColor>

#include <initializer_list>

namespace ui {

enum class ScrollBars { None, Vertical };

// A multi-line plain text field: long lines wrap, Tab leaves it, Insert switches to overwriting
// and back, and Alt with a character is an access key, never typing. Controls may lie over its
// lower part; moving the caret with the keys keeps its line clear of them.
class TextField : public Control {
    Q_OBJECT
public:
    explicit TextField(QWidget* parent = nullptr);

    // Read-only, while the caret still moves and selects for reading.
    void setLocked(bool on);
    bool locked() const;
    void setScrollBars(ScrollBars bars);
    ScrollBars scrollBars() const;
    void setBackColor(const QColor& c);
    QColor backColor() const;

    // Controls of the same window that lie over the field's lower part.
    void keepClearOf(std::initializer_list<Control*> covers);
    // Replaces the whole text; room below the last line lets the reader scroll it clear of the
    // controls that lie over the field.
    void writeText(const QString& text);
    QString text() const;
};

}  // namespace ui
