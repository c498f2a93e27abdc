#include "auxiliary/pictures.h"

#include "backgrounds/backgrounds.h"

namespace auxiliary {

// Read when first drawn: the main window's first picture is read beside it, while it is built.
pictures::Picture builtInBackground(int k)
{
    return pictures::deferredPicture(backgrounds::builtInSizeInInches(k),
                                     [k] { return pictures::drawingPicture(backgrounds::builtInPicture(k)); });
}

}  // namespace auxiliary
