// Reads any bytes as a placeable metafile and plays what reads, at a thumbnail
// scale and as a part of a large rendering.
#include "metafile/picture.h"

#include <QGuiApplication>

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
    static QGuiApplication app(argc, argv);  // fonts need it
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const metafile::Picture picture = metafile::Picture::fromData(bytes);
    if (!picture.isNull()) {
        picture.render(QSize(48, 32));
        picture.renderPart(QSizeF(4000, 3000), QRectF(1800, 1400, 40, 30), 2.0);
    }
    return 0;
}
