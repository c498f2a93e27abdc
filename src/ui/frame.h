#pragma once

#include "ui/control.h"

#include <QColor>

namespace ui {

// A frame that groups controls inside its sunken box; the controls are made with widget() as
// their parent and placed within the frame.
class Frame : public Control {
    Q_OBJECT
public:
    explicit Frame(QWidget* parent = nullptr);

    void setBackColor(const QColor& c);
    QColor backColor() const;
};

// A horizontal line, one pixel high, across the control's width.
class Line : public Control {
    Q_OBJECT
public:
    explicit Line(QWidget* parent = nullptr);
};

}  // namespace ui
