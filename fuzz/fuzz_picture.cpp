// Decodes any bytes as a picture file the learner names: the first byte picks the extension,
// the rest is the file. What decodes is drawn small, as a thumbnail would be.
#include "auxiliary/pictureloader.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

// Font configuration keeps caches that leak checking would report, and with the widget and
// multimedia libraries linked in, Qt's font engines outlive the application object at exit.
// Neither is ours; what our own code allocates is still checked.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libQt6Gui\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_picture";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);  // fonts need it
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const extensions[] = {"bmp", "jpg", "png", "ico", "wmf"};
    if (size == 0)
        return 0;
    const QString extension = QString::fromLatin1(extensions[data[0] % 5]);
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    // A lower pixel bound than the program's keeps each run short; the checks are the same.
    const auxiliary::PictureLoad loaded = auxiliary::decodePicture(bytes, extension, 1 << 20);
    if (loaded.picture) {
        QImage thumb(48, 32, QImage::Format_ARGB32_Premultiplied);
        thumb.fill(Qt::transparent);
        QPainter painter(&thumb);
        loaded.picture->render(painter, QRectF(0, 0, 48, 32));
    }
    return 0;
}
