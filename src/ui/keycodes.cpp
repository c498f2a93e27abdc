/*
 * Turns Qt key events into classic virtual-key codes and a shift bitmask, and tests whether a key
 * is Enter or an access key.
 */
#include "ui/keycodes.h"

#include <QKeyEvent>

namespace ui {

int virtualKeyCode(const QKeyEvent& e)
{
    const int k = e.key();
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9) || k == Qt::Key_Space)
        return k;  // Qt shares the ASCII codes here
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return kKeyBack;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return kKeyReturn;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    // Any key not listed, such as an accented letter, gives 0.
    default: return 0;
    }
}

int shiftState(const QKeyEvent& e)
{
    const auto m = e.modifiers();
    // Bits combine: Ctrl+Shift gives 1 | 2 = 3.
    return (m & Qt::ShiftModifier ? kShiftMask : 0) | (m & Qt::ControlModifier ? kCtrlMask : 0)
         | (m & Qt::AltModifier ? kAltMask : 0);
}

bool isEnterKey(const QKeyEvent& e)
{
    return e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter;
}

bool isAccessKey(const QKeyEvent& e)
{
    const Qt::KeyboardModifiers m = e.modifiers();
    // Requiring text excludes a press of Alt alone.
    return (m & Qt::AltModifier) && !(m & Qt::ControlModifier) && !e.text().isEmpty();
}

}  // namespace ui
