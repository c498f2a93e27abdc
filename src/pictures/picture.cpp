/*
 * Builds the kinds of picture behind the shared Picture handle and draws any of them into an
 * image. Every factory returns null for input it cannot show, so callers test the handle, not the
 * data. Each render draws the whole picture into a target of its full logical size. renderPart
 * therefore clips and shifts the painter so that only the wanted part reaches an image of
 * devicePixels size.
 */
#include "pictures/picture.h"

#include <QPainter>

#include <cmath>
#include <future>

namespace pictures {
namespace {

// An image that holds part of a picture size logical pixels large; all of it for a plain
// raster picture.
class RasterPicture final : public PictureData {
public:
    RasterPicture(const QSizeF& size, const QRect& part, QImage image)
        : size_(size), part_(part), image_(std::move(image))
    {
    }
    QSizeF logicalSize(double) const override { return size_; }
    void render(QPainter& painter, const QRectF& target) const override
    {
        // Logical picture pixels scale to target pixels, and the held part is placed at its own
        // offset scaled the same way. For example, with size 200×100, target 400×200 and part
        // (50,0,100,100), the image lands at (100,0,200,200).
        const qreal sx = target.width() / size_.width(), sy = target.height() / size_.height();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(target.x() + part_.x() * sx, target.y() + part_.y() * sy, part_.width() * sx,
                                 part_.height() * sy),
                          image_);
    }

private:
    QSizeF size_;
    QRect part_;
    QImage image_;
};

class DrawingPicture final : public PictureData {
public:
    explicit DrawingPicture(metafile::Drawing drawing) : drawing_(std::move(drawing)) {}
    QSizeF logicalSize(double logicalDpi) const override { return drawing_.logicalSize(logicalDpi); }
    void render(QPainter& painter, const QRectF& target) const override { drawing_.paint(painter, target); }

private:
    metafile::Drawing drawing_;
};

class DeferredPicture final : public PictureData {
public:
    // A deferred std::async runs make only when get() is first called. share() lets the const
    // render reach that one stored result.
    DeferredPicture(const QSizeF& inches, std::function<Picture()> make)
        : inches_(inches), made_(std::async(std::launch::deferred, std::move(make)).share())
    {
    }
    QSizeF logicalSize(double logicalDpi) const override { return inches_ * logicalDpi; }
    void render(QPainter& painter, const QRectF& target) const override
    {
        if (const Picture& made = made_.get())
            made->render(painter, target);
    }

private:
    QSizeF inches_;
    std::shared_future<Picture> made_;
};

}  // namespace

Picture deferredPicture(const QSizeF& sizeInInches, std::function<Picture()> make)
{
    if (sizeInInches.isEmpty() || !make)
        return nullptr;
    return std::make_shared<DeferredPicture>(sizeInInches, std::move(make));
}

Picture rasterPicture(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    return std::make_shared<RasterPicture>(QSizeF(image.size()), image.rect(), image);
}

Picture drawingPicture(metafile::Drawing drawing)
{
    if (drawing.isNull())
        return nullptr;
    return std::make_shared<DrawingPicture>(std::move(drawing));
}

Picture partPicture(const QSizeF& size, const QRect& part, const QImage& image)
{
    // The part must lie inside the picture rounded out to whole pixels, so a 10.5×10 picture
    // accepts parts up to 11×10. The negated test also rejects NaN sizes.
    if (image.isNull() || part.isEmpty() || !(size.width() > 0 && size.height() > 0)
        || !QRectF(QPointF(0, 0), size).toAlignedRect().contains(part))
        return nullptr;
    return std::make_shared<RasterPicture>(size, part, image);
}

QRect screenPart(const QSizeF& size, const QSize& screen)
{
    // The picture is rounded out to whole pixels and kept at least 1×1, and the screen-sized part
    // is centred in it and clipped to it. For example, a 3000×1000 picture on a 1920×1080 screen
    // gives the part (540,0,1920,1000).
    const QRect whole(QPoint(0, 0), QRectF(QPointF(), size).toAlignedRect().size().expandedTo(QSize(1, 1)));
    QRect part(QPoint(0, 0), screen.boundedTo(whole.size()));
    part.moveCenter(whole.center());
    return part.intersected(whole);
}

QSize devicePixels(const QSizeF& size, qreal devicePixelRatio)
{
    // A hair below a whole pixel is that pixel: 1280 × 1.1 must not become 1409.
    return {int(std::ceil(size.width() * devicePixelRatio - 1e-6)),
            int(std::ceil(size.height() * devicePixelRatio - 1e-6))};
}

QImage renderPart(const PictureData& picture, const QSizeF& size, const QRectF& part, qreal devicePixelRatio,
                  const QColor& back)
{
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const QSize device = devicePixels(part.size(), dpr);
    if (device.isEmpty() || size.isEmpty())
        return {};
    // On an opaque background the image has no alpha: drawing it onto a window is then a copy,
    // not a blend.
    QImage image(device, back.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(dpr);
    image.fill(back);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The image's device-pixel ratio makes the painter work in logical pixels. The clip keeps the
    // part's extent, and the translation puts the part's top-left corner at the origin.
    p.setClipRect(QRectF(QPointF(0, 0), part.size()));
    p.translate(-part.topLeft());
    picture.render(p, QRectF(QPointF(0, 0), size));
    return image;
}

}  // namespace pictures
