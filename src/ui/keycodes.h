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
// Return or the keypad's Enter.
bool isEnterKey(const QKeyEvent& e);
// Alt with a character is an access key and never types, even where no control carries it.
// Ctrl+Alt (AltGr on this keyboard) still types.
bool isAccessKey(const QKeyEvent& e);

}  // namespace ui
