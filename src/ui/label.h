#pragma once

#include <QLabel>

namespace ui {

// A label whose caption writes fire `changed` when the caption differs, at once.
class Label : public QLabel {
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

signals:
    void changed();

private:
    QString caption_;
    bool autoSize_ = false;
};

}  // namespace ui
