#include "hostilepictures.h"

#include "metafile/records.h"
#include "metafile/writer.h"

#include <QRect>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <sys/mman.h>
#include <zlib.h>

namespace {

constexpr qsizetype kMiB = 1024 * 1024;
// The picture reader's input bound: the largest cases fill it.
constexpr qsizetype kMaxFileBytes = 64 * kMiB;

void put16be(QByteArray& out, quint32 v)
{
    out.append(char(v >> 8 & 0xFF));
    out.append(char(v & 0xFF));
}
void put32be(QByteArray& out, quint32 v)
{
    put16be(out, v >> 16);
    put16be(out, v & 0xFFFF);
}
void put16le(QByteArray& out, quint32 v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8 & 0xFF));
}
void put32le(QByteArray& out, quint32 v)
{
    put16le(out, v & 0xFFFF);
    put16le(out, v >> 16);
}

// A buffer of size bytes, backed by huge pages where the kernel allows: in a virtual machine,
// faulting in 64 MiB a small page at a time takes the better part of a second.
QByteArray uninitialized(qsizetype size)
{
    QByteArray out(size, Qt::Uninitialized);
    constexpr quintptr huge = 2 * kMiB;
    const quintptr begin = (quintptr(out.data()) + huge - 1) & ~(huge - 1);
    const quintptr end = (quintptr(out.data()) + quintptr(size)) & ~(huge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);  // a hint; failure is harmless
    return out;
}

// head, count copies of unit, then tail, written once into their place, as every copy of a
// large case costs as long again.
QByteArray filled(const QByteArray& head, const QByteArray& unit, qsizetype count, const QByteArray& tail)
{
    const qsizetype repeated = unit.size() * count;
    QByteArray out = uninitialized(head.size() + repeated + tail.size());
    char* const start = out.data() + head.size();
    std::memcpy(out.data(), head.constData(), size_t(head.size()));
    if (repeated > 0) {
        std::memcpy(start, unit.constData(), size_t(unit.size()));
        for (qsizetype done = unit.size(); done < repeated;) {
            const qsizetype n = qMin(done, repeated - done);
            std::memcpy(start + done, start, size_t(n));
            done += n;
        }
    }
    std::memcpy(start + repeated, tail.constData(), size_t(tail.size()));
    return out;
}

// As many copies of unit between head and tail as fit in bytes.
QByteArray flood(const QByteArray& head, const QByteArray& unit, qsizetype bytes, const QByteArray& tail)
{
    return filled(head, unit, (bytes - head.size() - tail.size()) / unit.size(), tail);
}

// ---- zlib -------------------------------------------------------------------------------------

// A zlib stream that inflates to count copies of byte, a few hundred megabytes in well under a
// second: deflating them would take seconds, so one megabyte is deflated on its own and its
// blocks repeated. Each copy refers only to itself, which keeps the stream valid.
QByteArray zlibRepeated(char byte, qint64 count)
{
    constexpr qint64 block = kMiB;
    const QByteArray plain(block, byte);
    const auto deflated = [&plain](qint64 n, int flush) {
        z_stream z{};
        if (deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
            qFatal("deflateInit2 failed");
        QByteArray out(qsizetype(deflateBound(&z, uLong(n))) + 64, Qt::Uninitialized);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
        z.avail_in = uInt(n);
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        const int result = deflate(&z, flush);
        if (result != (flush == Z_FINISH ? Z_STREAM_END : Z_OK) || z.avail_in != 0)
            qFatal("deflate failed");
        out.truncate(out.size() - qsizetype(z.avail_out));
        deflateEnd(&z);
        return out;
    };
    const qint64 whole = count / block, rest = count % block;
    const uLong blockSum = adler32(1, reinterpret_cast<const Bytef*>(plain.constData()), uInt(block));
    uLong sum = 1;
    for (qint64 i = 0; i < whole; ++i)
        sum = adler32_combine64(sum, blockSum, block);
    sum = adler32_combine64(sum, adler32(1, reinterpret_cast<const Bytef*>(plain.constData()), uInt(rest)), rest);

    QByteArray out("\x78\xDA", 2);
    out.append(deflated(block, Z_FULL_FLUSH).repeated(qsizetype(whole)));
    out.append(deflated(rest, Z_FINISH));
    put32be(out, quint32(sum));
    return out;
}

// ---- PNG --------------------------------------------------------------------------------------

void pngChunk(QByteArray& out, const char* type, const QByteArray& data)
{
    put32be(out, quint32(data.size()));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    put32be(out, quint32(crc32(0, reinterpret_cast<const Bytef*>(out.constData() + start), uInt(out.size() - start))));
}

QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray out;
    pngChunk(out, type, data);
    return out;
}

enum PngColour { Grey = 0, Rgb = 2, GreyAlpha = 4, Rgba = 6 };

