// Playing decoded operations onto a QPainter. Everything was checked when the
// file was read; here only the drawing state is kept.
#include "program.h"
#include "records.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numeric>

namespace metafile::detail {

namespace {

QRectF rectOf(const Box& b)
{
    return QRectF(QPointF(b.left, b.top), QPointF(b.right, b.bottom)).normalized();
}

// Costs are in units of about a nanosecond of drawing on this kind of machine. A drawing from an
// outside file gets kMaxOutsideWork of them; a shape dearer than what is left is left out.
// Playing a record costs a little, whatever it does.
constexpr double kRecordCost = 50;
// Antialiasing makes edges dearer; it is used while this extra lasts.
constexpr double kAntialiasBudget = 1.2e9;
// Every row an edge crosses costs this much, and this much more for each other edge in the
// row: the rasteriser keeps a row's edges in order, and edges that cross reorder every row.
// Antialiased, each costs several times as much, and the antialiasing rasteriser walks every
// row of an edge that reaches into the device, seen or not.
constexpr double kRowCost = 20;
constexpr double kActiveEdgeCost = 1.5;
constexpr double kSmoothRowCost = 100;
constexpr double kSmoothActiveFactor = 40;
// A wide pen's outline, with its round joins and caps, costs more again antialiased.
constexpr double kSmoothStrokeFactor = 10;
// Scaled pictures and glyphs cost more than a plain fill.
constexpr double kImagePixelCost = 4;
constexpr double kGlyphCost = 5000;
// Finding a font and measuring text cost time too, drawn or not.
constexpr double kFontCost = 1e5;
constexpr double kMeasureCost = 2e4;
// A wide dashed pen is stroked dash by dash along the whole outline, seen or not.
constexpr double kDashCost = 1000;
// A pen of a pixel costs this much along each pixel of its length, three times as much dashed,
// and twice as much again antialiased.
constexpr double kThinLineCost = 10;
constexpr double kThinDashFactor = 3;
// Device pixels per drawing unit outside these bounds draw nothing worth seeing,
// and coordinates that large or small are beyond what the rasteriser is made for.
constexpr qreal kMinScale = 1e-6;
constexpr qreal kMaxScale = 1e6;
// Glyphs are handed to the font engine only at sizes and stretches it copes with.
constexpr qreal kMaxGlyphPixels = 8192;
constexpr qreal kMaxGlyphStretch = 16;

// What an outline costs on the device: its length, its corners, the rows its edges cross
// within the visible rows (the plain rasteriser skips the others), and all the rows of the edges
// that reach into the device's rows (the antialiasing one walks those whole).
struct Outline {
    double length = 0;
    double corners = 0;
    double rows = 0;
    double smoothRows = 0;
};

Outline outlineOf(const QPolygonF& device, bool closed, const QRectF& visible, const QRectF& deviceRect)
{
    Outline o;
    auto edge = [&](const QPointF& a, const QPointF& b) {
        o.length += std::hypot(b.x() - a.x(), b.y() - a.y());
        const qreal low = qMin(a.y(), b.y()), high = qMax(a.y(), b.y());
        const qreal top = qMax(low, visible.top()), bottom = qMin(high, visible.bottom());
        o.rows += qMax<qreal>(0, bottom - top) + 1;
        o.smoothRows += (high >= deviceRect.top() && low <= deviceRect.bottom() ? high - low : 0) + 1;
    };
    for (qsizetype i = 1; i < device.size(); ++i)
        edge(device[i - 1], device[i]);
    if (closed && device.size() > 2)
        edge(device.last(), device.first());
    o.corners = double(device.size());
    return o;
}

QPen makePen(const PenSpec& spec)
{
    const int style = spec.style & 0x0F;
    if (style == rec::PsNull)
        return Qt::NoPen;
    QPen pen(spec.color);
    pen.setWidthF(spec.width);
    switch (style) {
    case rec::PsDash: pen.setStyle(Qt::DashLine); break;
    case rec::PsDot: pen.setStyle(Qt::DotLine); break;
    case rec::PsDashDot: pen.setStyle(Qt::DashDotLine); break;
    case rec::PsDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    default: break;
    }
    switch (spec.style & 0x0F00) {
    case rec::PsEndCapSquare: pen.setCapStyle(Qt::SquareCap); break;
    case rec::PsEndCapFlat: pen.setCapStyle(Qt::FlatCap); break;
    default: pen.setCapStyle(Qt::RoundCap); break;
    }
    switch (spec.style & 0xF000) {
    case rec::PsJoinBevel: pen.setJoinStyle(Qt::BevelJoin); break;
    case rec::PsJoinMiter: pen.setJoinStyle(Qt::MiterJoin); break;
    default: pen.setJoinStyle(Qt::RoundJoin); break;
    }
    return pen;
}

// Patterns repeat in device pixels, as they do on screen, whatever the scale.
QBrush makeBrush(const BrushSpec& spec, const QTransform& world)
{
    QBrush brush;
    switch (spec.style) {
    case rec::BsNull: return Qt::NoBrush;
    case rec::BsHatched: {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        brush = QBrush(spec.color, spec.hatch >= 0 && spec.hatch < 6 ? hatches[spec.hatch] : Qt::SolidPattern);
        break;
    }
    case rec::BsDibPattern:
        brush = QBrush(spec.pattern);
        break;
    default:
        return QBrush(spec.color);
    }
    const qreal sx = std::hypot(world.m11(), world.m12()), sy = std::hypot(world.m21(), world.m22());
    if (sx > 0 && sy > 0)
        brush.setTransform(QTransform::fromScale(1 / sx, 1 / sy));
    return brush;
}

QFont makeFont(const FontSpec& spec)
{
    QFont font(spec.face.isEmpty() ? QStringLiteral("Arial") : spec.face);
    font.setStyleHint(QFont::SansSerif);
    int pixels = spec.height == 0 ? 12 : std::abs(spec.height);
    if (spec.height > 0) {  // a cell height: ascent plus descent
        QFont probe = font;
        probe.setPixelSize(100);
        const QFontMetricsF m(probe);
        const qreal cell = m.ascent() + m.descent();
        if (cell > 0)
            pixels = int(std::lround(spec.height * 100 / cell));
    }
    font.setPixelSize(qMax(1, pixels));
    font.setWeight(QFont::Weight(spec.weight <= 0 ? 400 : qBound(1, spec.weight, 1000)));
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeOut);
    return font;
}

struct State {
    QPointF windowOrg;
    QSizeF windowExt;
    PenSpec pen;
    BrushSpec brush;
    QFont font = makeFont(FontSpec{});
    int escapement = 0;
    int bkMode = rec::Opaque;
    QColor bkColor = Qt::white;
    QColor textColor = Qt::black;
    int fillMode = rec::Alternate;
    int textAlign = 0;
    QPointF position;
};

class Player {
public:
    Player(const Program& program, QPainter& painter, const QRectF& target)
        : painter_(painter), target_(target), base_(painter.transform()), own_(program.origin == Origin::Own)
    {
        QRectF visible = base_.mapRect(target);
        if (painter.hasClipping())
            visible &= base_.mapRect(painter.clipBoundingRect());
        // Costs are reckoned in the painter's pixels; the device may have several to each.
        device_ = visible;
        if (const QPaintDevice* d = painter.device()) {
            dpr_ = qMax<qreal>(1, d->devicePixelRatio());
            device_ = QRectF(0, 0, d->width() / dpr_, d->height() / dpr_);
            visible &= device_;
        }
        visible_ = visible;
        diagonal_ = std::hypot(visible.width(), visible.height()) + 1;
        const Box& b = program.bounds;
        state_.windowOrg = QPointF(b.left, b.top);
        state_.windowExt = QSizeF(b.right - b.left, b.bottom - b.top);
        applyWindow();
    }

