/*
 * Builds drawings from metafile data and renders them into transparent ARGB images sized in
 * logical pixels times the device pixel ratio. A null drawing renders as fully transparent, and an
 * empty size or a failed allocation gives a null image.
 */
#include "drawing.h"

#include <QPainter>

#include <cmath>

namespace metafile {

Drawing Drawing::fromData(const QByteArray& data, QString* error, Origin origin)
{
    return Drawing(Metafile::load(data, error, origin));
}

QImage Drawing::render(const QSize& size, qreal devicePixelRatio) const
{
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // A ratio of zero or below counts as 1, and sizes round up: 100 × 1.5 stays 150, while 101 ×
    // 1.25 becomes 127.
    const QSize device(int(std::ceil(size.width() * dpr - 1e-6)), int(std::ceil(size.height() * dpr - 1e-6)));
    if (device.isEmpty())
        return {};
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    if (!isNull()) {
        QPainter painter(&image);
        paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return image;
}

}  // namespace metafile
