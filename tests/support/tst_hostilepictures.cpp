// The hostile picture files are only worth something if they reach the decoders they are built
// for: a wrong length, checksum or size field would have the reader refuse one at the door, and
// its class would go untested without anyone noticing. Each file is walked here by a framing
// check of its own format, and the compressed streams that make the bombs are inflated.
#include "hostilepictures.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <zlib.h>

namespace {

// These are the limits every case must stay within: a file of at most 64 MiB, and pixel dimensions
// that withinBounds accepts.
constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;
constexpr qint64 kMaxSide = 20000, kMaxPixels = 50'000'000;
// libpng inflates no text chunk beyond this.
constexpr qint64 kPngChunkCap = 8'000'000;

// Byte readers at index i, little- and big-endian: le32 of bytes 01 02 03 04 is 0x04030201, and
// be32 of the same bytes is 0x01020304.
quint32 u8(const QByteArray& d, qsizetype i) { return quint8(d[i]); }
quint32 le16(const QByteArray& d, qsizetype i) { return u8(d, i) | u8(d, i + 1) << 8; }
quint32 le32(const QByteArray& d, qsizetype i) { return le16(d, i) | le16(d, i + 2) << 16; }
quint32 be16(const QByteArray& d, qsizetype i) { return u8(d, i) << 8 | u8(d, i + 1); }
quint32 be32(const QByteArray& d, qsizetype i) { return be16(d, i) << 16 | be16(d, i + 2); }

bool withinBounds(qint64 width, qint64 height)
{
    // Both sides must be positive and at most kMaxSide, and the area at most kMaxPixels: 20000 ×
    // 2500 passes at exactly 50 000 000 pixels, while 20000 × 2501 does not.
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

// What a zlib stream inflates to, in bytes; -1 when it is damaged or cut short.
qint64 inflatedBytes(const char* data, qsizetype size)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return -1;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = uInt(size);
    // Output goes to one reused 1 MiB buffer per thread and is thrown away. Only its count
    // matters, so even a bomb needs no more memory than this.
    static thread_local QByteArray sink(1 << 20, Qt::Uninitialized);
    qint64 total = 0;
    int result = Z_OK;
    // inflate returns Z_OK while it makes progress. Z_STREAM_END at the end of a whole stream
    // stops the loop, and so do an error and Z_BUF_ERROR when the input runs out first.
    while (result == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(sink.data());
        z.avail_out = uInt(sink.size());
        result = inflate(&z, Z_NO_FLUSH);
        total += sink.size() - z.avail_out;
    }
    inflateEnd(&z);
    // A stream counts only when it ended and left no input behind, so bytes trailing it also give
    // -1.
    return result == Z_STREAM_END && z.avail_in == 0 ? total : -1;
}

// Each check says what is wrong, or nothing.

QString checkPng(const QByteArray& d, bool anySize = false)
{
    if (!d.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("no PNG signature");
    qint64 width = 0, height = 0, rowBytes = 0;
    bool interlaced = false;
    QByteArray imageData;
    QSet<QByteArray> textInflated;
    // Each chunk is 4 bytes of length, 4 of type, the data and a 4-byte CRC, hence 12 bytes beyond
    // its length; the CRC covers the type and the data.
    for (qsizetype at = 8; at + 12 <= d.size();) {
        const qint64 length = be32(d, at);
        const QByteArray type = QByteArray::fromRawData(d.constData() + at + 4, 4);
        if (at + 12 + length > d.size())
            return QStringLiteral("%1 chunk at %2 overruns the file").arg(type, QString::number(at));
        const char* data = d.constData() + at + 8;
        if (crc32(0, reinterpret_cast<const Bytef*>(d.constData() + at + 4), uInt(4 + length)) != be32(d, at + 8 + length))
            return QStringLiteral("%1 chunk at %2 has a wrong checksum").arg(type, QString::number(at));
        if (at == 8) {
            if (type != "IHDR" || length != 13)
                return QStringLiteral("no header first");
            width = be32(d, at + 8);
            height = be32(d, at + 12);
            // Channels per colour type, with 0 for types outside the table. For a 100-pixel row of
            // colour type 2 at depth 8, rowBytes is (100 × 8 × 3 + 7) / 8 = 300.
            const qint64 channels = QList<int>{1, 0, 3, 1, 2, 0, 4}.value(u8(d, at + 17));
            rowBytes = (width * u8(d, at + 16) * channels + 7) / 8;
            interlaced = u8(d, at + 20) == 1;
        } else if (type == "IDAT") {
            imageData.append(data, length);
        } else if ((type == "zTXt" || type == "iTXt" || type == "iCCP") && !textInflated.contains(type)) {
            // The stream after the keyword and the compression fields; the first of a kind
            // stands for the rest, which are the same chunk again.
            qsizetype skip = QByteArrayView(data, length).indexOf('\0') + (type == "iTXt" ? 3 : 2);
            if (type == "iTXt") {
                // iTXt has a language tag and a translated keyword, each ending in a zero byte,
                // before its stream.
                skip = QByteArrayView(data, length).indexOf('\0', skip) + 1;
                skip = QByteArrayView(data, length).indexOf('\0', skip) + 1;
            }
            const qint64 text = inflatedBytes(data + skip, length - skip);
            // A damaged stream (-1) fails just as one that reaches kPngChunkCap does.
            if (text < 0 || text >= kPngChunkCap)
                return QStringLiteral("%1 inflates to %2 bytes").arg(type, QString::number(text));
            textInflated.insert(type);
        } else if (type == "IEND") {
            if (at + 12 != d.size())
                return QStringLiteral("bytes after the end");
            if (!anySize && !withinBounds(width, height))
                return QStringLiteral("%1 × %2 pixels").arg(width).arg(height);
            // Each row of non-interlaced data starts with a filter byte, so 10 rows of 300 bytes
            // must inflate to exactly 3010.
            const qint64 raw = inflatedBytes(imageData.constData(), imageData.size());
            // Interlaced rows are shorter, in seven passes; their sum is not worked out again here.
            if (raw < 0 || (!interlaced && raw != height * (1 + rowBytes)))
                return QStringLiteral("image data inflates to %1 bytes").arg(raw);
            return {};
        }
        at += 12 + length;
    }
    return QStringLiteral("no end chunk");
}

QString checkJpeg(const QByteArray& d)
{
    if (!d.startsWith("\xFF\xD8"))
        return QStringLiteral("no start of image");
    bool frame = false;
    for (qsizetype at = 2; at + 2 <= d.size();) {
        if (u8(d, at) != 0xFF)
            return QStringLiteral("no marker at %1").arg(at);
        const quint32 marker = u8(d, at + 1);
        at += 2;
        // A further 0xFF is fill: stepping back one byte reads it as the start of the next marker.
        if (marker == 0xFF) {
            --at;
            continue;
        }
        if (marker == 0xD9)
            return at == d.size() ? QString() : QStringLiteral("bytes after the end");
        // These codes stand alone, without a length field.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        // The big-endian length counts itself but not the marker, so it is at least 2.
        const qint64 length = at + 2 <= d.size() ? be16(d, at) : 0;
        if (length < 2 || at + length > d.size())
            return QStringLiteral("segment %1 at %2 overruns the file").arg(marker, 0, 16).arg(at);
        // In frame segments the height is at offset 3 and the width at 5 of the segment, and both
        // must pass withinBounds.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (!withinBounds(be16(d, at + 5), be16(d, at + 3)))
                return QStringLiteral("frame of %1 × %2").arg(be16(d, at + 5)).arg(be16(d, at + 3));
            frame = true;
        }
        at += length;
        // Compressed scan data follows the scan header. It is skipped up to the next 0xFF that is
        // followed by neither 00 nor one of D0 to D7.
        if (marker == 0xDA) {
            if (!frame)
                return QStringLiteral("a scan before the frame");
            while (at + 1 < d.size()
                   && !(u8(d, at) == 0xFF && u8(d, at + 1) != 0 && !(u8(d, at + 1) >= 0xD0 && u8(d, at + 1) <= 0xD7)))
                ++at;
        }
    }
    return QStringLiteral("no end of image");
}

// Walks run-length codes to the end-of-bitmap code.
bool runLengthEnds(const QByteArray& d, qsizetype at, bool fourBit)
{
    // Codes come in byte pairs. A nonzero count is an encoded run; a zero count makes the next
    // byte an escape, where 1 ends the bitmap and 2 skips two more bytes. From 3 up the escape is
    // an absolute run of that many pixels, padded to an even byte count: five four-bit pixels take
    // 3 bytes plus 1 of padding.
    while (at + 2 <= d.size()) {
        const quint32 count = u8(d, at), code = u8(d, at + 1);
        at += 2;
        if (count > 0)
            continue;
        // The end code must be the last thing in the file.
        if (code == 1)
            return at == d.size();
        if (code == 2)
            at += 2;
        else if (code >= 3) {
            const qsizetype bytes = fourBit ? (code + 1) / 2 : code;
            at += bytes + (bytes & 1);
        }
    }
    return false;
}

QString checkBmp(const QByteArray& d)
{
    // Besides the signature, the size field at 2 must equal the file's size, and the header length
    // at 14 must be 40.
    if (!d.startsWith("BM") || d.size() < 54 || le32(d, 2) != quint32(d.size()) || le32(d, 14) != 40)
        return QStringLiteral("no bitmap headers");
    // Height is signed and may be negative, so its magnitude is what gets checked.
    const qint64 width = qint32(le32(d, 18)), height = qint32(le32(d, 22)), bits = le16(d, 28);
    const qint64 offset = le32(d, 10), colours = le32(d, 46);
    if (!withinBounds(width, qAbs(height)))
        return QStringLiteral("%1 × %2 pixels").arg(width).arg(height);
    // Pixels must follow directly after the 14-byte file header, the 40-byte info header and a
    // palette of 4-byte colours.
    if (offset != 54 + 4 * colours)
        return QStringLiteral("pixels at %1").arg(offset);
    switch (le32(d, 30)) {
    case 0:
        // Uncompressed rows are padded to 4 bytes: 10 pixels at 24 bits take (240 + 31) / 32 × 4 =
        // 32 bytes.
        return offset + (width * bits + 31) / 32 * 4 * qAbs(height) == d.size() ? QString()
                                                                                : QStringLiteral("pixels cut short");
    case 1:
    case 2:
        // Compression 1 and 2 are run-length codes; 2 uses four-bit pixels.
        return runLengthEnds(d, offset, le32(d, 30) == 2) ? QString() : QStringLiteral("no end of bitmap");
    default:
        return QStringLiteral("compression %1").arg(le32(d, 30));
    }
}

QString checkIco(const QByteArray& d)
{
    // The first word must be 0, the second 1 and the image count nonzero. Each 16-byte directory
    // entry then gives the image's length at 8 and its offset at 12.
    if (d.size() < 6 || le16(d, 0) != 0 || le16(d, 2) != 1 || le16(d, 4) == 0)
        return QStringLiteral("no icon header");
    const qint64 count = le16(d, 4);
    if (6 + 16 * count > d.size())
        return QStringLiteral("directory overruns the file");
    QSet<qint64> checked;
    for (qint64 e = 0; e < count; ++e) {
        const qsizetype entry = qsizetype(6 + 16 * e);
        const qint64 bytes = le32(d, entry + 8), offset = le32(d, entry + 12);
        if (offset < 6 + 16 * count || offset + bytes > d.size())
            return QStringLiteral("entry %1 lies outside the file").arg(e);
        // Entries that share one image are checked once.
        if (checked.contains(offset))
            continue;
        checked.insert(offset);
        const QByteArray image = d.mid(offset, bytes);
        if (image.startsWith("\x89PNG")) {
            // The embedded picture is meant to be larger than the directory says.
            if (const QString why = checkPng(image, true); !why.isEmpty())
                return QStringLiteral("entry %1: %2").arg(e).arg(why);
            continue;
        }
        // A bitmap of its image and mask, one above the other.
        const qint64 width = le32(image, 4), height = le32(image, 8) / 2, bits = le16(image, 14);
        const qint64 stride = (width * bits + 31) / 32 * 4, maskStride = (width + 31) / 32 * 4;
        // Up to 8 bits there is a palette of 4-byte colours, 1 << bits of them.
        const qint64 palette = bits <= 8 ? qint64(4) << bits : 0;
        if (le32(image, 0) != 40 || 40 + palette + (stride + maskStride) * height != bytes)
            return QStringLiteral("entry %1 is no bitmap of its size").arg(e);
    }
    return {};
}

QString checkWmf(const QByteArray& d)
{
    if (d.size() < 40 || le32(d, 0) != 0x9AC6CDD7)
        return QStringLiteral("no placeable key");
    quint32 sum = 0;
    // The checksum is the XOR of the first ten 16-bit words, stored in the eleventh.
    for (int i = 0; i < 10; ++i)
        sum ^= le16(d, 2 * i);
    if (sum != le16(d, 20))
        return QStringLiteral("wrong header checksum");
    // The bounding box in signed units is scaled to 96 per inch: 2880 units at 1440 an inch become
    // 192 pixels.
    const qint64 width = qint16(le16(d, 10)) - qint16(le16(d, 6)), height = qint16(le16(d, 12)) - qint16(le16(d, 8));
    const qint64 unitsPerInch = le16(d, 14);
    if (unitsPerInch == 0 || !withinBounds(width * 96 / unitsPerInch, height * 96 / unitsPerInch))
        return QStringLiteral("a picture of %1 × %2 units at %3 an inch").arg(width).arg(height).arg(unitsPerInch);
    // The metafile header after the first 22 bytes must carry these size and version words, and
    // its size in 16-bit words must account for every byte after those 22.
    if (le16(d, 24) != 9 || le16(d, 26) != 0x0300 || 22 + 2 * qint64(le32(d, 28)) != d.size())
        return QStringLiteral("metafile header does not match the file");
    quint32 largest = 0;
    for (qsizetype at = 40; at + 6 <= d.size();) {
        // Each record begins with its size in 16-bit words and has its function word at 4;
        // function 0 is the end record.
        const qint64 words = le32(d, at);
        if (words < 3 || at + 2 * words > d.size())
            return QStringLiteral("record at %1 of %2 words").arg(at).arg(words);
        largest = qMax(largest, quint32(words));
        if (le16(d, at + 4) == 0) {
            if (at + 2 * words != d.size())
                return QStringLiteral("bytes after the end record");
            // The header's largest-record field at 34 must equal the largest size the walk met.
            return largest == le32(d, 34) ? QString() : QStringLiteral("largest record given wrong");
        }
        at += 2 * words;
    }
    return QStringLiteral("no end record");
}

}  // namespace

