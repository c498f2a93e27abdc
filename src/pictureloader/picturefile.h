#pragma once

#include "files/regularfile.h"
#include "pictureloader/pictureloader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The learner's picture file: named by the learner, opened as the reader starts
// (startReader), read by the reader from the descriptor it is handed.
namespace pictureloader {

// The names the learner's path may stand for, in the order they are tried: as written, then,
// where it holds backslashes, with slashes for them (the learner is asked for backslashes;
// they name the same file as slashes where no file has the backslashes in its name). A
// relative path starts at folder, when given (the current folder as the learner chose, for a
// start on another thread).
QStringList pictureNames(const QString& path, const QString& folder = {});

PictureError pictureError(files::FileError error);

// Reads all of an open regular file from its start, at most kMaxPictureFileBytes; a file
// that grows past the bound is TooLarge.
PictureError readPictureFile(int fd, QByteArray* bytes);

}  // namespace pictureloader
