// Reading a placeable metafile: every field is checked here, once, so that the
// player can trust the decoded operations.
#include "metafile.h"

#include "codepage.h"
#include "program.h"
#include "records.h"

#include <QPainter>

#include <set>

namespace metafile {

namespace detail {
// Plays a decoded Program onto a painter; it is defined with the player and called only from
// Metafile::play below.
Played play(const Program& program, QPainter& painter, const QRectF& target);
}

namespace {

using namespace detail;

// Walks the records once, turning each into an op in program_ or into an object table slot. The
// first failure stops the walk and leaves its reason in error_. run() must come before take() and
// error().
class Parser {
public:
    // Keeps only a pointer into data, so data must outlive the parser and stay unchanged until
    // run() returns.
    explicit Parser(const QByteArray& data)
        : d_(reinterpret_cast<const uchar*>(data.constData())), n_(data.size()) {}

    bool run();
    // Moves the program out. It is meant to be called once, after run() has returned true.
    Program take() { return std::move(program_); }
    QString error() const { return error_; }

private:
    // One entry of the file's object table. Only the spec matching kind is filled. Empty marks a
    // deleted or never-filled entry; Other is an object that takes up an index but is never
    // selected.
    struct Slot {
        enum Kind { Empty, Pen, Brush, Font, Other } kind = Empty;
        PenSpec pen;
        BrushSpec brush;
        FontSpec font;
    };

    // Keeps the reason and returns false, so a check can end with return fail(...) and the false
    // travels up through record() and run().
    bool fail(const QString& why)
    {
        error_ = why;
        return false;
    }
    bool record(quint16 function);
    // Checks that the current record has at least this many parameter words. The accessors below
    // read without checks, so each case first calls need() with the highest word it reads plus
    // one. For example, need(4) with words_ 3 fails, naming function_ in four hex digits.
    bool need(qsizetype words)
    {
        if (words <= words_)
            return true;
        return fail(QStringLiteral("record %1 too short for its parameters").arg(function_, 4, 16, QChar('0')));
    }
    // Parameters are little-endian 16-bit words, and word i starts at byte 2*i of params_.
    quint16 u16(qsizetype i) const { return le16(params_ + 2 * i); }
    int i16(qsizetype i) const { return qint16(u16(i)); }
    // Reads words i and i+1 as one 32-bit value, low word first.
    quint32 u32(qsizetype i) const { return le32(params_ + 2 * i); }
    // Takes red, green and blue from the three bytes starting at word i, so need() must cover word
    // i+1.
    QColor color(qsizetype i) const { return QColor(params_[2 * i], params_[2 * i + 1], params_[2 * i + 2]); }
    // Records store y before x: word i is y and word i+1 is x.
    QPoint pointYX(qsizetype i) const { return QPoint(i16(i + 1), i16(i)); }
    // Boxes are stored bottom, right, top, left. Box is filled left, top, right, bottom from words
    // i+3, i+2, i+1 and i.
    Box boxBRTL(qsizetype i) const { return Box{i16(i + 3), i16(i + 2), i16(i + 1), i16(i)}; }
    bool readPoints(qsizetype first, qsizetype count, QPolygon* out);
    bool createObject(Slot slot);
    bool slotIndex(qsizetype param, int* index);
    bool bitmap(quint32 rop, int colorUsage, int srcX, int srcY, int srcW, int srcH, Box dest,
                qsizetype dibWord);

