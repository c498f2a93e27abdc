// Reads any bytes as a placeable metafile and plays what reads: as a thumbnail, and as a
// small part of a drawing of any size from tiny to huge, of any aspect. The input's last
// bytes, which the reader leaves alone after the end record, choose the size and the part.
#include "metafile/drawing.h"
#include "pictures/picture.h"

#include <QGuiApplication>

#include <cmath>
#include <cstddef>
#include <cstdint>

// Font configuration keeps caches that leak checking would report; they are not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_metafile";
    static char* argv[] = {name, nullptr};
    // Fonts need it. Never destroyed: Qt's post routines at exit would outlive global statics
    // created during the run.
    new QGuiApplication(argc, argv);
    return 0;
}

namespace {

// 2^-8 to about 2^28 logical pixels.
double side(uint8_t exponent, uint8_t mantissa) { return std::ldexp(1 + mantissa / 256.0, exponent % 36 - 8); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const metafile::Drawing picture = metafile::Drawing::fromData(bytes);
    if (picture.isNull())
        return 0;
    picture.render(QSize(48, 32));
    uint8_t t[8] = {};
    for (size_t i = 0; i < 8 && i < size; ++i)
        t[i] = data[size - 1 - i];
    const QSizeF full(side(t[0], t[1]), side(t[2], t[3]));
    const QSizeF part(qMin(full.width(), 64.0), qMin(full.height(), 48.0));
    const QPointF at((full.width() - part.width()) * t[4] / 255, (full.height() - part.height()) * t[5] / 255);
    static const qreal ratios[] = {1.0, 1.25, 2.0};
    pictures::renderPart(*pictures::drawingPicture(picture), full, QRectF(at, part), ratios[t[6] % 3]);
    return 0;
}
