#pragma once

#include "metafile.h"

#include <QImage>
#include <QPixmap>

namespace metafile {

// A metafile as the windows show it: at its own size (inches × the screen's
// logical DPI) or stretched, rendered into images with a device pixel ratio.
class Drawing {
public:
    Drawing() = default;
    explicit Drawing(Metafile metafile) : metafile_(std::move(metafile)) {}
    static Drawing fromData(const QByteArray& data, QString* error = nullptr, Origin origin = Origin::Outside);

    bool isNull() const { return !metafile_.isValid(); }
    QSizeF sizeInInches() const { return metafile_.sizeInInches(); }
    // Own size in logical pixels at the given logical DPI.
    QSizeF logicalSize(qreal logicalDpi) const { return sizeInInches() * logicalDpi; }

    // The whole picture stretched onto target.
    void paint(QPainter& painter, const QRectF& target) const { metafile_.play(painter, target); }

    // The whole picture stretched to size logical pixels, e.g. a thumbnail, transparent
    // where it draws nothing. A part of a picture: pictures::renderPart.
    QImage render(const QSize& size, qreal devicePixelRatio = 1.0) const;

private:
    Metafile metafile_;
};

}  // namespace metafile
