#pragma once

// The checked, decoded form of a metafile: one operation per drawing record,
// object references already resolved, so that the player needs no checks.

#include "files/littleendian.h"
#include "metafile.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QString>

#include <variant>
#include <vector>

namespace metafile::detail {

// The file's fields are little-endian; the reader checks the bounds before it reads.
using files::le16;
using files::le32;

struct PenSpec {
    int style = 0;  // style plus cap and join flags
    int width = 0;  // 0 draws one device pixel wide
    QColor color = Qt::black;
};

struct BrushSpec {
    int style = 0;
    int hatch = 0;
    QColor color = Qt::white;
    QImage pattern;
};

struct FontSpec {
    int height = 0;  // < 0: character height, > 0: cell height, 0: default
    int escapement = 0;  // tenths of a degree
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QString face;
};

// Edges as in the file: right and bottom are exclusive coordinates, not widths.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
};

namespace op {
struct WindowOrg { QPoint p; };
struct WindowExt { int w, h; };
struct OffsetWindowOrg { int dx, dy; };
struct ScaleWindowExt { int xNum, xDenom, yNum, yDenom; };
struct SelectPen { PenSpec pen; };
struct SelectBrush { BrushSpec brush; };
struct SelectFont { FontSpec font; };
struct BkMode { int mode; };
struct BkColor { QColor color; };
struct TextColor { QColor color; };
struct FillMode { int mode; };
struct TextAlign { int align; };
struct SaveDc {};
struct RestoreDc { int levels; };  // how many saved states to drop, >= 1
struct MoveTo { QPoint p; };
struct LineTo { QPoint p; };
struct Polyline { QPolygon points; };
struct Polygon { QPolygon points; };
struct PolyPolygon { QList<QPolygon> polygons; };
struct Rectangle { Box box; };
struct RoundRect { Box box; int w, h; };
struct Ellipse { Box box; };
enum class ArcKind { Arc, Chord, Pie };
struct Arc { ArcKind kind; Box box; QPoint start, end; };
struct Text {
    QPoint p;
    QString text;
    int options = 0;
    Box rect;  // with EtoOpaque or EtoClipped
    std::vector<int> dx;  // empty or one advance per character
};
struct SetPixel { QPoint p; QColor color; };
struct ClipRect { Box box; bool exclude; };
struct PatBlt { Box box; quint32 rop; };
struct Bitmap {
    Box dest;      // may be mirrored (right < left)
    QRect source;  // in the image's own top-down coordinates, inside it
    quint32 rop;
    QImage image;
};
}  // namespace op

using Op = std::variant<op::WindowOrg, op::WindowExt, op::OffsetWindowOrg, op::ScaleWindowExt,
                        op::SelectPen, op::SelectBrush, op::SelectFont, op::BkMode, op::BkColor,
                        op::TextColor, op::FillMode, op::TextAlign, op::SaveDc, op::RestoreDc,
                        op::MoveTo, op::LineTo, op::Polyline, op::Polygon, op::PolyPolygon,
                        op::Rectangle, op::RoundRect, op::Ellipse, op::Arc, op::Text,
                        op::SetPixel, op::ClipRect, op::PatBlt, op::Bitmap>;

struct Program {
    Origin origin = Origin::Outside;
    Box bounds;
    int unitsPerInch = 0;
    int records = 0;
    std::vector<Op> ops;
};

// Decodes a device-independent bitmap (header, colour table, bits) that must lie
// wholly within size bytes. Returns false with *error set for a malformed one;
// returns true with a null image for a well-formed kind this reader does not draw.
bool decodeDib(const uchar* data, qsizetype size, int colorUsage, qint64* pixelBudget,
               QImage* image, bool* bottomUp, QString* error);

}  // namespace metafile::detail
