/*
 * Builds a placeable metafile in memory. The constructor checks the frame, and each drawing or
 * state call appends exactly one record to body_. Object calls keep a table of slots that says
 * which handle numbers are live. Errors stick: the first message is kept and later records are
 * still appended, but finish then returns an empty array. Call finish last; it puts the placeable
 * header and the metafile header in front of the body and closes it with the end record.
 */
#include "writer.h"

#include "codepage.h"
#include "records.h"

#include <climits>

namespace metafile {

namespace {

// Low byte first, so 0x1234 becomes the bytes 0x34, 0x12.
void append16(QByteArray& out, quint16 v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}
// Low word first, which makes the whole value little-endian.
void append32(QByteArray& out, quint32 v)
{
    append16(out, quint16(v & 0xFFFF));
    append16(out, quint16(v >> 16));
}

}  // namespace

Writer::Writer(const QRect& boundingBox, int unitsPerInch)
    : box_(boundingBox), unitsPerInch_(unitsPerInch)
{
    // An error here does not stop construction. The checks below only test the edges, and the
    // results are dropped because finish encodes the box again.
    if (unitsPerInch <= 0 || unitsPerInch > 0xFFFF || boundingBox.width() <= 0 || boundingBox.height() <= 0)
        fail(QStringLiteral("bounding box or units per inch out of range"));
    word(box_.left());
    word(box_.top());
    // The right and bottom edges are exclusive: left 10 with width 100 gives 110.
    word(box_.left() + box_.width());
    word(box_.top() + box_.height());
}

void Writer::fail(const QString& why)
{
    // Only the first failure is kept, so ok() and the message describe the earliest problem.
    if (error_.isEmpty())
        error_ = why;
}

quint16 Writer::word(int v)
{
    // A value outside the range is still truncated and returned. The stored error makes finish
    // produce nothing.
    if (v < -32768 || v > 32767)
        fail(QStringLiteral("value %1 does not fit in 16 bits").arg(v));
    // Two's complement, so -1 becomes 0xFFFF.
    return quint16(qint16(v));
}

void Writer::record(quint16 function, const std::vector<quint16>& params)
{
    // The size counts the two size words and the function word as well. A MoveTo with two
    // parameters is 5 words.
    const quint32 words = quint32(3 + params.size());
    // Kept so that the metafile header can state the largest record.
    maxRecordWords_ = qMax(maxRecordWords_, words);
    append32(body_, words);
    append16(body_, function);
    for (quint16 p : params)
        append16(body_, p);
}

void Writer::putColor(std::vector<quint16>& p, const QColor& c)
{
    // The first word holds red in the low byte and green in the high byte; the second holds blue.
    // Alpha is dropped.
    p.push_back(quint16(c.red() | c.green() << 8));
    p.push_back(quint16(c.blue()));
}

void Writer::putText(std::vector<quint16>& p, const QString& text)
{
    QByteArray bytes = detail::encodeText(text);
    // The encoded bytes are packed two per word, low byte first, so an odd count gets a zero pad
    // byte.
    if (bytes.size() % 2)
        bytes.append('\0');
    for (qsizetype i = 0; i < bytes.size(); i += 2)
        p.push_back(quint16(uchar(bytes[i]) | uchar(bytes[i + 1]) << 8));
}

void Writer::putBoxBRTL(std::vector<quint16>& p, const QRect& r)
{
    // Bottom, right, top, left, with exclusive edges: QRect(0,0,10,5) gives 5, 10, 0, 0.
    p.push_back(word(r.top() + r.height()));
    p.push_back(word(r.left() + r.width()));
    p.push_back(word(r.top()));
    p.push_back(word(r.left()));
}

void Writer::putPoints(std::vector<quint16>& p, const QPolygon& points)
{
    for (const QPoint& pt : points) {
        p.push_back(word(pt.x()));
        p.push_back(word(pt.y()));
    }
}

int Writer::create(quint16 function, const std::vector<quint16>& params)
{
    // Takes the lowest free slot, so a slot freed by deleteObject is reused first. With 0 and 1
    // live and 0 deleted, the next object gets 0.
    size_t slot = 0;
    while (slot < slots_.size() && slots_[slot])
        ++slot;
    if (slot == slots_.size())
        slots_.push_back(true);
    else
        slots_[slot] = true;
    // finish writes the slot count into a 16-bit header word.
    if (slots_.size() > 0xFFFF)
        fail(QStringLiteral("too many objects"));
    record(function, params);
    return int(slot);
}

int Writer::createPen(int style, int width, const QColor& color)
{
    // The words are style, width, a zero second width word, then the colour.
    std::vector<quint16> p{quint16(style), word(width), 0};
    putColor(p, color);
    return create(rec::CreatePenIndirect, p);
}

int Writer::createBrush(const QColor& color)
{
    std::vector<quint16> p{rec::BsSolid};
    putColor(p, color);
    // A solid brush carries a zero hatch word.
    p.push_back(0);
    return create(rec::CreateBrushIndirect, p);
}

int Writer::createNullBrush() { return create(rec::CreateBrushIndirect, {rec::BsNull, 0, 0, 0}); }

int Writer::createHatchBrush(Hatch hatch, const QColor& color)
{
    std::vector<quint16> p{rec::BsHatched};
    putColor(p, color);
    p.push_back(quint16(hatch));
    return create(rec::CreateBrushIndirect, p);
}

int Writer::createFont(const Font& font)
{
    // The words are height, a zero width, escapement twice, then weight.
    std::vector<quint16> p{word(font.height), 0, word(font.escapement), word(font.escapement),
                           word(font.weight)};
    // Italic is the low byte and underline the high byte of one word. The next word pairs
    // strike-out with a zero character set.
    p.push_back(quint16((font.italic ? 1 : 0) | (font.underline ? 1 : 0) << 8));
    p.push_back(quint16(font.strikeOut ? 1 : 0));  // character set 0: Western
    p.push_back(0);                                // precisions
    p.push_back(quint16(2 /* proof quality */));
    // The name keeps at most 31 bytes plus a terminator. A 5-byte name becomes 6 bytes, or 3
    // words.
    QByteArray face = detail::encodeText(font.face).left(31);
    face.append('\0');
    if (face.size() % 2)
        face.append('\0');
    for (qsizetype i = 0; i < face.size(); i += 2)
        p.push_back(quint16(uchar(face[i]) | uchar(face[i + 1]) << 8));
    return create(rec::CreateFontIndirect, p);
}

void Writer::selectObject(int slot)
{
    // An unknown slot records an error, but the record is still written.
    if (slot < 0 || size_t(slot) >= slots_.size() || !slots_[size_t(slot)])
        fail(QStringLiteral("select of object %1 that does not exist").arg(slot));
    record(rec::SelectObject, {quint16(slot)});
}

void Writer::deleteObject(int slot)
{
    // An unknown slot records an error and writes no record. A valid slot is freed for the next
    // create.
    if (slot < 0 || size_t(slot) >= slots_.size() || !slots_[size_t(slot)]) {
        fail(QStringLiteral("delete of object %1 that does not exist").arg(slot));
        return;
    }
    slots_[size_t(slot)] = false;
    record(rec::DeleteObject, {quint16(slot)});
}

// Point and size parameters go y before x.
void Writer::setWindowOrg(const QPoint& o) { record(rec::SetWindowOrg, {word(o.y()), word(o.x())}); }
void Writer::setWindowExt(const QSize& e) { record(rec::SetWindowExt, {word(e.height()), word(e.width())}); }
void Writer::scaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    // All four values go in reverse order.
    record(rec::ScaleWindowExt, {word(yDenom), word(yNum), word(xDenom), word(xNum)});
}
void Writer::setBkMode(BkMode mode) { record(rec::SetBkMode, {quint16(mode)}); }