    Played run(const std::vector<Op>& ops)
    {
        for (const Op& o : ops) {
            if (!charge(kRecordCost)) {
                budget_ = 0;  // what is left goes unplayed, shapes counted as left out
                if (isShape(o))
                    ++played_.leftOut;
                continue;
            }
            std::visit([this](const auto& x) { (*this)(x); }, o);
        }
        for (; !saved_.empty(); saved_.pop_back())
            painter_.restore();
        return played_;
    }

    void operator()(const op::WindowOrg& o)
    {
        state_.windowOrg = o.p;
        applyWindow();
    }
    void operator()(const op::WindowExt& o)
    {
        state_.windowExt = QSizeF(o.w, o.h);
        applyWindow();
    }
    void operator()(const op::OffsetWindowOrg& o)
    {
        state_.windowOrg += QPointF(o.dx, o.dy);
        applyWindow();
    }
    void operator()(const op::ScaleWindowExt& o)
    {
        QSizeF e(state_.windowExt.width() * o.xNum / o.xDenom, state_.windowExt.height() * o.yNum / o.yDenom);
        if (!qFuzzyIsNull(e.width()) && !qFuzzyIsNull(e.height())) {
            state_.windowExt = e;
            applyWindow();
        }
    }
    void operator()(const op::SelectPen& o) { state_.pen = o.pen; }
    void operator()(const op::SelectBrush& o) { state_.brush = o.brush; }
    void operator()(const op::SelectFont& o)
    {
        if (!charge(kFontCost))
            return;
        state_.font = makeFont(o.font);
        state_.escapement = o.font.escapement;
    }
    void operator()(const op::BkMode& o) { state_.bkMode = o.mode; }
    void operator()(const op::BkColor& o) { state_.bkColor = o.color; }
    void operator()(const op::TextColor& o) { state_.textColor = o.color; }
    void operator()(const op::FillMode& o) { state_.fillMode = o.mode; }
    void operator()(const op::TextAlign& o) { state_.textAlign = o.align; }
    void operator()(const op::SaveDc&)
    {
        saved_.push_back(state_);
        painter_.save();
    }
    void operator()(const op::RestoreDc& o)
    {
        for (int i = 0; i < o.levels && !saved_.empty(); ++i) {
            state_ = saved_.back();
            saved_.pop_back();
            painter_.restore();
        }
        applyWindow();
    }
    void operator()(const op::MoveTo& o) { state_.position = o.p; }
    void operator()(const op::LineTo& o)
    {
        const QPointF from = state_.position;
        state_.position = o.p;
        if (!admitShape(QPolygon({from.toPoint(), o.p}), false, Stroke))
            return;
        strokeOnly();
        painter_.drawLine(from, QPointF(o.p));
    }
    void operator()(const op::Polyline& o)
    {
        if (admitShape(o.points, false, Stroke)) {
            strokeOnly();
            painter_.drawPolyline(o.points);
            return;
        }
        // Too dear as a whole, a long line is drawn piece by piece while the budget lasts:
        // pieces apart cost far less than all its edges in every row at once.
        constexpr qsizetype kPiece = 64;
        for (qsizetype i = 0; i + 1 < o.points.size() && drawable(); i += kPiece) {
            const QPolygon piece = o.points.mid(i, kPiece + 1);
            if (!admitShape(piece, false, Stroke))
                continue;
            strokeOnly();
            painter_.drawPolyline(piece);
        }
    }
    void operator()(const op::Polygon& o)
    {
        if (!admitShape(o.points, true, Stroke | Fill))
            return;
        strokeAndFill();
        painter_.drawPolygon(o.points, fillRule());
    }
    void operator()(const op::PolyPolygon& o)
    {
        if (!drawable())
            return;
        Outline all;
        QRect bounds;
        for (const QPolygon& p : o.polygons) {
            const Outline e = outline(QPolygonF(p), true);
            all.length += e.length;
            all.corners += e.corners;
            all.rows += e.rows;
            all.smoothRows += e.smoothRows;
            bounds |= p.boundingRect();
        }
        if (!admit(QRectF(bounds), all, Stroke | Fill))
            return;
        QPainterPath path;
        path.setFillRule(fillRule());
        for (const QPolygon& p : o.polygons) {
            path.addPolygon(QPolygonF(p));
            path.closeSubpath();
        }
        strokeAndFill();
        painter_.drawPath(path);
    }
    void operator()(const op::Rectangle& o)
    {
        if (!admitBox(o.box, Stroke | Fill))
            return;
        strokeAndFill();
        painter_.drawRect(rectOf(o.box));
    }
    void operator()(const op::RoundRect& o)
    {
        const QRectF r = rectOf(o.box);
        if (!admitBox(o.box, Stroke | Fill))
            return;
        strokeAndFill();
        const qreal rx = qMin(std::abs(o.w) / 2.0, r.width() / 2), ry = qMin(std::abs(o.h) / 2.0, r.height() / 2);
        // With rounded corners the outline has no corner: a join only ever meets two pieces in
        // line, where a round join looks the same, and Qt dashes a wide pen with sharp joins
        // round such curves for seconds.
        if (QPen p = painter_.pen(); rx > 0 && ry > 0 && p.style() != Qt::SolidLine && p.joinStyle() != Qt::RoundJoin) {
            p.setJoinStyle(Qt::RoundJoin);
            painter_.setPen(p);
        }
        painter_.drawRoundedRect(r, rx, ry);
    }
    void operator()(const op::Ellipse& o)
    {
        if (!admitBox(o.box, Stroke | Fill))
            return;
        strokeAndFill();
        painter_.drawEllipse(rectOf(o.box));
    }
    void operator()(const op::Arc& o);
    void operator()(const op::Text& o);
    void operator()(const op::SetPixel& o)
    {
        const QRectF r(o.p, QSizeF(1, 1));
        if (admit(r, Outline{4, 4, 4, 4}, Fill))
            painter_.fillRect(r, o.color);
    }
    void operator()(const op::ClipRect& o)
    {
        // Each clip is rasterised against the one before: about a pass over the visible rows.
        if (!drawable() || !charge(visible_.height() * kRowCost))
            return;
        if (!o.exclude) {
            painter_.setClipRect(rectOf(o.box), Qt::IntersectClip);
            return;
        }
        QPainterPath outside;
        outside.addRect(QRectF(-65536, -65536, 131072, 131072));
        QPainterPath hole;
        hole.addRect(rectOf(o.box));
        painter_.setClipPath(outside.subtracted(hole), Qt::IntersectClip);
    }
    void operator()(const op::PatBlt& o)
    {
        const QRectF r = rectOf(o.box);
        if (!admitBox(o.box, Fill))
            return;
        if (o.rop == rec::Blackness)
            painter_.fillRect(r, Qt::black);
        else if (o.rop == rec::Whiteness)
            painter_.fillRect(r, Qt::white);
        else if (o.rop != rec::DstInvert)
            painter_.fillRect(r, makeBrush(state_.brush, painter_.transform()));
    }
    void operator()(const op::Bitmap& o);

private:
    enum Paint { Fill = 1, Stroke = 2 };

