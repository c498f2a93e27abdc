#pragma once

#include "files/regularfile.h"
#include "pictureloader/pictureloader.h"

#include <QByteArray>
#include <QString>

// The learner's picture file as bytes: opened by the program by the rules for outside files,
// read by the reader process from the descriptor it is handed.
namespace pictureloader {

// An open picture file; closes its descriptor when it goes.
class PictureFile {
public:

    // Opens the file the learner names: a regular file only (a FIFO or device is never
    // opened, also behind a symbolic link), of at most kMaxPictureFileBytes, with an extension
    // we read. Slashes may be written as backslashes; a relative path starts at folder, when
    // given (the current folder as the learner chose, for a call on another thread). The
    // descriptor does not survive an exec.
    static PictureFile open(const QString& path, const QString& folder = {});

    PictureError error() const { return error_; }
    int descriptor() const { return file_.descriptor(); }
    // The extension as the learner wrote it.
    QString extension() const { return extension_; }

private:
    PictureError error_ = PictureError::NotFound;
    files::RegularFile file_;
    QString extension_;
};

// Reads all of an open regular file from its start, at most kMaxPictureFileBytes; a file
// that grows past the bound is TooLarge.
PictureError readPictureFile(int fd, QByteArray* bytes);

}  // namespace pictureloader
