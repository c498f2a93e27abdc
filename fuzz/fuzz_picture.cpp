// Any bytes as the picture file a learner names, taken the way the program takes it: written
// to a regular file with a picture extension, read by the loader with all its bounds, and
// shown by the main window's workspace at a window size. The first byte chooses the format
// (its value modulo 5), the spelling of the extension and the window size; the rest is the file.
#include "pictureloader/pictureloader.h"
#include "ui/mdiframe.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// Font configuration keeps caches that leak checking would report, and Qt's font engines
// outlive the application object at exit. Neither is ours; what our own code allocates is
// still checked.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libQt6Gui\n"; }

namespace {
QTemporaryDir* folder = nullptr;
ui::Workspace* workspace = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_picture";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's post routines would run after global statics that were
    // created during the run are gone, and crash in there.
    new QApplication(argc, argv);
    static QTemporaryDir dir;
    folder = &dir;
    workspace = new ui::Workspace;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const spellings[5][3] = {{"bmp", "dib", "BMP"},
                                                {"jpg", "jpeg", "JPE"},
                                                {"png", "PNG", "Png"},
                                                {"ico", "ICO", "Ico"},
                                                {"wmf", "WMF", "Wmf"}};
    static const QSize windows[] = {{800, 560}, {1920, 1000}, {320, 200}};
    if (size == 0)
        return 0;
    const int choice = data[0];
    const QString path = folder->filePath(QStringLiteral("eigenes.") + QLatin1String(spellings[choice % 5][choice / 5 % 3]));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    }
    const pictureloader::PictureLoad loaded = pictureloader::LoadPicture(path);
    QFile::remove(path);
    if (!loaded.picture)
        return 0;
    const QSize window = windows[choice / 15 % 3];
    workspace->resize(window);
    workspace->setPicture(loaded.picture);
    // One image per window size, kept: a new one for every input costs more than the drawing.
    static QImage shown[3];
    QImage& image = shown[choice / 15 % 3];
    if (image.isNull())
        image = QImage(window, QImage::Format_ARGB32_Premultiplied);
    workspace->render(&image);
    workspace->setPicture(nullptr);
    return 0;
}