    void applyWindow()
    {
        const QSizeF& e = state_.windowExt;
        const qreal sx = target_.width() / e.width(), sy = target_.height() / e.height();
        const QTransform t(sx, 0, 0, sy, target_.left() - state_.windowOrg.x() * sx,
                           target_.top() - state_.windowOrg.y() * sy);
        const QTransform world = t * base_;
        const qreal ax = std::hypot(world.m11(), world.m12()), ay = std::hypot(world.m21(), world.m22());
        const qreal det = std::abs(world.determinant());
        // A window squeezed to nothing or blown up beyond any screen draws nothing
        // until the file sets a sane one.
        windowOk_ = std::isfinite(world.dx()) && std::isfinite(world.dy()) && ax >= kMinScale && ax <= kMaxScale
            && ay >= kMinScale && ay <= kMaxScale && std::isfinite(det) && det >= kMinScale * kMinScale;
        if (windowOk_)
            painter_.setTransform(world);
    }
    bool drawable() const { return windowOk_ && budget_ > 0; }
    Qt::FillRule fillRule() const { return state_.fillMode == rec::Winding ? Qt::WindingFill : Qt::OddEvenFill; }
    void background()
    {
        painter_.setBackgroundMode(state_.bkMode == rec::Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
        painter_.setBackground(state_.bkColor);
    }
    // A pen many times wider than the view looks the same narrowed to a few
    // view diagonals, and stroking curves that wide would take very long.
    QPen pen() const
    {
        QPen p = makePen(state_.pen);
        const qreal scale = std::sqrt(std::abs(painter_.transform().determinant()));
        if (scale > 0 && p.widthF() * scale > 2 * diagonal_)
            p.setWidthF(2 * diagonal_ / scale);
        // A dashed pen thinner than a pixel draws one pixel wide with its pattern in pixels,
        // as on screen; scaled down, its dashes would shrink to specks by the million.
        if (p.style() != Qt::SolidLine && scale > 0 && p.widthF() * scale < 1)
            p.setWidthF(0);
        return p;
    }
    void strokeOnly()
    {
        background();
        painter_.setPen(pen());
        painter_.setBrush(Qt::NoBrush);
    }
    void strokeAndFill()
    {
        background();
        painter_.setPen(pen());
        painter_.setBrush(makeBrush(state_.brush, painter_.transform()));
    }

    static bool isShape(const Op& o)
    {
        return std::holds_alternative<op::LineTo>(o) || std::holds_alternative<op::Polyline>(o)
            || std::holds_alternative<op::Polygon>(o) || std::holds_alternative<op::PolyPolygon>(o)
            || std::holds_alternative<op::Rectangle>(o) || std::holds_alternative<op::RoundRect>(o)
            || std::holds_alternative<op::Ellipse>(o) || std::holds_alternative<op::Arc>(o)
            || std::holds_alternative<op::Text>(o) || std::holds_alternative<op::SetPixel>(o)
            || std::holds_alternative<op::PatBlt>(o) || std::holds_alternative<op::Bitmap>(o);
    }
    Outline outline(const QPolygonF& points, bool closed) const
    {
        return outlineOf(painter_.transform().map(points), closed, visible_, device_);
    }
    bool charge(double cost);
    bool admit(const QRectF& bounds, const Outline& outline, int paint, double extra = 0);
    bool admitShape(const QPolygon& points, bool closed, int paint)
    {
        if (!drawable())
            return false;
        return admit(QRectF(points.boundingRect()), outline(QPolygonF(points), closed), paint);
    }
    bool admitBox(const Box& box, int paint, double extra = 0)
    {
        if (!drawable())
            return false;
        const QRectF r = rectOf(box);
        Outline o = outline(QPolygonF(QList<QPointF>{r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}), true);
        o.corners = 8;  // rounded shapes are flattened into more pieces
        return admit(r, o, paint, extra);
    }

    QPainter& painter_;
    QRectF target_;
    QTransform base_;
    bool own_;
    QRectF device_;
    QRectF visible_;
    qreal dpr_ = 1;
    qreal diagonal_ = 0;
    bool windowOk_ = true;
    double budget_ = kMaxOutsideWork;
    double antialiasBudget_ = kAntialiasBudget;
    Played played_;
    State state_;
    std::vector<State> saved_;
};

// A hostile drawing must not take unbounded time, so each record and shape is charged what
// drawing it costs. From an outside file, a shape dearer than what is left is not drawn.
bool Player::charge(double cost)
{
    if (own_) {
        played_.work += cost;
        return true;
    }
    if (!(cost <= budget_))
        return false;
    budget_ -= cost;
    played_.work += cost;
    return true;
}

struct RowsCost {
    double plain = 0;
    double smoothing = 0;  // added when antialiased
    RowsCost& operator+=(const RowsCost& o)
    {
        plain += o.plain;
        smoothing += o.smoothing;
        return *this;
    }
};

RowsCost rowsCost(double rows, double smoothRows, double span)
{
    const double active = rows / qMax(span, 1.0);
    return {rows * (kRowCost + kActiveEdgeCost * active),
            smoothRows * kSmoothRowCost + rows * kSmoothActiveFactor * kActiveEdgeCost * active};
}

// A shape costs the device pixels it covers and the rows its edges cross when it is
// filled. A pen of a pixel is drawn along its outline; a wider one is filled as a
// shape of its own, with edges along both sides, around every corner and curve.
bool Player::admit(const QRectF& bounds, const Outline& outline, int paint, double extra)
{
    if (!drawable())
        return false;
    const QTransform& t = painter_.transform();
    const qreal scale = std::sqrt(std::abs(t.determinant()));
    const bool stroked = (paint & Stroke) && (state_.pen.style & 0x0F) != rec::PsNull;
    const qreal penWidth = stroked ? state_.pen.width * scale : 0;
    const qreal wide = qMin(qMax<qreal>(1, penWidth), 2 * diagonal_);
    // What lies wholly outside the view is not drawn at all.
    const QRectF area = t.mapRect(bounds).adjusted(-wide - 1, -wide - 1, wide + 1, wide + 1) & visible_;
    if (area.isEmpty())
        return false;
    const double span = area.height();
    const double length = qMin(outline.length, outline.corners * diagonal_);
    double pixels = ((paint & Fill) ? area.width() * area.height() : 0) + extra;
    RowsCost edges;
    if (paint & Fill)
        edges += rowsCost(outline.rows, outline.smoothRows, span);
    if (stroked && penWidth <= 1) {
        const double cost = kThinLineCost * (makePen(state_.pen).style() == Qt::SolidLine ? 1 : kThinDashFactor);
        edges += RowsCost{cost * length, 2 * cost * length};
    } else if (stroked) {
        RowsCost stroke = rowsCost(2 * (outline.rows + outline.corners * qMin(wide, span)),
                                   2 * (outline.smoothRows + outline.corners * wide), span);
        stroke.smoothing *= kSmoothStrokeFactor;
        edges += stroke;
        pixels += length * wide + outline.corners * wide * wide;
        const QList<qreal> dashes = makePen(state_.pen).dashPattern();
        if (const qreal period = std::accumulate(dashes.begin(), dashes.end(), 0.0) * wide; period > 0)
            pixels += outline.length / period * kDashCost;
    }
    // On a device of several pixels to each of the painter's, rows and pixels multiply.
    pixels *= dpr_ * dpr_;
    edges.plain *= dpr_;
    edges.smoothing *= dpr_;
    const bool smooth = own_ || (edges.smoothing <= antialiasBudget_ && wide < diagonal_ / 2);
    if (!charge(pixels + edges.plain + (smooth ? edges.smoothing : 0))) {
        ++played_.leftOut;
        return false;
    }
    if (smooth)
        antialiasBudget_ -= edges.smoothing;
    painter_.setRenderHint(QPainter::Antialiasing, smooth);
    ++played_.shapes;
    return true;
}

void Player::operator()(const op::Arc& o)
{
    const QRectF r = rectOf(o.box);
    if (r.isEmpty() || !admitBox(o.box, o.kind == op::ArcKind::Arc ? Stroke : Stroke | Fill))
        return;
    const QPointF c = r.center();
    const qreal rx = r.width() / 2, ry = r.height() / 2;
    // Angles where the radials through the two points meet the ellipse, counted
    // anticlockwise as seen on screen.
    auto angle = [&](QPoint p) {
        return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180 / M_PI;
    };
    qreal start = angle(o.start), end = angle(o.end);
    if (painter_.transform().determinant() < 0)
        std::swap(start, end);
    qreal span = end - start;
    while (span <= 0)
        span += 360;
    QPainterPath path;
    if (o.kind == op::ArcKind::Pie)
        path.moveTo(c);
    else
        path.arcMoveTo(r, start);
    path.arcTo(r, start, span);
    if (o.kind == op::ArcKind::Arc) {
        strokeOnly();
    } else {
        path.closeSubpath();
        strokeAndFill();
    }
    painter_.drawPath(path);
}

void Player::operator()(const op::Text& o)
{
    if ((o.options & rec::EtoOpaque) && admitBox(o.rect, Fill))
        painter_.fillRect(rectOf(o.rect), state_.bkColor);
    if (o.text.isEmpty())
        return;
    if (!charge(kMeasureCost)) {
        ++played_.leftOut;
        return;
    }
    const bool clipped = (o.options & rec::EtoClipped) != 0;
    const QFontMetricsF metrics(state_.font);
    qreal advance = 0;
    if (o.dx.empty()) {
        advance = metrics.horizontalAdvance(o.text);
    } else {
        for (int d : o.dx)
            advance += d;
    }
    const QPointF reference = (state_.textAlign & rec::TaUpdateCp) ? state_.position : QPointF(o.p);
    qreal x = 0, y = 0;
    switch (state_.textAlign & rec::TaHorizontalMask) {
    case rec::TaRight: x = -advance; break;
    case rec::TaCenter: x = -advance / 2; break;
    default: break;
    }
    switch (state_.textAlign & rec::TaVerticalMask) {
    case rec::TaBaseline: break;
    case rec::TaBottom: y = -metrics.descent(); break;
    default: y = metrics.ascent(); break;
    }
    if (state_.textAlign & rec::TaUpdateCp) {
        const int h = state_.textAlign & rec::TaHorizontalMask;
        state_.position.rx() += h == rec::TaRight ? -advance : (h == rec::TaCenter ? 0 : advance);
    }
    if (!drawable())
        return;

    // The font engine gets the glyphs at their size on the device, turned and at
    // most moderately stretched; text it cannot draw sanely is left out. Text stays
    // upright when the window flips an axis, as it does on screen.
    const QTransform world = painter_.transform();
    const qreal sx = std::hypot(world.m11(), world.m12()), sy = std::hypot(world.m21(), world.m22());
    const qreal units = state_.font.pixelSize();
    const qreal deviceHeight = std::round(units * sy);
    const qreal stretch = sx / sy;
    if (!(deviceHeight >= 1 && deviceHeight <= kMaxGlyphPixels && stretch >= 1 / kMaxGlyphStretch
          && stretch <= kMaxGlyphStretch))
        return;
    // Turned text reaches as far as its length and a line in any direction.
    const qreal em = metrics.ascent() + metrics.descent();
    const qreal reach = std::abs(x) + std::abs(advance) + 2 * em, most = qMax(sx, sy);
    const QSizeF around(reach * most / sx, reach * most / sy);
    const double glyphs = double(o.text.size());
    if (!admit(QRectF(reference - QPointF(around.width(), around.height()), 2 * around),
               Outline{glyphs * 4 * em * sy, glyphs * 4, glyphs * 4 * qMin(em * sy, visible_.height()),
                       glyphs * 4 * em * sy},
               Fill, glyphs * kGlyphCost))
        return;
    // Large glyphs are filled as outlines, smoothed as text is: only when their cost allowed it.
    painter_.setRenderHint(QPainter::TextAntialiasing, painter_.testRenderHint(QPainter::Antialiasing));
    if (clipped) {
        painter_.save();
        painter_.setClipRect(rectOf(o.rect), Qt::IntersectClip);
    }
    // Local units are device pixels of the glyphs' height: u of them per font unit.
    const qreal u = deviceHeight / units;
    const QPointF at = world.map(reference);
    QTransform local = QTransform::fromTranslate(at.x(), at.y());
    local.rotate(-state_.escapement / 10.0);
    local.scale(sx / u, sy / u);
    painter_.setTransform(local);
    if (state_.bkMode == rec::Opaque && !(o.options & rec::EtoOpaque))
        painter_.fillRect(QRectF(x * u, (y - metrics.ascent()) * u, advance * u, em * u), state_.bkColor);
    QFont font = state_.font;
    font.setPixelSize(int(deviceHeight));
    painter_.setFont(font);
    painter_.setPen(state_.textColor);
    if (o.dx.empty()) {
        painter_.drawText(QPointF(x, y) * u, o.text);
    } else {
        for (qsizetype i = 0; i < o.text.size(); ++i) {
            painter_.drawText(QPointF(x, y) * u, QString(o.text[i]));
            x += o.dx[size_t(i)];
        }
    }
    painter_.setTransform(world);
    if (clipped)
        painter_.restore();
}

void Player::operator()(const op::Bitmap& o)
{
    const QRectF r = rectOf(o.dest);
    const bool mirrorX = o.dest.right < o.dest.left, mirrorY = o.dest.bottom < o.dest.top;
    // A mirrored bitmap is copied first: that costs its source pixels.
    const double copy = mirrorX || mirrorY ? double(o.source.width()) * o.source.height() : 0;
    if (r.isEmpty() || !drawable())
        return;
    const QRectF shown = painter_.transform().mapRect(r) & visible_;
    if (!admitBox(o.dest, Fill, copy + kImagePixelCost * shown.width() * shown.height()))
        return;
    if (o.rop == rec::Blackness || o.rop == rec::Whiteness) {
        painter_.fillRect(r, o.rop == rec::Blackness ? Qt::black : Qt::white);
        return;
    }
    QImage image = o.image;
    QRectF source = o.source;
    if (mirrorX || mirrorY) {
        image = o.image.copy(o.source).mirrored(mirrorX, mirrorY);
        source = image.rect();
    }
    switch (o.rop) {
    case rec::SrcAnd: painter_.setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
    case rec::SrcPaint: painter_.setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
    case rec::SrcInvert: painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    default: break;
    }
    painter_.drawImage(r, image, source);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

}  // namespace

Played play(const Program& program, QPainter& painter, const QRectF& target)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const Played played = Player(program, painter, target).run(program.ops);
    painter.restore();
    return played;
}

}  // namespace metafile::detail
