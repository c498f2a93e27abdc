#pragma once

#include "ui/control.h"

#include <QColor>

namespace ui {

// A command button drawn in its own back colour, with its access key and focus mark.
// Enter is left to the form, which presses the focused button at once (see Form).
class CommandButton : public Control {
    Q_OBJECT
public:
    explicit CommandButton(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const;
    void setBackColor(const QColor& c);
    QColor backColor() const;

    // Presses the button as a click of the learner's would.
    void click();

signals:
    void clicked();
};

}  // namespace ui
