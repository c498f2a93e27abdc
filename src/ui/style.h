#pragma once

class QStyle;

namespace ui {

// The program's style: Fusion, whose standard icons are read when they are first drawn. Qt
// makes some of them with every menu bar and child window, and reading the first one loads
// every image plugin to ask which one can read it; most are never drawn.
QStyle* createStyle();

}  // namespace ui
