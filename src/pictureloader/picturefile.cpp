#include "pictureloader/picturefile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pictureloader {

PictureFile::PictureFile(PictureFile&& other) noexcept
    : error_(other.error_), fd_(std::exchange(other.fd_, -1)), extension_(std::move(other.extension_))
{
}

PictureFile& PictureFile::operator=(PictureFile&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        error_ = other.error_;
        fd_ = std::exchange(other.fd_, -1);
        extension_ = std::move(other.extension_);
    }
    return *this;
}

PictureFile::~PictureFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

PictureFile PictureFile::open(const QString& path)
{
    PictureFile f;
    if (path.isEmpty() || path.contains(QChar(0)))
        return f;
    QString file = path;
    // The learner is asked for backslashes; they name the same file as slashes where no file
    // has the backslashes in its name.
    if (file.contains(u'\\') && !QFileInfo::exists(file))
        file.replace(u'\\', u'/');
    const QByteArray name = QFile::encodeName(file);
    // The type is checked before the file is opened, so a FIFO or device is never opened.
    struct stat before {};
    if (::stat(name.constData(), &before) != 0) {
        f.error_ = errno == ENOENT || errno == ENOTDIR ? PictureError::NotFound : PictureError::Unreadable;
        return f;
    }
    if (!S_ISREG(before.st_mode)) {
        f.error_ = PictureError::NotRegularFile;
        return f;
    }
    if (before.st_size > kMaxPictureFileBytes) {
        f.error_ = PictureError::TooLarge;
        return f;
    }
    f.extension_ = QFileInfo(file).suffix();
    if (!isPictureExtension(f.extension_)) {
        f.error_ = PictureError::UnknownFormat;
        return f;
    }
    // The descriptor is checked again, in case the path was swapped in between; O_NONBLOCK
    // keeps even that case from waiting for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        f.error_ = PictureError::Unreadable;
        return f;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != before.st_dev
        || opened.st_ino != before.st_ino) {
        ::close(fd);
        f.error_ = PictureError::NotRegularFile;
        return f;
    }
    f.fd_ = fd;
    f.error_ = PictureError::None;
    return f;
}

PictureError readPictureFile(int fd, QByteArray* bytes)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return PictureError::NotRegularFile;
    if (st.st_size > kMaxPictureFileBytes)
        return PictureError::TooLarge;
    // The file may grow after the stat: read at most one byte past the bound.
    QByteArray data(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype total = 0;
    for (;;) {
        if (total == data.size())
            data.resize(qMin<qsizetype>(data.size() * 2, kMaxPictureFileBytes + 1));
        const ssize_t got = ::pread(fd, data.data() + total, size_t(data.size() - total), total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return PictureError::Unreadable;
        if (got == 0)
            break;
        total += got;
        if (total > kMaxPictureFileBytes)
            return PictureError::TooLarge;
    }
    data.truncate(total);
    *bytes = std::move(data);
    return PictureError::None;
}

}  // namespace pictureloader
