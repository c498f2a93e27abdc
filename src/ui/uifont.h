#pragma once

#include <QFont>

namespace ui {

// Every window font goes through here, so captions keep the metrics they were laid out for.
QFont uiFont(double pointSize, bool bold = false);
QString uiFontFamily();

}  // namespace ui
