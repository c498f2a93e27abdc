/*
 * Turns a screen request into the reader's five arguments and back, and writes and checks the
 * 48-byte reply header. Every header field sits at a fixed offset, little-endian. The program
 * never takes the reader's numbers as given: readReplyHeader recomputes the part and its device
 * pixels from its own screen and compares them field by field.
 */
#include "pictureloader/readerprotocol.h"

#include "files/littleendian.h"

#include <QtEndian>

#include <bit>
#include <cmath>

namespace pictureloader {
namespace {

constexpr char kMagic[4] = {'Q', 'V', 'P', 'R'};
constexpr quint32 kVersion = 1;
constexpr int kMaxScreenSide = 32767;
constexpr qreal kMaxRatio = 16;
constexpr qreal kMaxDpi = 1000;

void put32(char* at, quint32 v) { qToLittleEndian(v, at); }
void putReal(char* at, double v) { qToLittleEndian(std::bit_cast<quint64>(v), at); }
qint32 getInt(const char* at) { return qint32(files::le32(at)); }
double getReal(const char* at) { return std::bit_cast<double>(qFromLittleEndian<quint64>(at)); }

// A number as the program writes it, and nothing else.
bool parseInt(const QString& s, int lowest, int highest, int* out)
{
    bool ok = false;
    const int v = s.toInt(&ok);
    // The round trip refuses any other spelling of the same number: "007" or "+5" reads as 7 but
    // prints as "7".
    if (!ok || v < lowest || v > highest || s != QString::number(v))
        return false;
    *out = v;
    return true;
}

bool parseReal(const QString& s, qreal highest, qreal* out)
{
    bool ok = false;
    const qreal v = s.toDouble(&ok);
    // Written as negations so that NaN, for which every comparison is false, fails both tests.
    // Seventeen significant digits let a double print back to the same text.
    if (!ok || !(v > 0) || !(v <= highest) || s != QString::number(v, 'g', 17))
        return false;
    *out = v;
    return true;
}

}  // namespace

QStringList readerArguments(const QString& extension, const pictures::Screen& screen)
{
    return {extension, QString::number(screen.size.width()), QString::number(screen.size.height()),
            QString::number(screen.devicePixelRatio, 'g', 17), QString::number(screen.logicalDpi, 'g', 17)};
}

bool parseReaderArguments(const QStringList& arguments, QString* extension, pictures::Screen* screen)
{
    // Exactly the five arguments readerArguments makes, the first a known picture extension.
    if (arguments.size() != 5 || !isPictureExtension(arguments[0]))
        return false;
    int w = 0, h = 0;
    pictures::Screen s;
    if (!parseInt(arguments[1], 1, kMaxScreenSide, &w) || !parseInt(arguments[2], 1, kMaxScreenSide, &h)
        || !parseReal(arguments[3], kMaxRatio, &s.devicePixelRatio) || !parseReal(arguments[4], kMaxDpi, &s.logicalDpi))
        return false;
    s.size = QSize(w, h);
    *extension = arguments[0];
    *screen = s;
    return true;
}

QByteArray replyHeader(const PartLoad& part)
{
    // Layout: magic at 0, version at 4, the picture's own size as two doubles at 8 and 16, the
    // part's x, y, width and height at 24 to 36, its device-pixel width and height at 40 and 44.
    QByteArray h(kReplyHeaderBytes, '\0');
    char* p = h.data();
    memcpy(p, kMagic, 4);
    put32(p + 4, kVersion);
    putReal(p + 8, part.size.width());
    putReal(p + 16, part.size.height());
    put32(p + 24, quint32(part.part.x()));
    put32(p + 28, quint32(part.part.y()));
    put32(p + 32, quint32(part.part.width()));
    put32(p + 36, quint32(part.part.height()));
    put32(p + 40, quint32(part.image.width()));
    put32(p + 44, quint32(part.image.height()));
    return h;
}

bool readReplyHeader(QByteArrayView header, const pictures::Screen& screen, Reply* reply)
{
    if (header.size() != kReplyHeaderBytes)
        return false;
    const char* p = header.data();
    if (memcmp(p, kMagic, 4) != 0 || files::le32(p + 4) != kVersion)
        return false;
    const QSizeF size(getReal(p + 8), getReal(p + 16));
    // A drawing's own size is bounded at 96 dpi; at a higher logical DPI it grows with it.
    const double largest = kMaxPictureSide * qMax(1.0, screen.logicalDpi / 96.0);
    if (!(size.width() > 0 && size.width() <= largest && size.height() > 0 && size.height() <= largest))
        return false;
    // Number by number: a QRect made of the reader's numbers could overflow.
    const QRect part = pictures::screenPart(size, screen.size);
    if (getInt(p + 24) != part.x() || getInt(p + 28) != part.y() || getInt(p + 32) != part.width()
        || getInt(p + 36) != part.height())
        return false;
    const QSize pixels(getInt(p + 40), getInt(p + 44));
    // An empty size is refused, so pixelBytes() is a positive count, the exact number of bytes the
    // reading then accepts.
    if (pixels != pictures::devicePixels(part.size(), screen.devicePixelRatio) || pixels.isEmpty())
        return false;
    *reply = {size, part, pixels};
    return true;
}

}  // namespace pictureloader
