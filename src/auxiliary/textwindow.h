#pragma once

#include "ui/form.h"

#include <QRect>
#include <QSize>

namespace ui {
class CommandButton;
class TextField;
}  // namespace ui

namespace auxiliary {

// A window that shows one of our long texts in a large field, with its close button and any
// others lying over the field's lower right corner. Its own close commands unload it and lead
// on to the lesson chooser; the close box and Ctrl+F4 close it and show nothing.
class TextWindow : public ui::Form {
    Q_OBJECT
public:
    ui::TextField* textField() const { return field_; }
    ui::CommandButton* closeButton() const { return close_; }

protected:
    // Places in twips.
    struct Layout {
        QString caption;
        QSize client;
        QRect field;
        QString closeCaption;
        QRect closeButton;
    };
    // Makes the field (first in the tab order, behind everything made later) and the close
    // button in the menu colour (second).
    TextWindow(const QString& name, const Layout& layout);

    // The load: centred on the screen, the field holding text.
    void loadText(const QString& text);
    // Unloads the window, then shows the lesson chooser in its place.
    void closeToChooser();

private:
    ui::TextField* field_ = nullptr;
    ui::CommandButton* close_ = nullptr;
};

}  // namespace auxiliary
