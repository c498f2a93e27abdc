/*
 * Converts between 8-bit record text and QString, one byte to one UTF-16 unit. Bytes 0x80 to 0x9F
 * go through the kHigh table and every other byte keeps its value. encodeText runs the other way,
 * so a character decoded from byte 0x85 is found at kHigh[5] and encodes back to 0x85.
 */
#include "codepage.h"

namespace metafile::detail {

namespace {
// What 0x80..0x9F stand for; the rest of the page is Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

QString decodeText(const uchar* bytes, qsizetype size)
{
    QString s;
    s.reserve(size);
    for (qsizetype i = 0; i < size; ++i) {
        const uchar c = bytes[i];
        s.append(c >= 0x80 && c < 0xA0 ? QChar(kHigh[c - 0x80]) : QChar(c));
    }
    return s;
}

QByteArray encodeText(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        char c = '?';
        if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
            c = char(u);
        } else {
            // A linear search of the 32 entries; a character found in none of them stays '?'.
            for (int i = 0; i < 32; ++i)
                if (kHigh[i] == u)
                    c = char(0x80 + i);
        }
        out.append(c);
    }
    return out;
}

}  // namespace metafile::detail
