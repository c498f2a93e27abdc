// Parts that several landscapes share.
#include "pictures.h"

#include <algorithm>
#include <cmath>

namespace backgrounds::scenery {

// Closing the subpath makes the polygon a closed area, which the fills and the union and
// intersection calls in alps work on.
QPainterPath toPath(const QPolygonF& polygon)
{
    QPainterPath p;
    p.addPolygon(polygon);
    p.closeSubpath();
    return p;
}

// Fills the ridge in rock, darkens the flank right of each summit, then lays snow above a ragged
// snow line, keeping only pieces that hold a summit. Smaller y is higher: a peak above the snow
// line has y below snowline, and bottom lies under the peaks.
void alps(Canvas& c, const QList<QPointF>& peaks, double bottom, double snowline, const QColor& rock,
          const QColor& snow, Random& rnd)
{
    const QPolygonF ridge = shapes::mountains(peaks, bottom, 0.12, rnd);
    const QPainterPath mountain = toPath(ridge);
    c.fill(ridge, rock);

    // The shaded flank right of each summit, down to the next valley.
    QPainterPath shade;
    // Only interior peaks are tested, and one counts as a summit when its y is no greater than
    // that of either neighbour.
    for (int i = 1; i + 1 < peaks.size(); ++i) {
        if (peaks[i].y() > peaks[i - 1].y() || peaks[i].y() > peaks[i + 1].y())
            continue;
        const QPointF top = peaks[i];
        QPointF valley = peaks[i + 1];
        // Walks right while the ridge keeps dropping. For peak y values 300, 500, 700, 400
        // starting at summit i, valley ends on the 700 point.
        for (int j = i + 1; j + 1 < peaks.size() && peaks[j + 1].y() > peaks[j].y(); ++j)
            valley = peaks[j + 1];
        QPolygonF side;
        // Starts 400 units above the summit so the shape covers its tip, and the overshoot is
        // trimmed later.
        side << QPointF(top.x() - 2, top.y() - 400);
        const int steps = 10;
        for (int s = 0; s <= steps; ++s) {
            const double t = double(s) / steps;
            // The edge leans right by 0.3 per unit of drop, with jitter from rnd.uniform(-90, 90)
            // scaled by t, so there is none at the summit. With the summit at y 1000 and bottom
            // 4000, the point at t = 0.5 lies 450 right of the summit, plus up to ±45.
            side << QPointF(top.x() + t * (bottom - top.y()) * 0.3 + rnd.uniform(-90, 90) * t,
                            top.y() + t * (bottom - top.y()));
        }
        side << QPointF(valley.x() + (bottom - valley.y()) * 0.45, bottom) << QPointF(valley.x(), valley.y() - 400);
        shade = shade.united(toPath(side));
    }
    // Clipping to the mountain drops every part of the flank shapes that lies outside the ridge.
    shade = shade.intersected(mountain);
    c.fill(shade, rock.darker(135));

    // Snow above a ragged line, reaching down in the gullies.
    QPolygonF cap;
    // The cap's top edge runs far above the picture, from the ridge's first point to its
    // third-last. The loop then walks leftward along the snow line.
    cap << QPointF(ridge.first().x(), -1000) << QPointF(ridge[ridge.size() - 3].x(), -1000);
    double dip = 0;
    for (double x = ridge[ridge.size() - 3].x(); x >= ridge.first().x() - 90; x -= 90) {
        // Each step keeps 60% of the previous dip and adds a random term, and a positive dip
        // pushes the snow down. When rnd.uniform() is below 0.2 a large push of 120..420 opens a
        // gully. A dip of 300 followed by a term of −50 gives 130.
        dip = 0.6 * dip + (rnd.uniform() < 0.2 ? rnd.uniform(120, 420) : rnd.uniform(-120, 60));
        cap << QPointF(x, snowline + dip);
    }
    // Only caps that hold a summit: a bump of the ridge that pokes above the snow line on
    // a shoulder would leave a white patch that seems to float.
    QPainterPath snowArea;
    // Clipped to the mountain, the cap can split into several pieces, and each one is kept or
    // dropped on its own.
    for (const QPolygonF& piece : shapes::polygons(toPath(cap).intersected(mountain))) {
        const bool holdsSummit = std::any_of(peaks.begin(), peaks.end(), [&](const QPointF& p) {
            // The summit sits on the piece's edge, so the point 40 units below it is tested
            // instead.
            return p.y() < snowline && piece.containsPoint(p + QPointF(0, 40), Qt::OddEvenFill);
        });
        if (holdsSummit)
            snowArea.addPolygon(piece);
    }
    c.fill(snowArea, snow);
    // Drawn after the plain snow, so shaded snow shows the mix with the blue grey.
    c.fill(snowArea.intersected(shade), mix(snow, QColor(120, 140, 180), 0.28));
}

// Draws a chalet whose bottom centre is at foot, w wide, with walls 0.62 w high. The later fills
// cover the earlier ones. With w = 1000, h is 620 and the stone base spans 136.4 up from y.
void chalet(Canvas& c, const QPointF& foot, double w, bool winter)
{
    const double x = foot.x(), y = foot.y();
    const double h = w * 0.62, left = x - w / 2;
    const QColor wood(150, 88, 42), woodDark(110, 62, 30), stone(170, 166, 158);
    c.rect(QRectF(left, y - h * 0.22, w, h * 0.22), stone);
    c.rect(QRectF(left, y - h, w, h * 0.78), wood);
    for (int i = 1; i < 8; ++i)  // the planks
        c.line(QPointF(left, y - h + i * h * 0.78 / 8), QPointF(left + w, y - h + i * h * 0.78 / 8), woodDark,
               w * 0.006);
    // Balcony across the upper floor.
    const double by = y - h * 0.52;
    // The balcony rail is 1.1 w long and overhangs each wall by 0.05 w.
    c.rect(QRectF(left - w * 0.05, by, w * 1.1, w * 0.03), woodDark);
    for (int i = 0; i <= 16; ++i) {
        // Places 17 posts across 1.08 w, starting 0.04 w left of the wall.
        const double bx = left - w * 0.04 + i * w * 1.08 / 16;
        c.rect(QRectF(bx, by + w * 0.03, w * 0.018, h * 0.13), woodDark);
    }
    c.rect(QRectF(left - w * 0.05, by + h * 0.15, w * 1.1, w * 0.022), woodDark);
    // Windows with shutters and flower boxes.
    const QColor glass = winter ? QColor(255, 214, 120) : QColor(226, 236, 240);
    // Shutters come first, then the frame and then the glass, so the glass sits inside the frame.
    // Flower boxes are added only outside winter.
    auto window = [&](double cx, double top) {
        const double ww = w * 0.12, wh = h * 0.16;
        c.rect(QRectF(cx - ww * 1.05, top, ww * 0.5, wh), QColor(50, 110, 60));
        c.rect(QRectF(cx + ww * 0.55, top, ww * 0.5, wh), QColor(50, 110, 60));
        c.rect(QRectF(cx - ww / 2 - w * 0.01, top - w * 0.01, ww + w * 0.02, wh + w * 0.02), QColor(245, 240, 228));
        c.rect(QRectF(cx - ww / 2, top, ww, wh), glass);
        c.line(QPointF(cx, top), QPointF(cx, top + wh), QColor(245, 240, 228), w * 0.01);
        c.line(QPointF(cx - ww / 2, top + wh / 2), QPointF(cx + ww / 2, top + wh / 2), QColor(245, 240, 228), w * 0.01);
        if (!winter) {
            c.rect(QRectF(cx - ww * 0.6, top + wh, ww * 1.2, wh * 0.18), woodDark);
            for (int i = 0; i < 5; ++i)
                c.ellipse(QRectF(cx - ww * 0.6 + i * ww * 0.26, top + wh - wh * 0.12, ww * 0.22, ww * 0.2),
                          i % 2 ? QColor(230, 40, 50) : QColor(240, 80, 110));
        }
    };
    window(x - w * 0.28, y - h * 0.92);
    window(x + w * 0.28, y - h * 0.92);
    window(x - w * 0.28, y - h * 0.36);
    window(x + w * 0.28, y - h * 0.36);
    c.rect(QRectF(x - w * 0.07, y - h * 0.36, w * 0.14, h * 0.36), woodDark);  // door
    // The wide, low roof.
    const double eave = y - h * 0.98;
    QPolygonF roof;
    // The roof is a band 0.07 w thick, from eave − 0.36 w down to eave − 0.29 w at the centre, and
    // it reaches 0.68 w to each side.
    roof << QPointF(x, eave - w * 0.36) << QPointF(x + w * 0.68, eave + w * 0.05) << QPointF(x + w * 0.68, eave + w * 0.1)
         << QPointF(x, eave - w * 0.29) << QPointF(x - w * 0.68, eave + w * 0.1) << QPointF(x - w * 0.68, eave + w * 0.05);
    QPolygonF gable;
    gable << QPointF(x, eave - w * 0.3) << QPointF(x + w * 0.5, eave + w * 0.02) << QPointF(x - w * 0.5, eave + w * 0.02);
    // The gable and vent go before the roof so the roof covers their edges.
    c.fill(gable, wood.darker(110));
    c.rect(QRectF(x - w * 0.05, eave - w * 0.16, w * 0.1, w * 0.1), woodDark);
    c.fill(roof, QColor(84, 48, 30));
    if (winter) {
        QPolygonF snowRoof;
        snowRoof << QPointF(x, eave - w * 0.4) << QPointF(x + w * 0.7, eave + w * 0.02) << QPointF(x + w * 0.66, eave + w * 0.06)
                 << QPointF(x, eave - w * 0.33) << QPointF(x - w * 0.66, eave + w * 0.06) << QPointF(x - w * 0.7, eave + w * 0.02);
        c.fill(snowRoof, QColor(250, 252, 255));
    }
}

// A single random t sets both height and size, so lower flowers are larger. As t runs from 0 to 1,
// size grows from 0.4 to 1.2 times size.
void meadowFlowers(Canvas& c, const QRectF& area, int count, double size, Random& rnd)
{
    static const QColor colours[] = {QColor(255, 255, 255), QColor(250, 220, 60), QColor(220, 50, 60),
                                     QColor(160, 100, 200), QColor(80, 120, 230), QColor(255, 160, 200)};
    for (int i = 0; i < count; ++i) {
        const double t = rnd.uniform();
        const double y = area.top() + t * area.height();
        const double s = size * (0.4 + 0.8 * t);
        const double x = area.left() + rnd.uniform() * area.width();
        const QColor col = colours[rnd.range(0, 5)];
        c.ellipse(QRectF(x - s / 2, y - s / 2, s, s * 0.85), col);
        // Only flowers with 0.4 + 0.8 t above 0.7, that is t above 0.375, get a yellow centre.
        if (s > size * 0.7)
            c.ellipse(QRectF(x - s * 0.15, y - s * 0.12, s * 0.3, s * 0.28), QColor(250, 200, 40));
    }
}

// Spreads count fir trees from x0 to x1. Each tree's colour is a random blend of dark and light,
// and its height lies between 0.7 and 1.15 times height.
void trees(Canvas& c, double x0, double x1, double baseY, double height, int count, const QColor& dark,
           const QColor& light, Random& rnd)
{
    for (int i = 0; i < count; ++i) {
        // Each position is jittered by up to 0.3 of a spacing. With x0 0, x1 900 and count 4, the
        // spacing is 300 and tree 2 lands near 600. For count 1 the divisor is clamped to 1, so
        // the tree lands near x0.
        const double x = x0 + (x1 - x0) * (i + rnd.uniform(-0.3, 0.3)) / qMax(1, count - 1);
        const double h = height * rnd.uniform(0.7, 1.15);
        c.fill(shapes::firTree(QPointF(x, baseY + rnd.uniform(-0.03, 0.03) * height), h),
               mix(dark, light, rnd.uniform()));
    }
}

}  // namespace backgrounds::scenery
