/*
 * Frame and Line share one body, a QFrame built with a given shape and shadow: Frame is a sunken
 * box that paints its Window colour, and Line is a plain horizontal line.
 */
#include "ui/frame.h"

#include "ui/syscolor.h"

#include <QFrame>

namespace ui {

namespace {

class FrameBody : public QFrame, public ControlLink {
public:
    FrameBody(QWidget* parent, QFrame::Shape shape, QFrame::Shadow shadow) : QFrame(parent)
    {
        setFrameStyle(shape | shadow);
    }
};

}  // namespace

Frame::Frame(QWidget* parent) : Control(new FrameBody(parent, QFrame::Box, QFrame::Sunken))
{
    // Without auto-fill, the colour from setBackColor would not be painted.
    widget()->setAutoFillBackground(true);
}

void Frame::setBackColor(const QColor& c) { setPaletteColor(widget(), QPalette::Window, c); }

QColor Frame::backColor() const { return widget()->palette().color(QPalette::Window); }

Line::Line(QWidget* parent) : Control(new FrameBody(parent, QFrame::HLine, QFrame::Plain)) {}

}  // namespace ui
