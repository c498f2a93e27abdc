#pragma once

#include "pictures/picture.h"

#include <QByteArray>
#include <QString>

// The learner's own picture files: read with POSIX calls from regular files only, decoded
// within fixed bounds, in a library of its own so that its fuzzer links no window.
namespace pictureloader {

// Why a picture file did not load.
enum class PictureError {
    None,
    NotFound,        // nothing at that path
    NotRegularFile,  // a directory, FIFO, device or socket, also behind a symbolic link
    TooLarge,        // more bytes than kMaxPictureFileBytes
    Unreadable,      // could not be opened or read
    UnknownFormat,   // the extension names no format we read
    Empty,
    Incomplete,      // cut off before its end
    TooManyPixels,   // absurd dimensions
    Corrupt,         // the decoder refused it
};

struct PictureLoad {
    PictureError error = PictureError::None;
    pictures::Picture picture;  // null for the empty path
    bool ok() const { return error == PictureError::None; }
};

// Bounds that keep a hostile file from taking unbounded memory or time.
inline constexpr qint64 kMaxPictureFileBytes = 64LL * 1024 * 1024;
inline constexpr int kMaxPictureSide = 20000;  // pixels; a drawing's own size at 96 dpi
inline constexpr qint64 kMaxPicturePixels = 50LL * 1000 * 1000;
inline constexpr int kImageAllocationLimitMB = 256;
inline constexpr int kMaxJpegScans = 100;

// The lower-case extensions we read: bmp, dib, jpg, jpeg, jpe, png, ico and wmf.
bool isPictureExtension(const QString& extension);

// Loads the picture file the learner names, in the format its extension names. Reads only a
// regular file (never opens a FIFO or device), at most kMaxPictureFileBytes, in this process.
// The empty path loads as no picture. Slashes may be written as backslashes.
PictureLoad LoadPicture(const QString& path);

// Decodes the bytes of a file in the format the extension names; the file-free part of
// LoadPicture. maxPixels lowers the pixel bound (the fuzzer keeps its runs short with it).
PictureLoad decodePicture(const QByteArray& bytes, const QString& extension,
                          qint64 maxPixels = kMaxPicturePixels);

}  // namespace pictureloader
