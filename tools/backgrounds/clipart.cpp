// Small pictures: nothing is drawn around the motif, so the back colour shows there.
#include "pictures.h"

#include <cmath>

namespace backgrounds {

using namespace scenery;

namespace {

// The angle runs anticlockwise from three o'clock (y is negated), and n is perpendicular to d.
// Seven vertices taper from 10% of the length out to the tip at the full length, widest at 55%.
// Example: 90° gives a petal pointing straight up.
QPolygonF petal(const QPointF& centre, double angleDeg, double length, double width)
{
    const double a = angleDeg * M_PI / 180;
    const QPointF d(std::cos(a), -std::sin(a)), n(-d.y(), d.x());
    QPolygonF p;
    p << centre + d * length * 0.1 + n * width * 0.25 << centre + d * length * 0.55 + n * width * 0.5
      << centre + d * length * 0.9 + n * width * 0.3 << centre + d * length << centre + d * length * 0.9 - n * width * 0.3
      << centre + d * length * 0.55 - n * width * 0.5 << centre + d * length * 0.1 - n * width * 0.25;
    return p;
}

// The stem and leaves are drawn first so the bracts cover the stem's upper end.
void edelweiss(Canvas& c)
{
    const QPointF centre(795, 620);
    const QColor stem(110, 140, 100);
    c.line(centre, QPointF(760, 1420), stem, 40);
    c.fill(petal(QPointF(770, 1180), 150, 420, 110), stem.lighter(115));
    c.fill(petal(QPointF(770, 1080), 35, 380, 100), stem.lighter(115));
    for (int i = 0; i < 9; ++i) {  // woolly star of bracts
        // Bracts start straight up and step 40° nine times, covering the full circle; their
        // lengths vary between 500 and 620 through the sine of i × 1.7.
        const double a = 90 + i * 40;
        const double len = 560 + 60 * std::sin(i * 1.7);
        c.fillOutlined(petal(centre, a, len, 190), QColor(246, 246, 240), QColor(200, 204, 196), 10);
        c.fill(petal(centre, a, len * 0.45, 70), QColor(226, 230, 220));
    }
    // The fixed seed draws the same floret dots in every run.
    Random rnd(7);
    for (int i = 0; i < 8; ++i) {
        // Floret 0 sits at the centre; floret i from 1 to 7 sits at 125 from it, at i × π/3.5,
        // which is 2π/7, so the seven are evenly spaced.
        const double a = i * M_PI / 3.5, r = i == 0 ? 0 : 125;
        const QPointF p = centre + QPointF(std::cos(a) * r, std::sin(a) * r);
        c.ellipse(QRectF(p.x() - 70, p.y() - 70, 140, 140), QColor(214, 196, 80), QColor(170, 150, 60), 10);
        for (int d = 0; d < 5; ++d)
            c.ellipse(QRectF(p.x() + rnd.uniform(-45, 30), p.y() + rnd.uniform(-45, 30), 20, 20), QColor(150, 130, 40));
    }
}

void cowbell(Canvas& c)
{
    // The embroidered leather strap.
    c.arc(QRectF(330, 60, 950, 760), 10, 160, QColor(90, 50, 30), 130);
    // The same arc drawn narrower in red over the wider dark one leaves a brown border on both
    // edges of the strap.
    c.arc(QRectF(330, 60, 950, 760), 10, 160, QColor(200, 40, 40), 60);
    for (int i = 0; i < 9; ++i) {
        // Stars are placed on the strap's own ellipse (centre 805, 440; radii 475, 380) at 18° to
        // 162°, inside the strap's 10° to 170° span.
        const double a = (18 + i * 18) * M_PI / 180;
        const QPointF p(805 + 475 * std::cos(a), 440 - 380 * std::sin(a));
        c.fill(shapes::star(p, 34, 14, 5), QColor(255, 255, 255));
    }
    QPainterPath bell;
    bell.moveTo(560, 380);
    bell.cubicTo(540, 560, 420, 800, 330, 960);
    bell.lineTo(1280, 960);
    bell.cubicTo(1190, 800, 1070, 560, 1050, 380);
    // The top curve closes the bell back at its starting point.
    bell.cubicTo(960, 330, 650, 330, 560, 380);
    c.fill(bell, QColor(196, 150, 62));
    QPainterPath shine;
    shine.moveTo(650, 400);
    shine.cubicTo(630, 560, 560, 780, 500, 930);
    shine.lineTo(600, 930);
    shine.cubicTo(650, 780, 700, 560, 720, 390);
    shine.closeSubpath();
    c.fill(shine, QColor(236, 206, 120));
    // The rim, clapper and loop are drawn after the bell so they lie on top of it.
    c.ellipse(QRectF(320, 900, 970, 110), QColor(120, 84, 36));
    c.ellipse(QRectF(700, 880, 200, 110), QColor(70, 50, 30));
    c.rect(QRectF(740, 300, 130, 90), QColor(90, 60, 30));
}

void sun(Canvas& c)
{
    const QPointF m(680, 680);
    // Twelve points are 30° apart; the second star's -75° is 15° off the default -90°, so its tips
    // fall between those of the first.
    c.fill(shapes::star(m, 660, 430, 12), QColor(250, 160, 40));
    c.fill(shapes::star(m, 560, 420, 12, -75), QColor(252, 200, 60));
    c.ellipse(QRectF(m.x() - 400, m.y() - 400, 800, 800), QColor(255, 222, 80), QColor(240, 170, 40), 14);
    c.ellipse(QRectF(520, 540, 90, 120), QColor(80, 60, 40));
    c.ellipse(QRectF(750, 540, 90, 120), QColor(80, 60, 40));
    c.ellipse(QRectF(420, 700, 120, 80), QColor(250, 150, 110));
    c.ellipse(QRectF(820, 700, 120, 80), QColor(250, 150, 110));
    // 200° to 340° is the lower part of the ellipse, so the arc forms the smile.
    c.arc(QRectF(500, 560, 360, 300), 200, 140, QColor(110, 60, 30), 30);
}

void smallChalet(Canvas& c)
{
    // The upper half of the ellipse gives a dome; the flat ellipse below rounds off its straight
    // lower edge.
    c.chord(QRectF(40, 1100, 1420, 400), 0, 180, QColor(110, 170, 70));
    c.ellipse(QRectF(40, 1230, 1420, 90), QColor(110, 170, 70));
    c.fill(shapes::firTree(QPointF(1290, 1260), 900), QColor(40, 96, 56));
    chalet(c, QPointF(680, 1270), 900);
    Random rnd(10);
    meadowFlowers(c, QRectF(150, 1250, 1150, 60), 30, 40, rnd);
}

void sailingBoat(Canvas& c)
{
    QPolygonF hull;
    hull << QPointF(200, 1030) << QPointF(1300, 1030) << QPointF(1130, 1180) << QPointF(360, 1180);
    c.fill(hull, QColor(170, 60, 40));
    c.rect(QRectF(250, 1040, 1000, 30), QColor(240, 240, 240));
    c.rect(QRectF(725, 160, 30, 880), QColor(110, 80, 50));
    QPolygonF main;
    main << QPointF(770, 180) << QPointF(770, 980) << QPointF(1280, 980);
    c.fill(main, QColor(252, 252, 246));
    QPolygonF jib;
    jib << QPointF(705, 260) << QPointF(705, 980) << QPointF(260, 980);
    c.fill(jib, QColor(232, 236, 240));
    QPolygonF pennant;
    pennant << QPointF(755, 160) << QPointF(960, 205) << QPointF(755, 250);
    c.fill(pennant, QColor(220, 40, 40));
    // Three rows 60 apart, each six 250-wide humps closed down to the bottom corners. The colour
    // goes from light to dark at row/2 = 0, 0.5 and 1, and each lower row is drawn over the one
    // above.
    for (int row = 0; row < 3; ++row) {
        QPainterPath wave;
        const double y = 1150 + row * 60;
        wave.moveTo(0, y + 60);
        for (int i = 0; i < 6; ++i)
            wave.cubicTo(i * 250 + 80, y - 40, i * 250 + 170, y - 40, (i + 1) * 250, y + 20);
        wave.lineTo(1492, 1337);
        wave.lineTo(0, 1337);
        wave.closeSubpath();
        c.fill(wave, mix(QColor(70, 140, 210), QColor(30, 90, 170), row / 2.0));
    }
}

void gondola(Canvas& c)
{
    c.line(QPointF(0, 120), QPointF(1517, 300), QColor(60, 60, 60), 24);
    c.line(QPointF(0, 190), QPointF(1517, 370), QColor(90, 90, 90), 14);
    c.ellipse(QRectF(700, 150, 140, 140), QColor(90, 90, 100));
    c.rect(QRectF(745, 270, 50, 330), QColor(80, 80, 90));
    // Hanger, roof and cabin are layered in order so the cabin covers the hanger's lower end.
    c.roundRect(QRectF(470, 580, 600, 90), 30, QColor(90, 90, 100));
    c.roundRect(QRectF(380, 640, 780, 620), 110, QColor(210, 40, 40), QColor(150, 20, 20), 18);
    for (int i = 0; i < 3; ++i)
        c.roundRect(QRectF(450 + i * 225, 720, 190, 250), 30, QColor(190, 225, 245));
    c.rect(QRectF(380, 1040, 780, 40), QColor(245, 245, 245));
    c.rect(QRectF(700, 1100, 140, 130), QColor(180, 30, 30));
}

void viaduct(Canvas& c)
{
    Random rnd(16);
    // The view is the frame inset by 110 on every side; everything below is laid out in its
    // coordinates.
    const QRectF frame(20, 20, 4572, 2802);
    c.roundRect(frame, 160, QColor(252, 250, 244), QColor(200, 196, 186), 14);
    const QRectF view = frame.adjusted(110, 110, -110, -110);
    c.verticalGradient(QRectF(view.left(), view.top(), view.width(), 1300), {{0.0, QColor(90, 160, 225)}, {1.0, QColor(220, 236, 250)}}, 24);
    // Resets to the identity, so the following calls use picture units as given.
    c.setTransform(QTransform());
    alps(c, {QPointF(view.left(), 1200), QPointF(1200, 600), QPointF(2200, 1100), QPointF(3300, 500), QPointF(view.right(), 1000)},
         1500, 850, QColor(130, 125, 130), QColor(250, 252, 255), rnd);
    c.rect(QRectF(view.left(), 1350, view.width(), view.bottom() - 1350), QColor(70, 120, 60));
    c.fill(shapes::hills({QPointF(view.left(), 1400), QPointF(1500, 1300), QPointF(3000, 1500), QPointF(view.right(), 1350)}, view.bottom()), QColor(96, 150, 70));
    trees(c, view.left() + 100, view.right() - 100, 2450, 520, 14, QColor(30, 80, 50), QColor(60, 110, 60), rnd);
    // The stone viaduct with its arches.
    QPainterPath bridge;
    // Six rounded rectangles are cut out of one block. A radius of 240 on a 480-wide rectangle
    // makes semicircular tops, and at 1720 + 1200 = 2920 they reach below the block's bottom at
    // 2600, so each arch opens downward.
    bridge.addRect(QRectF(view.left(), 1500, view.width(), 1100));
    for (int i = 0; i < 6; ++i) {
        QPainterPath arch;
        const double x = view.left() + 150 + i * 720;
        arch.addRoundedRect(QRectF(x, 1720, 480, 1200), 240, 240);
        bridge = bridge.subtracted(arch);
    }
    // Clips the bridge to the view so it stays inside the frame.
    bridge = bridge.intersected([&] { QPainterPath p; p.addRect(view); return p; }());
    c.fill(bridge, QColor(176, 160, 140));
    c.rect(QRectF(view.left(), 1500, view.width(), 60), QColor(140, 126, 110));
    // Masts carry the contact wire across the whole bridge.
    const QColor steel(60, 60, 60);
    // Masts stand every 1080 units from 120 inside the left edge.
    for (double x = view.left() + 120; x < view.right(); x += 1080) {
        c.line(QPointF(x, 1500), QPointF(x, 1060), steel, 34);
        c.line(QPointF(x, 1090), QPointF(x + 160, 1110), steel, 16);
    }
    // A red train crossing.
    for (int i = 0; i < 3; ++i) {
        const double x = 900 + i * 900;
        c.roundRect(QRectF(x, 1220, 840, 290), 60, QColor(200, 30, 30));
        for (int w = 0; w < 4; ++w)
            c.rect(QRectF(x + 70 + w * 190, 1280, 130, 110), QColor(220, 236, 246));
        c.rect(QRectF(x, 1450, 840, 30), QColor(245, 245, 245));
    }
    QPolygonF pantograph;
    pantograph << QPointF(1160, 1220) << QPointF(1260, 1170) << QPointF(1200, 1120) << QPointF(1320, 1120);
    c.stroke(pantograph, steel, 16);
    c.line(QPointF(view.left(), 1120), QPointF(view.right(), 1120), steel, 12);
}

void balloon(Canvas& c)
{
    const QPointF m(1011, 760);
    QPainterPath envelope;
    envelope.setFillRule(Qt::WindingFill);
    // Circle and trapezoid are combined with winding fill and merged by simplified(), giving one
    // outline that later bands are clipped to.
    envelope.addEllipse(m, 720, 700);
    QPolygonF lower;
    lower << QPointF(m.x() - 650, m.y() + 300) << QPointF(m.x() + 650, m.y() + 300) << QPointF(m.x() + 190, 1500) << QPointF(m.x() - 190, 1500);
    envelope.addPolygon(lower);
    envelope = envelope.simplified();
    const QColor stripes[] = {QColor(230, 50, 50), QColor(250, 200, 50), QColor(60, 140, 220), QColor(250, 250, 250)};
    // The first fill covers the whole envelope so no gaps show between the bands.
    c.fill(envelope, stripes[0]);
    for (int i = 0; i < 7; ++i) {  // gores: bands between ellipses of the same height
        QPainterPath band;
        // Each band lies between two ellipses 1050 high whose half-widths shrink by 720/7 per
        // step; clipped to the envelope they form curved vertical stripes. For i = 6 the inner
        // half-width is 0, so the band is the whole central ellipse. Colours cycle through the
        // four stripes.
        const double outer = 720 * (7 - i) / 7.0, inner = 720 * (6 - i) / 7.0;
        band.addEllipse(m + QPointF(0, 100), outer, 1050);
        QPainterPath hole;
        hole.addEllipse(m + QPointF(0, 100), inner, 1050);
        c.fill(band.subtracted(hole).intersected(envelope), stripes[i % 4]);
    }
    c.rect(QRectF(m.x() - 190, 1490, 380, 40), QColor(120, 80, 40));
    for (double dx : {-170.0, -60.0, 60.0, 170.0})
        c.line(QPointF(m.x() + dx, 1510), QPointF(m.x() + dx * 0.8, 1690), QColor(90, 70, 50), 12);
    c.roundRect(QRectF(m.x() - 170, 1680, 340, 240), 30, QColor(170, 120, 60), QColor(110, 74, 36), 14);
    for (int i = 1; i < 4; ++i)
        c.line(QPointF(m.x() - 170, 1680 + i * 60), QPointF(m.x() + 170, 1680 + i * 60), QColor(130, 90, 45), 10);
}

void homeRow(Canvas& c)
{
    const QStringList keys{QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("D"), QStringLiteral("F"),
                           QStringLiteral("J"), QStringLiteral("K"), QStringLiteral("L"), QStringLiteral("Ö")};
    const double size = 330;
    for (int i = 0; i < keys.size(); ++i) {
        // Keys are 380 apart, with an extra 150 after the fourth key splitting the left and right
        // hands.
        const double x = 40 + i * 380 + (i >= 4 ? 150 : 0), y = 380;
        // A darker key shifted 30 down is drawn first and shows below the face as its side.
        c.roundRect(QRectF(x, y + 30, size, size + 20), 50, QColor(120, 124, 132));
        c.roundRect(QRectF(x, y, size, size), 50, QColor(236, 238, 242), QColor(150, 154, 160), 10);
        c.roundRect(QRectF(x + 40, y + 30, size - 80, size - 90), 40, QColor(250, 251, 253));
        c.text(QPointF(x + size / 2, y + 215), keys[i], 150, QColor(40, 44, 52));
        if (i == 3 || i == 4)  // the bumps the index fingers feel for
            c.roundRect(QRectF(x + size / 2 - 45, y + 250, 90, 18), 9, QColor(150, 154, 160));
    }
    // x = 3345/2 centres the titles, since text centres horizontally and sits on the baseline by
    // default.
    c.text(QPointF(3345 / 2.0, 260), QStringLiteral("Grundstellung"), 170, QColor(50, 90, 150), 700);
    c.text(QPointF(3345 / 2.0, 1130), QStringLiteral("asdf  jklö"), 120, QColor(90, 100, 110), 400);
}

void rainbow(Canvas& c)
{
    const QColor colours[] = {QColor(230, 50, 50), QColor(245, 140, 40), QColor(250, 220, 60), QColor(80, 180, 80),
                              QColor(60, 130, 220), QColor(110, 70, 190)};
    const QPointF m(2005, 1250);
    for (int i = 0; i < 6; ++i) {
        // Each band's radii are 95 smaller, but the pen is 100 wide, so neighbouring bands overlap
        // slightly and no gap shows.
        const double rx = 1820 - i * 95, ry = 1140 - i * 95;
        c.arc(QRectF(m.x() - rx, m.y() - ry, 2 * rx, 2 * ry), 0, 180, colours[i], 100);
    }
    Random rnd(24);
    for (const QPointF& p : {QPointF(450, 1190), QPointF(3560, 1190)}) {
        // The grey cloud offset by (20, 30) is drawn first as a shadow behind the white one.
        c.fill(shapes::cloud(p + QPointF(20, 30), 1000, rnd), QColor(214, 224, 238));
        c.fill(shapes::cloud(p, 1000, rnd), QColor(255, 255, 255));
    }
}

}  // namespace

// Numbers without a case, including negative ones, draw the rainbow.
void drawClipArt(int k, Canvas& c)
{
    switch (k) {
    case 7: edelweiss(c); break;
    case 8: cowbell(c); break;
    case 9: sun(c); break;
    case 10: smallChalet(c); break;
    case 11: sailingBoat(c); break;
    case 12: gondola(c); break;
    case 16: viaduct(c); break;
    case 17: balloon(c); break;
    case 23: homeRow(c); break;
    default: rainbow(c); break;
    }
}

}  // namespace backgrounds