class TestHostilePictures : public QObject {
    Q_OBJECT
private slots:
    void namesAndFormats();
    void reachesTheDecoders_data();
    void reachesTheDecoders();
};

void TestHostilePictures::namesAndFormats()
{
    // Names must be lower-case words joined by hyphens, each name unique, with one of five
    // extensions.
    const QRegularExpression name(QStringLiteral("^[a-z0-9]+(-[a-z0-9]+)*$"));
    const QStringList extensions{"png", "jpg", "ico", "bmp", "wmf"};
    QSet<QString> seen;
    for (const HostilePicture& c : hostilePictures()) {
        const QString n = QString::fromLatin1(c.name), extension = QString::fromLatin1(c.extension);
        QVERIFY2(name.match(n).hasMatch(), c.name);
        QVERIFY2(!seen.contains(n), c.name);
        seen.insert(n);
        QVERIFY2(extensions.contains(extension), c.name);
        // Names start with their format, so that a filter picks one format's cases.
        QVERIFY2(n.startsWith(extension == u"jpg" ? QStringLiteral("jpeg-") : extension + u'-'), c.name);
    }
}

void TestHostilePictures::reachesTheDecoders_data()
{
    QTest::addColumn<int>("index");
    // There is one row per case, named after it, so a failure names the file.
    for (int i = 0; i < hostilePictures().size(); ++i)
        QTest::newRow(hostilePictures()[i].name) << i;
}

void TestHostilePictures::reachesTheDecoders()
{
    QFETCH(int, index);
    const HostilePicture& c = hostilePictures()[index];
    const QByteArray bytes = c.make();
    QVERIFY(!bytes.isEmpty());
    QVERIFY2(bytes.size() <= kMaxFileBytes, qPrintable(QString::number(bytes.size())));
    const QByteArray extension(c.extension);
    // Any extension other than the first four falls to the WMF check; namesAndFormats limits
    // extensions to the five.
    const QString why = extension == "png"   ? checkPng(bytes)
                        : extension == "jpg" ? checkJpeg(bytes)
                        : extension == "bmp" ? checkBmp(bytes)
                        : extension == "ico" ? checkIco(bytes)
                                             : checkWmf(bytes);
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

QTEST_GUILESS_MAIN(TestHostilePictures)
#include "tst_hostilepictures.moc"
