// Any bytes as what the program and the picture reader say to each other. The first byte
// chooses the screen; the next 48 are a reply header, which must be refused or promise
// exactly the screen's part of a picture within the bound; the rest, split at line feeds, is a request in
// the reader's arguments, which must be refused or describe a sane screen that the program
// would have asked for in the same words.
#include "pictureloader/readerprotocol.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const pictures::Screen screens[] = {
        {{1280, 1024}, 1.0, 96.0}, {{800, 600}, 2.0, 192.0}, {{1707, 1067}, 1.5, 144.0}, {{1, 1}, 16.0, 1000.0}};
    if (size == 0)
        return 0;
    const pictures::Screen& screen = screens[data[0] % 4];
    const QByteArrayView rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    pictureloader::Reply reply;
    if (pictureloader::readReplyHeader(rest.first(qMin(rest.size(), pictureloader::kReplyHeaderBytes)), screen,
                                       &reply)) {
        const double largest = pictureloader::kMaxPictureSide * qMax(1.0, screen.logicalDpi / 96.0);
        if (!(reply.size.width() > 0 && reply.size.width() <= largest && reply.size.height() > 0
              && reply.size.height() <= largest)
            || reply.part != pictures::screenPart(reply.size, screen.size)
            || reply.pixels != pictures::devicePixels(reply.part.size(), screen.devicePixelRatio)
            || reply.pixels.isEmpty() || reply.pixelBytes() <= 0
            || reply.pixelBytes() > qsizetype(std::ceil(screen.size.width() * screen.devicePixelRatio) + 1)
                                        * qsizetype(std::ceil(screen.size.height() * screen.devicePixelRatio) + 1) * 4)
            __builtin_trap();
    }

    if (rest.size() <= pictureloader::kReplyHeaderBytes)
        return 0;
    QStringList arguments;
    const QByteArrayView request = rest.sliced(pictureloader::kReplyHeaderBytes);
    for (const QByteArray& line : QByteArray(request.data(), request.size()).split('\n'))
        arguments << QString::fromUtf8(line);
    QString extension;
    pictures::Screen asked;
    if (pictureloader::parseReaderArguments(arguments, &extension, &asked)) {
        if (asked.size.isEmpty() || asked.size.width() > 32767 || asked.size.height() > 32767
            || !(asked.devicePixelRatio > 0 && asked.devicePixelRatio <= 16)
            || !(asked.logicalDpi > 0 && asked.logicalDpi <= 1000) || pictureloader::readerArguments(extension, asked) != arguments)
            __builtin_trap();
    }
    return 0;
}