struct PngImage {
    int width = 16;
    int height = 16;
    int bitDepth = 8;
    PngColour colour = Rgb;
    bool interlaced = false;
};

int channels(PngColour c)
{
    switch (c) {
    case Grey:
        return 1;
    case GreyAlpha:
        return 2;
    case Rgb:
        return 3;
    case Rgba:
        return 4;
    }
    return 1;
}

// Filtered image bytes before compression: a filter byte and the pixels of every row, of every
// pass when interlaced.
qint64 pngRawBytes(const PngImage& p)
{
    const qint64 bitsPerPixel = qint64(p.bitDepth) * channels(p.colour);
    const auto rows = [&](qint64 width, qint64 height) {
        return width > 0 && height > 0 ? height * (1 + (width * bitsPerPixel + 7) / 8) : 0;
    };
    if (!p.interlaced)
        return rows(p.width, p.height);
    static constexpr int rowStart[] = {0, 0, 4, 0, 2, 0, 1}, rowStep[] = {8, 8, 8, 4, 4, 2, 2};
    static constexpr int colStart[] = {0, 4, 0, 2, 0, 1, 0}, colStep[] = {8, 8, 4, 4, 2, 2, 1};
    qint64 total = 0;
    for (int pass = 0; pass < 7; ++pass)
        total += rows((p.width - colStart[pass] + colStep[pass] - 1) / colStep[pass],
                      (p.height - rowStart[pass] + rowStep[pass] - 1) / rowStep[pass]);
    return total;
}

// The signature and header of a PNG, what may follow it before the image data.
QByteArray pngHead(const PngImage& p)
{
    QByteArray header;
    put32be(header, quint32(p.width));
    put32be(header, quint32(p.height));
    header.append(char(p.bitDepth));
    header.append(char(p.colour));
    header.append('\0');  // deflate
    header.append('\0');  // adaptive filtering
    header.append(char(p.interlaced ? 1 : 0));
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    pngChunk(out, "IHDR", header);
    return out;
}

// Black (or transparent) pixels: filter type 0 and zero bytes throughout.
QByteArray pngData(const PngImage& p) { return pngChunk("IDAT", zlibRepeated('\0', pngRawBytes(p))); }

QByteArray pngEnd() { return pngChunk("IEND", {}); }

QByteArray png(const PngImage& p, const QByteArray& beforeData = {})
{
    return pngHead(p) + beforeData + pngData(p) + pngEnd();
}

// Text as large as libpng inflates one chunk to (its cap is 8,000,000 bytes).
constexpr qint64 kChunkText = 7'900'000;

enum class TextChunk { Ztxt, Itxt };

QByteArray compressedTextChunk(TextChunk kind)
{
    QByteArray data("Comment", 8);  // the keyword and its terminator
    if (kind == TextChunk::Itxt)
        data.append("\x01\x00\x00\x00", 4);  // compressed, deflate, no language, no translation
    else
        data.append('\0');  // deflate
    data.append(zlibRepeated('A', kChunkText));
    return pngChunk(kind == TextChunk::Ztxt ? "zTXt" : "iTXt", data);
}

// count compressed text chunks; a negative count fills the file bound.
QByteArray pngTextFlood(TextChunk kind, qsizetype count, bool afterData = false)
{
    const QByteArray chunk = compressedTextChunk(kind);
    const QByteArray head = afterData ? pngHead({}) + pngData({}) : pngHead({});
    const QByteArray tail = afterData ? pngEnd() : pngData({}) + pngEnd();
    return count < 0 ? flood(head, chunk, kMaxFileBytes, tail) : filled(head, chunk, count, tail);
}

// Chunks of one kind before the image data, until the file bound.
QByteArray pngChunkFlood(const QByteArray& chunk)
{
    return flood(pngHead({}), chunk, kMaxFileBytes, pngData({}) + pngEnd());
}

QByteArray pngPlainTextFlood(qsizetype textBytes)
{
    QByteArray data("Comment", 8);
    data.append(QByteArray(textBytes, 'A'));
    return pngChunkFlood(pngChunk("tEXt", data));
}

// Suggested palettes of as many entries as one chunk holds.
QByteArray pngPaletteFlood()
{
    QByteArray data("p", 2);
    data.append('\x08');
    data.append(QByteArray((kChunkText / 6) * 6, '\x01'));  // red, green, blue, alpha, frequency
    return pngChunkFlood(pngChunk("sPLT", data));
}

