#pragma once

#include "ui/control.h"

#include <QColor>

namespace ui {

// A label whose caption writes fire `changed` when the caption differs, at once.
class Label : public Control {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const { return caption_; }

    void setBackColor(const QColor& c);
    QColor backColor() const;
    void setForeColor(const QColor& c);
    QColor foreColor() const;
    // Grow or shrink to fit the caption, keeping the top-left corner.
    void setAutoSize(bool on);
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const;
    void setWordWrap(bool on);
    // A fixed single border is black, whatever colour the caption has.
    void setBorderStyle(BorderStyle style);
    BorderStyle borderStyle() const;
    // Where the caption's colour is too close to the back colour to be read, its letters get a
    // thin outline in the opposite shade.
    void setOutlineFaintCaption(bool on);
    bool outlineFaintCaption() const;

signals:
    void changed();

private:
    QString caption_;
    bool autoSize_ = false;
};

}  // namespace ui
