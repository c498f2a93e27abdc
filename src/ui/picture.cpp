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

Picture rasterPicture(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    return std::make_shared<RasterPicture>(image);
}

}  // namespace ui
