#pragma once

#include "pictures/picture.h"

namespace auxiliary {

// Built-in background k (1..26); null for any other k.
pictures::Picture builtInBackground(int k);

}  // namespace auxiliary
