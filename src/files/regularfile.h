#pragma once

#include <QByteArray>
#include <QString>

// Outside files that the program reads whole: regular files only, of a bounded size.
namespace files {

enum class FileError {
    None,
    NotFound,        // nothing at that path
    NotRegularFile,  // a directory, FIFO, device or socket, also behind a symbolic link
    TooLarge,        // more bytes than the bound
    Unreadable,      // could not be opened or read
};

// A regular file open for reading; closes its descriptor when it goes.
class RegularFile {
public:
    RegularFile() = default;
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    // Opens the file at path if it is a regular file of at most maxBytes. Its type and size are
    // looked at before it is opened, so a FIFO or device is never opened through the path, also
    // behind a symbolic link; the descriptor is then checked to be that same file, in case the
    // path was swapped in between, and it never waits for a writer. It does not survive an exec.
    static RegularFile open(const QString& path, qint64 maxBytes);

    FileError error() const { return error_; }
    int descriptor() const { return fd_; }

private:
    FileError error_ = FileError::NotFound;
    int fd_ = -1;
};

// Reads all of an open regular file from its start, at most maxBytes, going on where a signal
// interrupted it; a file that has grown past the bound since it was opened is TooLarge.
FileError readAll(int fd, qint64 maxBytes, QByteArray* bytes);

// Both, in a process of its own (childprocess.h), so that a share that stops answering holds
// that process, not this one; this thread waits for it as long as the share takes. The bytes
// of the regular file at path, at most maxBytes.
FileError readRegularFile(const QString& path, qint64 maxBytes, QByteArray* bytes);

}  // namespace files
