// Patterns and a paper cut: calm pictures that repeat over any window size.
#include "pictures.h"

#include <cmath>

namespace backgrounds {

namespace {

void pastelStripes(Canvas& c)
{
    const QColor colours[] = {QColor(250, 222, 222), QColor(254, 238, 208), QColor(250, 248, 210),
                              QColor(220, 242, 220), QColor(214, 232, 250), QColor(232, 222, 248)};
    const double W = c.width(), H = c.height(), step = 760, slant = H * 0.6;
    for (int i = -int(slant / step) - 1; i * step < W + step; ++i) {
        QPolygonF band;
        const double x = i * step;
        band << QPointF(x, H) << QPointF(x + step + 30, H) << QPointF(x + step + 30 + slant, 0) << QPointF(x + slant, 0);
        c.fill(band, colours[(i + 60) % 6]);
        c.line(QPointF(x, H), QPointF(x + slant, 0), QColor(255, 255, 255), 40);
    }
}

// A paper cut in black on cream: a tree of life, hearts and cows going up to the alp.
void paperCut(Canvas& c)
{
    const double W = c.width(), H = c.height();
    const QColor paper(250, 244, 228), ink(24, 22, 22), red(190, 30, 40);
    c.rect(c.rect(), paper);
    c.rect(QRectF(180, 180, W - 360, 60), red);
    c.rect(QRectF(180, H - 240, W - 360, 60), red);
    c.rect(QRectF(180, 180, 60, H - 360), red);
    c.rect(QRectF(W - 240, 180, 60, H - 360), red);
    // Tree of life in the middle.
    const double cx = W / 2;
    c.rect(QRectF(cx - 110, 2400, 220, 3700), ink);
    QPainterPath crown;
    crown.setFillRule(Qt::WindingFill);
    crown.addEllipse(QPointF(cx - 620, 1700), 780, 720);
    crown.addEllipse(QPointF(cx + 620, 1700), 780, 720);
    QPolygonF tip;
    tip << QPointF(cx - 1330, 2000) << QPointF(cx + 1330, 2000) << QPointF(cx, 3500);
    crown.addPolygon(tip);
    QPainterPath holes;
    holes.setFillRule(Qt::WindingFill);
    for (int i = 0; i < 6; ++i) {
        const double a = M_PI * (0.1 + 0.16 * i);
        holes.addEllipse(QPointF(cx + 900 * std::cos(a) * (i % 2 ? 0.8 : 1), 2000 - 500 * std::sin(a)), 150, 110);
    }
    holes.addEllipse(QPointF(cx, 2100), 300, 300);
    c.fill(crown.simplified().subtracted(holes.simplified()), ink);
    auto heart = [&](const QPointF& p, double s, const QColor& col) {
        QPainterPath h;
        h.setFillRule(Qt::WindingFill);
        h.addEllipse(QPointF(p.x() - s * 0.5, p.y()), s * 0.55, s * 0.55);
        h.addEllipse(QPointF(p.x() + s * 0.5, p.y()), s * 0.55, s * 0.55);
        QPolygonF v;
        v << QPointF(p.x() - s * 1.02, p.y() + s * 0.2) << QPointF(p.x() + s * 1.02, p.y() + s * 0.2) << QPointF(p.x(), p.y() + s * 1.5);
        h.addPolygon(v);
        c.fill(h.simplified(), col);
    };
    heart(QPointF(cx, 2000), 180, red);
    // Mirror-symmetric sides, as a folded paper is cut.
    for (int side = 0; side < 2; ++side) {
        c.setTransform(side == 0 ? QTransform() : QTransform(-1, 0, 0, 1, W, 0));
        heart(QPointF(900, 900), 220, red);
        for (int i = 0; i < 3; ++i)
            c.fill(shapes::firTree(QPointF(1000 + i * 500, 5300 - i * 120), 1500 - i * 200), ink);
        // Birds on the branches.
        for (int i = 0; i < 2; ++i) {
            const QPointF b(cx - 1500 - i * 700, 1200 + i * 600);
            c.ellipse(QRectF(b.x() - 180, b.y() - 100, 360, 200), ink);
            c.ellipse(QRectF(b.x() + 120, b.y() - 200, 160, 150), ink);
            QPolygonF tail;
            tail << QPointF(b.x() - 150, b.y()) << QPointF(b.x() - 420, b.y() - 160) << QPointF(b.x() - 380, b.y() + 60);
            c.fill(tail, ink);
        }
        // Cows walking towards the tree.
        for (int i = 0; i < 3; ++i) {
            const double x = 1200 + i * 1150, y = 6300;
            c.roundRect(QRectF(x - 420, y - 620, 840, 380), 80, ink);
            for (double lx : {-0.36, -0.22, 0.22, 0.36})
                c.rect(QRectF(x + lx * 1000 - 35, y - 300, 70, 330), ink);
            c.ellipse(QRectF(x + 350, y - 760, 260, 240), ink);
            QPolygonF horns;
            horns << QPointF(x + 390, y - 720) << QPointF(x + 370, y - 880) << QPointF(x + 470, y - 740) << QPointF(x + 560, y - 880)
                  << QPointF(x + 560, y - 720);
            c.fill(horns, ink);
            c.ellipse(QRectF(x - 60, y - 280, 120, 140), red);  // the bell
        }
        c.setTransform(QTransform());
    }
    c.rect(QRectF(300, 6330, W - 600, 70), ink);
}

void waves(Canvas& c)
{
    const double W = c.width(), H = c.height(), r = 640;
    const QColor dark(30, 80, 150), mid(70, 130, 200), light(160, 200, 240), foam(240, 248, 255);
    c.rect(c.rect(), dark);
    const int rows = int(H / (r / 2)) + 2;
    for (int row = 0; row < rows; ++row) {
        const double y = row * r / 2;
        const double offset = row % 2 ? r : 0;
        for (double x = -r + offset; x < W + r; x += 2 * r) {
            const QColor rings[] = {foam, mid, light, mid, foam, dark};
            for (int k = 0; k < 6; ++k) {
                const double rr = r * (1.0 - k * 0.16);
                c.ellipse(QRectF(x - rr, y - rr, 2 * rr, 2 * rr), rings[k]);
            }
        }
    }
}

void hexagons(Canvas& c)
{
    const double W = c.width(), H = c.height(), r = 560;
    const QColor colours[] = {QColor(64, 150, 160), QColor(120, 190, 180), QColor(240, 210, 150), QColor(236, 150, 120),
                              QColor(200, 226, 214), QColor(90, 120, 150)};
    c.rect(c.rect(), QColor(250, 248, 242));
    Random rnd(22);
    const double dx = r * std::sqrt(3.0), dy = r * 1.5;
    for (int row = 0; row * dy < H + r; ++row) {
        for (int col = -1; col * dx < W + dx; ++col) {
            const QPointF m(col * dx + (row % 2 ? dx / 2 : 0), row * dy);
            QPolygonF hex;
            for (int k = 0; k < 6; ++k) {
                const double a = (60 * k + 30) * M_PI / 180;
                hex << m + QPointF(std::cos(a), std::sin(a)) * (r - 40);
            }
            const QColor tone = colours[rnd.range(0, 5)];
            c.fill(hex, tone);
            QPolygonF inner;
            for (const QPointF& p : hex)
                inner << m + (p - m) * 0.55;
            c.fill(inner, tone.lighter(112));
        }
    }
}

// Diamonds in the manner of a woven cloth; meant to be seen in parts.
void diamonds(Canvas& c)
{
    const double W = c.width(), H = c.height(), s = 300;
    c.rect(c.rect(), QColor(236, 228, 210));
    const QColor colours[] = {QColor(70, 100, 140), QColor(170, 70, 60), QColor(200, 160, 70), QColor(80, 130, 100)};
    for (int row = 0; row * s < H + s; ++row) {
        for (int col = 0; col * 2 * s < W + 2 * s; ++col) {
            const QPointF m(col * 2 * s + (row % 2 ? s : 0), row * s);
            QPolygonF d;
            d << m + QPointF(0, -s * 0.9) << m + QPointF(s * 0.9, 0) << m + QPointF(0, s * 0.9) << m + QPointF(-s * 0.9, 0);
            const QColor tone = colours[(row / 2 + col) % 4];
            c.fill(d, tone);
            QPolygonF inner;
            for (const QPointF& p : d)
                inner << m + (p - m) * 0.4;
            c.fill(inner, QColor(245, 238, 222));
        }
    }
}

void dots(Canvas& c)
{
    const double W = c.width(), H = c.height(), step = 400, r = 110;
    c.rect(c.rect(), QColor(226, 244, 236));
    const QColor colours[] = {QColor(250, 170, 170), QColor(250, 220, 140), QColor(150, 200, 240), QColor(190, 170, 230),
                              QColor(150, 220, 170)};
    int n = 0;
    for (int row = 0; row * step / 2 < H + step; ++row)
        for (double x = row % 2 ? step / 2 : 0; x < W + step; x += step)
            c.ellipse(QRectF(x - r, row * step / 2 - r, 2 * r, 2 * r), colours[n++ % 5]);
}

}  // namespace

void drawPattern(int k, Canvas& c)
{
    switch (k) {
    case 14: pastelStripes(c); break;
    case 18: paperCut(c); break;
    case 20: waves(c); break;
    case 22: hexagons(c); break;
    case 25: diamonds(c); break;
    default: dots(c); break;
    }
}

}  // namespace backgrounds
