#include "files/regularfile.h"

#include "files/childprocess.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace files {

QByteArray encodedName(const QString& path)
{
    return path.contains(QChar(0)) ? QByteArray() : QFile::encodeName(path);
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

namespace {

// What the child that reads a file is given, and what it hands back.
struct Reading {
    const char* name;
    long long maxBytes;
    char* buffer;  // room for one byte past the bound
    long long size;
    FileError error;
    pid_t program;
};

// readAll's rules, on the child's side. The file is closed as the child ends, after this
// process has gone on.
QUORVEL_CHILD_SIDE int readInChild(void* arg)
{
    Reading* r = static_cast<Reading*>(arg);
    if (!dieWithProgram(r->program))
        return 1;
    int fd;
    const FileError opened = openRegularFile(r->name, r->maxBytes, &fd);
    if (opened != FileError::None) {
        r->error = opened;
        return 1;
    }
    long long total = 0;
    for (;;) {
        const long got = childCall(SYS_pread64, fd, long(r->buffer + total), long(r->maxBytes + 1 - total), long(total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            r->error = FileError::Unreadable;
            return 1;
        }
        if (got == 0)
            break;
        total += got;
        if (total > r->maxBytes) {
            r->error = FileError::TooLarge;
            return 1;
        }
    }
    r->size = total;
    r->error = FileError::None;
    return 0;
}

}  // namespace

FileError readRegularFile(const QString& path, qint64 maxBytes, QByteArray* bytes)
{
    const QByteArray name = encodedName(path);
    if (name.isEmpty() || maxBytes < 0)
        return FileError::NotFound;
    // Address space only: the pages the file fills are all that is used.
    const size_t room = size_t(maxBytes) + 1;
    void* buffer = ::mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (buffer == MAP_FAILED)
        return FileError::Unreadable;
    Reading reading{name.constData(), maxBytes, static_cast<char*>(buffer), 0, FileError::Unreadable, ::getpid()};
    const ChildProcess child = runInChild(readInChild, &reading);
    reapLater(child.pidfd);
    const FileError error = child.ok() ? reading.error : FileError::Unreadable;
    if (error == FileError::None)
        *bytes = QByteArray(static_cast<const char*>(buffer), qsizetype(reading.size));
    ::munmap(buffer, room);
    return error;
}

}  // namespace files
