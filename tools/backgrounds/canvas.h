#pragma once

// Drawing helpers over the metafile writer, for the generator of the built-in
// background pictures. Coordinates are in the picture's own units unless a
// transform is set.

#include "metafile/writer.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <optional>

namespace backgrounds {

// A small deterministic generator, so that every build draws the same pictures.
class Random {
public:
    explicit Random(quint32 seed) : state_(seed * 2654435761u + 12345u) {}
    quint32 next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double uniform(double lo = 0.0, double hi = 1.0) { return lo + (hi - lo) * (next() % 1000000) / 1000000.0; }
    int range(int lo, int hi) { return lo + int(next() % quint32(hi - lo + 1)); }

private:
    quint32 state_;
};

QColor mix(const QColor& a, const QColor& b, double t);

class Canvas {
public:
    Canvas(int width, int height, int unitsPerInch);

    int width() const { return width_; }
    int height() const { return height_; }
    QRectF rect() const { return QRectF(0, 0, width_, height_); }

    // Maps the coordinates of the following drawing calls into the picture.
    void setTransform(const QTransform& t) { transform_ = t; }
    const QTransform& transform() const { return transform_; }

    void fill(const QPolygonF& polygon, const QColor& color);
    void fill(const QPainterPath& path, const QColor& color);
    void fillOutlined(const QPolygonF& polygon, const QColor& color, const QColor& line, double width);
    void stroke(const QPolygonF& polyline, const QColor& color, double width);
    void line(const QPointF& a, const QPointF& b, const QColor& color, double width);
    void rect(const QRectF& r, const QColor& color);
    void roundRect(const QRectF& r, double radius, const QColor& color,
                   std::optional<QColor> line = std::nullopt, double width = 0);
    void ellipse(const QRectF& r, const QColor& color, std::optional<QColor> line = std::nullopt,
                 double width = 0);
    void ellipseOutline(const QRectF& r, const QColor& color, double width);
    // Angles in degrees, anticlockwise from three o'clock.
    void pie(const QRectF& r, double startDeg, double spanDeg, const QColor& color);
    void chord(const QRectF& r, double startDeg, double spanDeg, const QColor& color);
    void arc(const QRectF& r, double startDeg, double spanDeg, const QColor& color, double width);
    void text(const QPointF& at, const QString& text, double height, const QColor& color, int weight = 700,
              int align = metafile::Writer::Center | metafile::Writer::Baseline,
              const QString& face = QStringLiteral("Arial"));
    // Horizontal bands from top to bottom, each a little taller than its step so
    // that no seam shows between them.
    void verticalGradient(const QRectF& r, const QList<QPair<double, QColor>>& stops, int bands);
    // Concentric ellipses from outer to inner colour.
    void radialGlow(const QPointF& centre, double rx, double ry, const QColor& outer, const QColor& inner,
                    int rings);
    void image(const QRectF& r, const QImage& image, int bitsPerPixel);

    metafile::Writer& writer() { return writer_; }
    QByteArray finish();

private:
    QPoint map(const QPointF& p) const;
    QPolygon map(const QPolygonF& p) const;
    QRect mapRect(const QRectF& r) const;
    void usePen(const QColor& color, double width);
    void useNoPen();
    void useBrush(const QColor& color);
    void useNoBrush();
    QPointF onEllipse(const QRectF& r, double deg) const;

    int width_, height_;
    metafile::Writer writer_;
    QTransform transform_;
    int pen_ = -1, brush_ = -1;
    QColor penColor_, brushColor_;
    int penWidth_ = -1;
    bool noPen_ = false, noBrush_ = false;
};

// Shapes that several pictures share.
namespace shapes {
// A ridge line from x0 to x1 through the given peaks (x, y), with fractal
// detail, closed down to bottom.
QPolygonF mountains(const QList<QPointF>& peaks, double bottom, double roughness, Random& rnd);
// A rolling hill line through the given points, closed down to bottom.
QPolygonF hills(const QList<QPointF>& points, double bottom, int steps = 24);
QPolygonF firTree(const QPointF& foot, double height);
QPolygonF star(const QPointF& centre, double outer, double inner, int points, double rotationDeg = -90);
QPainterPath cloud(const QPointF& centre, double width, Random& rnd);
// Polygons of a path made of straight lines and curves.
QList<QPolygonF> polygons(const QPainterPath& path);
}  // namespace shapes

}  // namespace backgrounds