void Writer::colorRecord(quint16 function, const QColor& color)
{
    std::vector<quint16> p;
    putColor(p, color);
    record(function, p);
}

void Writer::setBkColor(const QColor& color) { colorRecord(rec::SetBkColor, color); }
void Writer::setTextColor(const QColor& color) { colorRecord(rec::SetTextColor, color); }

void Writer::setPolyFillMode(FillMode mode) { record(rec::SetPolyFillMode, {quint16(mode)}); }
void Writer::setTextAlign(int align) { record(rec::SetTextAlign, {quint16(align)}); }
void Writer::saveDC() { record(rec::SaveDc, {}); }
void Writer::restoreDC(int which) { record(rec::RestoreDc, {word(which)}); }
void Writer::moveTo(const QPoint& p) { record(rec::MoveTo, {word(p.y()), word(p.x())}); }
void Writer::lineTo(const QPoint& p) { record(rec::LineTo, {word(p.y()), word(p.x())}); }

void Writer::pointsRecord(quint16 function, const QPolygon& points)
{
    // A point count above 32767 fails in word.
    std::vector<quint16> p{word(int(points.size()))};
    putPoints(p, points);
    record(function, p);
}

void Writer::polyline(const QPolygon& points) { pointsRecord(rec::Polyline, points); }
void Writer::polygon(const QPolygon& points) { pointsRecord(rec::Polygon, points); }

