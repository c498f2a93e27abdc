#pragma once

#include "pictureloader/pictureloader.h"

#include <QList>
#include <QStringList>

#include <sys/types.h>

// Starting, stopping and reaping the picture reader's process. Started the way posix_spawn
// starts a program, so that the program only waits until the reader's program is loaded, not
// while its memory is copied as fork would; in between, the reader's limits are set.
namespace pictureloader {

// The reader's limits: address space (off in a sanitiser build, which bounds resident memory
// instead), CPU time (SIGXCPU, a second later SIGKILL), no byte written to a file (the write
// fails), no core file, few descriptors, and where it gets a user namespace of its own, few
// processes (threads count; root is exempt, and the reader's own seccomp filter forbids new
// processes anyway). It also gets no new privileges, a session of its own (no controlling
// terminal), and death with the program.
inline constexpr qint64 kReaderAddressSpace = 1LL << 30;
inline constexpr int kReaderCpuSeconds = 4;
inline constexpr int kReaderDescriptors = 32;
inline constexpr int kReaderProcesses = 8;
// A reader built with the sanitisers exits with this after a report of theirs.
inline constexpr int kReaderSanitizerExit = 86;

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

struct ReaderProcess {
    pid_t pid = -1;
    int pidfd = -1;  // readable once the process has ended
    bool ok() const { return pid > 0; }
};

// A name the learner's picture may be at, and the reader's arguments for the file found there;
// none: the reader does not read such a file (its extension).
struct ReaderInput {
    QString file;
    QStringList arguments;
};

// Starts program under the limits, with output as its standard output and standard error
// nowhere (in a sanitiser build: the program's own). Its standard input is the first of at most
// two inputs' files that is there (a later one is tried where the one before leads to nothing),
// opened by the rules of files::openRegularFile with the bound kMaxPictureFileBytes, and it
// gets that input's arguments. The file is opened on the reader's side, before its program is
// loaded: this process never holds it. Nothing else the program holds goes with the reader.
// Not ok when it was not started; *error says why (the file's error, UnknownFormat, or
// ReaderFailed).
ReaderProcess startReader(const QString& program, const QList<ReaderInput>& inputs, const QStringList& environment,
                          int output, PictureError* error);

// The ended process's status, reaping it: false while it runs.
bool reapReader(const ReaderProcess& process, int* exitCode, bool* crashed);

// Kills the process and all of its group, which is still the reader's while the process has
// not been reaped; it is reaped later, without waiting for it.
void abandonReader(const ReaderProcess& process);

// Kills what is left of a reaped reader's group (something of it still holds its reply open).
void killReaderGroup(pid_t pid);

}  // namespace pictureloader
