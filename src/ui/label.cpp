/*
 * Label wraps LabelBody, a plain-text QLabel with no margin or indent that paints the text itself
 * only when a border or outline is set. The caption is kept in caption_ so that an unchanged
 * caption does nothing. The colour setters write into the body's palette, and the border and
 * outline setters repaint it.
 */
#include "ui/label.h"

#include "ui/syscolor.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// WCAG contrast ratio of two colours, 1 (same) to 21 (black on white).
double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        // Turns an sRGB channel from 0 to 1 into linear light.
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class LabelBody : public QLabel, public ControlLink {
public:
    explicit LabelBody(QWidget* parent) : QLabel(parent)
    {
        setMargin(0);
        setIndent(0);
        setTextFormat(Qt::PlainText);
    }

    BorderStyle border = BorderStyle::None;
    bool outline = false;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        // Without a border or outline, QLabel paints as usual.
        if (border == BorderStyle::None && !outline) {
            QLabel::paintEvent(e);
            return;
        }
        QPainter p(this);
        const bool framed = border == BorderStyle::FixedSingle;
        if (!text().isEmpty()) {
            // Inside a border, the text keeps one pixel clear of the black line.
            const QRect box = framed ? rect().adjusted(1, 1, -1, -1) : rect();
            const int flags = int(alignment()) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
            const QColor ink = palette().color(QPalette::WindowText);
            p.setFont(font());
            // The outline is drawn only below a contrast of 3.0. Light ink (lightness above 127)
            // on a light back, for example, gets a black outline.
            if (outline && contrast(ink, palette().color(QPalette::Window)) < 3.0) {
                p.setPen(ink.lightness() > 127 ? QColor(Qt::black) : QColor(Qt::white));
                // Eight one-pixel offsets around the text form the outline; the text in its ink is
                // drawn on top.
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        if (dx != 0 || dy != 0)
                            p.drawText(box.translated(dx, dy), flags, text());
            }
            p.setPen(ink);
            p.drawText(box, flags, text());
        }
        if (framed) {
            p.setPen(Qt::black);
            p.setBrush(Qt::NoBrush);
            // Shrunk by one pixel, because a one-pixel pen would otherwise fall past the right and
            // bottom edges.
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
};

LabelBody* body(const Label* l) { return static_cast<LabelBody*>(l->widget()); }

}  // namespace

Label::Label(QWidget* parent) : Control(new LabelBody(parent)) {}

void Label::setCaption(const QString& caption)
{
    // Unchanged text sets nothing, resizes nothing and emits no signal.
    if (caption == caption_)
        return;
    caption_ = caption;
    body(this)->setText(caption);
    // With autosize on, each new caption resizes the label again.
    if (autoSize_)
        body(this)->adjustSize();
    emit changed();
}

void Label::setBackColor(const QColor& c)
{
    setPaletteColor(widget(), QPalette::Window, c);
    // The label shows its parent until a back colour is set; from then on it paints its own.
    widget()->setAutoFillBackground(true);
}

QColor Label::backColor() const { return widget()->palette().color(QPalette::Window); }

void Label::setForeColor(const QColor& c) { setPaletteColor(widget(), QPalette::WindowText, c); }

QColor Label::foreColor() const { return widget()->palette().color(QPalette::WindowText); }

void Label::setAutoSize(bool on)
{
    autoSize_ = on;
    // Turning autosize off keeps the current size.
    if (on)
        body(this)->adjustSize();
}

void Label::setAlignment(Qt::Alignment alignment) { body(this)->setAlignment(alignment); }

Qt::Alignment Label::alignment() const { return body(this)->alignment(); }

void Label::setWordWrap(bool on) { body(this)->setWordWrap(on); }

void Label::setBorderStyle(BorderStyle style)
{
    body(this)->border = style;
    body(this)->update();
}

BorderStyle Label::borderStyle() const { return body(this)->border; }

bool Label::outlineFaintCaption() const { return body(this)->outline; }

void Label::setOutlineFaintCaption(bool on)
{
    body(this)->outline = on;
    body(this)->update();
}

}  // namespace ui
