#pragma once

#include "metafile/drawing.h"

#include <QByteArray>

namespace backgrounds {

inline constexpr int kBuiltInCount = 26;

// The placeable metafile of built-in picture k (1..26); empty for any other k.
QByteArray builtIn(int k);

// Picture k read and ready to draw, shared between callers on any thread; null for any other
// k. Our own drawings: drawn whole, however long that takes.
metafile::Drawing builtInPicture(int k);
// Picture k's size, read from its header alone; empty for any other k.
QSizeF builtInSizeInInches(int k);

}  // namespace backgrounds
