#pragma once

class QKeyEvent;

namespace ui {

enum ShiftMask { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };
inline constexpr int kKeySpace = 32;
inline constexpr int kKeyReturn = 13;
inline constexpr int kKeyBack = 8;

// Classic virtual-key code of a key press (letters as capitals, space 32, Enter 13); 0 if none.
int virtualKeyCode(const QKeyEvent& e);
// Shift 1, Ctrl 2, Alt 4.
int shiftState(const QKeyEvent& e);

}  // namespace ui
