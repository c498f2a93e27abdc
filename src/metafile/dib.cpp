// Device-independent bitmaps inside metafile records.
#include "metafile.h"
#include "program.h"

#include <cstring>

namespace metafile::detail {

namespace {

constexpr quint32 kBiRgb = 0;
constexpr qint64 kMaxSide = 32767;

}  // namespace

// Checks a DIB's header, colour table and bits against size. It turns an uncompressed bitmap with
// colorUsage 0 into an RGB32 image whose top row comes first. A compressed bitmap or another
// colorUsage returns true with a null image, and every failure sets error and leaves the image
// null.
bool decodeDib(const uchar* data, qsizetype size, int colorUsage, qint64* pixelBudget,
               QImage* image, bool* bottomUp, QString* error)
{
    *image = QImage();
    *bottomUp = true;
    if (size < 12) {
        *error = QStringLiteral("bitmap header cut short");
        return false;
    }
    const quint32 headerSize = le32(data);
    qint64 width = 0, height = 0;
    int planes = 0, bits = 0;
    quint32 compression = kBiRgb;
    qint64 colorsUsed = 0;
    qint64 paletteEntryBytes = 4;
    // A 12-byte core header holds 16-bit fields and 3-byte palette entries; headers of 40 to 124
    // bytes hold 32-bit fields plus the compression and the number of colours used.
    if (headerSize == 12) {
        width = le16(data + 4);
        height = le16(data + 6);
        planes = le16(data + 8);
        bits = le16(data + 10);
        paletteEntryBytes = 3;
    } else if (headerSize >= 40 && headerSize <= 124) {
        if (size < qsizetype(headerSize)) {
            *error = QStringLiteral("bitmap header cut short");
            return false;
        }
        width = qint32(le32(data + 4));
        height = qint32(le32(data + 8));
        planes = le16(data + 12);
        bits = le16(data + 14);
        compression = le32(data + 16);
        colorsUsed = le32(data + 32);
    } else {
        *error = QStringLiteral("unknown bitmap header size %1").arg(headerSize);
        return false;
    }
    // A negative height means the rows are stored top row first.
    if (height < 0) {
        *bottomUp = false;
        height = -height;
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        *error = QStringLiteral("bitmap of %1 x %2 pixels").arg(width).arg(height);
        return false;
    }
    // After the side check both products stay below 2^30, so they cannot overflow; the budget is
    // shared across calls and is reduced only when an image is built.
    if (width * height > kMaxBitmapPixels || width * height > *pixelBudget) {
        *error = QStringLiteral("bitmap of %1 x %2 pixels is too large").arg(width).arg(height);
        return false;
    }
    if (planes != 1 || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        *error = QStringLiteral("bitmap with %1 planes of %2 bits").arg(planes).arg(bits);
        return false;
    }

    qint64 paletteEntries = 0;
    if (bits <= 8) {
        const qint64 maxEntries = qint64(1) << bits;
        if (colorsUsed < 0 || colorsUsed > maxEntries) {
            *error = QStringLiteral("bitmap colour table of %1 entries").arg(colorsUsed);
            return false;
        }
        // Zero colours used means the full table, so 4 bits give 16 entries.
        paletteEntries = colorsUsed == 0 ? maxEntries : colorsUsed;
    } else if (colorsUsed > 0) {
        if (colorsUsed > 256) {
            *error = QStringLiteral("bitmap colour table of %1 entries").arg(colorsUsed);
            return false;
        }
        paletteEntries = colorsUsed;  // present but unused
    }
    // A palette of indices needs the device's palette, which a metafile player has not.
    const qint64 entryBytes = colorUsage == 1 ? 2 : paletteEntryBytes;
    const qint64 paletteBytes = paletteEntries * entryBytes;
    // Each row is padded to a multiple of 4 bytes: 10 pixels of 4 bits need 40 bits, which round
    // up to 64 bits, so a row takes 8 bytes.
    const qint64 stride = ((width * bits + 31) / 32) * 4;
    const qint64 bitsBytes = stride * height;
    const qint64 bitsOffset = qint64(headerSize) + paletteBytes;
    if (compression != kBiRgb) {
        // Compressed and bit-field bitmaps are well-formed but not drawn.
        if (bitsOffset > size) {
            *error = QStringLiteral("bitmap cut short");
            return false;
        }
        return true;
    }
    // bitsOffset is checked first so that size - bitsOffset cannot go negative.
    if (bitsOffset > size || bitsBytes > size - bitsOffset) {
        *error = QStringLiteral("bitmap bits cut short");
        return false;
    }
    // Any colour usage other than 0 is accepted but not drawn.
    if (colorUsage != 0)
        return true;

    QList<QRgb> palette;
    for (qint64 i = 0; i < paletteEntries; ++i) {
        const uchar* e = data + headerSize + i * entryBytes;
        // Entries are stored blue, green, red, and the fourth byte of a 4-byte entry is skipped.
        palette.append(qRgb(e[2], e[1], e[0]));
    }

    QImage out(int(width), int(height), QImage::Format_RGB32);
    if (out.isNull()) {
        *error = QStringLiteral("no memory for a bitmap of %1 x %2").arg(width).arg(height);
        return false;
    }
    const uchar* pixels = data + bitsOffset;
    for (qint64 row = 0; row < height; ++row) {
        const uchar* src = pixels + row * stride;
        // Bottom-up data fills from the last scan line, so with 100 rows, row 0 lands at y 99.
        const int y = int(*bottomUp ? height - 1 - row : row);
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (qint64 x = 0; x < width; ++x) {
            QRgb c = 0;
            switch (bits) {
            case 1: {
                // Pixels are packed most significant bit first, so x 10 reads bit 5 of byte 1; an
                // index past the table gives black.
                const int index = (src[x >> 3] >> (7 - (x & 7))) & 1;
                c = index < palette.size() ? palette[index] : qRgb(0, 0, 0);
                break;
            }
            case 4: {
                // The high nibble holds the even pixel.
                const int index = (src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
                c = index < palette.size() ? palette[index] : qRgb(0, 0, 0);
                break;
            }
            case 8: {
                const int index = src[x];
                c = index < palette.size() ? palette[index] : qRgb(0, 0, 0);
                break;
            }
            case 16: {
                const int v = le16(src + 2 * x);  // 5-5-5
                // Each 5-bit component is scaled to 0..255, so 31 gives 255 and 16 gives 131.
                c = qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
                break;
            }
            case 24:
                c = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
                break;
            default:
                // 32 bits per pixel: blue, green, red and an unused fourth byte.
                c = qRgb(src[4 * x + 2], src[4 * x + 1], src[4 * x]);
                break;
            }
            dst[x] = c;
        }
    }
    *pixelBudget -= width * height;
    *image = out;
    return true;
}

}  // namespace metafile::detail