void Writer::polyPolygon(const QList<QPolygon>& polygons)
{
    // The polygon count comes first, then every polygon's point count, then all points one after
    // another.
    std::vector<quint16> p{word(int(polygons.size()))};
    for (const QPolygon& poly : polygons)
        p.push_back(word(int(poly.size())));
    for (const QPolygon& poly : polygons)
        putPoints(p, poly);
    record(rec::PolyPolygon, p);
}

void Writer::boxRecord(quint16 function, const QRect& r)
{
    std::vector<quint16> p;
    putBoxBRTL(p, r);
    record(function, p);
}

void Writer::rectangle(const QRect& r) { boxRecord(rec::Rectangle, r); }

void Writer::roundRect(const QRect& r, const QSize& corner)
{
    // The corner height and width come before the box.
    std::vector<quint16> p{word(corner.height()), word(corner.width())};
    putBoxBRTL(p, r);
    record(rec::RoundRect, p);
}

void Writer::ellipse(const QRect& r) { boxRecord(rec::Ellipse, r); }

void Writer::arcRecord(quint16 function, const QRect& r, const QPoint& start, const QPoint& end)
{
    // The end point comes before the start point, each y before x, and then the box.
    std::vector<quint16> p{word(end.y()), word(end.x()), word(start.y()), word(start.x())};
    putBoxBRTL(p, r);
    record(function, p);
}

void Writer::arc(const QRect& r, const QPoint& s, const QPoint& e) { arcRecord(rec::Arc, r, s, e); }
void Writer::chord(const QRect& r, const QPoint& s, const QPoint& e) { arcRecord(rec::Chord, r, s, e); }
void Writer::pie(const QRect& r, const QPoint& s, const QPoint& e) { arcRecord(rec::Pie, r, s, e); }

void Writer::textOut(const QPoint& at, const QString& text)
{
    // The character count and padded text come first; the position follows the text, y before x.
    std::vector<quint16> p{word(int(text.size()))};
    putText(p, text);
    p.push_back(word(at.y()));
    p.push_back(word(at.x()));
    record(rec::TextOut, p);
}

void Writer::extTextOut(const QPoint& at, const QString& text, int options, const QRect& rect,
                        const std::vector<int>& dx)
{
    // Unlike the other records, the position leads here. The rectangle follows in left, top,
    // right, bottom order.
    std::vector<quint16> p{word(at.y()), word(at.x()), word(int(text.size())), quint16(options)};
    if (options & (OpaqueRect | ClipRect)) {
        p.push_back(word(rect.left()));
        p.push_back(word(rect.top()));
        p.push_back(word(rect.left() + rect.width()));
        p.push_back(word(rect.top() + rect.height()));
    }
    putText(p, text);
    if (!dx.empty()) {
        // A mismatched advance list records an error; the advances are still written.
        if (dx.size() != size_t(text.size()))
            fail(QStringLiteral("one advance per character needed"));
        for (int d : dx)
            p.push_back(word(d));
    }
    record(rec::ExtTextOut, p);
}

