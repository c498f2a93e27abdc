/*
 * Decodes a picture file's bytes in the format its extension names, within fixed bounds on file
 * size, sides and pixel count. decodePicture picks the format; metafiles go to decodeMetafile, the
 * rest to decodeRaster. decodeRaster reads the header's size, then checks with a per-format walk
 * that the data reaches the format's end, and only then decodes and pads the palette. decodePart
 * decodes, then renders the part of the picture that a screen-sized window shows.
 */
#include "pictureloader/pictureloader.h"

#include "files/littleendian.h"
#include "metafile/metafile.h"

#include <QBuffer>
#include <QImageReader>

namespace pictureloader {
namespace {

enum class Format { Unknown, Bmp, Jpeg, Png, Ico, Wmf };

// The extension is lower-cased first, so "PNG" and "Jpg" match too.
Format formatOf(const QString& extension)
{
    const QString e = extension.toLower();
    if (e == u"bmp" || e == u"dib")
        return Format::Bmp;
    if (e == u"jpg" || e == u"jpeg" || e == u"jpe")
        return Format::Jpeg;
    if (e == u"png")
        return Format::Png;
    if (e == u"ico")
        return Format::Ico;
    if (e == u"wmf")
        return Format::Wmf;
    return Format::Unknown;
}

// Only raster formats reach the reader; Wmf and Unknown give an empty name.
const char* qtFormat(Format f)
{
    switch (f) {
    case Format::Bmp:
        return "bmp";
    case Format::Jpeg:
        return "jpeg";
    case Format::Png:
        return "png";
    case Format::Ico:
        return "ico";
    default:
        return "";
    }
}

// Little- and big-endian fields; callers check the bounds first.
quint32 u8(const QByteArray& d, qsizetype i) { return quint8(d[i]); }
using files::le16;
using files::le32;
// Bytes 0x01 0x02 give 0x0102; be32 joins two such halves.
quint32 be16(const QByteArray& d, qsizetype i) { return u8(d, i) << 8 | u8(d, i + 1); }
quint32 be32(const QByteArray& d, qsizetype i) { return be16(d, i) << 16 | be16(d, i + 2); }

// Qt's decoders fill in the missing part of a cut-off bmp or jpeg and call it a
// success, so each format's end is checked here before decoding.

bool pngComplete(const QByteArray& d)
{
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (d.size() < 8 || !d.startsWith(QByteArrayView(signature, 8)))
        return false;
    qsizetype pos = 8;
    // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte check value, hence 12 +
    // length; fewer than 12 bytes left means the end was not reached.
    while (pos + 12 <= d.size()) {
        const qint64 length = be32(d, pos);
        // A chunk length over 2^31 − 1 cannot occur in the format.
        if (length > 0x7fffffff)
            return false;
        const bool end = d.mid(pos + 4, 4) == "IEND";
        // The IEND chunk counts only if all of it lies within the data.
        pos += 12 + qsizetype(length);
        if (end)
            return pos <= d.size();
    }
    return false;
}

bool jpegComplete(const QByteArray& d, bool* corrupt)
{
    const qsizetype n = d.size();
    if (n < 4 || u8(d, 0) != 0xFF || u8(d, 1) != 0xD8)
        return false;
    qsizetype i = 2;
    int scans = 0;
    while (i + 1 < n) {
        if (u8(d, i) != 0xFF)
            return false;
        const quint32 marker = u8(d, i + 1);
        // Any number of 0xFF fill bytes may come before a marker's code byte.
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        i += 2;
        if (marker == 0xD9)
            return true;
        // Marker 0x01 and the restart markers 0xD0–0xD7 stand alone; every other marker has a
        // length.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;  // no length field
        if (i + 2 > n)
            return false;
        const quint32 length = be16(d, i);
        // The length counts its own two bytes, so anything below 2 is impossible.
        if (length < 2)
            return false;
        // A length past the data's end ends the loop, and the result is false.
        i += length;
        if (marker == 0xDA) {
            // Many scans of a large picture cost time for each one; real files have a few.
            if (++scans > kMaxJpegScans) {
                *corrupt = true;
                return false;
            }
            // Entropy-coded data runs to the next marker that is neither a stuffed 0xFF nor a restart.
            while (i + 1 < n
                   && !(u8(d, i) == 0xFF && u8(d, i + 1) != 0x00 && !(u8(d, i + 1) >= 0xD0 && u8(d, i + 1) <= 0xD7)))
                ++i;
        }
    }
    return false;
}

// Whether a run-length coded bitmap reaches its end-of-bitmap code within the data.
bool rleComplete(const QByteArray& d, qsizetype pos, bool fourBit)
{
    // Codes come in byte pairs: a nonzero count is a run; a zero count escapes, where 0 ends a
    // line, 1 ends the bitmap, 2 is a delta followed by two bytes, and 3 or more is an absolute
    // run.
    while (pos + 2 <= d.size()) {
        const quint32 count = u8(d, pos), code = u8(d, pos + 1);
        pos += 2;
        if (count > 0)
            continue;  // an encoded run
        if (code == 1)
            return true;
        if (code == 2)
            pos += 2;  // delta
        else if (code >= 3) {
            // For example, a 4-bit absolute run of 5 pixels takes 3 bytes, padded to 4.
            const qsizetype bytes = fourBit ? (code + 1) / 2 : code;
            pos += bytes + (bytes & 1);  // absolute run, padded to a word
        }
    }
    return false;
}

bool bmpComplete(const QByteArray& d, bool* corrupt)
{
    // Twenty-six bytes hold the file header and the short header's fields.
    if (d.size() < 26 || !d.startsWith("BM"))
        return false;
    const qint64 offBits = le32(d, 10);
    const quint32 headerSize = le32(d, 14);
    qint64 width = 0, height = 0;
    quint32 bitCount = 0, compression = 0, sizeImage = 0;
    // A 12-byte core header has 16-bit fields; a header of 40 or more bytes has 32-bit fields,
    // which need 54 bytes of data.
    if (headerSize == 12) {
        width = le16(d, 18);
        height = qint16(le16(d, 20));
        bitCount = le16(d, 24);
    } else if (headerSize >= 40) {
        if (d.size() < 54)
            return false;
        width = qint32(le32(d, 18));
        height = qint32(le32(d, 22));
        bitCount = le16(d, 28);
        compression = le32(d, 30);
        sizeImage = le32(d, 34);
    } else {
        *corrupt = true;
        return false;
    }
    width = qAbs(width);
    height = qAbs(height);
    if (width > kMaxPictureSide || height > kMaxPictureSide || bitCount == 0 || bitCount > 32) {
        *corrupt = true;
        return false;
    }
    switch (compression) {
    case 0:  // plain rows
    case 3:  // bit fields
    case 6: {
        // Rows are padded to 4 bytes: 3 pixels at 24 bits give (72 + 31) / 32 × 4 = 12 bytes.
        const qint64 stride = (width * bitCount + 31) / 32 * 4;
        return offBits + stride * height <= d.size();
    }
    case 1:
    case 2:
        // A stated image size must fit within the data, but the run codes decide completeness.
        if (sizeImage > 0 && offBits + sizeImage > d.size())
            return false;
        // Compression 2 is the 4-bit run-length coding.
        return offBits < d.size() && rleComplete(d, qsizetype(offBits), compression == 2);
    default:
        *corrupt = true;
        return false;
    }
}

bool icoComplete(const QByteArray& d)
{
    // The reserved word is 0, and the type is 1 or 2.
    if (d.size() < 6 || le16(d, 0) != 0 || (le16(d, 2) != 1 && le16(d, 2) != 2))
        return false;
    const qint64 count = le16(d, 4);
    // Each directory entry is 16 bytes after a 6-byte header; two entries end at byte 38.
    const qint64 directoryEnd = 6 + 16 * count;
    if (count == 0 || directoryEnd > d.size())
        return false;
    for (qint64 e = 0; e < count; ++e) {
        const qsizetype entry = qsizetype(6 + 16 * e);
        const qint64 bytes = le32(d, entry + 8), offset = le32(d, entry + 12);
        // Every image must have bytes and lie after the directory and within the data.
        if (bytes == 0 || offset < directoryEnd || offset + bytes > d.size())
            return false;
    }
    return true;
}

// None, Incomplete, or Corrupt for what no real file of the format holds.
PictureError completeness(Format f, const QByteArray& d)
{
    bool corrupt = false;
    bool whole = false;
    switch (f) {
    case Format::Bmp:
        whole = bmpComplete(d, &corrupt);
        break;
    case Format::Jpeg:
        whole = jpegComplete(d, &corrupt);
        break;
    case Format::Png:
        whole = pngComplete(d);
        break;
    case Format::Ico:
        whole = icoComplete(d);
        break;
    default:
        break;
    }
    // Corrupt only where a checker said so; otherwise a failed check means Incomplete.
    return whole ? PictureError::None : corrupt ? PictureError::Corrupt : PictureError::Incomplete;
}

bool withinBounds(qint64 width, qint64 height, qint64 maxPixels)
{
    // Each side is checked first, so the product is at most 20000 × 20000 and cannot overflow.
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide
        && width * height <= maxPixels;
}

PictureLoad failed(PictureError e) { return {e, nullptr}; }

PictureLoad decodeMetafile(const QByteArray& bytes)
{
    const metafile::Metafile file = metafile::Metafile::load(bytes);
    if (!file.isValid())
        return failed(PictureError::Corrupt);
    // The drawing's size at 96 dots per inch is what kMaxPictureSide bounds.
    const QSizeF size = file.sizeInInches() * 96.0;
    if (!(size.width() > 0 && size.height() > 0 && size.width() <= kMaxPictureSide
          && size.height() <= kMaxPictureSide))
        return failed(PictureError::TooManyPixels);
    return {PictureError::None, pictures::drawingPicture(metafile::Drawing(file))};
}

// A palette shorter than the indices the pixels use would make drawing read past its end;
// every index gets a colour (black where the file gives none).
QImage withFullPalette(QImage image)
{
    // Indexed8 needs 256 entries and a 1-bit image needs 2; an 8-bit file with 16 colours gets 240
    // black entries.
    const int needed = image.format() == QImage::Format_Indexed8 ? 256 : image.depth() == 1 ? 2 : 0;
    if (needed > 0 && image.colorCount() < needed) {
        QList<QRgb> table = image.colorTable();
        while (table.size() < needed)
            table.append(qRgb(0, 0, 0));
        image.setColorTable(table);
    }
    return image;
}

PictureLoad decodeRaster(const QByteArray& bytes, Format format, qint64 maxPixels)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, qtFormat(format));
    // The extension names the format; a file of another format is not read as that one.
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    // The limit is static, so it applies to every reader in the process.
    QImageReader::setAllocationLimit(kImageAllocationLimitMB);
    // A top-down bmp reports a negative height.
    const QSize size = reader.size();
    if (size.width() <= 0 || size.height() == 0)
        return failed(PictureError::Corrupt);
    if (!withinBounds(size.width(), qAbs(qint64(size.height())), maxPixels))
        return failed(PictureError::TooManyPixels);
    // Absurd dimensions are reported as TooManyPixels before anything about completeness.
    if (const PictureError e = completeness(format, bytes); e != PictureError::None)
        return failed(e);
    const QImage image = withFullPalette(reader.read());
    if (image.isNull())
        return failed(PictureError::Corrupt);
    // The decoded image is checked again, since its size need not match what the header reported.
    if (!withinBounds(image.width(), image.height(), maxPixels))
        return failed(PictureError::TooManyPixels);
    return {PictureError::None, pictures::rasterPicture(image)};
}

}  // namespace

