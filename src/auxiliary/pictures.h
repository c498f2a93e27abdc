#pragma once

#include "ui/picture.h"

namespace auxiliary {

// Built-in background k (1..26); null for any other k.
ui::Picture builtInBackground(int k);

}  // namespace auxiliary