    const uchar* d_;
    qsizetype n_;
    Program program_;
    QString error_;
    // The table the header declares grows only as far as objects are created, and
    // the lowest free slot is found without a walk over it.
    std::vector<Slot> objects_;
    // The object count the metafile header declares. createObject never grows objects_ past it,
    // and slotIndex rejects any index at or above it.
    qsizetype tableSize_ = 0;
    // Indices emptied by DeleteObject, kept ordered so begin() is the lowest. Each one lies below
    // objects_.size().
    std::set<qsizetype> freed_;
    // SaveDc records not yet undone by RestoreDc, capped at kMaxSaveDepth.
    int saveDepth_ = 0;
    // Every decodeDib call of this file is given this one counter's address.
    qint64 pixelBudget_ = kMaxTotalBitmapPixels;
    // Together with params_ and words_, this describes the record being handled. words_ is the
    // record size less its three-word header of size and function.
    quint16 function_ = 0;
    const uchar* params_ = nullptr;
    qsizetype words_ = 0;
};

// The placeable header: key, bounding box and units per inch, checked by its sum. d holds at
// least kPlaceableHeaderBytes.
bool readPlaceableHeader(const uchar* d, Box& b, int& unitsPerInch, QString* why)
{
    if (le32(d) != rec::kPlaceableKey) {
        *why = QStringLiteral("no placeable metafile key");
        return false;
    }
    // The checksum is the XOR of the header's first ten words, stored in the eleventh word at byte
    // 20.
    quint16 sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= le16(d + 2 * i);
    if (sum != le16(d + 20)) {
        *why = QStringLiteral("header checksum %1 instead of %2").arg(le16(d + 20)).arg(sum);
        return false;
    }
    // The header's box is four signed words at bytes 6 to 13: left, top, right, bottom.
    b = Box{qint16(le16(d + 6)), qint16(le16(d + 8)), qint16(le16(d + 10)), qint16(le16(d + 12))};
    if (b.right <= b.left || b.bottom <= b.top) {
        *why = QStringLiteral("empty bounding box");
        return false;
    }
    // Units per inch sit at byte 14. Zero is refused because the sizes in inches divide by it.
    unitsPerInch = le16(d + 14);
    if (unitsPerInch == 0) {
        *why = QStringLiteral("zero units per inch");
        return false;
    }
    return true;
}

bool Parser::run()
{
    // The size limit is checked first, so nothing larger is ever read.
    if (n_ > kMaxFileBytes)
        return fail(QStringLiteral("file larger than %1 bytes").arg(kMaxFileBytes));
    // Both headers must fit before any of their fields is read.
    if (n_ < rec::kPlaceableHeaderBytes + 2 * rec::kMetaHeaderWords)
        return fail(QStringLiteral("file too short for the headers"));
    if (QString why; !readPlaceableHeader(d_, program_.bounds, program_.unitsPerInch, &why))
        return fail(why);

    const uchar* h = d_ + rec::kPlaceableHeaderBytes;
    // The standard header follows the placeable one and begins with its type, its size in words
    // and its version.
    const quint16 type = le16(h), headerWords = le16(h + 2), version = le16(h + 4);
    if ((type != 1 && type != 2) || headerWords != rec::kMetaHeaderWords)
        return fail(QStringLiteral("not a metafile header"));
    if (version != 0x0300 && version != 0x0100)
        return fail(QStringLiteral("metafile version %1").arg(version, 4, 16, QChar('0')));
    // The header gives the total size in words. Doubling it in 64 bits cannot overflow. For
    // example, a size of 1000 words gives 2000 bytes, and these must lie within the bytes after
    // the placeable header.
    const qint64 totalBytes = 2 * qint64(le32(h + 6));
    const qint64 available = n_ - rec::kPlaceableHeaderBytes;
    if (totalBytes < 2 * rec::kMetaHeaderWords)
        return fail(QStringLiteral("metafile size smaller than its header"));
    if (totalBytes > available)
        return fail(QStringLiteral("file cut short: %1 of %2 bytes").arg(available).arg(totalBytes));
    tableSize_ = le16(h + 10);

    const uchar* end = h + totalBytes;
    const uchar* p = h + 2 * rec::kMetaHeaderWords;
    // Each record is a 32-bit size in words, a 16-bit function, then its parameters. The loop ends
    // at the end record or at the first failure; running out of declared bytes first is an error.
    for (;;) {
        if (end - p < 6)
            return fail(QStringLiteral("no end record"));
        const quint32 size = le32(p);
        // A record smaller than its own three-word header is refused. A size of zero would
        // otherwise leave p where it is, and the loop would never end.
        if (size < 3)
            return fail(QStringLiteral("record of %1 words").arg(size));
        // Only whole words are counted: 10 bytes left allow a record of at most 5 words.
        if (qint64(size) > (end - p) / 2)
            return fail(QStringLiteral("record of %1 words overruns the file").arg(size));
        function_ = le16(p + 4);
        params_ = p + 6;
        words_ = qsizetype(size) - 3;
        // The count is taken before the end-record test, so the end record is counted too.
        ++program_.records;
        if (function_ == rec::Eof)
            return true;
        if (!record(function_))
            return false;
        p += 2 * qint64(size);
    }
}

// Points are x,y word pairs starting at word first. The count is checked against the record before
// the resize, so the allocation never exceeds what the record holds.
bool Parser::readPoints(qsizetype first, qsizetype count, QPolygon* out)
{
    if (count < 0)
        return fail(QStringLiteral("negative point count"));
    if (!need(first + 2 * count))
        return false;
    out->resize(count);
    for (qsizetype i = 0; i < count; ++i)
        (*out)[i] = QPoint(i16(first + 2 * i), i16(first + 2 * i + 1));
    return true;
}

// Reuses the lowest deleted slot first, and otherwise appends while the declared table has room.
// For example, in a table of 3 with slots 0 to 2 created and slot 1 deleted, the new object goes
// into slot 1.
bool Parser::createObject(Slot slot)
{
    if (!freed_.empty()) {
        objects_[size_t(*freed_.begin())] = std::move(slot);
        freed_.erase(freed_.begin());
        return true;
    }
    if (qsizetype(objects_.size()) < tableSize_) {
        objects_.push_back(std::move(slot));
        return true;
    }
    return fail(QStringLiteral("object table of %1 entries is full").arg(tableSize_));
}

// An index below tableSize_ may still lie past objects_.size(). Callers treat such an index as an
// object never created.
bool Parser::slotIndex(qsizetype param, int* index)
{
    if (!need(param + 1))
        return false;
    *index = u16(param);
    if (*index >= tableSize_)
        return fail(QStringLiteral("object index %1 outside a table of %2").arg(*index).arg(tableSize_));
    return true;
}

// Decodes the DIB from word dibWord to the end of the record, then clips the source rectangle to
// the image. An empty image or a non-positive source size adds no op but is not an error.
bool Parser::bitmap(quint32 rop, int colorUsage, int srcX, int srcY, int srcW, int srcH, Box dest,
                    qsizetype dibWord)
{
    if (!need(dibWord))
        return false;
    QImage image;
    bool bottomUp = true;
    QString why;
    if (!decodeDib(params_ + 2 * dibWord, 2 * (words_ - dibWord), colorUsage, &pixelBudget_, &image,
                   &bottomUp, &why))
        return fail(why);
    if (image.isNull() || srcW <= 0 || srcH <= 0)
        return true;
    // In a bottom-up DIB, source y counts from the bottom. For example, with image height 100,
    // srcY 10 and srcH 20, the top row is 70.
    if (bottomUp)
        srcY = image.height() - srcY - srcH;
    const QRect source = QRect(srcX, srcY, srcW, srcH).intersected(image.rect());
    if (source.isEmpty())
        return true;
    program_.ops.push_back(op::Bitmap{dest, source, rop, image});
    return true;
}

// Dispatches on the function number. A case either pushes an op, fills an object slot, or returns
// true with nothing added, which drops the record quietly.
bool Parser::record(quint16 function)
{
    auto& ops = program_.ops;
    switch (function) {
    case rec::SetWindowOrg:
        if (!need(2))
            return false;
        ops.push_back(op::WindowOrg{pointYX(0)});
        return true;
    case rec::SetWindowExt:
        if (!need(2))
            return false;
        // The player divides the target size by the extent, so a zero extent is dropped rather
        // than played.
        if (i16(0) != 0 && i16(1) != 0)
            ops.push_back(op::WindowExt{i16(1), i16(0)});
        return true;
    case rec::OffsetWindowOrg:
        if (!need(2))
            return false;
        ops.push_back(op::OffsetWindowOrg{i16(1), i16(0)});
        return true;
    case rec::ScaleWindowExt:
        if (!need(4))
            return false;
        // All four scale factors must be nonzero, since two of them divide the extent in the
        // player.
        if (i16(0) != 0 && i16(2) != 0 && i16(1) != 0 && i16(3) != 0)
            ops.push_back(op::ScaleWindowExt{i16(3), i16(2), i16(1), i16(0)});
        return true;
    case rec::SetBkMode:
        if (!need(1))
            return false;
        // Unknown modes are dropped, so the player only ever sees the two it handles.
        if (u16(0) == rec::Transparent || u16(0) == rec::Opaque)
            ops.push_back(op::BkMode{u16(0)});
        return true;
    case rec::SetBkColor:
        if (!need(2))
            return false;
        ops.push_back(op::BkColor{color(0)});
        return true;
    case rec::SetTextColor:
        if (!need(2))
            return false;
        ops.push_back(op::TextColor{color(0)});
        return true;
    case rec::SetPolyFillMode:
        if (!need(1))
            return false;
        if (u16(0) == rec::Alternate || u16(0) == rec::Winding)
            ops.push_back(op::FillMode{u16(0)});
        return true;
    case rec::SetTextAlign:
        if (!need(1))
            return false;
        ops.push_back(op::TextAlign{u16(0)});
        return true;
    case rec::SaveDc:
        // Depth is counted here so that the player's stack of saved states stays bounded.
        if (++saveDepth_ > kMaxSaveDepth)
            return fail(QStringLiteral("more than %1 saved states").arg(kMaxSaveDepth));
        ops.push_back(op::SaveDc{});
        return true;
    case rec::RestoreDc: {
        if (!need(1))
            return false;
        const int n = i16(0);
        // A negative n restores |n| levels, and a positive n names an absolute saved level. With
        // depth 5: n = -2 gives 2 levels, n = 4 gives 5-4+1 = 2, and n = 0 gives 0, which is
        // dropped.
        const int levels = n < 0 ? -n : (n > 0 ? saveDepth_ - n + 1 : 0);
        if (levels >= 1 && levels <= saveDepth_) {  // anything else fails quietly, as it would on screen
            saveDepth_ -= levels;
            ops.push_back(op::RestoreDc{levels});
        }
        return true;
    }
    case rec::CreatePenIndirect: {
        if (!need(5))
            return false;
        Slot s;
        s.kind = Slot::Pen;
        // Word 0 is the style, word 1 the width made non-negative, and the colour starts at word
        // 3. Word 2 is not read.
        s.pen = PenSpec{u16(0), std::abs(i16(1)), color(3)};
        return createObject(std::move(s));
    }
    case rec::CreateBrushIndirect: {
        if (!need(4))
            return false;
        Slot s;
        s.kind = Slot::Brush;
        s.brush.style = u16(0);
        s.brush.color = color(1);
        s.brush.hatch = u16(3);
        return createObject(std::move(s));
    }
    case rec::CreateFontIndirect: {
        if (!need(9))
            return false;
        Slot s;
        s.kind = Slot::Font;
        FontSpec& f = s.font;
        f.height = i16(0);
        f.escapement = i16(2);
        // The weight is clamped to 0..1000. Italic, underline and strike-out are single bytes 10
        // to 12.
        f.weight = qBound(0, i16(4), 1000);
        f.italic = params_[10] != 0;
        f.underline = params_[11] != 0;
        f.strikeOut = params_[12] != 0;
        const uchar* face = params_ + 18;
        // The face runs from byte 18 to a zero byte, at most 32 bytes and never past the record's
        // end. For example, with words_ 12, room is 24 - 18 = 6 bytes.
        const qsizetype room = qMin<qsizetype>(32, 2 * words_ - 18);
        qsizetype len = 0;
        while (len < room && face[len] != 0)
            ++len;
        f.face = decodeText(face, len);
        return createObject(std::move(s));
    }
    case rec::DibCreatePatternBrush: {
        if (!need(2))
            return false;
        Slot s;
        s.kind = Slot::Brush;
        // The brush stays solid mid-grey unless a pattern DIB decodes into a non-empty image. Word
        // 1 gives the colour usage, and the DIB starts at word 2.
        s.brush.style = rec::BsSolid;
        s.brush.color = QColor(128, 128, 128);
        if (u16(0) == rec::BsDibPattern || u16(0) == rec::BsPattern) {
            bool bottomUp = true;
            QString why;
            if (!decodeDib(params_ + 4, 2 * (words_ - 2), u16(1), &pixelBudget_, &s.brush.pattern,
                           &bottomUp, &why))
                return fail(why);
            if (!s.brush.pattern.isNull())
                s.brush.style = rec::BsDibPattern;
        }
        return createObject(std::move(s));
    }
    case rec::CreatePatternBrush: {
        // Its bitmap is not read. A grey brush still takes a slot, so later object indices line
        // up.
        Slot s;
        s.kind = Slot::Brush;
        s.brush.color = QColor(128, 128, 128);
        return createObject(std::move(s));
    }
    case rec::CreatePalette:
    case rec::CreateRegion: {
        // Kept only to take up a slot, so later object indices stay aligned.
        Slot s;
        s.kind = Slot::Other;
        return createObject(std::move(s));
    }
    case rec::SelectObject: {
        int i = 0;
        if (!slotIndex(0, &i))
            return false;
        if (i >= int(objects_.size()))
            return true;  // never created
        const Slot& s = objects_[size_t(i)];
        // Selecting an Empty or Other slot adds no op.
        if (s.kind == Slot::Pen)
            ops.push_back(op::SelectPen{s.pen});
        else if (s.kind == Slot::Brush)
            ops.push_back(op::SelectBrush{s.brush});
        else if (s.kind == Slot::Font)
            ops.push_back(op::SelectFont{s.font});
        return true;
    }
    case rec::DeleteObject: {
        int i = 0;
        if (!slotIndex(0, &i))
            return false;
        // Deleting an empty or never-created slot is ignored, so no index enters freed_ twice.
        if (i < int(objects_.size()) && objects_[size_t(i)].kind != Slot::Empty) {
            objects_[size_t(i)] = Slot{};
            freed_.insert(i);
        }
        return true;
    }
    case rec::MoveTo:
        if (!need(2))
            return false;
        ops.push_back(op::MoveTo{pointYX(0)});
        return true;
    case rec::LineTo:
        if (!need(2))
            return false;
        ops.push_back(op::LineTo{pointYX(0)});
        return true;
    case rec::Polyline:
    case rec::Polygon: {
        if (!need(1))
            return false;
        QPolygon points;
        // Word 0 is the point count; a negative count fails in readPoints.
        if (!readPoints(1, i16(0), &points))
            return false;
        if (points.isEmpty())
            return true;
        if (function == rec::Polyline)
            ops.push_back(op::Polyline{points});
        else
            ops.push_back(op::Polygon{points});
        return true;
    }
    case rec::PolyPolygon: {
        if (!need(1))
            return false;
        // Word 0 is the polygon count, then come the point counts, then all the points in order.
        // For example, with counts 3 and 4, the second polygon's points start at word 1+2+6 = 9.
        const qsizetype count = u16(0);
        if (!need(1 + count))
            return false;
        qsizetype next = 1 + count;
        QList<QPolygon> polygons;
        for (qsizetype i = 0; i < count; ++i) {
            QPolygon points;
            if (!readPoints(next, u16(1 + i), &points))
                return false;
            next += 2 * qsizetype(u16(1 + i));
            if (!points.isEmpty())
                polygons.append(points);
        }
        if (!polygons.isEmpty())
            ops.push_back(op::PolyPolygon{polygons});
        return true;
    }
    case rec::Rectangle:
        if (!need(4))
            return false;
        ops.push_back(op::Rectangle{boxBRTL(0)});
        return true;
    case rec::Ellipse:
        if (!need(4))
            return false;
        ops.push_back(op::Ellipse{boxBRTL(0)});
        return true;
    case rec::RoundRect:
        if (!need(6))
            return false;
        // The box is in words 2 to 5, and words 1 and 0 give the corner ellipse's width and
        // height.
        ops.push_back(op::RoundRect{boxBRTL(2), i16(1), i16(0)});
        return true;
    case rec::Arc:
    case rec::Chord:
    case rec::Pie: {
        if (!need(8))
            return false;
        const op::ArcKind kind = function == rec::Arc     ? op::ArcKind::Arc
                                 : function == rec::Chord ? op::ArcKind::Chord
                                                          : op::ArcKind::Pie;
        // The box is in words 4 to 7, followed by the start point in words 2 and 3 and the end
        // point in words 0 and 1.
        ops.push_back(op::Arc{kind, boxBRTL(4), pointYX(2), pointYX(0)});
        return true;
    }
    case rec::TextOut: {
        if (!need(1))
            return false;
        const int length = i16(0);
        if (length < 0)
            return fail(QStringLiteral("negative text length"));
        // Text bytes are padded to whole words. For example, length 5 takes 3 words, so the y,x
        // position starts at word 4.
        const qsizetype textWords = (length + 1) / 2;
        if (!need(1 + textWords + 2))
            return false;
        op::Text t;
        t.text = decodeText(params_ + 2, length);
        t.p = pointYX(1 + textWords);
        ops.push_back(std::move(t));
        return true;
    }
    case rec::ExtTextOut: {
        if (!need(4))
            return false;
        op::Text t;
        t.p = pointYX(0);
        const int length = i16(2);
        if (length < 0)
            return fail(QStringLiteral("negative text length"));
        t.options = u16(3);
        qsizetype next = 4;
        // The rectangle is present only when the opaque or clipped option is set. It is stored
        // left, top, right, bottom.
        if (t.options & (rec::EtoOpaque | rec::EtoClipped)) {
            if (!need(next + 4))
                return false;
            t.rect = Box{i16(next), i16(next + 1), i16(next + 2), i16(next + 3)};
            next += 4;
        }
        const qsizetype textWords = (length + 1) / 2;
        if (!need(next + textWords))
            return false;
        t.text = decodeText(params_ + 2 * next, length);
        next += textWords;
        // Per-character advances are taken only when enough words remain for one per text byte.
        // Otherwise dx stays empty and the player measures the text itself.
        if (words_ - next >= length) {
            t.dx.reserve(length);
            for (int i = 0; i < length; ++i)
                t.dx.push_back(i16(next + i));
        }
        ops.push_back(std::move(t));
        return true;
    }
    case rec::SetPixel:
        if (!need(4))
            return false;
        // The colour is in words 0 and 1, and the point in words 2 and 3.
        ops.push_back(op::SetPixel{pointYX(2), color(0)});
        return true;
    case rec::IntersectClipRect:
    case rec::ExcludeClipRect:
        if (!need(4))
            return false;
        ops.push_back(op::ClipRect{boxBRTL(0), function == rec::ExcludeClipRect});
        return true;
    case rec::PatBlt: {
        if (!need(6))
            return false;
        const int x = i16(5), y = i16(4);
        // The raster op is words 0 and 1; height, width, y and x follow in words 2 to 5. Width and
        // height are added to make the far edges.
        ops.push_back(op::PatBlt{Box{x, y, x + i16(3), y + i16(2)}, u32(0)});
        return true;
    }
    case rec::StretchDib: {
        if (!need(11))
            return false;
        const int x = i16(10), y = i16(9);
        // Raster op in words 0 and 1, colour usage in word 2, source h,w,y,x in words 3 to 6,
        // destination h,w,y,x in words 7 to 10, and the DIB from word 11.
        return bitmap(u32(0), u16(2), i16(6), i16(5), i16(4), i16(3),
                      Box{x, y, x + i16(8), y + i16(7)}, 11);
    }
    case rec::DibStretchBlt: {
        if (words_ == (function >> 8))  // the form without a bitmap paints no picture
            return true;
        if (!need(10))
            return false;
        const int x = i16(9), y = i16(8);
        // The same layout without the colour-usage word, with colours taken as RGB.
        return bitmap(u32(0), rec::DibRgbColors, i16(5), i16(4), i16(3), i16(2),
                      Box{x, y, x + i16(7), y + i16(6)}, 10);
    }
    case rec::DibBitBlt: {
        if (words_ == (function >> 8))
            return true;
        if (!need(8))
            return false;
        const int x = i16(7), y = i16(6), w = i16(5), h = i16(4);
        // Here the source size is also the destination size.
        return bitmap(u32(0), rec::DibRgbColors, i16(3), i16(2), w, h, Box{x, y, x + w, y + h}, 8);
    }
    default:
        return true;  // records that do not draw, or that this player leaves out
    }
}

}  // namespace

// Copies share one read-only Program through the shared_ptr.
Metafile::Metafile() = default;
Metafile::~Metafile() = default;
Metafile::Metafile(const Metafile&) = default;
Metafile& Metafile::operator=(const Metafile&) = default;
Metafile::Metafile(Metafile&&) noexcept = default;
Metafile& Metafile::operator=(Metafile&&) noexcept = default;

// Reads only the placeable header, without any of the record checks that load() makes.
QSizeF Metafile::placeableSizeInInches(const QByteArray& data)
{
    Box b;
    int unitsPerInch = 0;
    QString why;
    if (data.size() < rec::kPlaceableHeaderBytes
        || !readPlaceableHeader(reinterpret_cast<const uchar*>(data.constData()), b, unitsPerInch, &why))
        return {};
    // For example, a box of 0..1440 by 0..720 at 1440 units per inch gives 1 by 0.5 inches.
    return QSizeF(b.right - b.left, b.bottom - b.top) / unitsPerInch;
}

// On failure the returned Metafile holds no program. On success the error is cleared, so a reused
// QString keeps no stale reason.
Metafile Metafile::load(const QByteArray& data, QString* error, Origin origin)
{
    Parser parser(data);
    Metafile m;
    if (!parser.run()) {
        if (error)
            *error = parser.error();
        return m;
    }
    Program program = parser.take();
    // The origin decides whether the player limits work on this drawing.
    program.origin = origin;
    m.program_ = std::make_shared<const Program>(std::move(program));
    if (error)
        error->clear();
    return m;
}

bool Metafile::isValid() const { return program_ != nullptr; }

QRect Metafile::boundingBox() const
{
    if (!program_)
        return {};
    const Box& b = program_->bounds;
    // The header check keeps both the width and the height positive here.
    return QRect(b.left, b.top, b.right - b.left, b.bottom - b.top);
}

int Metafile::unitsPerInch() const { return program_ ? program_->unitsPerInch : 0; }

QSizeF Metafile::sizeInInches() const
{
    if (!program_)
        return {};
    const QRect b = boundingBox();
    // unitsPerInch is nonzero for any loaded program, since the header check refuses zero.
    return QSizeF(b.width(), b.height()) / program_->unitsPerInch;
}

int Metafile::recordCount() const { return program_ ? program_->records : 0; }

Played Metafile::play(QPainter& painter, const QRectF& target) const
{
    // A target with zero or negative width or height draws nothing and returns an empty Played.
    if (program_ && target.isValid())
        return detail::play(*program_, painter, target);
    return {};
}

}  // namespace metafile
