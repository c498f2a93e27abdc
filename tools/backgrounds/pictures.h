#pragma once

#include "backgrounds/backgrounds.h"
#include "canvas.h"

#include <QByteArray>

namespace backgrounds {

struct PictureFormat {
    int width;   // bounding box, in the picture's units
    int height;
    int unitsPerInch;
};

// The bounding boxes and units per inch of pictures 1 to 26.
PictureFormat pictureFormat(int k);

// Picture k (1..26) as a placeable metafile; empty if drawing it failed.
QByteArray drawPicture(int k);

// The drawings, by kind.
void drawLandscape(int k, Canvas& c);
void drawClipArt(int k, Canvas& c);
void drawPattern(int k, Canvas& c);

// Parts shared by the landscapes.
namespace scenery {
QPainterPath toPath(const QPolygonF& polygon);
// A snowy mountain range with a lit and a shaded side.
void alps(Canvas& c, const QList<QPointF>& peaks, double bottom, double snowline, const QColor& rock,
          const QColor& snow, Random& rnd);
void chalet(Canvas& c, const QPointF& foot, double width, bool winter = false);
void meadowFlowers(Canvas& c, const QRectF& area, int count, double size, Random& rnd);
void trees(Canvas& c, double x0, double x1, double baseY, double height, int count, const QColor& dark,
           const QColor& light, Random& rnd);
}  // namespace scenery

}  // namespace backgrounds
