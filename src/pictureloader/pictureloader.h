#pragma once

#include "pictures/picture.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// The learner's own picture files: decoded within fixed bounds by the reader process
// (decodePart), which the program starts for each file (PictureReading). No window: the
// reader and the fuzzer link this without Qt Widgets.
namespace pictureloader {

// Why a picture file did not load. The reader exits with the number of the one it found.
// The first five are the file's own, as files::FileError has them (the bound is
// kMaxPictureFileBytes).
enum class PictureError {
    None,
    NotFound,
    NotRegularFile,
    TooLarge,
    Unreadable,
    UnknownFormat,   // the extension names no format we read
    Empty,
    Incomplete,      // cut off before its end
    TooManyPixels,   // absurd dimensions
    Corrupt,         // the decoder refused it
    ReaderFailed,    // the reader could not start, crashed, or was stopped by a limit
    TimedOut,        // the reader did not finish within kReaderDeadlineMs
    BadReply,        // the reader's reply was not what was asked for
};

struct PictureLoad {
    PictureError error = PictureError::None;
    pictures::Picture picture;
    bool ok() const { return error == PictureError::None; }
};

// What the reader hands back: the picture's own size in logical pixels, the part of it that
// a window as large as the screen shows (pictures::screenPart), and that part rendered at the
// screen's device-pixel ratio.
struct PartLoad {
    PictureError error = PictureError::None;
    QSizeF size;
    QRect part;
    QImage image;
    bool ok() const { return error == PictureError::None; }
};

// Bounds that keep a hostile file from taking unbounded memory or time inside the decoders;
// the reader's process limits bound what these miss.
inline constexpr qint64 kMaxPictureFileBytes = 64LL * 1024 * 1024;
inline constexpr int kMaxPictureSide = 20000;  // pixels; a drawing's own size at 96 dpi
inline constexpr qint64 kMaxPicturePixels = 50LL * 1000 * 1000;
inline constexpr int kImageAllocationLimitMB = 256;
inline constexpr int kMaxJpegScans = 100;

// The lower-case extensions we read: bmp, dib, jpg, jpeg, jpe, png, ico and wmf.
bool isPictureExtension(const QString& extension);

// Decodes the bytes of a file in the format the extension names. maxPixels lowers the pixel
// bound.
PictureLoad decodePicture(const QByteArray& bytes, const QString& extension,
                          qint64 maxPixels = kMaxPicturePixels);

// What the reader does with a file: decodes it and renders the part the screen shows.
PartLoad decodePart(const QByteArray& bytes, const QString& extension, const pictures::Screen& screen);

}  // namespace pictureloader
