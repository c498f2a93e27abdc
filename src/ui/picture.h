#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <memory>

class QPainter;

namespace ui {

// Something a window can show as its picture: a raster image or a drawing.
class PictureData {
public:
    virtual ~PictureData() = default;
    // Size in logical pixels at the given logical DPI (a drawing's inches × dpi).
    virtual QSizeF logicalSize(double logicalDpi) const = 0;
    // Draw the whole picture into target; the painter may be clipped to a part of it.
    virtual void render(QPainter& painter, const QRectF& target) const = 0;
    // Cheap enough to draw again on every paint (our own drawings); a picture from outside may
    // take up to a second, so the main window keeps what it rendered of it.
    virtual bool drawsQuickly() const { return false; }
};

using Picture = std::shared_ptr<const PictureData>;

Picture rasterPicture(const QImage& image);

// The part part (logical pixels, in the picture's own coordinates) of picture drawn size
// logical pixels large, on back: what the main window keeps of its picture.
QImage renderPicturePart(const PictureData& picture, const QSizeF& size, const QRect& part, qreal devicePixelRatio,
                         const QColor& back);

}  // namespace ui
