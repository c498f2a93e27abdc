// Playing decoded operations onto a QPainter. Everything was checked when the
// file was read; here only the drawing state is kept.
#include "program.h"
#include "records.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace metafile::detail {

namespace {

QRectF rectOf(const Box& b)
{
    return QRectF(QPointF(b.left, b.top), QPointF(b.right, b.bottom)).normalized();
}

constexpr double kPixelBudget = 1e9;
constexpr double kAntialiasBudget = 5e7;
constexpr double kAntialiasOutlineLimit = 2.5e5;

// Length and number of straight pieces of an outline, in the drawing's units.
struct Edges {
    double length = 0;
    double count = 0;
};

Edges edgesOf(const QPolygon& points, bool closed)
{
    Edges e;
    for (qsizetype i = 1; i < points.size(); ++i)
        e.length += std::hypot(double(points[i].x() - points[i - 1].x()), double(points[i].y() - points[i - 1].y()));
    if (closed && points.size() > 2)
        e.length += std::hypot(double(points.first().x() - points.last().x()), double(points.first().y() - points.last().y()));
    e.count = double(points.size());
    return e;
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
        : painter_(painter), target_(target), base_(painter.transform())
    {
        QRectF visible = base_.mapRect(target);
        if (painter.hasClipping())
            visible &= base_.mapRect(painter.clipBoundingRect());
        if (painter.device())
            visible &= QRectF(0, 0, painter.device()->width(), painter.device()->height());
        visible_ = visible;
        diagonal_ = std::hypot(visible.width(), visible.height()) + 1;
        const Box& b = program.bounds;
        state_.windowOrg = QPointF(b.left, b.top);
        state_.windowExt = QSizeF(b.right - b.left, b.bottom - b.top);
        applyWindow();
    }

    void run(const std::vector<Op>& ops)
    {
        for (const Op& o : ops)
            std::visit([this](const auto& x) { (*this)(x); }, o);
        for (; !saved_.empty(); saved_.pop_back())
            painter_.restore();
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
        const QPolygon line({state_.position.toPoint(), o.p});
        if (!admit(QRectF(line.boundingRect()), line, false, true)) {
            state_.position = o.p;
            return;
        }
        strokeOnly();
        painter_.drawLine(state_.position, QPointF(o.p));
        state_.position = o.p;
    }
    void operator()(const op::Polyline& o)
    {
        if (!admit(QRectF(o.points.boundingRect()), o.points, false, true))
            return;
        strokeOnly();
        painter_.drawPolyline(o.points);
    }
    void operator()(const op::Polygon& o)
    {
        if (!admit(QRectF(o.points.boundingRect()), o.points, true, true))
            return;
        strokeAndFill();
        painter_.drawPolygon(o.points, fillRule());
    }
    void operator()(const op::PolyPolygon& o)
    {
        QPainterPath path;
        path.setFillRule(fillRule());
        Edges edges;
        for (const QPolygon& p : o.polygons) {
            path.addPolygon(QPolygonF(p));
            path.closeSubpath();
            const Edges e = edgesOf(p, true);
            edges.length += e.length;
            edges.count += e.count;
        }
        if (!admit(path.boundingRect(), edges, true))
            return;
        strokeAndFill();
        painter_.drawPath(path);
    }
    void operator()(const op::Rectangle& o)
    {
        if (!admitBox(o.box, true))
            return;
        strokeAndFill();
        painter_.drawRect(rectOf(o.box));
    }
    void operator()(const op::RoundRect& o)
    {
        const QRectF r = rectOf(o.box);
        if (!admitBox(o.box, true))
            return;
        strokeAndFill();
        painter_.drawRoundedRect(r, qMin(std::abs(o.w) / 2.0, r.width() / 2),
                                 qMin(std::abs(o.h) / 2.0, r.height() / 2));
    }
    void operator()(const op::Ellipse& o)
    {
        if (!admitBox(o.box, true))
            return;
        strokeAndFill();
        painter_.drawEllipse(rectOf(o.box));
    }
    void operator()(const op::Arc& o);
    void operator()(const op::Text& o);
    void operator()(const op::SetPixel& o)
    {
        const QRectF r(o.p, QSizeF(1, 1));
        if (admit(r, Edges{4, 4}, false))
            painter_.fillRect(r, o.color);
    }
    void operator()(const op::ClipRect& o)
    {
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
        if (!admitBox(o.box, false))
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
    void applyWindow()
    {
        const QSizeF& e = state_.windowExt;
        const qreal sx = target_.width() / e.width(), sy = target_.height() / e.height();
        const QTransform t(sx, 0, 0, sy, target_.left() - state_.windowOrg.x() * sx,
                           target_.top() - state_.windowOrg.y() * sy);
        painter_.setTransform(t * base_);
    }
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

    bool admit(const QRectF& bounds, const Edges& edges, bool stroked);
    bool admit(const QRectF& bounds, const QPolygon& points, bool closed, bool stroked)
    {
        return admit(bounds, edgesOf(points, closed), stroked);
    }
    bool admitBox(const Box& box, bool stroked)
    {
        const QRectF r = rectOf(box);
        return admit(r, Edges{2 * (r.width() + r.height()), 8}, stroked);
    }

    QPainter& painter_;
    QRectF target_;
    QTransform base_;
    QRectF visible_;
    qreal diagonal_ = 0;
    double budget_ = kPixelBudget;
    double antialiasBudget_ = kAntialiasBudget;
    State state_;
    std::vector<State> saved_;
};

// A hostile drawing must not take unbounded time. Each shape costs the device
// pixels it covers plus its outline times the pen width; past the budget
// nothing more is drawn. Antialiased outlines cost more than their length once
// they are long and cross each other, so long ones are drawn without it.
bool Player::admit(const QRectF& bounds, const Edges& edges, bool stroked)
{
    if (budget_ <= 0)
        return false;
    const QTransform& t = painter_.transform();
    const qreal scale = std::sqrt(std::abs(t.determinant()));
    const qreal penWidth = stroked ? qMax<qreal>(1, state_.pen.width * scale) : 1;
    const QRectF area = t.mapRect(bounds).adjusted(-penWidth, -penWidth, penWidth, penWidth) & visible_;
    const double outline = qMin(edges.length * scale, edges.count * diagonal_);
    // A wide pen also costs about its width squared at every corner and curve.
    const qreal wide = qMin(penWidth, 2 * diagonal_);
    const double cost = area.width() * area.height() + outline * wide + (stroked ? edges.count * wide * wide : 0);
    if (cost > budget_) {
        budget_ = 0;
        return false;
    }
    budget_ -= cost;
    const bool smooth = outline < kAntialiasOutlineLimit && antialiasBudget_ > 0 && wide < diagonal_ / 2;
    if (smooth)
        antialiasBudget_ -= outline;
    painter_.setRenderHint(QPainter::Antialiasing, smooth);
    return true;
}

void Player::operator()(const op::Arc& o)
{
    const QRectF r = rectOf(o.box);
    if (r.isEmpty() || !admitBox(o.box, true))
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
    if ((o.options & rec::EtoOpaque) && admitBox(o.rect, false))
        painter_.fillRect(rectOf(o.rect), state_.bkColor);
    if (o.text.isEmpty())
        return;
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

    const qreal em = metrics.ascent() + metrics.descent();
    if (!admit(QRectF(reference.x() + x - em, reference.y() - 2 * em, qAbs(advance) + 2 * em, 4 * em),
               Edges{double(o.text.size()) * 4 * em, double(o.text.size()) * 4}, false))
        return;
    if (clipped) {
        painter_.save();
        painter_.setClipRect(rectOf(o.rect), Qt::IntersectClip);
    }
    // Text stays upright when the window flips an axis, as it does on screen.
    const QTransform world = painter_.transform();
    const QPointF at = world.map(reference);
    const qreal sx = std::hypot(world.m11(), world.m12()), sy = std::hypot(world.m21(), world.m22());
    QTransform local = QTransform::fromTranslate(at.x(), at.y());
    local.rotate(-state_.escapement / 10.0);
    local.scale(sx, sy);
    painter_.setTransform(local);
    if (state_.bkMode == rec::Opaque && !(o.options & rec::EtoOpaque))
        painter_.fillRect(QRectF(x, y - metrics.ascent(), advance, metrics.ascent() + metrics.descent()),
                          state_.bkColor);
    painter_.setFont(state_.font);
    painter_.setPen(state_.textColor);
    if (o.dx.empty()) {
        painter_.drawText(QPointF(x, y), o.text);
    } else {
        for (qsizetype i = 0; i < o.text.size(); ++i) {
            painter_.drawText(QPointF(x, y), QString(o.text[i]));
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
    if (r.isEmpty() || !admitBox(o.dest, false))
        return;
    if (o.rop == rec::Blackness || o.rop == rec::Whiteness) {
        painter_.fillRect(r, o.rop == rec::Blackness ? Qt::black : Qt::white);
        return;
    }
    const bool mirrorX = o.dest.right < o.dest.left, mirrorY = o.dest.bottom < o.dest.top;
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

void play(const Program& program, QPainter& painter, const QRectF& target)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Player(program, painter, target).run(program.ops);
    painter.restore();
}

}  // namespace metafile::detail
