#pragma once

#include "pictures/picture.h"
#include "ui/control.h"

#include <QPixmap>

namespace ui {

// An image control: shows its picture stretched to fill it, drawn once into a pixmap of the
// screen's pixel ratio. It takes no focus; a left click on it fires `click`.
class Image : public Control {
    Q_OBJECT
public:
    explicit Image(QWidget* parent = nullptr);

    void setPicture(pictures::Picture picture);
    pictures::Picture picture() const;
    // The pixmap as painted; null until the first paint.
    QPixmap pixmap() const;

signals:
    void click();
};

}  // namespace ui
