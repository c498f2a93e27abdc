// Any bytes as the picture file a learner names, decoded the way the picture reader decodes
// it: into the part of the picture a screen shows. The first byte chooses the format (its
// value modulo 5), the spelling of the extension and the screen; the rest is the file. The
// screens are small, so that a run costs the decoding, not the drawing of a large part.
#include "pictureloader/pictureloader.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

// Font configuration keeps caches that leak checking would report, and Qt's font engines
// outlive the application object at exit. Neither is ours; what our own code allocates is
// still checked.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libQt6Gui\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_picture";
    static char* argv[] = {name, nullptr};
    // Fonts need it, as in the reader. Never destroyed: at exit Qt's post routines would run
    // after global statics that were created during the run are gone, and crash in there.
    new QGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const spellings[5][3] = {{"bmp", "dib", "BMP"},
                                                {"jpg", "jpeg", "JPE"},
                                                {"png", "PNG", "Png"},
                                                {"ico", "ICO", "Ico"},
                                                {"wmf", "WMF", "Wmf"}};
    static const pictures::Screen screens[] = {{{64, 48}, 1.0, 96.0}, {{40, 30}, 2.0, 96.0}, {{100, 20}, 1.25, 96.0}};
    if (size == 0)
        return 0;
    const int choice = data[0];
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const pictureloader::PartLoad part = pictureloader::decodePart(
        bytes, QLatin1String(spellings[choice % 5][choice / 5 % 3]), screens[choice / 15 % 3]);
    if (part.ok() && part.image.size() != pictures::devicePixels(part.part.size(), screens[choice / 15 % 3].devicePixelRatio))
        __builtin_trap();
    return 0;
}
