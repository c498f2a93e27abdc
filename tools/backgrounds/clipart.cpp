// Small pictures: the back colour shows around them.
#include "pictures.h"

namespace backgrounds {

void drawClipArt(int k, Canvas& c)
{
    Q_UNUSED(k);
    c.ellipse(c.rect(), QColor(250, 200, 60));
}

}  // namespace backgrounds
