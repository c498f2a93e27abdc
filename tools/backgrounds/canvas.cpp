/*
 * Records vector drawings into a metafile for the background pictures, through a Canvas that owns
 * the writer and optionally maps every coordinate through a transform. Each drawing method maps
 * its geometry, selects a pen and brush through the use* helpers, which cache the current handle
 * and replace it only when colour, width or none-ness changes, and then emits one writer record.
 * Shape helpers in the shapes namespace build polygons and paths that callers pass to fill. finish
 * releases the cached pen and brush and returns the writer's bytes, so it comes after all drawing.
 */
#include "canvas.h"

#include <cmath>

namespace backgrounds {

// Linear blend per channel, rounded to the nearest integer: t = 0 gives a, t = 1 gives b, and t =
// 0.5 between red 0 and 255 gives lround(127.5) = 128. Alpha is not carried over.
QColor mix(const QColor& a, const QColor& b, double t)
{
    auto m = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()));
}

// The window origin and extent equal the picture size, so one logical unit is one picture unit.
// Winding is the default fill mode that fill(QPainterPath) switches back to after an even-odd
// path.
Canvas::Canvas(int width, int height, int unitsPerInch)
    : width_(width), height_(height), writer_(QRect(0, 0, width, height), unitsPerInch)
{
    writer_.setWindowOrg(QPoint(0, 0));
    writer_.setWindowExt(QSize(width, height));
    writer_.setBkMode(metafile::Writer::Transparent);
    writer_.setPolyFillMode(metafile::Writer::Winding);
}

QPoint Canvas::map(const QPointF& p) const { return transform_.map(p).toPoint(); }

// Consecutive points that round to the same integer point are dropped, so a dense curve does not
// emit repeated vertices; callers check the remaining size before drawing.
QPolygon Canvas::map(const QPolygonF& p) const
{
    QPolygon out;
    out.reserve(p.size());
    for (const QPointF& pt : p) {
        const QPoint q = map(pt);
        if (out.isEmpty() || out.last() != q)
            out.append(q);
    }
    return out;
}

// Edges are rounded separately and the size taken as their difference, so rectangles that share an
// edge in picture units share it after rounding too. Example: left 10.4, right 20.6 gives l = 10
// and width 21 - 10 = 11.
QRect Canvas::mapRect(const QRectF& r) const
{
    const QRectF m = transform_.mapRect(r);
    const int l = int(std::lround(m.left())), t = int(std::lround(m.top()));
    return QRect(l, t, int(std::lround(m.right())) - l, int(std::lround(m.bottom())) - t);
}

// The width is scaled by sqrt|det| of the transform, which for a uniform scale s is s: width 10
// under scale 0.5 gives 5, never below 1. A new pen is created only if none is selected, the
// no-pen state is active, or the colour or rounded width differs.
void Canvas::usePen(const QColor& color, double width)
{
    const int w = qMax(1, int(std::lround(width * std::sqrt(std::abs(transform_.determinant())))));
    if (!noPen_ && pen_ >= 0 && penColor_ == color && penWidth_ == w)
        return;
    // The new pen is selected before the old handle is deleted, so a handle is only deleted once
    // it is no longer the selected one.
    const int old = pen_;
    pen_ = writer_.createPen(metafile::Writer::Solid, w, color);
    writer_.selectObject(pen_);
    if (old >= 0)
        writer_.deleteObject(old);
    penColor_ = color;
    penWidth_ = w;
    noPen_ = false;
}

// noPen_ alone decides the early return; the stale colour and width are kept, but usePen recreates
// a pen anyway because it checks noPen_ first.
void Canvas::useNoPen()
{
    if (noPen_)
        return;
    const int old = pen_;
    pen_ = writer_.createPen(metafile::Writer::NoPen, 0, Qt::black);
    writer_.selectObject(pen_);
    if (old >= 0)
        writer_.deleteObject(old);
    noPen_ = true;
}

// Same caching as usePen: a brush is rebuilt only when none exists, the null brush is selected, or
// the colour changed.
void Canvas::useBrush(const QColor& color)
{
    if (!noBrush_ && brush_ >= 0 && brushColor_ == color)
        return;
    const int old = brush_;
    brush_ = writer_.createBrush(color);
    writer_.selectObject(brush_);
    if (old >= 0)
        writer_.deleteObject(old);
    brushColor_ = color;
    noBrush_ = false;
}

void Canvas::useNoBrush()
{
    if (noBrush_)
        return;
    const int old = brush_;
    brush_ = writer_.createNullBrush();
    writer_.selectObject(brush_);
    if (old >= 0)
        writer_.deleteObject(old);
    noBrush_ = true;
}

