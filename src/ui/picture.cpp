/*
 * Wraps a raster image as picture data that scales smoothly to any target, and renders one part of
 * any picture into an image filled with the back colour.
 */
#include "ui/picture.h"

#include <QPainter>

namespace ui {
namespace {

class RasterPicture final : public PictureData {
public:
    explicit RasterPicture(QImage image) : image_(std::move(image)) {}
    QSizeF logicalSize(double) const override { return image_.size(); }
    void render(QPainter& painter, const QRectF& target) const override
    {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image_);
    }

private:
    QImage image_;
};

}  // namespace

QImage renderPicturePart(const PictureData& picture, const QSizeF& size, const QRect& part, qreal devicePixelRatio,
                         const QColor& back)
{
    // The image is sized in device pixels: a 100×50 part at ratio 2 gives 200×100. An empty part
    // yields a null image, which is returned as it is.
    QImage image((QSizeF(part.size()) * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(back);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Shifting by the part's corner puts that point of the picture at the image's origin, so the
    // whole picture is drawn at full size and the clip keeps only the part.
    p.translate(-QPointF(part.topLeft()));
    p.setClipRect(QRectF(part));
    picture.render(p, QRectF(QPointF(0, 0), size));
    return image;
}

Picture rasterPicture(const QImage& image)
{
    // A null image gives an empty pointer rather than a picture that draws nothing.
    if (image.isNull())
        return nullptr;
    return std::make_shared<RasterPicture>(image);
}

}  // namespace ui
