#include "auxiliary/pictures.h"

#include "backgrounds/backgrounds.h"

namespace auxiliary {

pictures::Picture builtInBackground(int k) { return pictures::drawingPicture(backgrounds::builtInPicture(k)); }

}  // namespace auxiliary
