#pragma once

#include "metafile/picture.h"
#include "ui/picture.h"

namespace auxiliary {

// A drawing as a window picture, shown at its own size in inches.
ui::Picture metafilePicture(metafile::Picture picture);
// Built-in background k (1..26); null for any other k.
ui::Picture builtInBackground(int k);

}  // namespace auxiliary
