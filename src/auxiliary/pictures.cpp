#include "auxiliary/pictures.h"

#include "backgrounds/backgrounds.h"

#include <QPainter>

namespace auxiliary {
namespace {

class MetafilePicture final : public ui::PictureData {
public:
    explicit MetafilePicture(metafile::Picture picture) : picture_(std::move(picture)) {}
    QSizeF logicalSize(double logicalDpi) const override { return picture_.logicalSize(logicalDpi); }
    void render(QPainter& painter, const QRectF& target) const override { picture_.paint(painter, target); }

private:
    metafile::Picture picture_;
};

}  // namespace

ui::Picture metafilePicture(metafile::Picture picture)
{
    if (picture.isNull())
        return nullptr;
    return std::make_shared<MetafilePicture>(std::move(picture));
}

ui::Picture builtInBackground(int k) { return metafilePicture(backgrounds::builtInPicture(k)); }

}  // namespace auxiliary
