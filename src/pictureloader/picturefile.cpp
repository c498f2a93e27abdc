/*
 * Turns the learner's path into the names to try, maps file-reading errors onto picture errors,
 * and reads an open picture file within kMaxPictureFileBytes.
 */
#include "pictureloader/picturefile.h"

#include <QFileInfo>

namespace pictureloader {

QStringList pictureNames(const QString& path, const QString& folder)
{
    const auto from = [&folder](const QString& n) {
        // A name that is absolute, or any name when no folder is given, stays as written; with
        // folder "/f", "a\b.png" gives "/f/a\b.png" and then "/f/a/b.png".
        return folder.isEmpty() || !QFileInfo(n).isRelative() ? n : folder + u'/' + n;
    };
    QStringList names{from(path)};
    if (path.contains(u'\\'))
        names << from(QString(path).replace(u'\\', u'/'));
    return names;
}

PictureError pictureError(files::FileError e)
{
    switch (e) {
    case files::FileError::None: return PictureError::None;
    case files::FileError::NotFound: return PictureError::NotFound;
    case files::FileError::NotRegularFile: return PictureError::NotRegularFile;
    case files::FileError::TooLarge: return PictureError::TooLarge;
    case files::FileError::Unreadable: return PictureError::Unreadable;
    }
    // Reached only for a value outside the listed enumerators.
    return PictureError::Unreadable;
}

PictureError readPictureFile(int fd, QByteArray* bytes)
{
    return pictureError(files::readAll(fd, kMaxPictureFileBytes, bytes));
}

}  // namespace pictureloader
