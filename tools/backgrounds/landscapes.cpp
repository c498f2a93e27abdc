// The landscapes: pictures that fill a window.
#include "pictures.h"

#include <cmath>

namespace backgrounds {

using namespace scenery;

namespace {

// Each cloud's width is scaled by a random 0.7 to 1.3. The shade copy goes first, shifted down and
// right by 3% and 4% of that width, so the body drawn on top leaves a shaded rim on its lower
// right.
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
    // The fixed seed makes the picture identical on every run. Every later call that takes rnd
    // draws from this one sequence, so adding, removing or reordering such a call changes every
    // random detail after it.
    Random rnd(6);
    const double W = c.width(), H = c.height();
    // The sky runs down to 4700, past the shore at 4380, so the foothills and lake painted later
    // leave no uncovered strip.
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
    // Painting is back to front: each later fill covers what lies under it.
    c.fill(foot, QColor(52, 98, 66));
    // The trees stand along the shore line at 4380, where the lake gradient starts.
    trees(c, 0, W, 4380, 330, 70, QColor(28, 70, 48), QColor(58, 110, 72), rnd);
    // The lake, with the mountains mirrored in it.
    const double shore = 4380, lakeBottom = 5150;
    // The lake reaches lakeBottom + 300: 4380 + 1070 = 5450, below the lowest point of the first
    // meadow (5200), so no gap opens between water and grass.
    c.verticalGradient(QRectF(0, shore, W, lakeBottom + 300 - shore), {{0.0, QColor(96, 150, 190)}, {1.0, QColor(58, 112, 160)}}, 12);
    for (int i = 0; i < 40; ++i) {
        // Ripples lie between shore + 60 and shore + 60 + (5150 - 4380 - 80): from 4440 to 5130.
        const double y = shore + 60 + rnd.uniform() * (lakeBottom - shore - 80);
        // Starting at -200 lets some ripples run in from past the left edge.
        const double x = rnd.uniform(-200, W);
        c.rect(QRectF(x, y, rnd.uniform(300, 1200), 10), QColor(150, 196, 226));
    }
    // Meadows in front.
    c.fill(shapes::hills({QPointF(0, 5050), QPointF(2400, 4920), QPointF(5600, 5200), QPointF(8300, 4960), QPointF(W, 5120)}, H), QColor(122, 178, 72));
    // Each meadow band is filled down to H and drawn nearer than the last, so it hides the lower
    // part of the band behind it.
    c.fill(shapes::hills({QPointF(0, 5700), QPointF(3200, 5480), QPointF(6800, 5880), QPointF(W, 5560)}, H), QColor(100, 162, 58));
    c.fill(shapes::hills({QPointF(0, 6600), QPointF(4000, 6350), QPointF(8000, 6700), QPointF(W, 6450)}, H), QColor(84, 148, 50));
    // A path winding up to the chalet.
    QPolygonF path;
    // The path goes up from the bottom edge to a narrow turn near (2350..2500, 5800) and back
    // down. It is filled before the chalet at (2100, 5820), so the house covers its top end.
    path << QPointF(5200, H) << QPointF(4300, 6800) << QPointF(3300, 6200) << QPointF(2500, 5800) << QPointF(2350, 5800)
         << QPointF(3050, 6250) << QPointF(3800, 6850) << QPointF(4500, H);
    c.fill(path, QColor(214, 196, 150));
    chalet(c, QPointF(2100, 5820), 1350);
    trees(c, -150, 900, 6300, 2600, 4, QColor(24, 66, 40), QColor(44, 96, 56), rnd);
    trees(c, 9900, 11200, 6150, 2900, 4, QColor(24, 66, 40), QColor(44, 96, 56), rnd);
    // The flowers only cover the meadow below y = 5900.
    meadowFlowers(c, QRectF(0, 5900, W, H - 5900), 420, 90, rnd);
}


// A leafy tree: trunk and a crown of overlapping round clumps.
void leafyTree(Canvas& c, const QPointF& foot, double height, const QColor& crown, Random& rnd)
{
    // Proportions follow height. For height 1000: w = 620, so the trunk is 62 wide and 450 tall,
    // and the seven crown clumps have radii 136 to 198, with centres 550 to 800 above the foot.
    const double w = height * 0.62;
    c.rect(QRectF(foot.x() - w * 0.05, foot.y() - height * 0.45, w * 0.1, height * 0.45), QColor(96, 66, 40));
    QPainterPath p;
    // Winding fill makes overlapping clumps count as inside. The simplified() call below then
    // merges them into one outline without crossing edges, so the crown fills without holes.
    p.setFillRule(Qt::WindingFill);
    for (int i = 0; i < 7; ++i) {
        const double r = w * rnd.uniform(0.22, 0.32);
        p.addEllipse(QPointF(foot.x() + rnd.uniform(-0.28, 0.28) * w, foot.y() - height * rnd.uniform(0.55, 0.8)), r, r * 0.9);
    }
    c.fill(p.simplified(), crown);
    // A lighter clump near the top gives the crown a highlight.
    c.ellipse(QRectF(foot.x() - w * 0.25, foot.y() - height * 0.92, w * 0.3, w * 0.25), crown.lighter(118));
}

// A spotted cow in profile: `foot` is the ground under the middle of its body, which is
// about 0.8 * size long.
void cow(Canvas& c, const QPointF& foot, double size, bool facingRight)
{
    // d mirrors every x offset for a cow facing left, and s expresses all offsets in thousandths
    // of size. For size 700 facing right at foot (2400, 6000), at(695, -500) gives (2886.5, 5650).
    const double d = facingRight ? 1 : -1, s = size / 1000;
    const auto at = [&](double x, double y) { return foot + QPointF(d * x * s, y * s); };
    // The ellipse is centred on the mirrored and scaled point, so it stays in place when the cow
    // faces left.
    const auto oval = [&](double x, double y, double w, double h) {
        return QRectF(at(x, y) - QPointF(w * s / 2, h * s / 2), QSizeF(w * s, h * s));
    };
    const QColor white(250, 248, 240), shade(222, 216, 204), brown(120, 70, 40), hoof(70, 50, 40);
    // The far legs a little darker, behind the body.
    for (const double lx : {-300.0, 270.0})
        c.fill(QPolygonF({at(lx - 30, -360), at(lx + 30, -360), at(lx + 26, 0), at(lx - 26, 0)}), shade);
    c.line(at(-400, -600), at(-450, -260), shade, 26 * s);  // tail
    c.ellipse(oval(-450, -245, 70, 110), brown);
    // The udder is drawn before the body, so only the part below the belly line shows.
    c.ellipse(oval(-200, -290, 140, 110), QColor(236, 170, 160));  // udder, under the belly
    QPolygonF body;
    body << at(-400, -610) << at(-330, -650) << at(280, -640) << at(360, -620) << at(470, -640) << at(560, -668)
         << at(610, -655) << at(695, -500) << at(690, -455) << at(630, -445) << at(560, -485) << at(470, -480)
         << at(360, -380) << at(330, -330) << at(-160, -320) << at(-250, -300) << at(-390, -330) << at(-420, -470);
    c.fill(body, white);
    // Brown patches, kept inside the outline.
    QPainterPath patches;
    patches.addEllipse(oval(-200, -550, 360, 300));
    patches.addEllipse(oval(160, -460, 240, 200));
    patches.addEllipse(oval(590, -630, 120, 140));
    // Intersecting the patches with the body's outline cuts off any part of an ellipse that would
    // stick out past the hide.
    c.fill(toPath(body).intersected(patches), brown);
    c.fill(QPolygonF({at(640, -520), at(700, -505), at(695, -450), at(630, -445)}), QColor(236, 170, 160));  // muzzle
    c.fill(QPolygonF({at(560, -650), at(470, -690), at(462, -655), at(545, -628)}), brown);  // ear
    c.fill(QPolygonF({at(585, -660), at(600, -725), at(630, -760), at(645, -755), at(625, -715), at(618, -655)}),
           QColor(236, 228, 200));  // horn
    // The near legs come after the body and overlap its lower edge. Each gets a hoof band over its
    // last 50 units.
    for (const double lx : {-370.0, 220.0}) {
        c.fill(QPolygonF({at(lx - 32, -400), at(lx + 32, -400), at(lx + 28, 0), at(lx - 28, 0)}), white);
        c.fill(QPolygonF({at(lx - 28, -50), at(lx + 28, -50), at(lx + 30, 0), at(lx - 30, 0)}), hoof);
    }
}

void morningLake(Canvas& c)
{
    // seedless is seeded with 1; it feeds only the ripples and shore trees.
    Random seedless(1);
    const double W = c.width(), H = c.height(), shore = 4300;
    c.verticalGradient(QRectF(0, 0, W, shore + 100), {{0.0, QColor(110, 140, 205)}, {0.55, QColor(236, 196, 200)}, {1.0, QColor(255, 226, 196)}}, 48);
    const QList<QPointF> peaks{QPointF(-300, 3300), QPointF(1300, 2100), QPointF(2700, 2900), QPointF(4300, 1500), QPointF(5600, 2600),
                               QPointF(7200, 1800), QPointF(8600, 2700), QPointF(9800, 2000), QPointF(11300, 2900)};
    // r1 and r2 share the seed 101, so the range and its reflection take the same sequence of
    // draws and come out with the same jagged detail.
    Random r1(101);
    alps(c, peaks, shore, 2500, QColor(136, 118, 136), QColor(255, 240, 236), r1);
    c.verticalGradient(QRectF(0, shore, W, H - shore), {{0.0, QColor(150, 160, 200)}, {1.0, QColor(70, 110, 160)}}, 24);
    // The mirror image, paler, in the lake.
    c.setTransform(QTransform(1, 0, 0, -0.8, 0, shore * 1.8));
    Random r2(101);
    alps(c, peaks, shore, 2500, QColor(128, 128, 168), QColor(200, 200, 226), r2);
    // Without this reset, every shape drawn afterwards would also come out flipped.
    c.setTransform(QTransform());
    for (int i = 0; i < 70; ++i) {
        // Ripples reach from shore + 40 to H + 40 and thicken with depth: at y = shore + 1200 they
        // are 12 + 10 = 22 high.
        const double y = shore + 40 + seedless.uniform() * (H - shore);
        c.rect(QRectF(seedless.uniform(-300, W), y, seedless.uniform(400, 1600), 12 + (y - shore) / 120),
               QColor(190, 200, 230));
    }
    // Dark shore wedges at both sides hide the edges of the reflected range.
    c.fill(shapes::hills({QPointF(0, shore - 200), QPointF(1500, shore - 60), QPointF(3000, shore + 20)}, shore + 60), QColor(40, 80, 70));
    c.fill(shapes::hills({QPointF(7600, shore + 20), QPointF(9400, shore - 120), QPointF(W, shore - 260)}, shore + 60), QColor(40, 80, 70));
    trees(c, -100, 2600, shore + 40, 900, 12, QColor(24, 60, 50), QColor(46, 90, 70), seedless);
    trees(c, 7900, 11100, shore + 40, 1000, 12, QColor(24, 60, 50), QColor(46, 90, 70), seedless);
    // A rowing boat and its wake.
    QPolygonF boat;
    boat << QPointF(5200, 5600) << QPointF(6400, 5600) << QPointF(6200, 5760) << QPointF(5350, 5760);
    c.fill(boat, QColor(120, 60, 40));
    // The oar sits above the hull.
    c.line(QPointF(5500, 5560), QPointF(6250, 5640), QColor(80, 50, 30), 40);
    // The wake strokes trail to the left of the boat.
    c.rect(QRectF(4200, 5800, 900, 14), QColor(210, 215, 240));
    c.rect(QRectF(4500, 5880, 700, 14), QColor(210, 215, 240));
}

void rollingHills(Canvas& c)
{
    Random rnd(2);
    const double W = c.width(), H = c.height();
    c.verticalGradient(QRectF(0, 0, W, 3600), {{0.0, QColor(70, 140, 215)}, {1.0, QColor(200, 228, 248)}}, 40);
    clouds(c, {QPointF(1800, 900), QPointF(5200, 600), QPointF(8600, 1100)}, 2000, QColor(255, 255, 255), QColor(220, 230, 242), rnd);
    // One colour per layer, so greens holds exactly as many entries as the six layers below.
    const QColor greens[] = {QColor(120, 170, 110), QColor(108, 168, 80), QColor(130, 186, 70), QColor(96, 158, 56), QColor(116, 176, 60), QColor(82, 146, 46)};
    for (int layer = 0; layer < 6; ++layer) {
        // The layer bases step down from 3100 to 6700. Each layer's six points get a jitter of
        // -380 to 300, and each layer is filled to H over the one behind it.
        const double base = 3100 + layer * 720;
        QList<QPointF> pts;
        for (int i = 0; i <= 5; ++i)
            pts << QPointF(i * W / 5, base + rnd.uniform(-380, 300));
        c.fill(shapes::hills(pts, H), greens[layer]);
        // The trees are drawn right after their own layer, so the nearer layers cover their feet.
        if (layer == 1 || layer == 3)
            for (int i = 0; i < 6; ++i)
                leafyTree(c, QPointF(rnd.uniform(0, W), base + 250), 500 + layer * 120, QColor(60, 120, 50), rnd);
    }
    // A farmhouse with its big roof, fence and cows.
    chalet(c, QPointF(7800, 5200), 2100);
    // Post tops fall by 150 across the fence: at x = 3100 the top is 6250 - 75 = 6175. The two
    // rails below drop by the same 150.
    for (double x = 200; x < 6200; x += 260)
        c.rect(QRectF(x, 6250 + (x / 6200) * -150, 40, 300), QColor(150, 110, 70));
    c.line(QPointF(200, 6330), QPointF(6200, 6180), QColor(150, 110, 70), 30);
    c.line(QPointF(200, 6450), QPointF(6200, 6300), QColor(150, 110, 70), 30);
    cow(c, QPointF(2400, 6000), 700, true);
    // One smaller cow faces left, farther up the slope.
    cow(c, QPointF(4300, 5600), 520, false);
    cow(c, QPointF(5200, 6900), 900, true);
    // The big tree is drawn last, so it stands in front of the farm.
    leafyTree(c, QPointF(9900, 6700), 2400, QColor(50, 112, 44), rnd);
    meadowFlowers(c, QRectF(0, 6500, W, H - 6500), 160, 70, rnd);
}

void cloudySky(Canvas& c)
{
    Random rnd(3);
    const double W = c.width(), H = c.height();
    // A smooth sky: a small bitmap, stretched.
    QImage sky(1, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        sky.setPixel(0, y, mix(QColor(52, 112, 196), QColor(214, 234, 250), y / 63.0).rgb());
    c.image(QRectF(0, 0, W, H), sky, 24);
    clouds(c, {QPointF(1500, 1200), QPointF(5000, 2200), QPointF(8800, 1000), QPointF(3000, 4300), QPointF(8000, 4600), QPointF(5500, 6300), QPointF(1200, 6600)},
           2600, QColor(255, 255, 255), QColor(212, 224, 240), rnd);
    for (int i = 0; i < 7; ++i) {  // birds
        // The birds step 380 apart to the right, and their heights cycle through three levels 260
        // apart.
        const QPointF p(6000 + i * 380 + rnd.uniform(-100, 100), 3200 + (i % 3) * 260 + rnd.uniform(-80, 80));
        QPolygonF bird;
        // Five points make a shallow M. It is stroked, not filled, so it draws as two wings.
        bird << p + QPointF(-130, -60) << p + QPointF(-60, -80) << p << p + QPointF(60, -80) << p + QPointF(130, -60);
        c.stroke(bird, QColor(50, 60, 80), 22);
    }
}

void sunset(Canvas& c)
{
    Random rnd(4);
    const double W = c.width(), H = c.height(), horizon = 4300;
    c.verticalGradient(QRectF(0, 0, W, horizon + 60), {{0.0, QColor(60, 40, 110)}, {0.45, QColor(200, 80, 110)}, {0.8, QColor(250, 150, 70)}, {1.0, QColor(255, 210, 110)}}, 56);
    // The sun's box spans horizon - 800 to horizon + 1000, which puts its centre 100 below the
    // horizon; the water gradient drawn after it hides the lower part.
    c.ellipse(QRectF(W / 2 - 900, horizon - 800, 1800, 1800), QColor(255, 236, 150));
    // Both ranges run out into the water on either side of the sun.
    c.fill(shapes::mountains({QPointF(-200, 3800), QPointF(1800, 3100), QPointF(3600, 3700), QPointF(4500, 4000), QPointF(5100, horizon + 40)}, horizon + 40, 0.1, rnd), QColor(90, 50, 90));
    c.fill(shapes::mountains({QPointF(6000, horizon + 40), QPointF(6900, 3950), QPointF(8400, 3000), QPointF(10000, 3600), QPointF(11300, 3200)}, horizon + 40, 0.1, rnd), QColor(90, 50, 90));
    c.verticalGradient(QRectF(0, horizon, W, H - horizon), {{0.0, QColor(200, 110, 110)}, {1.0, QColor(50, 40, 90)}}, 24);
    for (int i = 0; i < 26; ++i) {  // the sun's path on the water
        // There are 26 bars, 110 apart: from horizon + 80 to horizon + 2830.
        const double y = horizon + 80 + i * 110;
        // The half-width shrinks by 22 a bar from 900, with ±120 jitter, so the glitter narrows
        // towards the viewer. Bar height grows by 2 a bar, and the two colours alternate.
        const double half = 900 - i * 22 + rnd.uniform(-120, 120);
        c.rect(QRectF(W / 2 - half, y, 2 * half, 40 + i * 2), i % 2 ? QColor(255, 220, 130) : QColor(250, 180, 110));
    }
    // The hull is a trapezoid just below y, the mainsail a triangle to the right of the mast at x,
    // and the jib a smaller triangle to its left. Everything scales with s, in one silhouette
    // colour.
    auto sail = [&](double x, double y, double s) {
        QPolygonF hull;
        hull << QPointF(x - s, y) << QPointF(x + s, y) << QPointF(x + s * 0.7, y + s * 0.3) << QPointF(x - s * 0.7, y + s * 0.3);
        c.fill(hull, QColor(40, 20, 50));
        QPolygonF main;
        main << QPointF(x, y - s * 2.2) << QPointF(x, y - s * 0.1) << QPointF(x + s * 0.9, y - s * 0.1);
        c.fill(main, QColor(40, 20, 50));
        QPolygonF jib;
        jib << QPointF(x - s * 0.1, y - s * 1.9) << QPointF(x - s * 0.1, y - s * 0.1) << QPointF(x - s * 0.8, y - s * 0.1);
        c.fill(jib, QColor(40, 20, 50));
    };
    sail(2600, 5400, 420);
    sail(8600, 4900, 260);
    // A dark foreground bank fills the bottom-left corner.
    c.fill(shapes::hills({QPointF(0, 6500), QPointF(2500, 6900), QPointF(5000, H)}, H), QColor(30, 20, 40));
}

void winterVillage(Canvas& c)
{
    Random rnd(5);
    const double W = c.width(), H = c.height();
    c.verticalGradient(QRectF(0, 0, W, 4600), {{0.0, QColor(30, 40, 90)}, {0.6, QColor(90, 110, 170)}, {1.0, QColor(230, 190, 200)}}, 48);
    c.ellipse(QRectF(8600, 700, 700, 700), QColor(250, 248, 225));
    alps(c, {QPointF(-300, 3600), QPointF(1400, 2200), QPointF(3000, 3200), QPointF(4800, 1900), QPointF(6500, 3000), QPointF(8200, 2300), QPointF(9800, 3100), QPointF(11300, 2500)},
         4600, 3300, QColor(90, 96, 130), QColor(226, 232, 248), rnd);
    const QColor snow(244, 247, 255), snowShade(200, 212, 236);
    // Both snow bands are filled down to H; the nearer one hides most of the shaded one.
    c.fill(shapes::hills({QPointF(0, 4500), QPointF(3000, 4250), QPointF(6500, 4600), QPointF(W, 4300)}, H), snowShade);
    c.fill(shapes::hills({QPointF(0, 5200), QPointF(4000, 4950), QPointF(7500, 5300), QPointF(W, 5000)}, H), snow);
    // The trees stand at 4700, between the two snow crests.
    trees(c, 0, W, 4700, 700, 28, QColor(30, 60, 60), QColor(50, 90, 80), rnd);
    chalet(c, QPointF(2300, 5900), 1500, true);
    chalet(c, QPointF(5600, 5500), 1000, true);
    chalet(c, QPointF(8600, 6100), 1700, true);
    // The last, slightly lighter snow band covers the foot of each chalet.
    c.fill(shapes::hills({QPointF(0, 6500), QPointF(4500, 6300), QPointF(W, 6700)}, H), snow.lighter(102));
    // Snowflakes go last, scattered over the whole canvas, so they fall in front of everything.
    for (int i = 0; i < 260; ++i) {
        const double s = rnd.uniform(20, 70);
        c.ellipse(QRectF(rnd.uniform(0, W), rnd.uniform(0, H), s, s), QColor(255, 255, 255));
    }
}

void starryNight(Canvas& c)
{
    Random rnd(13);
    const double W = c.width(), H = c.height(), shore = 5000;
    c.verticalGradient(QRectF(0, 0, W, shore), {{0.0, QColor(8, 12, 40)}, {0.7, QColor(26, 40, 90)}, {1.0, QColor(60, 70, 120)}}, 48);
    for (int i = 0; i < 320; ++i) {
        // Stars are kept above shore - 1000 = 4000, clear of the mountains.
        const QPointF p(rnd.uniform(0, W), rnd.uniform(0, shore - 1000));
        const double s = rnd.uniform(8, 30);
        // Every twelfth star (i = 0, 12, ... 312, 27 in all) is a four-pointed shape. The others
        // are dots, and only dots draw an extra number for their colour, so changing this rule
        // shifts every later random draw.
        if (i % 12 == 0)
            c.fill(shapes::star(p, s * 3, s, 4), QColor(255, 250, 220));
        else
            c.ellipse(QRectF(p.x() - s / 2, p.y() - s / 2, s, s), mix(QColor(255, 255, 255), QColor(200, 210, 255), rnd.uniform()));
    }
    QPainterPath moon;
    moon.addEllipse(QRectF(8200, 600, 1100, 1100));
    QPainterPath bite;
    bite.addEllipse(QRectF(8520, 460, 1100, 1100));
    // The bite is the same size, moved 320 right and 140 up, so subtracting it leaves a crescent
    // open to the upper right.
    c.fill(moon.subtracted(bite), QColor(255, 244, 200));
    alps(c, {QPointF(-300, 4000), QPointF(1500, 2700), QPointF(3200, 3600), QPointF(5200, 2300), QPointF(6900, 3400), QPointF(8800, 2800), QPointF(11200, 3700)},
         shore, 3000, QColor(30, 36, 62), QColor(150, 160, 200), rnd);
    c.verticalGradient(QRectF(0, shore, W, H - shore), {{0.0, QColor(30, 40, 80)}, {1.0, QColor(10, 14, 36)}}, 20);
    for (int i = 0; i < 24; ++i) {  // the moon on the water
        const double half = rnd.uniform(100, 400);
        // 8750 is the moon disc's centre (8200 + 1100 / 2), so the reflection lies straight below
        // it.
        c.rect(QRectF(8750 - half, shore + 60 + i * 90, 2 * half, 26), QColor(200, 190, 150));
    }
    // Lit windows along the shore.
    c.fill(shapes::hills({QPointF(0, shore - 150), QPointF(3000, shore - 30), QPointF(6000, shore + 30)}, shore + 80), QColor(14, 18, 34));
    for (int i = 0; i < 40; ++i)
        c.rect(QRectF(rnd.uniform(200, 5600), shore - rnd.uniform(60, 200), 60, 60), QColor(255, 210, 110));
}

void vineyards(Canvas& c)
{
    Random rnd(15);
    const double W = c.width(), H = c.height();
    c.verticalGradient(QRectF(0, 0, W, 5200), {{0.0, QColor(80, 150, 220)}, {1.0, QColor(215, 234, 248)}}, 48);
    clouds(c, {QPointF(2600, 1100), QPointF(9000, 800), QPointF(13600, 1500)}, 2800, QColor(255, 255, 255), QColor(218, 228, 242), rnd);
    alps(c, {QPointF(-300, 4600), QPointF(2000, 2900), QPointF(4200, 4100), QPointF(6600, 2500), QPointF(8800, 3800), QPointF(11000, 2700), QPointF(13600, 3700), QPointF(16300, 3000)},
         5400, 3300, QColor(120, 130, 160), QColor(240, 244, 252), rnd);
    // A dark far shore lies behind the lake; the lake gradient from 5400 covers its lower part.
    c.fill(shapes::hills({QPointF(0, 5000), QPointF(5000, 5200), QPointF(10000, 5050), QPointF(W, 5250)}, 5600), QColor(70, 110, 100));
    c.verticalGradient(QRectF(0, 5400, W, 3000), {{0.0, QColor(110, 170, 210)}, {1.0, QColor(60, 130, 190)}}, 24);
    for (int i = 0; i < 50; ++i)
        c.rect(QRectF(rnd.uniform(-300, W), 5480 + rnd.uniform() * 1450, rnd.uniform(500, 1600), 16), QColor(170, 210, 236));
    // Terraces stepping down to the lake, walls and rows of vines.
    for (int t = 0; t < 9; ++t) {
        const double y0 = 6600 + t * 480, rise = 900 - t * 60;
        QPolygonF terrace;
        // Each terrace's top edge climbs to the right: with t = 0 it falls from 7500 at the left
        // to 6240 at the right.
        terrace << QPointF(-100, y0 + rise) << QPointF(W + 100, y0 - rise * 0.4) << QPointF(W + 100, H) << QPointF(-100, H);
        c.fill(terrace, mix(QColor(120, 170, 60), QColor(80, 140, 40), t / 8.0));
        c.line(QPointF(-100, y0 + rise), QPointF(W + 100, y0 - rise * 0.4), QColor(210, 204, 190), 70);
        for (double x = 100; x < W; x += 260) {
            // The fraction (x + 100) / (W + 200) runs from 0 at the left to 1 at the right, and
            // -1.4 * rise is exactly the wall's drop from y0 + rise to y0 - 0.4 * rise. So each
            // vine sits 150 below the wall line.
            const double y = y0 + rise + (x + 100) / (W + 200) * (-rise * 1.4) + 150;
            c.ellipse(QRectF(x, y, 170, 130), QColor(50, 110, 40));
        }
    }
    // A village church on the shore.
    c.rect(QRectF(11800, 5700, 420, 1300), QColor(240, 236, 226));
    QPolygonF spire;
    spire << QPointF(11760, 5700) << QPointF(12010, 4900) << QPointF(12260, 5700);
    c.fill(spire, QColor(150, 70, 50));
    c.ellipse(QRectF(11900, 5850, 220, 220), QColor(60, 60, 70));
    for (int i = 0; i < 6; ++i) {
        // The houses sit at x = 10200, 10820, 11440, 12060, 12680 and 13300.
        const double x = 10200 + i * 620 - (i > 2 ? 0 : 0);
        // Only the house at 12060 falls inside this span, so it is skipped and the tower stands in
        // its place.
        if (x > 11700 && x < 12300)
            continue;
        c.rect(QRectF(x, 6300, 500, 600), QColor(236, 224, 200));
        QPolygonF roof;
        roof << QPointF(x - 60, 6300) << QPointF(x + 250, 6050) << QPointF(x + 560, 6300);
        c.fill(roof, QColor(170, 80, 60));
    }
}

void autumnForest(Canvas& c)
{
    Random rnd(19);
    const double W = c.width(), H = c.height();
    c.verticalGradient(QRectF(0, 0, W, 4000), {{0.0, QColor(120, 160, 210)}, {1.0, QColor(240, 228, 210)}}, 40);
    c.fill(shapes::hills({QPointF(0, 3200), QPointF(3500, 2800), QPointF(7500, 3300), QPointF(W, 2900)}, H), QColor(160, 140, 110));
    const QColor autumn[] = {QColor(220, 120, 30), QColor(200, 60, 30), QColor(240, 190, 50), QColor(170, 90, 40), QColor(130, 150, 50)};
    for (int row = 0; row < 4; ++row) {
        // Four rows step forward from 3600 to 6300. Each ground band gets darker, mixing from the
        // lighter brown at row 0 to the darker at row 3.
        const double base = 3600 + row * 900;
        c.fill(shapes::hills({QPointF(0, base), QPointF(W / 3, base - 200), QPointF(2 * W / 3, base + 150), QPointF(W, base - 100)}, H),
               mix(QColor(150, 120, 70), QColor(110, 80, 40), row / 3.0));
        // Nearer rows get fewer but taller trees: 12, 10, 8 and 6 trees, 1300 to 3400 high.
        for (int i = 0; i < 12 - row * 2; ++i)
            leafyTree(c, QPointF(rnd.uniform(-200, W + 200), base + 300), 1300 + row * 700, autumn[rnd.range(0, 4)], rnd);
    }
    QPolygonF path;
    path << QPointF(4800, H) << QPointF(5300, 6000) << QPointF(5500, 5400) << QPointF(5620, 5400) << QPointF(5600, 6000) << QPointF(6500, H);
    c.fill(path, QColor(200, 170, 120));
    // Leaves fall anywhere from 3400 down to the bottom, and they are drawn last, so they lie over
    // the trees and path.
    for (int i = 0; i < 220; ++i) {  // fallen and falling leaves
        const double s = rnd.uniform(40, 110);
        const QPointF p(rnd.uniform(0, W), rnd.uniform(3400, H));
        c.ellipse(QRectF(p.x(), p.y(), s, s * 0.6), autumn[rnd.range(0, 3)]);
    }
}

void flowerMeadow(Canvas& c)
{
    Random rnd(21);
    const double W = c.width(), H = c.height();
    c.verticalGradient(QRectF(0, 0, W, 3000), {{0.0, QColor(90, 160, 230)}, {1.0, QColor(220, 238, 250)}}, 36);
    c.fill(shapes::hills({QPointF(0, 2600), QPointF(4000, 2300), QPointF(8000, 2700), QPointF(W, 2400)}, H), QColor(120, 180, 80));
    c.verticalGradient(QRectF(0, 3300, W, H - 3300), {{0.0, QColor(110, 176, 70)}, {1.0, QColor(60, 130, 40)}}, 16);
    // The small flowers fill the band 2500 to 4100, where the far hill meets the meadow.
    meadowFlowers(c, QRectF(0, 2500, W, 1600), 500, 60, rnd);
    for (int i = 0; i < 300; ++i) {  // grass
        // Blades grow taller towards the viewer: at y = 5800, h = 300 + 500 = 800. Bases may lie
        // up to 200 below the bottom edge, so some blades only poke up into view.
        const double x = rnd.uniform(0, W), y = rnd.uniform(3800, H + 200), h = 300 + (y - 3800) * 0.25;
        QPolygonF blade;
        blade << QPointF(x - 18, y) << QPointF(x + rnd.uniform(-120, 120), y - h) << QPointF(x + 18, y);
        c.fill(blade, mix(QColor(70, 140, 40), QColor(140, 200, 80), rnd.uniform()));
    }
    // The stem is drawn first, so the flower head covers its top. Twelve petals lie 30 degrees
    // apart. Each is a kite from the centre out to 0.8 * r at ±0.22 radians and r at its tip,
    // outlined slightly darker. The heart is 0.6 * r across.
    auto daisy = [&](const QPointF& p, double r, const QColor& petal, const QColor& heart) {
        c.line(p, p + QPointF(rnd.uniform(-80, 80), r * 3.5), QColor(60, 120, 40), r * 0.12);
        for (int k = 0; k < 12; ++k) {
            const double a = k * M_PI / 6;
            QPolygonF leaf;
            leaf << p << p + QPointF(std::cos(a - 0.22) * r * 0.8, std::sin(a - 0.22) * r * 0.8) << p + QPointF(std::cos(a) * r, std::sin(a) * r)
                 << p + QPointF(std::cos(a + 0.22) * r * 0.8, std::sin(a + 0.22) * r * 0.8);
            c.fillOutlined(leaf, petal, petal.darker(110), r * 0.02);
        }
        c.ellipse(QRectF(p.x() - r * 0.3, p.y() - r * 0.3, r * 0.6, r * 0.6), heart);
    };
    const QColor petals[] = {QColor(255, 255, 255), QColor(250, 210, 60), QColor(230, 60, 70), QColor(170, 110, 220), QColor(250, 150, 190)};
    for (int i = 0; i < 60; ++i) {
        // Daisies grow with depth: at y = 6000, r = 120 + 240 = 360.
        const double y = rnd.uniform(4000, H - 200), r = 120 + (y - 4000) * 0.12;
        daisy(QPointF(rnd.uniform(0, W), y), r, petals[rnd.range(0, 4)], QColor(240, 180, 30));
    }
    for (int i = 0; i < 3; ++i) {  // butterflies
        // The three butterflies sit at x 2500, 5700 and 8900, alternating between heights 3400 and
        // 4000.
        const QPointF p(2500 + i * 3200, 3400 + (i % 2) * 600);
        c.ellipse(QRectF(p.x() - 260, p.y() - 200, 250, 220), QColor(250, 140, 40));
        c.ellipse(QRectF(p.x() + 10, p.y() - 200, 250, 220), QColor(250, 140, 40));
        c.ellipse(QRectF(p.x() - 200, p.y(), 190, 160), QColor(240, 200, 60));
        c.ellipse(QRectF(p.x() + 10, p.y(), 190, 160), QColor(240, 200, 60));
        // The body is drawn after the four wings, so it lies over their inner edges.
        c.rect(QRectF(p.x() - 20, p.y() - 200, 40, 380), QColor(50, 40, 40));
    }
}

}  // namespace

void drawLandscape(int k, Canvas& c)
{
    // Only these nine numbers have their own picture. Every other k, including numbers outside the
    // built-in range, draws the panorama.
    switch (k) {
    case 1: morningLake(c); break;
    case 2: rollingHills(c); break;
    case 3: cloudySky(c); break;
    case 4: sunset(c); break;
    case 5: winterVillage(c); break;
    case 13: starryNight(c); break;
    case 15: vineyards(c); break;
    case 19: autumnForest(c); break;
    case 21: flowerMeadow(c); break;
    default: panorama(c); break;
    }
}

}  // namespace backgrounds
