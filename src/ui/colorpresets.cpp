/*
 * Looks up one of twenty fixed colours by index; the table is built once, on the first call.
 */
#include "ui/colorpresets.h"

namespace ui {

QColor ColorPresets(int index)
{
    static const QColor presets[kColorPresetCount] = {
        {255, 255, 255}, {255, 255, 236}, {255, 255, 221}, {192, 192, 192}, {212, 208, 200},
        {205, 205, 205}, {218, 218, 218}, {230, 230, 230}, {165, 208, 255}, {128, 255, 255},
        {128, 255, 128}, {0, 160, 255},   {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
        {0, 255, 255},   {255, 0, 255},   {0, 150, 0},     {255, 161, 0},   {0, 0, 0}};
    // Any index outside 0 to 19 gives a default QColor, which is invalid.
    return (index >= 0 && index < kColorPresetCount) ? presets[index] : QColor();
}

}  // namespace ui