// Polygons with fewer than three distinct points after rounding draw nothing. Fills are drawn
// without an outline.
void Canvas::fill(const QPolygonF& polygon, const QColor& color)
{
    const QPolygon p = map(polygon);
    if (p.size() < 3)
        return;
    useNoPen();
    useBrush(color);
    writer_.polygon(p);
}

// Each subpath becomes its own polygon; degenerate ones are skipped. One part is drawn as a single
// polygon, several as one poly-polygon so holes and overlaps follow the path's fill rule.
void Canvas::fill(const QPainterPath& path, const QColor& color)
{
    QList<QPolygon> parts;
    for (const QPolygonF& poly : shapes::polygons(path)) {
        const QPolygon p = map(poly);
        if (p.size() >= 3)
            parts.append(p);
    }
    if (parts.isEmpty())
        return;
    useNoPen();
    useBrush(color);
    if (parts.size() == 1) {
        writer_.polygon(parts.first());
        return;
    }
    // Alternate mode is set only for this record and Winding restored afterwards, keeping the
    // constructor's default for every other call.
    const bool evenOdd = path.fillRule() == Qt::OddEvenFill;
    if (evenOdd)
        writer_.setPolyFillMode(metafile::Writer::Alternate);
    writer_.polyPolygon(parts);
    if (evenOdd)
        writer_.setPolyFillMode(metafile::Writer::Winding);
}

void Canvas::fillOutlined(const QPolygonF& polygon, const QColor& color, const QColor& line, double width)
{
    usePen(line, width);
    useBrush(color);
    writer_.polygon(map(polygon));
}

// The polyline is only stroked, with whatever brush is selected left unused by the record.
void Canvas::stroke(const QPolygonF& polyline, const QColor& color, double width)
{
    usePen(color, width);
    writer_.polyline(map(polyline));
}

void Canvas::line(const QPointF& a, const QPointF& b, const QColor& color, double width)
{
    usePen(color, width);
    writer_.moveTo(map(a));
    writer_.lineTo(map(b));
}

void Canvas::rect(const QRectF& r, const QColor& color)
{
    useNoPen();
    useBrush(color);
    writer_.rectangle(mapRect(r));
}

// radius is a corner radius, so the corner ellipse passed to the writer is 2 × radius square,
// mapped through the transform to get its size in picture units.
void Canvas::roundRect(const QRectF& r, double radius, const QColor& color, std::optional<QColor> line, double width)
{
    if (line)
        usePen(*line, width);
    else
        useNoPen();
    useBrush(color);
    const QSizeF corner = transform_.mapRect(QRectF(0, 0, 2 * radius, 2 * radius)).size();
    writer_.roundRect(mapRect(r), corner.toSize());
}

void Canvas::ellipse(const QRectF& r, const QColor& color, std::optional<QColor> line, double width)
{
    if (line)
        usePen(*line, width);
    else
        useNoPen();
    useBrush(color);
    writer_.ellipse(mapRect(r));
}

void Canvas::ellipseOutline(const QRectF& r, const QColor& color, double width)
{
    usePen(color, width);
    useNoBrush();
    writer_.ellipse(mapRect(r));
}

// Degrees run anticlockwise from three o'clock; the sine is negated because y grows downward.
// Example: 90° on QRectF(0, 0, 100, 60) gives (50, 0), the top centre.
QPointF Canvas::onEllipse(const QRectF& r, double deg) const
{
    const double a = deg * M_PI / 180;
    return r.center() + QPointF(r.width() / 2 * std::cos(a), -r.height() / 2 * std::sin(a));
}

// The start and end points lie on the ellipse itself, and the writer draws the region between
// them.
void Canvas::pie(const QRectF& r, double startDeg, double spanDeg, const QColor& color)
{
    useNoPen();
    useBrush(color);
    writer_.pie(mapRect(r), map(onEllipse(r, startDeg)), map(onEllipse(r, startDeg + spanDeg)));
}

void Canvas::chord(const QRectF& r, double startDeg, double spanDeg, const QColor& color)
{
    useNoPen();
    useBrush(color);
    writer_.chord(mapRect(r), map(onEllipse(r, startDeg)), map(onEllipse(r, startDeg + spanDeg)));
}

void Canvas::arc(const QRectF& r, double startDeg, double spanDeg, const QColor& color, double width)
{
    usePen(color, width);
    writer_.arc(mapRect(r), map(onEllipse(r, startDeg)), map(onEllipse(r, startDeg + spanDeg)));
}

