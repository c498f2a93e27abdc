#include "drawing.h"

#include <QPainter>

#include <cmath>

namespace metafile {

Drawing Drawing::fromData(const QByteArray& data, QString* error)
{
    return Drawing(Metafile::load(data, error));
}

QImage Drawing::render(const QSize& size, qreal devicePixelRatio) const
{
    return renderPart(QSizeF(size), QRectF(QPointF(0, 0), QSizeF(size)), devicePixelRatio);
}

QImage Drawing::renderPart(const QSizeF& fullSize, const QRectF& source, qreal devicePixelRatio) const
{
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const QSize device(int(std::ceil(source.width() * dpr - 1e-6)), int(std::ceil(source.height() * dpr - 1e-6)));
    if (device.isEmpty() || fullSize.isEmpty())
        return {};
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    if (!isNull()) {
        QPainter painter(&image);
        painter.setClipRect(QRectF(QPointF(0, 0), source.size()));
        painter.translate(-source.topLeft());
        paint(painter, QRectF(QPointF(0, 0), fullSize));
    }
    return image;
}

}  // namespace metafile
