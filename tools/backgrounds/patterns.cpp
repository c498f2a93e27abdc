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

// A cow in profile facing right, as a paper cut shows it: long straight back, the head
// held low on its neck, horns curving up, the tail hanging to the hocks. `foot` is the
// ground under the middle of the body; the body is about 800 units long at scale 1.
void alpCow(Canvas& c, const QPointF& foot, double s, const QColor& ink, const QColor& bell)
{
    const auto at = [&](double x, double y) { return foot + QPointF(x * s, y * s); };
    QPolygonF body;
    body << at(-400, -610) << at(-330, -650) << at(280, -640) << at(360, -620)  // back and withers
         << at(470, -640) << at(560, -668) << at(610, -655)                     // neck up to the poll
         << at(695, -500) << at(690, -455) << at(630, -445)                     // face and muzzle
         << at(560, -485) << at(470, -480) << at(360, -380)                     // jaw, throat, dewlap
         << at(330, -330) << at(-160, -320) << at(-250, -300) << at(-390, -330) // belly
         << at(-420, -470);
    c.fill(body, ink);
    // Legs, the hind ones set back under the rump.
    for (const double lx : {-380.0, -290.0, 210.0, 290.0})
        c.rect(QRectF(foot.x() + (lx - 30) * s, foot.y() - 380 * s, 62 * s, 380 * s), ink);
    c.ellipse(QRectF(foot.x() - 250 * s, foot.y() - 360 * s, 110 * s, 90 * s), ink);  // udder
    // Tail with its tuft.
    c.line(at(-400, -600), at(-452, -260), ink, 30 * s);
    c.ellipse(QRectF(foot.x() - 495 * s, foot.y() - 290 * s, 85 * s, 140 * s), ink);
    // Ear pointing back, and the two horns curving up from the poll.
    QPolygonF ear;
    ear << at(560, -650) << at(455, -690) << at(445, -655) << at(545, -625);
    c.fill(ear, ink);
    QPolygonF front;
    front << at(585, -660) << at(600, -730) << at(635, -775) << at(660, -780) << at(635, -740) << at(625, -700)
          << at(620, -655);
    c.fill(front, ink);
    QPolygonF back;
    back << at(555, -665) << at(535, -730) << at(505, -770) << at(485, -772) << at(505, -730) << at(525, -690)
         << at(530, -655);
    c.fill(back, ink);
    // Strap and bell under the throat.
    c.line(at(470, -500), at(440, -420), bell, 22 * s);
    QPolygonF b;
    b << at(410, -430) << at(470, -430) << at(500, -330) << at(380, -330);
    c.fill(b, bell);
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
    c.rect(QRectF(cx - 110, 2400, 220, 6330 - 2400), ink);
    QPolygonF roots;
    roots << QPointF(cx - 110, 5850) << QPointF(cx + 110, 5850) << QPointF(cx + 420, 6340) << QPointF(cx - 420, 6340);
    c.fill(roots, ink);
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
        // A hill line from the frame to the trunk, for the firs to stand on.
        const auto hillY = [&](double x) {
            return x < 2600 ? 5050 + 370 * std::pow((x - 2600) / 2360, 2) : 5050 + 200 * std::pow((x - 2600) / (cx - 2600), 2);
        };
        QPolygonF hill;
        for (int i = 0; i <= 40; ++i) {
            const double x = 240 + (cx - 240) * i / 40;
            hill << QPointF(x, hillY(x));
        }
        c.stroke(hill, ink, 50);
        for (int i = 0; i < 3; ++i) {
            const double x = 1000 + i * 500;
            c.fill(shapes::firTree(QPointF(x, hillY(x) + 20), 1500 - i * 200), ink);
        }
        // Birds on branches that reach out of the crown.
        for (int i = 0; i < 2; ++i) {
            const QPointF b(cx - 1500 - i * 700, 1200 + i * 600);
            c.line(QPointF(cx - 1100 - i * 100, 1500 + i * 800), QPointF(b.x() - 320, b.y() + 130), ink, 70);
            c.ellipse(QRectF(b.x() - 190, b.y() - 110, 380, 210), ink);
            c.ellipse(QRectF(b.x() + 110, b.y() - 230, 170, 170), ink);
            QPolygonF beak;
            beak << QPointF(b.x() + 270, b.y() - 175) << QPointF(b.x() + 370, b.y() - 150) << QPointF(b.x() + 270, b.y() - 120);
            c.fill(beak, ink);
            QPolygonF tail;
            tail << QPointF(b.x() - 140, b.y() - 20) << QPointF(b.x() - 430, b.y() - 250) << QPointF(b.x() - 330, b.y() - 330)
                 << QPointF(b.x() - 100, b.y() - 90);
            c.fill(tail, ink);
            QPolygonF wing;  // cut out of the body
            wing << QPointF(b.x() - 130, b.y() - 40) << QPointF(b.x() + 90, b.y() - 70) << QPointF(b.x() - 20, b.y() + 40);
            c.fill(wing, paper);
            c.ellipse(QRectF(b.x() + 175, b.y() - 185, 40, 40), paper);
            for (const double lx : {-40.0, 50.0})  // feet on the branch
                c.line(QPointF(b.x() + lx, b.y() + 90), QPointF(b.x() + lx, b.y() + 140), ink, 30);
        }
        // Cows walking up towards the tree, each with its bell at the throat.
        for (int i = 0; i < 3; ++i)
            alpCow(c, QPointF(1150 + i * 1150, 6330), 0.95, ink, red);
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
