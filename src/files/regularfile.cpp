#include "files/regularfile.h"

#include <QFile>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

RegularFile::RegularFile(RegularFile&& other) noexcept
    : error_(other.error_), fd_(std::exchange(other.fd_, -1))
{
}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        error_ = other.error_;
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

RegularFile::~RegularFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

RegularFile RegularFile::open(const QString& path, qint64 maxBytes)
{
    RegularFile f;
    // A NUL would end the name early and name another file.
    if (path.isEmpty() || path.contains(QChar(0)))
        return f;
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    if (::stat(name.constData(), &before) != 0) {
        f.error_ = errno == ENOENT || errno == ENOTDIR ? FileError::NotFound : FileError::Unreadable;
        return f;
    }
    if (!S_ISREG(before.st_mode)) {
        f.error_ = FileError::NotRegularFile;
        return f;
    }
    if (before.st_size > maxBytes) {
        f.error_ = FileError::TooLarge;
        return f;
    }
    // O_NONBLOCK: a FIFO put in the file's place in between does not wait for a writer.
    int fd;
    do
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        f.error_ = FileError::Unreadable;
        return f;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != before.st_dev
        || opened.st_ino != before.st_ino) {
        ::close(fd);
        f.error_ = FileError::NotRegularFile;
        return f;
    }
    f.fd_ = fd;
    f.error_ = FileError::None;
    return f;
}

FileError readAll(int fd, qint64 maxBytes, QByteArray* bytes)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return FileError::NotRegularFile;
    if (st.st_size > maxBytes)
        return FileError::TooLarge;
    // The file may grow after the stat: read at most one byte past the bound.
    QByteArray data(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype total = 0;
    for (;;) {
        if (total == data.size())
            data.resize(qMin<qsizetype>(data.size() * 2, qsizetype(maxBytes) + 1));
        const ssize_t got = ::pread(fd, data.data() + total, size_t(data.size() - total), total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return FileError::Unreadable;
        if (got == 0)
            break;
        total += got;
        if (total > maxBytes)
            return FileError::TooLarge;
    }
    data.truncate(total);
    *bytes = std::move(data);
    return FileError::None;
}

FileError readRegularFile(const QString& path, qint64 maxBytes, QByteArray* bytes)
{
    const RegularFile file = RegularFile::open(path, maxBytes);
    if (file.error() != FileError::None)
        return file.error();
    return readAll(file.descriptor(), maxBytes, bytes);
}

}  // namespace files