void Writer::stretchDIB(const QRect& dest, const QImage& source, int bitsPerPixel)
{
    if (source.isNull() || (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24)) {
        fail(QStringLiteral("no image, or %1 bits per pixel").arg(bitsPerPixel));
        return;
    }
    // Each pixel is read as 32-bit RGB, whatever the source format.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    // These only check early that the size fits in 16 bits.
    word(w);
    word(h);
    QList<QRgb> palette;
    // The table takes the first distinct colours in row order, up to 2^bpp. Later colours map to
    // the nearest entry.
    if (bitsPerPixel <= 8) {
        const int entries = 1 << bitsPerPixel;
        for (int y = 0; y < h && palette.size() < entries; ++y)
            for (int x = 0; x < w && palette.size() < entries; ++x)
                if (!palette.contains(image.pixel(x, y)))
                    palette.append(image.pixel(x, y));
    }
    QByteArray dib;
    // A 40-byte info header: size, width, positive height, planes, bit count, no compression,
    // image bytes, two zero resolutions, colours used, and zero important colours.
    append32(dib, 40);
    append32(dib, quint32(w));
    append32(dib, quint32(h));  // bottom-up
    append16(dib, 1);
    append16(dib, quint16(bitsPerPixel));
    append32(dib, 0);
    // Rows are padded to 4 bytes. Width 5 at 4 bpp is 20 bits, which gives 4 bytes; width 3 at 24
    // bpp is 72 bits, which gives 12.
    const qsizetype stride = ((qsizetype(w) * bitsPerPixel + 31) / 32) * 4;
    append32(dib, quint32(stride * h));
    append32(dib, 0);
    append32(dib, 0);
    append32(dib, quint32(palette.size()));
    append32(dib, 0);
    for (QRgb c : palette)
        append32(dib, quint32(qBlue(c) | qGreen(c) << 8 | qRed(c) << 16));
    // The positive height means the bottom row is written first.
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = line[x];
            if (bitsPerPixel == 24) {
                row[3 * x] = char(qBlue(c));
                row[3 * x + 1] = char(qGreen(c));
                row[3 * x + 2] = char(qRed(c));
                continue;
            }
            // The nearest colour of the table.
            int best = 0, bestDistance = INT_MAX;
            for (int i = 0; i < palette.size(); ++i) {
                const QRgb e = palette[i];
                // The distance is the sum of the channel differences. The first entry wins ties.
                const int d = std::abs(qRed(e) - qRed(c)) + std::abs(qGreen(e) - qGreen(c)) + std::abs(qBlue(e) - qBlue(c));
                if (d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            const int perByte = 8 / bitsPerPixel;
            // The leftmost pixel takes the high bits. At 4 bpp, x=3 lands in the low nibble of
            // byte 1; at 1 bpp, x=0 uses shift 7.
            const int shift = (perByte - 1 - x % perByte) * bitsPerPixel;
            row[x / perByte] = char(uchar(row[x / perByte]) | best << shift);
        }
        dib.append(row);
    }
    // The bitmap is padded to an even length so it packs into whole words.
    if (dib.size() % 2)
        dib.append('\0');
    // The words are the raster op (low, high), colour usage, source height, width, y and x, then
    // destination height, width, top and left.
    std::vector<quint16> p{quint16(rec::SrcCopy & 0xFFFF), quint16(rec::SrcCopy >> 16), rec::DibRgbColors,
                           word(h), word(w), 0, 0, word(dest.height()), word(dest.width()),
                           word(dest.top()), word(dest.left())};
    for (qsizetype i = 0; i < dib.size(); i += 2)
        p.push_back(quint16(uchar(dib[i]) | uchar(dib[i + 1]) << 8));
    record(rec::StretchDib, p);
}

QByteArray Writer::finish()
{
    // Any earlier failure yields an empty array rather than a partial file.
    if (!ok())
        return {};
    QByteArray out;
    append32(out, rec::kPlaceableKey);
    append16(out, 0);
    append16(out, word(box_.left()));
    append16(out, word(box_.top()));
    append16(out, word(box_.left() + box_.width()));
    append16(out, word(box_.top() + box_.height()));
    append16(out, quint16(unitsPerInch_));
    append32(out, 0);
    quint16 sum = 0;
    // The checksum XORs the ten words before it.
    for (int i = 0; i < 20; i += 2)
        sum ^= quint16(uchar(out[i]) | uchar(out[i + 1]) << 8);
    append16(out, sum);

    const quint32 eofWords = 3;
    // body_ holds only 16-bit appends, so halving its size is exact.
    const quint32 totalWords = quint32(rec::kMetaHeaderWords) + quint32(body_.size() / 2) + eofWords;
    append16(out, 2);  // a file on disk
    append16(out, rec::kMetaHeaderWords);
    append16(out, 0x0300);
    append32(out, totalWords);
    // This counts every slot ever used, including freed ones.
    append16(out, quint16(slots_.size()));
    // The value is at least 3, the size of the end record.
    append32(out, qMax(maxRecordWords_, eofWords));
    append16(out, 0);
    out.append(body_);
    append32(out, eofWords);
    append16(out, rec::Eof);
    return out;
}

}  // namespace metafile
