// The picture reader: decodes the learner's picture file, handed over as standard input,
// and writes the part of it that the program shows to standard output (readerprotocol.h).
// The program starts it for each file under hard limits, and it confines itself before it
// reads the file (readersetup.h), so that whatever a hostile file does to a decoder ends here,
// not in the program.
#include "pictureloader/picturefile.h"
#include "pictureloader/readerprotocol.h"
#include "pictureloader/readersetup.h"

#include <cerrno>
#include <unistd.h>

namespace {

// Not a request the program makes.
constexpr int kBadRequest = 64;
// The reply could not be written: the program went away, or stopped reading.
constexpr int kWriteFailed = 65;

bool writeAll(const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    using namespace pictureloader;
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QString extension;
    pictures::Screen screen;
    if (!parseReaderArguments(arguments, &extension, &screen))
        return kBadRequest;
    const std::unique_ptr<QGuiApplication> app = setUpReader();
    confineReader();
    QByteArray bytes;
    if (const PictureError e = readPictureFile(STDIN_FILENO, &bytes); e != PictureError::None)
        ::_exit(int(e));

    const PartLoad part = decodePart(bytes, extension, screen);
    bytes = QByteArray();
    // _exit from here on: tearing Qt down costs time and could fail, and nothing is left to save.
    if (!part.ok())
        ::_exit(int(part.error));
    const QByteArray header = replyHeader(part);
    const QImage& image = part.image;
    bool written = writeAll(header.constData(), header.size());
    const qsizetype row = qsizetype(image.width()) * 4;
    for (int y = 0; written && y < image.height(); ++y)
        written = writeAll(reinterpret_cast<const char*>(image.constScanLine(y)), row);
    ::_exit(written ? 0 : kWriteFailed);
}