bool isPictureExtension(const QString& extension) { return formatOf(extension) != Format::Unknown; }

PictureLoad decodePicture(const QByteArray& bytes, const QString& extension, qint64 maxPixels)
{
    // Checks run in order: format, empty, byte size; a metafile is bounded by its sides alone, not
    // by maxPixels.
    const Format format = formatOf(extension);
    if (format == Format::Unknown)
        return failed(PictureError::UnknownFormat);
    if (bytes.isEmpty())
        return failed(PictureError::Empty);
    if (bytes.size() > kMaxPictureFileBytes)
        return failed(PictureError::TooLarge);
    if (format == Format::Wmf)
        return decodeMetafile(bytes);
    return decodeRaster(bytes, format, maxPixels);
}

PartLoad decodePart(const QByteArray& bytes, const QString& extension, const pictures::Screen& screen)
{
    // The default pixel bound applies here.
    const PictureLoad decoded = decodePicture(bytes, extension);
    if (!decoded.ok())
        return {decoded.error, {}, {}, {}};
    PartLoad out;
    out.size = decoded.picture->logicalSize(screen.logicalDpi);
    out.part = pictures::screenPart(out.size, screen.size);
    out.image = pictures::renderPart(*decoded.picture, out.size, out.part, screen.devicePixelRatio);
    // A failed render is reported as TooManyPixels, with the size and part still filled in.
    if (out.image.isNull())
        out.error = PictureError::TooManyPixels;
    return out;
}

}  // namespace pictureloader
