/*
 * Builds a proxy style on Fusion whose standard icons are engines that call the base style only
 * when first painted, sized or named, and then cache the result. Each engine holds its own copy of
 * the style option and guarded pointers to the style and widget. A style destroyed before the
 * first use yields an empty icon, and a widget destroyed by then is passed as null.
 */
#include "ui/style.h"

#include <QIconEngine>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <memory>
#include <optional>

namespace ui {
namespace {

// An icon that asks the style for itself only when something needs its pixels or sizes. It
// keeps the option's common part, all that the standard icons read of it.
class DeferredIcon final : public QIconEngine {
public:
    DeferredIcon(const QStyle* style, QStyle::StandardPixmap which, std::unique_ptr<QStyleOption> option,
                 const QWidget* widget)
        : style_(style), which_(which), option_(std::move(option)), widget_(widget)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    // The scale is passed on, so a high-density screen gets a pixmap with a matching number of
    // device pixels.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    // Not made to find out: Fusion has every icon Qt asks for when it makes a widget.
    bool isNull() override { return icon_ && icon_->isNull(); }
    QString key() const override { return QStringLiteral("DeferredIcon"); }
    // The copy gets its own copy of the option and takes over the cached icon if one was already
    // made, so the copy does not ask the style again.
    QIconEngine* clone() const override
    {
        auto* copy = new DeferredIcon(style_, which_, option_ ? std::make_unique<QStyleOption>(*option_) : nullptr, widget_);
        copy->icon_ = icon_;
        return copy;
    }

private:
    const QIcon& icon()
    {
        // The optional records whether the style has been asked, so an icon that comes back null
        // is not looked up a second time.
        if (!icon_)
            icon_ = style_ ? style_->standardIcon(which_, option_.get(), widget_) : QIcon();
        return *icon_;
    }

    QPointer<const QStyle> style_;
    QStyle::StandardPixmap which_;
    std::unique_ptr<QStyleOption> option_;
    QPointer<const QWidget> widget_;
    std::optional<QIcon> icon_;
};

class Style final : public QProxyStyle {
public:
    explicit Style(QStyle* base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        // The option is copied because the icon is read later, after the caller's option may be
        // gone; copying through the base class keeps only its common fields.
        return QIcon(new DeferredIcon(baseStyle(), which, option ? std::make_unique<QStyleOption>(*option) : nullptr,
                                      widget));
    }
};

}  // namespace

// The proxy takes ownership of the Fusion style it wraps.
QStyle* createStyle() { return new Style(QStyleFactory::create(QStringLiteral("Fusion"))); }

}  // namespace ui
