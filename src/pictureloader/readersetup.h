#pragma once

#include <QGuiApplication>

#include <memory>

// The picture reader's set-up and its confinement, in that order, before it reads a byte of
// the file: whatever a file then makes a decoder do, it can compute, use the memory and
// descriptors it holds, write its reply and end, and nothing else.
namespace pictureloader {

// The application object (drawing text needs it) with what decoding would otherwise load from
// files later made ready now: the image plugins of the formats read, and the program's own
// Liberation Sans, from memory, as the one font every face a drawing names resolves to.
std::unique_ptr<QGuiApplication> setUpReader();

// What confineReader put in place; a mechanism the kernel lacks stays off.
struct Confinement {
    bool landlock = false;  // no file opened, no TCP, no abstract socket, no signal outside
    bool seccomp = false;   // only the system calls decoding needs
};

// From here on the process opens nothing, connects nowhere, starts threads but no processes,
// signals only itself, traces nothing and makes no terminal request. A call it may not make
// fails with an error (ENOTTY for ioctl, ENOSYS for clone3, EPERM otherwise) rather than
// ending it, so that a decoder fails cleanly.
Confinement confineReader();

}  // namespace pictureloader