// A font is created, selected and deleted on every call rather than cached. Its height is scaled
// like the pen width and stored negative, which in the GDI font convention asks for the character
// height rather than the cell height.
void Canvas::text(const QPointF& at, const QString& text, double height, const QColor& color, int weight,
                  int align, const QString& face)
{
    metafile::Writer::Font font;
    font.height = -int(std::lround(height * std::sqrt(std::abs(transform_.determinant()))));
    font.weight = weight;
    font.face = face;
    const int f = writer_.createFont(font);
    writer_.selectObject(f);
    writer_.setTextColor(color);
    writer_.setTextAlign(align);
    writer_.textOut(map(at), text);
    writer_.deleteObject(f);
}

// Expects at least one stop, sorted by position in 0..1, and at least one band. Each band takes
// the colour at its centre t = (i + 0.5) / bands. Example with stops {0: A, 1: B} and 4 bands: t =
// 0.125, 0.375, 0.625, 0.875. Past the last stop the last colour is used.
void Canvas::verticalGradient(const QRectF& r, const QList<QPair<double, QColor>>& stops, int bands)
{
    const double step = r.height() / bands;
    for (int i = 0; i < bands; ++i) {
        const double t = (i + 0.5) / bands;
        QColor c = stops.first().second;
        for (int s = 1; s < stops.size(); ++s) {
            if (t <= stops[s].first) {
                const double span = stops[s].first - stops[s - 1].first;
                // Two stops at the same position give span 0, and the later colour is used instead
                // of dividing by zero.
                c = mix(stops[s - 1].second, stops[s].second, span > 0 ? (t - stops[s - 1].first) / span : 1);
                break;
            }
            c = stops[s].second;
        }
        // Each band except the last reaches 0.6 of a step into the next one, which paints over it;
        // the last band ends exactly at r.bottom().
        const double bottom = i == bands - 1 ? r.bottom() : r.top() + (i + 1) * step + step * 0.6;
        rect(QRectF(r.left(), r.top() + i * step, r.width(), bottom - (r.top() + i * step)), c);
    }
}

// Ring i is scaled by k = 1 - i/rings and coloured with mix at t², so the colour stays near outer
// at first and changes faster inward. For rings = 4: k = 1, 0.75, 0.5, 0.25 and t² = 0, 0.0625,
// 0.25, 0.5625, so inner is never fully reached. Each smaller ring is drawn over the larger one.
void Canvas::radialGlow(const QPointF& centre, double rx, double ry, const QColor& outer, const QColor& inner,
                        int rings)
{
    for (int i = 0; i < rings; ++i) {
        const double t = double(i) / rings;
        const double k = 1.0 - t;
        ellipse(QRectF(centre.x() - rx * k, centre.y() - ry * k, 2 * rx * k, 2 * ry * k), mix(outer, inner, t * t));
    }
}

void Canvas::image(const QRectF& r, const QImage& image, int bitsPerPixel)
{
    writer_.stretchDIB(mapRect(r), image, bitsPerPixel);
}

// The selected pen and brush are deleted and the handles reset to -1 before the writer closes the
// stream.
QByteArray Canvas::finish()
{
    if (pen_ >= 0)
        writer_.deleteObject(pen_);
    if (brush_ >= 0)
        writer_.deleteObject(brush_);
    pen_ = brush_ = -1;
    return writer_.finish();
}

