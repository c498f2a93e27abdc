// Patterns and paper cuts.
#include "pictures.h"

namespace backgrounds {

void drawPattern(int k, Canvas& c)
{
    Q_UNUSED(k);
    c.rect(c.rect(), QColor(200, 220, 240));
}

}  // namespace backgrounds