// An embedded colour profile that inflates to the chunk cap and whose tag table fills it:
// libpng checks the header and tag table, then hands it over to be parsed.
QByteArray pngProfile()
{
    constexpr quint32 headerBytes = 128, profileBytes = quint32(kChunkText) / 4 * 4;
    const quint32 tags = (profileBytes - headerBytes - 4 - 16) / 12;
    QByteArray profile;
    put32be(profile, profileBytes);
    profile.append("none", 4);  // preferred module
    put32be(profile, 0x02100000);  // version 2.1
    profile.append("mntrRGB XYZ ", 12);
    profile.append(QByteArray(12, '\0'));  // date
    profile.append("acsp", 4);
    profile.append(QByteArray(24, '\0'));  // platform, flags, maker, model, attributes
    put32be(profile, 0);  // perceptual intent
    put32be(profile, 0x0000F6D6);  // the D50 illuminant
    put32be(profile, 0x00010000);
    put32be(profile, 0x0000D32D);
    profile.append(QByteArray(headerBytes - profile.size(), '\0'));
    put32be(profile, tags);
    const quint32 dataAt = quint32(profile.size()) + 12 * tags;
    for (quint32 t = 0; t < tags; ++t) {
        put32be(profile, 0x61000000 + t);  // a signature of its own for each tag
        put32be(profile, dataAt);
        put32be(profile, 12);
    }
    profile.append("XYZ \0\0\0\0", 8);
    profile.append(QByteArray(profileBytes - profile.size(), '\0'));

    QByteArray data("ICC", 4);
    data.append('\0');  // deflate
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);
    QByteArray packed(qsizetype(deflateBound(&z, uLong(profile.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(profile.data());
    z.avail_in = uInt(profile.size());
    z.next_out = reinterpret_cast<Bytef*>(packed.data());
    z.avail_out = uInt(packed.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        qFatal("deflate failed");
    packed.truncate(packed.size() - qsizetype(z.avail_out));
    deflateEnd(&z);
    data.append(packed);
    return png({}, pngChunk("iCCP", data));
}

// Empty image data chunks before the real one: the decoder reads each as data.
QByteArray pngEmptyDataFlood()
{
    return pngChunkFlood(pngChunk("IDAT", {}));
}

// ---- JPEG -------------------------------------------------------------------------------------

[[noreturn]] void jpegFailed(j_common_ptr c)
{
    char message[JMSG_LENGTH_MAX];
    (*c->err->format_message)(c, message);
    qFatal("libjpeg: %s", message);
}

// A colour JPEG without subsampling (the largest coefficient buffer for its size), progressive
// when scans are given; the pixels show a fine pattern so that every scan carries data.
QByteArray jpeg(int width, int height, const std::vector<jpeg_scan_info>& scans = {})
{
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    c.err = jpeg_std_error(&errors);
    errors.error_exit = jpegFailed;
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 75, TRUE);
    for (int i = 0; i < c.num_components; ++i)
        c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    if (!scans.empty()) {
        c.scan_info = scans.data();
        c.num_scans = int(scans.size());
    }
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(size_t(width) * 3);
    while (c.next_scanline < c.image_height) {
        const unsigned y = c.next_scanline;
        for (size_t x = 0; x < size_t(width); ++x) {
            row[3 * x] = JSAMPLE((x ^ y) & 0xFF);
            row[3 * x + 1] = JSAMPLE((x * 7 + y) & 0xFF);
            row[3 * x + 2] = JSAMPLE((x + y * 3) & 0xFF);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
    jpeg_destroy_compress(&c);
    std::free(buffer);
    return out;
}

// A small JPEG with segments right after its start, before every table and the frame.
QByteArray jpegWith(const QByteArray& segments)
{
    QByteArray out = jpeg(16, 16);
    out.insert(2, segments);
    return out;
}

QByteArray segment(quint8 marker, const QByteArray& payload)
{
    QByteArray out;
    out.append('\xFF');
    out.append(char(marker));
    put16be(out, quint32(payload.size() + 2));
    out.append(payload);
    return out;
}

// count copies of one segment after the start or before the end; a negative count fills bytes.
QByteArray jpegFlood(const QByteArray& one, qsizetype count, qsizetype bytes = 16 * kMiB, bool atEnd = false)
{
    const QByteArray small = jpeg(16, 16);
    const qsizetype at = atEnd ? small.size() - 2 : 2;
    const QByteArray head = small.left(at), tail = small.mid(at);
    return count < 0 ? flood(head, one, bytes, tail) : filled(head, one, count, tail);
}

// Comments that each read as text "k<n>: v", every one a key of its own.
QByteArray jpegTextFlood(qsizetype bytes)
{
    QByteArray comments;
    for (int n = 0; comments.size() + 32 < bytes - 1024; ++n)
        comments.append(segment(0xFE, "k" + QByteArray::number(n) + ": v"));
    return jpegWith(comments);
}

// Colour profile pieces that the reader joins into one profile.
QByteArray jpegProfileFlood(qsizetype bytes)
{
    QByteArray payload("ICC_PROFILE", 12);
    payload.append('\x01');
    payload.append('\xFF');
    payload.append(QByteArray(160, '\x11'));
    return jpegFlood(segment(0xE2, payload), -1, bytes);
}

QByteArray quantTable()
{
    QByteArray payload(1, '\0');  // 8-bit table 0
    payload.append(QByteArray(64, '\x10'));
    return segment(0xDB, payload);
}

QByteArray huffmanTable()
{
    // The usual luminance DC table: 12 codes of lengths 2 to 9.
    static const char counts[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    QByteArray payload(1, '\0');  // DC table 0
    payload.append(counts, 16);
    for (char v = 0; v < 12; ++v)
        payload.append(v);
    return segment(0xC4, payload);
}

using Scans = std::vector<jpeg_scan_info>;

jpeg_scan_info scan(int component, int first, int last, int high, int low)
{
    jpeg_scan_info s{};
    s.comps_in_scan = 1;
    s.component_index[0] = component;
    s.Ss = first;
    s.Se = last;
    s.Ah = high;
    s.Al = low;
    return s;
}

jpeg_scan_info dcScan(int high, int low)
{
    jpeg_scan_info s{};
    s.comps_in_scan = 3;
    for (int i = 0; i < 3; ++i)
        s.component_index[i] = i;
    s.Ah = high;
    s.Al = low;
    return s;
}

// The AC coefficients 1 to 63 of a component in bands bands, each sent first with the low bits
// left out and then refined one bit a scan.
void addBands(Scans& scans, int component, int bands, int lowBits)
{
    for (int b = 0; b < bands; ++b) {
        const int first = 1 + 63 * b / bands, last = 63 * (b + 1) / bands;
        scans.push_back(scan(component, first, last, 0, lowBits));
        for (int bit = lowBits; bit > 0; --bit)
            scans.push_back(scan(component, first, last, bit, bit - 1));
    }
}

// 7000 × 7000 (49 million pixels), the largest square the pixel bound allows.
constexpr int kProgressiveSide = 7000;

// A DC scan and the AC coefficients of each component in bands.
Scans spectral(int bandsPerComponent)
{
    Scans scans{dcScan(0, 0)};
    for (int c = 0; c < 3; ++c)
        addBands(scans, c, bandsPerComponent, 0);
    return scans;
}

// Entropy-coded bits, most significant first, with a zero byte stuffed after every 0xFF.
class BitWriter {
public:
    explicit BitWriter(QByteArray& out) : out_(out) {}
    void put(quint32 value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            byte_ = quint8(byte_ << 1 | (value >> i & 1));
            if (++bits_ == 8)
                flushByte();
        }
    }
    // Pads the last byte with ones, as a scan ends.
    void finish()
    {
        while (bits_ != 0)
            put(1, 1);
    }

private:
    void flushByte()
    {
        out_.append(char(byte_));
        if (byte_ == 0xFF)
            out_.append('\0');
        byte_ = 0;
        bits_ = 0;
    }
    QByteArray& out_;
    quint8 byte_ = 0;
    int bits_ = 0;
};

// A progressive JPEG of flat grey written by hand: every coefficient but the DC ones is zero, so
// each AC scan is a few runs of empty blocks, and a file of thousands of scans stays small while
// the decoder still walks every block once a scan. libjpeg would take seconds to write one.
QByteArray flatProgressive(const Scans& scans)
{
    constexpr int side = kProgressiveSide, blocks = (side + 7) / 8 * ((side + 7) / 8);
    QByteArray out("\xFF\xD8", 2);
    out.append(segment(0xE0, QByteArray("JFIF\0\1\1\0\0\1\0\1\0\0", 14)));
    QByteArray quant(1, '\0');
    quant.append(QByteArray(64, '\x01'));
    out.append(segment(0xDB, quant));
    // DC table 0: only difference category 0, one bit "0". AC table 0: the end-of-band runs
    // EOB0 to EOB14 (symbols 0x00 to 0xE0), four bits each: code k for EOBk.
    QByteArray dc("\x00\x01", 2);
    dc.append(QByteArray(15, '\0'));
    dc.append('\0');
    QByteArray ac("\x10\0\0\0\x0F", 5);
    ac.append(QByteArray(12, '\0'));
    for (int k = 0; k < 15; ++k)
        ac.append(char(k << 4));
    out.append(segment(0xC4, dc + ac));
    QByteArray frame(1, '\x08');
    put16be(frame, side);
    put16be(frame, side);
    frame.append('\x03');
    for (char id = 1; id <= 3; ++id)
        frame.append(QByteArray() + id + '\x11' + '\0');
    out.append(segment(0xC2, frame));

    for (const jpeg_scan_info& s : scans) {
        QByteArray header(1, char(s.comps_in_scan));
        for (int i = 0; i < s.comps_in_scan; ++i)
            header.append(QByteArray() + char(s.component_index[i] + 1) + '\0');
        header.append(char(s.Ss));
        header.append(char(s.Se));
        header.append(char(s.Ah << 4 | s.Al));
        out.append(segment(0xDA, header));
        BitWriter bits(out);
        if (s.Ss == 0) {
            // A DC scan: category 0 for every block first, one zero bit for every block after.
            for (qint64 b = 0; b < qint64(blocks) * s.comps_in_scan; ++b)
                bits.put(0, 1);
        } else {
            for (int left = blocks; left > 0;) {
                const int run = qMin(left, 32767);
                int k = 0;
                while (2 << k <= run)
                    ++k;
                bits.put(quint32(k), 4);
                bits.put(quint32(run - (1 << k)), k);
                left -= run;
            }
        }
        bits.finish();
    }
    out.append("\xFF\xD9", 2);
    return out;
}

// Successive approximation too: 100 scans in all.
Scans refined()
{
    Scans scans{dcScan(0, 1), dcScan(1, 0)};
    addBands(scans, 0, 11, 2);
    addBands(scans, 1, 11, 2);
    addBands(scans, 2, 8, 3);
    return scans;
}

// Every coefficient in a scan of its own, sent a bit at a time from the highest bit allowed.
Scans everyBit()
{
    Scans scans{dcScan(0, 0)};
    for (int c = 0; c < 3; ++c)
        addBands(scans, c, 63, 13);
    return scans;
}

// ---- ICO --------------------------------------------------------------------------------------

// An icon whose directory has count entries, each claiming side × side pixels (0 is 256) and
// pointing at the same image.
QByteArray icon(const QByteArray& image, int side, int count = 1, int bitCount = 32)
{
    QByteArray out;
    put16le(out, 0);
    put16le(out, 1);
    put16le(out, quint32(count));
    const quint32 offset = 6 + 16 * quint32(count);
    for (int i = 0; i < count; ++i) {
        out.append(char(side));
        out.append(char(side));
        out.append('\0');  // colours
        out.append('\0');
        put16le(out, 1);  // planes
        put16le(out, quint32(bitCount));
        put32le(out, quint32(image.size()));
        put32le(out, offset);
    }
    out.append(image);
    return out;
}

QByteArray iconOfPng(int side, int count = 1, int pngSide = 8000)
{
    return icon(png({.width = pngSide, .height = pngSide, .colour = Rgba}), side, count);
}

// An 8000 × 8000 bitmap of 1 bit a pixel with its mask, as icons hold them.
QByteArray iconOfBitmap()
{
    constexpr int side = 8000, stride = side / 8;
    QByteArray dib;
    put32le(dib, 40);
    put32le(dib, side);
    put32le(dib, 2 * side);  // image and mask
    put16le(dib, 1);
    put16le(dib, 1);
    put32le(dib, 0);
    put32le(dib, 2 * stride * side);
    put32le(dib, 0);
    put32le(dib, 0);
    put32le(dib, 2);
    put32le(dib, 0);
    put32le(dib, 0x000000);
    put32le(dib, 0xFFFFFF);
    const qsizetype bits = qsizetype(2) * stride * side;
    const QByteArray head = icon(dib, 0, 1, 1);
    QByteArray size;
    put32le(size, quint32(dib.size() + bits));
    return filled(head.left(14) + size + head.mid(18), QByteArray(1, '\x55'), bits, {});
}

// ---- BMP --------------------------------------------------------------------------------------

// The pixel bound as a wide picture: 20000 × 2500 is 50 million pixels.
constexpr int kWide = 20000, kWideHeight = 2500;

QByteArray bmp(int width, int height, int bits, int compression, const QByteArray& pixels)
{
    const int colours = 1 << bits;
    const quint32 offset = 14 + 40 + 4 * quint32(colours);
    QByteArray out("BM", 2);
    put32le(out, offset + quint32(pixels.size()));
    put32le(out, 0);
    put32le(out, offset);
    put32le(out, 40);
    put32le(out, quint32(width));
    put32le(out, quint32(height));
    put16le(out, 1);
    put16le(out, quint32(bits));
    put32le(out, quint32(compression));
    put32le(out, quint32(pixels.size()));
    put32le(out, 2835);
    put32le(out, 2835);
    put32le(out, quint32(colours));
    put32le(out, 0);
    for (int i = 0; i < colours; ++i)
        put32le(out, quint32(i * 255 / (colours - 1)) * 0x010101);  // greys
    out.append(pixels);
    return out;
}

QByteArray bmpMono(int width, int height)
{
    const qsizetype stride = (qsizetype(width) + 31) / 32 * 4;
    return bmp(width, height, 1, 0, QByteArray(stride * height, '\x5A'));
}

// Every row coded as runs of one colour each, as long as a run goes.
QByteArray bmpRunLength(int bits)
{
    const int perRun = bits == 8 ? 255 : 254;  // four bits: an even count keeps both colours apart
    QByteArray pixels;
    for (int y = 0; y < kWideHeight; ++y) {
        for (int x = 0; x < kWide; x += perRun) {
            pixels.append(char(qMin(perRun, kWide - x)));
            pixels.append(char(bits == 8 ? (x / perRun + y) & 0xFF : 0x1E));
        }
        pixels.append("\0\0", 2);  // end of line
    }
    pixels.append("\0\1", 2);  // end of bitmap
    return bmp(kWide, kWideHeight, bits, bits == 8 ? 1 : 2, pixels);
}

// A few pixels, then moves to the last row: nearly all of the declared picture is never coded.
QByteArray bmpRunLengthSkips()
{
    QByteArray pixels("\xFF\x07", 2);
    for (int y = 0; y + 255 < kWideHeight; y += 255)
        pixels.append("\0\2\0\xFF", 4);
    pixels.append("\0\1", 2);
    return bmp(kWide, kWideHeight, 8, 1, pixels);
}

// ---- metafiles --------------------------------------------------------------------------------

// 8000 × 6000 units at 960 an inch: 800 × 600 pixels.
const QRect kBox(0, 0, 8000, 6000);
constexpr int kUnitsPerInch = 960;
constexpr qsizetype kPlaceableBytes = 22, kHeaderBytes = kPlaceableBytes + 18, kEndBytes = 6;

QByteArray record(quint16 function, std::initializer_list<quint16> params)
{
    QByteArray out;
    put32le(out, quint32(3 + params.size()));
    put16le(out, function);
    for (quint16 p : params)
        put16le(out, p);
    return out;
}

// The records a writer writes, without its headers and end record.
QByteArray written(void (*draw)(metafile::Writer&))
{
    metafile::Writer w(kBox, kUnitsPerInch);
    draw(w);
    const QByteArray file = w.finish();
    if (file.isEmpty())
        qFatal("metafile writer failed: %s", qPrintable(w.error()));
    return file.mid(kHeaderBytes, file.size() - kHeaderBytes - kEndBytes);
}

// A metafile of pattern repeated until it takes bytes; the headers come from the writer and
// are given the size, object count and largest record of the whole.
QByteArray metafileFlood(const QByteArray& pattern, qsizetype bytes, int objects = 0)
{
    const QByteArray empty = metafile::Writer(kBox, kUnitsPerInch).finish();
    QByteArray out = flood(empty.chopped(kEndBytes), pattern, bytes, empty.right(kEndBytes));
    quint32 largest = 3;
    for (qsizetype at = 0; at < pattern.size();) {
        const quint32 words = quint32(uchar(pattern[at])) | quint32(uchar(pattern[at + 1])) << 8;
        largest = qMax(largest, words);
        at += 2 * qsizetype(words);
    }
    QByteArray fields;
    put32le(fields, quint32((out.size() - kPlaceableBytes) / 2));
    put16le(fields, quint32(objects));
    put32le(fields, largest);
    std::memcpy(out.data() + kPlaceableBytes + 6, fields.constData(), size_t(fields.size()));
    return out;
}

QByteArray savePairs()
{
    return written([](metafile::Writer& w) {
        w.saveDC();
        w.restoreDC(-1);
    });
}

QByteArray saves()
{
    return written([](metafile::Writer& w) { w.saveDC(); });
}

// As deep as a reader lets states be saved, then all restored at once.
QByteArray nestedSaves()
{
    return written([](metafile::Writer& w) {
        for (int i = 0; i < 1024; ++i)
            w.saveDC();
        w.restoreDC(-1024);
    });
}

QByteArray pixels() { return record(metafile::rec::SetPixel, {0x00FF, 0x0000, 3000, 4000}); }

QByteArray texts()
{
    return written([](metafile::Writer& w) { w.textOut(QPoint(4000, 3000), QStringLiteral("a")); });
}

QByteArray windowChanges()
{
    return written([](metafile::Writer& w) {
        w.setWindowOrg(QPoint(10, 10));
        w.setWindowExt(QSize(8000, 6000));
    });
}

QByteArray dots()
{
    return written([](metafile::Writer& w) { w.polyline(QPolygon({QPoint(4000, 3000)})); });
}

QByteArray shortLines()
{
    return written([](metafile::Writer& w) { w.polyline(QPolygon({QPoint(4000, 3000), QPoint(4001, 3001)})); });
}

QByteArray pens()
{
    return written([](metafile::Writer& w) {
        const int pen = w.createPen(metafile::Writer::Solid, 1, Qt::red);
        w.selectObject(pen);
        w.deleteObject(pen);
    });
}

QByteArray fonts()
{
    return written([](metafile::Writer& w) {
        const int font = w.createFont({});
        w.selectObject(font);
        w.textOut(QPoint(4000, 3000), QStringLiteral("a"));
        w.deleteObject(font);
    });
}

QByteArray rectangles()
{
    return written([](metafile::Writer& w) { w.rectangle(kBox); });
}

// A comment escape: records a reader skips but still has to walk.
QByteArray escapes() { return record(0x0626, {0x000F, 2, 0x4141}); }

QByteArray unknowns() { return record(0x0AAA, {}); }

constexpr qsizetype kMedium = kMiB;

}  // namespace

const QList<HostilePicture>& hostilePictures()
{
    static const QList<HostilePicture> cases = {
        // Text that Qt reads as soon as it asks the header for the size.
        {"png-ztxt-flood-30", "png", [] { return pngTextFlood(TextChunk::Ztxt, 30); }},
        {"png-ztxt-flood-100", "png", [] { return pngTextFlood(TextChunk::Ztxt, 100); }},
        {"png-ztxt-flood-64m", "png", [] { return pngTextFlood(TextChunk::Ztxt, -1); }},
        {"png-ztxt-after-data-100", "png", [] { return pngTextFlood(TextChunk::Ztxt, 100, true); }},
        {"png-itxt-flood-30", "png", [] { return pngTextFlood(TextChunk::Itxt, 30); }},
        {"png-itxt-flood-100", "png", [] { return pngTextFlood(TextChunk::Itxt, 100); }},
        {"png-itxt-flood-64m", "png", [] { return pngTextFlood(TextChunk::Itxt, -1); }},
        {"png-text-flood-large", "png", [] { return pngPlainTextFlood(kChunkText); }},
        {"png-text-flood-tiny", "png", [] { return pngPlainTextFlood(1); }},
        {"png-unknown-chunk-flood", "png", [] { return pngChunkFlood(pngChunk("quRk", {})); }},
        {"png-splt-flood", "png", pngPaletteFlood},
        {"png-iccp-tags", "png", pngProfile},
        {"png-empty-idat-flood", "png", pngEmptyDataFlood},
        // Decompression bombs: a few hundred kilobytes for hundreds of megabytes of pixels.
        {"png-bomb-7000", "png", [] { return png({.width = 7000, .height = 7000, .colour = Rgba}); }},
        {"png-bomb-7000-grey1", "png",
         [] { return png({.width = 7000, .height = 7000, .bitDepth = 1, .colour = Grey}); }},
        {"png-bomb-7000-interlaced", "png",
         [] { return png({.width = 7000, .height = 7000, .colour = Rgba, .interlaced = true}); }},
        {"png-bomb-7000-rgb16", "png",
         [] { return png({.width = 7000, .height = 7000, .bitDepth = 16, .colour = Rgb}); }},
        {"png-bomb-20000x2500", "png", [] { return png({.width = kWide, .height = kWideHeight, .colour = Rgba}); }},
        // Icons whose directory names another size than the image they hold.
        {"ico-256-png-8000", "ico", [] { return iconOfPng(0); }},
        {"ico-256-png-7000", "ico", [] { return iconOfPng(0, 1, 7000); }},
        {"ico-16-png-8000", "ico", [] { return iconOfPng(16); }},
        {"ico-many-png-8000", "ico", [] { return iconOfPng(0, 0xFFFF); }},
        {"ico-256-bmp-8000", "ico", iconOfBitmap},
        // Marker segments libjpeg walks (and keeps, for comments and APP1/APP2) one by one.
        {"jpeg-com-flood-100k", "jpg", [] { return jpegFlood(segment(0xFE, {}), 100'000); }},
        {"jpeg-com-flood-16m", "jpg", [] { return jpegFlood(segment(0xFE, {}), -1); }},
        {"jpeg-com-flood-trailing-100k", "jpg", [] { return jpegFlood(segment(0xFE, {}), 100'000, 0, true); }},
        {"jpeg-com-text-flood-1m", "jpg", [] { return jpegTextFlood(kMedium); }},
        {"jpeg-app1-flood-100k", "jpg", [] { return jpegFlood(segment(0xE1, {}), 100'000); }},
        {"jpeg-app1-flood-16m", "jpg", [] { return jpegFlood(segment(0xE1, {}), -1); }},
        {"jpeg-app2-flood-100k", "jpg", [] { return jpegFlood(segment(0xE2, {}), 100'000); }},
        {"jpeg-app2-flood-16m", "jpg", [] { return jpegFlood(segment(0xE2, {}), -1); }},
        {"jpeg-app15-flood-64m", "jpg", [] { return jpegFlood(segment(0xEF, {}), -1, kMaxFileBytes); }},
        {"jpeg-icc-flood-16m", "jpg", [] { return jpegProfileFlood(16 * kMiB); }},
        {"jpeg-dqt-flood-64m", "jpg", [] { return jpegFlood(quantTable(), -1, kMaxFileBytes); }},
        {"jpeg-dht-flood-64m", "jpg", [] { return jpegFlood(huffmanTable(), -1, kMaxFileBytes); }},
        // Progressive files at the pixel bound: a coefficient buffer beside the image, walked once a scan.
        // The one with real content takes libjpeg some seconds to write.
        {"jpeg-progressive-100", "jpg", [] { return jpeg(kProgressiveSide, kProgressiveSide, spectral(33)); }},
        {"jpeg-progressive-flat-100", "jpg", [] { return flatProgressive(spectral(33)); }},
        {"jpeg-progressive-flat-190", "jpg", [] { return flatProgressive(spectral(63)); }},
        {"jpeg-progressive-flat-refine-100", "jpg", [] { return flatProgressive(refined()); }},
        {"jpeg-progressive-flat-2647", "jpg", [] { return flatProgressive(everyBit()); }},
        // Metafile records that each become an operation to keep and play.
        {"wmf-savedc-pairs-1m", "wmf", [] { return metafileFlood(savePairs(), kMedium); }},
        {"wmf-savedc-pairs-64m", "wmf", [] { return metafileFlood(savePairs(), kMaxFileBytes); }},
        {"wmf-savedc-only-1m", "wmf", [] { return metafileFlood(saves(), kMedium); }},
        {"wmf-savedc-only-64m", "wmf", [] { return metafileFlood(saves(), kMaxFileBytes); }},
        {"wmf-savedc-nested-1m", "wmf", [] { return metafileFlood(nestedSaves(), kMedium); }},
        {"wmf-savedc-nested-64m", "wmf", [] { return metafileFlood(nestedSaves(), kMaxFileBytes); }},
        {"wmf-setpixel-1m", "wmf", [] { return metafileFlood(pixels(), kMedium); }},
        {"wmf-setpixel-64m", "wmf", [] { return metafileFlood(pixels(), kMaxFileBytes); }},
        {"wmf-textout-1m", "wmf", [] { return metafileFlood(texts(), kMedium); }},
        {"wmf-textout-64m", "wmf", [] { return metafileFlood(texts(), kMaxFileBytes); }},
        {"wmf-window-1m", "wmf", [] { return metafileFlood(windowChanges(), kMedium); }},
        {"wmf-window-64m", "wmf", [] { return metafileFlood(windowChanges(), kMaxFileBytes); }},
        {"wmf-polyline1-1m", "wmf", [] { return metafileFlood(dots(), kMedium); }},
        {"wmf-polyline1-64m", "wmf", [] { return metafileFlood(dots(), kMaxFileBytes); }},
        {"wmf-polyline2-1m", "wmf", [] { return metafileFlood(shortLines(), kMedium); }},
        {"wmf-polyline2-64m", "wmf", [] { return metafileFlood(shortLines(), kMaxFileBytes); }},
        {"wmf-pen-churn-1m", "wmf", [] { return metafileFlood(pens(), kMedium, 1); }},
        {"wmf-pen-churn-64m", "wmf", [] { return metafileFlood(pens(), kMaxFileBytes, 1); }},
        {"wmf-font-churn-1m", "wmf", [] { return metafileFlood(fonts(), kMedium, 1); }},
        {"wmf-font-churn-64m", "wmf", [] { return metafileFlood(fonts(), kMaxFileBytes, 1); }},
        {"wmf-rectangle-1m", "wmf", [] { return metafileFlood(rectangles(), kMedium); }},
        {"wmf-rectangle-64m", "wmf", [] { return metafileFlood(rectangles(), kMaxFileBytes); }},
        {"wmf-escape-1m", "wmf", [] { return metafileFlood(escapes(), kMedium); }},
        {"wmf-escape-64m", "wmf", [] { return metafileFlood(escapes(), kMaxFileBytes); }},
        {"wmf-unknown-1m", "wmf", [] { return metafileFlood(unknowns(), kMedium); }},
        {"wmf-unknown-64m", "wmf", [] { return metafileFlood(unknowns(), kMaxFileBytes); }},
        // Bitmaps declared at the pixel bound.
        {"bmp-rle8-20000x2500", "bmp", [] { return bmpRunLength(8); }},
        {"bmp-rle4-20000x2500", "bmp", [] { return bmpRunLength(4); }},
        {"bmp-rle8-skips-20000x2500", "bmp", bmpRunLengthSkips},
        {"bmp-1bit-20000x2500", "bmp", [] { return bmpMono(kWide, kWideHeight); }},
        {"bmp-1bit-7071", "bmp", [] { return bmpMono(7071, 7071); }},
    };
    return cases;
}