namespace shapes {

// Subpaths whose polygons have fewer than three points are dropped, so open two-point segments
// never reach fill.
QList<QPolygonF> polygons(const QPainterPath& path)
{
    QList<QPolygonF> out;
    for (const QPolygonF& p : path.toSubpathPolygons())
        if (p.size() >= 3)
            out.append(p);
    return out;
}

// Needs at least two peaks. Between each pair, six halving rounds give 64 segments: each midpoint
// moves sideways by up to 15% of its segment's width and vertically by up to amp, and amp halves
// each round. Peaks 1000 apart with roughness 0.1 start at ±100, then ±50, and so on.
QPolygonF mountains(const QList<QPointF>& peaks, double bottom, double roughness, Random& rnd)
{
    QPolygonF ridge;
    for (int i = 0; i + 1 < peaks.size(); ++i) {
        // Midpoint displacement between two control points.
        QList<QPointF> seg{peaks[i], peaks[i + 1]};
        double amp = roughness * std::abs(peaks[i + 1].x() - peaks[i].x());
        for (int level = 0; level < 6; ++level) {
            QList<QPointF> next;
            for (int k = 0; k + 1 < seg.size(); ++k) {
                next.append(seg[k]);
                const QPointF m = (seg[k] + seg[k + 1]) / 2;
                next.append(QPointF(m.x() + rnd.uniform(-0.15, 0.15) * (seg[k + 1].x() - seg[k].x()),
                                    m.y() + rnd.uniform(-amp, amp)));
            }
            next.append(seg.last());
            seg = next;
            amp *= 0.5;
        }
        // Every pair after the first skips its first point, which is the previous pair's last
        // point, so shared peaks are not repeated.
        for (int k = i == 0 ? 0 : 1; k < seg.size(); ++k)
            ridge.append(seg[k]);
    }
    ridge.append(QPointF(ridge.last().x(), bottom));
    ridge.append(QPointF(ridge.first().x(), bottom));
    return ridge;
}

// Each span is a cubic whose control points share the y of its ends, so the curve is flat at every
// given point. With 4 points and steps 24 it is sampled at 97 evenly spaced fractions of its
// length.
QPolygonF hills(const QList<QPointF>& points, double bottom, int steps)
{
    QPainterPath path(points.first());
    for (int i = 1; i < points.size(); ++i) {
        const QPointF a = points[i - 1], b = points[i];
        const double dx = (b.x() - a.x()) / 2;
        path.cubicTo(QPointF(a.x() + dx, a.y()), QPointF(b.x() - dx, b.y()), b);
    }
    QPolygonF out;
    const int n = steps * int(points.size());
    for (int i = 0; i <= n; ++i)
        out.append(path.pointAtPercent(double(i) / n));
    out.append(QPointF(points.last().x(), bottom));
    out.append(QPointF(points.first().x(), bottom));
    return out;
}

// Only the right half is built, from the tip down through four tiers, each with an outer corner
// and, except the lowest, a notch at 45% of its half-width and 8% of the crown above it. Then the
// trunk. Height 900 gives trunk 90, crown 810 and tier half-widths from 105.75 to 180.
QPolygonF firTree(const QPointF& foot, double height)
{
    const int tiers = 4;
    const double trunk = height * 0.1, crown = height - trunk, top = foot.y() - height;
    QPolygonF right;
    right << QPointF(foot.x(), top);
    for (int i = 0; i < tiers; ++i) {
        const double bottom = top + crown * (i + 1) / tiers;
        const double half = height * 0.2 * (0.45 + 0.55 * (i + 1) / tiers);
        right << QPointF(foot.x() + half, bottom);
        if (i + 1 < tiers)
            right << QPointF(foot.x() + half * 0.45, bottom - crown * 0.08);
    }
    const double tw = height * 0.035;
    right << QPointF(foot.x() + tw, top + crown) << QPointF(foot.x() + tw, foot.y());
    QPolygonF p = right;
    // Mirrors the right half in reverse, stopping before index 0 so the tip is not repeated.
    for (qsizetype i = right.size() - 1; i >= 1; --i)
        p << QPointF(2 * foot.x() - right[i].x(), right[i].y());
    return p;
}

// Vertices alternate outer and inner radius, 180/points degrees apart. With rotationDeg -90 the
// first vertex lies at centre + (0, -outer).
QPolygonF star(const QPointF& centre, double outer, double inner, int points, double rotationDeg)
{
    QPolygonF p;
    for (int i = 0; i < 2 * points; ++i) {
        const double a = (rotationDeg + 180.0 * i / points) * M_PI / 180;
        const double r = i % 2 ? inner : outer;
        p << centre + QPointF(r * std::cos(a), r * std::sin(a));
    }
    return p;
}

// A flat rounded base plus four ellipses at -0.3, -0.1, 0.1 and 0.3 of the width, their radii
// random and shrinking toward the ends. simplified() merges the overlaps into one outline; each
// call uses four values from rnd.
QPainterPath cloud(const QPointF& centre, double width, Random& rnd)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const double h = width * 0.28;
    path.addRoundedRect(QRectF(centre.x() - width / 2, centre.y() - h * 0.2, width, h * 0.55), h * 0.27, h * 0.27);
    const int puffs = 4;
    for (int i = 0; i < puffs; ++i) {
        const double fx = -0.3 + 0.6 * i / (puffs - 1);
        const double r = h * rnd.uniform(0.45, 0.75) * (1.0 - std::abs(fx));
        path.addEllipse(QPointF(centre.x() + fx * width, centre.y() - r * 0.35), r * 1.1, r);
    }
    return path.simplified();
}

}  // namespace shapes

}  // namespace backgrounds
