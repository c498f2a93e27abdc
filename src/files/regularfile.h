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

// The path as the system takes it; empty, which leads to nothing, for a path with a NUL, which
// would end the name early and name another file.
QByteArray encodedName(const QString& path);

// Reads all of an open regular file from its start, at most maxBytes, going on where a signal
// interrupted it; a file that has grown past the bound since it was opened is TooLarge.
FileError readAll(int fd, qint64 maxBytes, QByteArray* bytes);

// The bytes of the regular file at path, at most maxBytes: opened by openRegularFile's rules and
// read by readAll's, in a process of its own (childprocess.h), so that a share that stops
// answering holds that process, not this one; this thread waits for it as long as the share takes.
FileError readRegularFile(const QString& path, qint64 maxBytes, QByteArray* bytes);

}  // namespace files
