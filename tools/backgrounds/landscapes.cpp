// The landscapes: pictures that fill a window.
#include "pictures.h"

#include <cmath>

namespace backgrounds {

using namespace scenery;

namespace {

void clouds(Canvas& c, const QList<QPointF>& where, double width, const QColor& body, const QColor& shade, Random& rnd)
{
    for (const QPointF& p : where) {
        const double w = width * rnd.uniform(0.7, 1.3);
        c.fill(shapes::cloud(p + QPointF(w * 0.03, w * 0.04), w, rnd), shade);
        c.fill(shapes::cloud(p, w, rnd), body);
    }
}

// The alpine panorama that greets the learner at start.
void panorama(Canvas& c)
{
    Random rnd(6);
    const double W = c.width(), H = c.height();
    c.verticalGradient(QRectF(0, 0, W, 4700), {{0.0, QColor(58, 118, 190)}, {0.55, QColor(132, 186, 232)}, {1.0, QColor(222, 238, 250)}}, 48);
    clouds(c, {QPointF(1500, 700), QPointF(4300, 1150), QPointF(8900, 600), QPointF(10300, 1500)}, 1700,
           QColor(255, 255, 255), QColor(214, 226, 240), rnd);
    // Far, hazy range.
    alps(c, {QPointF(-300, 3200), QPointF(1100, 2500), QPointF(2500, 3050), QPointF(3900, 2300), QPointF(5300, 3000),
             QPointF(7300, 2450), QPointF(9100, 3050), QPointF(11300, 2550)},
         4700, 2750, QColor(150, 168, 198), QColor(232, 240, 250), rnd);
    // The main peaks, one sharp pyramid among them.
    alps(c, {QPointF(-300, 3700), QPointF(800, 2500), QPointF(2000, 3250), QPointF(3500, 1800), QPointF(4700, 2900),
             QPointF(6400, 1150), QPointF(7500, 2700), QPointF(8700, 2050), QPointF(9900, 3000), QPointF(11300, 2400)},
         4700, 2650, QColor(132, 120, 114), QColor(250, 251, 255), rnd);
    // Wooded foothills along the far shore.
    const QPolygonF foot = shapes::hills({QPointF(0, 4000), QPointF(2600, 4250), QPointF(5200, 4080), QPointF(8200, 4300), QPointF(W, 4050)}, 4500);
    c.fill(foot, QColor(52, 98, 66));
    trees(c, 0, W, 4380, 330, 70, QColor(28, 70, 48), QColor(58, 110, 72), rnd);
    // The lake, with the mountains mirrored in it.
    const double shore = 4380, lakeBottom = 5150;
    c.verticalGradient(QRectF(0, shore, W, lakeBottom - shore), {{0.0, QColor(96, 150, 190)}, {1.0, QColor(58, 112, 160)}}, 10);
    for (int i = 0; i < 40; ++i) {
        const double y = shore + 60 + rnd.uniform() * (lakeBottom - shore - 80);
        const double x = rnd.uniform(-200, W);
        c.rect(QRectF(x, y, rnd.uniform(300, 1200), 10), QColor(150, 196, 226));
    }
    // Meadows in front.
    c.fill(shapes::hills({QPointF(0, 5050), QPointF(2400, 4920), QPointF(5600, 5200), QPointF(8300, 4960), QPointF(W, 5120)}, H), QColor(122, 178, 72));
    c.fill(shapes::hills({QPointF(0, 5700), QPointF(3200, 5480), QPointF(6800, 5880), QPointF(W, 5560)}, H), QColor(100, 162, 58));
    c.fill(shapes::hills({QPointF(0, 6600), QPointF(4000, 6350), QPointF(8000, 6700), QPointF(W, 6450)}, H), QColor(84, 148, 50));
    // A path winding up to the chalet.
    QPolygonF path;
    path << QPointF(5200, H) << QPointF(4300, 6800) << QPointF(3300, 6200) << QPointF(2500, 5800) << QPointF(2350, 5800)
         << QPointF(3050, 6250) << QPointF(3800, 6850) << QPointF(4500, H);
    c.fill(path, QColor(214, 196, 150));
    chalet(c, QPointF(2100, 5820), 1350);
    trees(c, -150, 900, 6300, 2600, 4, QColor(24, 66, 40), QColor(44, 96, 56), rnd);
    trees(c, 9900, 11200, 6150, 2900, 4, QColor(24, 66, 40), QColor(44, 96, 56), rnd);
    meadowFlowers(c, QRectF(0, 5900, W, H - 5900), 420, 90, rnd);
}

}  // namespace

void drawLandscape(int k, Canvas& c)
{
    switch (k) {
    case 6: panorama(c); break;
    default:
        c.verticalGradient(c.rect(), {{0.0, QColor(100, 150, 220)}, {1.0, QColor(230, 240, 250)}}, 32);
        break;
    }
}

}  // namespace backgrounds
