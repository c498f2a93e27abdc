#include "pictureloader/picturefile.h"

#include <QFileInfo>

namespace pictureloader {

namespace {

PictureError pictureError(files::FileError e)
{
    switch (e) {
    case files::FileError::None: return PictureError::None;
    case files::FileError::NotFound: return PictureError::NotFound;
    case files::FileError::NotRegularFile: return PictureError::NotRegularFile;
    case files::FileError::TooLarge: return PictureError::TooLarge;
    case files::FileError::Unreadable: return PictureError::Unreadable;
    }
    return PictureError::Unreadable;
}

}  // namespace

PictureFile PictureFile::open(const QString& path, const QString& folder)
{
    PictureFile f;
    const auto from = [&folder](const QString& n) {
        return folder.isEmpty() || !QFileInfo(n).isRelative() ? n : folder + u'/' + n;
    };
    QString name = path;
    // The learner is asked for backslashes; they name the same file as slashes where no file
    // has the backslashes in its name.
    if (name.contains(u'\\') && !QFileInfo::exists(from(name)))
        name.replace(u'\\', u'/');
    name = from(name);
    f.file_ = files::RegularFile::open(name, kMaxPictureFileBytes);
    f.error_ = pictureError(f.file_.error());
    if (f.error_ != PictureError::None)
        return f;
    f.extension_ = QFileInfo(name).suffix();
    if (!isPictureExtension(f.extension_)) {
        f.file_ = {};
        f.error_ = PictureError::UnknownFormat;
    }
    return f;
}

PictureError readPictureFile(int fd, QByteArray* bytes)
{
    return pictureError(files::readAll(fd, kMaxPictureFileBytes, bytes));
}

}  // namespace pictureloader
