#pragma once

#include <QString>

class QWidget;

namespace ui {
class CommandButton;
}

namespace auxiliary {

// One of our long texts from the resources: one line per file line, shown with CR LF between
// the lines and none at the end.
QString readWindowText(const QString& resourcePath);

// A bold 8.25 pt command button at a place given in twips.
ui::CommandButton* makeButton(QWidget* parent, const QString& caption, int left, int top, int width, int height);

}  // namespace auxiliary
