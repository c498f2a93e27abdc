#pragma once

#include "pictureloader/pictureloader.h"

#include <QStringList>

// How the program and the reader process talk. The program hands the reader the open picture
// file as its standard input and the request as arguments: the extension, the screen's size
// in logical pixels, its device-pixel ratio and logical DPI. The reader answers on its
// standard output with a header and the part's pixels, and exits with 0; for a file it
// refuses, it writes nothing and exits with the PictureError's number.
namespace pictureloader {

inline constexpr qsizetype kReplyHeaderBytes = 48;

QStringList readerArguments(const QString& extension, const pictures::Screen& screen);
// False for anything but arguments readerArguments makes of a sane screen.
bool parseReaderArguments(const QStringList& arguments, QString* extension, pictures::Screen* screen);

// The header for a decoded part: magic, version, the picture's own size, the part, and the
// part's size in device pixels. The pixels follow, row after row without padding, in
// premultiplied ARGB32 of the machine's byte order.
QByteArray replyHeader(const PartLoad& part);

// What a header promises, when it promises exactly what screen asks for: a picture of sane
// size, its screen part, and that part's device pixels. Anything else is refused.
struct Reply {
    QSizeF size;
    QRect part;
    QSize pixels;
    qsizetype pixelBytes() const { return qsizetype(pixels.width()) * pixels.height() * 4; }
};
bool readReplyHeader(QByteArrayView header, const pictures::Screen& screen, Reply* reply);

}  // namespace pictureloader
