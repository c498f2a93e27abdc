#include "auxiliary/pictures.h"

#include "backgrounds/backgrounds.h"
#include "pictureloader/pictureloader.h"

namespace auxiliary {

ui::Picture builtInBackground(int k) { return pictureloader::metafilePicture(backgrounds::builtInPicture(k), true); }

}  // namespace auxiliary
