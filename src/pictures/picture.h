#pragma once

#include "metafile/drawing.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <memory>

class QPainter;

namespace pictures {

// Something a window can show as its picture: a raster image, a drawing, or the part of a
// larger picture that was kept of it.
class PictureData {
public:
    virtual ~PictureData() = default;
    // Size in logical pixels at the given logical DPI (a drawing's inches × dpi).
    virtual QSizeF logicalSize(double logicalDpi) const = 0;
    // Draw the whole picture into target; the painter may be clipped to a part of it.
    virtual void render(QPainter& painter, const QRectF& target) const = 0;
};

using Picture = std::shared_ptr<const PictureData>;

// An image at its own size, one logical pixel per image pixel; null for a null image.
Picture rasterPicture(const QImage& image);
// A drawing at its own size in inches; null for a null drawing.
Picture drawingPicture(metafile::Drawing drawing);
// A picture of the given size in inches, made by make when it is first drawn, on the thread
// that draws it first (another one drawing it meanwhile waits); nothing is drawn when make
// gives none. Null for an empty size.
Picture deferredPicture(const QSizeF& sizeInInches, std::function<Picture()> make);
// The part of a picture size logical pixels large that image holds: part, in the picture's
// own logical pixels. Nothing is drawn outside that part. Null when image is null, part
// empty or not inside the picture.
Picture partPicture(const QSizeF& size, const QRect& part, const QImage& image);

// The screen a picture is shown on: its size in logical pixels, its device-pixel ratio, and
// the logical DPI at which a drawing's inches become logical pixels.
struct Screen {
    QSize size;
    qreal devicePixelRatio = 1.0;
    qreal logicalDpi = 96.0;
};

// The centred part of a picture size logical pixels large that a viewport as large as the
// screen shows (every smaller viewport shows a part of it).
QRect screenPart(const QSizeF& size, const QSize& screen);
// The device pixels of an image holding size logical pixels at devicePixelRatio.
QSize devicePixels(const QSizeF& size, qreal devicePixelRatio);

// The part part (logical pixels, in the picture's own coordinates) of picture drawn size
// logical pixels large, at devicePixelRatio, on back: an image of devicePixels(part.size())
// pixels, without alpha when back is opaque; null when that is empty or the image cannot be
// allocated.
QImage renderPart(const PictureData& picture, const QSizeF& size, const QRectF& part, qreal devicePixelRatio,
                  const QColor& back = Qt::transparent);

}  // namespace pictures
