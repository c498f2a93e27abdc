/*
 * ImageBody paints the Picture through a cached pixmap and turns a left press followed by a
 * release inside it into Image::click. setPicture drops the cache, so the next paint renders
 * again.
 */
#include "ui/image.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace ui {

namespace {

class ImageBody : public QWidget, public ControlLink {
public:
    ImageBody(QWidget* parent, Image* image) : QWidget(parent), image_(image) { setFocusPolicy(Qt::NoFocus); }

    pictures::Picture picture;
    QPixmap pixmap;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!picture)
            return;
        const qreal dpr = devicePixelRatioF();
        // The cache is rebuilt when the size or pixel ratio changes: a 100x50 widget at ratio 2
        // gets a 200x100 pixmap.
        if (pixmap.isNull() || pixmap.deviceIndependentSize() != QSizeF(size())
            || !qFuzzyCompare(pixmap.devicePixelRatio(), dpr)) {
            // Drawing a picture costs far more than a pixmap; do it once per size and screen.
            pixmap = QPixmap((QSizeF(size()) * dpr).toSize());
            pixmap.setDevicePixelRatio(dpr);
            // The pixmap is cleared to transparent so that the parts the picture leaves uncovered
            // show what lies behind.
            pixmap.fill(Qt::transparent);
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            picture->render(p, QRectF(rect()));
        }
        QPainter(this).drawPixmap(0, 0, pixmap);
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        pressed_ = e->button() == Qt::LeftButton;
        e->accept();
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Dragging out before release cancels the click, and a release with any other button also
        // clears the press.
        const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
        pressed_ = false;
        e->accept();
        if (click)
            emit image_->click();
    }

private:
    Image* image_;
    bool pressed_ = false;
};

ImageBody* body(const Image* i) { return static_cast<ImageBody*>(i->widget()); }

}  // namespace

Image::Image(QWidget* parent) : Control(new ImageBody(parent, this)) {}

void Image::setPicture(pictures::Picture picture)
{
    body(this)->picture = std::move(picture);
    // Clearing the cache forces a new render at the next paint.
    body(this)->pixmap = QPixmap();
    body(this)->update();
}

pictures::Picture Image::picture() const { return body(this)->picture; }

QPixmap Image::pixmap() const { return body(this)->pixmap; }

}  // namespace ui
