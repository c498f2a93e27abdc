#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPolygon>
#include <QRect>
#include <QString>

#include <vector>

namespace metafile {

// Writes a placeable metafile record by record. Coordinates are the drawing's
// own units and must fit in 16 bits; rectangles run from x to x + width.
// A value that does not fit marks the writer failed, and finish() then gives
// an empty array.
class Writer {
public:
    // A pen's style, or'ed with one cap and one join.
    enum PenStyle {
        Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, NoPen = 5, InsideFrame = 6,
        RoundCap = 0x0000, SquareCap = 0x0100, FlatCap = 0x0200,
        RoundJoin = 0x0000, BevelJoin = 0x1000, MiterJoin = 0x2000,
    };
    enum Hatch { Horizontal = 0, Vertical = 1, ForwardDiagonal = 2, BackwardDiagonal = 3, Cross = 4, DiagonalCross = 5 };
    enum BkMode { Transparent = 1, Opaque = 2 };
    enum FillMode { Alternate = 1, Winding = 2 };
    enum TextAlign { Left = 0, Right = 2, Center = 6, Top = 0, Bottom = 8, Baseline = 24, UpdateCp = 1 };
    enum TextOption { OpaqueRect = 0x0002, ClipRect = 0x0004 };

    struct Font {
        int height = -200;  // negative: character height; positive: cell height
        int escapement = 0;  // tenths of a degree, anticlockwise
        int weight = 400;
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
        QString face = QStringLiteral("Arial");
    };

    Writer(const QRect& boundingBox, int unitsPerInch);

    // Each create puts the object into the lowest free slot and returns it.
    int createPen(int style, int width, const QColor& color);
    int createBrush(const QColor& color);
    int createNullBrush();
    int createHatchBrush(Hatch hatch, const QColor& color);
    int createFont(const Font& font);
    void selectObject(int slot);
    void deleteObject(int slot);

    void setWindowOrg(const QPoint& origin);
    void setWindowExt(const QSize& extent);
    // Multiplies the window extent by xNum / xDenom and yNum / yDenom.
    void scaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);
    void setBkMode(BkMode mode);
    void setBkColor(const QColor& color);
    void setTextColor(const QColor& color);
    void setPolyFillMode(FillMode mode);
    void setTextAlign(int align);
    void saveDC();
    void restoreDC(int which = -1);

    void moveTo(const QPoint& p);
    void lineTo(const QPoint& p);
    void polyline(const QPolygon& points);
    void polygon(const QPolygon& points);
    void polyPolygon(const QList<QPolygon>& polygons);
    void rectangle(const QRect& r);
    void roundRect(const QRect& r, const QSize& corner);
    void ellipse(const QRect& r);
    void arc(const QRect& r, const QPoint& start, const QPoint& end);
    void chord(const QRect& r, const QPoint& start, const QPoint& end);
    void pie(const QRect& r, const QPoint& start, const QPoint& end);
    void textOut(const QPoint& p, const QString& text);
    void extTextOut(const QPoint& p, const QString& text, int options = 0, const QRect& rect = {},
                    const std::vector<int>& dx = {});
    // The image as a bitmap of 1, 4, 8 (colour table of the image's first
    // colours) or 24 bits per pixel, stretched onto dest.
    void stretchDIB(const QRect& dest, const QImage& image, int bitsPerPixel = 24);

    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    QByteArray finish();

private:
    void record(quint16 function, const std::vector<quint16>& params);
    quint16 word(int v);
    void putColor(std::vector<quint16>& p, const QColor& c);
    void putText(std::vector<quint16>& p, const QString& text);
    void putBoxBRTL(std::vector<quint16>& p, const QRect& r);
    void putPoints(std::vector<quint16>& p, const QPolygon& points);
    int create(quint16 function, const std::vector<quint16>& params);
    void colorRecord(quint16 function, const QColor& color);
    void pointsRecord(quint16 function, const QPolygon& points);
    void boxRecord(quint16 function, const QRect& r);
    void arcRecord(quint16 function, const QRect& r, const QPoint& start, const QPoint& end);
    void fail(const QString& why);

    QRect box_;
    int unitsPerInch_;
    QByteArray body_;
    std::vector<bool> slots_;
    quint32 maxRecordWords_ = 0;
    QString error_;
};

}  // namespace metafile
