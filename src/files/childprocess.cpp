/*
 * Runs file-system work in a child process that shares this process's memory, made with clone in
 * the manner of vfork, and reaps that child without blocking the caller. runInChild makes the
 * child on a temporary stack with every signal blocked. It returns the pid and pidfd once the
 * child has exited or loaded a program. On the child's side, childCall, dieWithProgram and
 * openRegularFile make raw system calls only. reapLater collects the child at once if it has
 * ended. Otherwise it uses a socket notifier on the user-interface thread, then a waiting thread
 * beside, and finally a blocking wait.
 */
#include "files/childprocess.h"

#include "files/besidethread.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef P_PIDFD
// The waitid id type for waiting on a pidfd, for headers that lack it.
#define P_PIDFD 3
#endif

namespace files {
namespace {

// Watches ended children on the user-interface thread and reaps them.
class Reaper : public QObject {
public:
    using QObject::QObject;
    void add(int pidfd)
    {
        // The pidfd becomes readable once the child has ended, which fires the notifier.
        auto* n = new QSocketNotifier(pidfd, QSocketNotifier::Read, this);
        connect(n, &QSocketNotifier::activated, this, [n, pidfd] {
            siginfo_t info {};
            // With WNOHANG, a zero si_pid means the child is still running, so it keeps watching.
            // Otherwise the notifier is stopped and deleted later, and the pidfd is closed.
            if (::waitid(idtype_t(P_PIDFD), id_t(pidfd), &info, WEXITED | WNOHANG | __WALL) == 0 && info.si_pid == 0)
                return;  // not gone yet
            n->setEnabled(false);
            n->deleteLater();
            ::close(pidfd);
        });
    }
};

Reaper* reaper()
{
    // The QPointer clears itself if the Reaper dies with the application object, so the next call
    // makes a new one.
    static QPointer<Reaper> r;
    if (!r)
        r = new Reaper(QCoreApplication::instance());
    return r;
}

void waitFor(int pidfd)
{
    // Blocks until the child has ended, reaps it, then closes the pidfd.
    siginfo_t info {};
    ::waitid(idtype_t(P_PIDFD), id_t(pidfd), &info, WEXITED | __WALL);
    ::close(pidfd);
}

}  // namespace

ChildProcess runInChild(int (*childMain)(void*), void* arg)
{
    constexpr size_t kStack = 64 * 1024;
    // A 64 KiB stack is enough for the child, which only makes system calls.
    void* stack = ::mmap(nullptr, kStack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (stack == MAP_FAILED)
        return {};
    sigset_t all, old;
    sigfillset(&all);
    // Every signal is blocked across clone, so no handler of this process runs in the child. The
    // parent's mask is restored right after.
    pthread_sigmask(SIG_SETMASK, &all, &old);
    // The child shares this thread's memory, errno included, so errno is put back after clone
    // returns.
    const int savedErrno = errno;
    int pidfd = -1;
    // CLONE_VFORK holds this thread until the child exits or loads a program. Only then is the
    // stack unmapped below.
    const pid_t pid = ::clone(childMain, static_cast<char*>(stack) + kStack, CLONE_VM | CLONE_VFORK | CLONE_PIDFD,
                              arg, &pidfd);
    errno = savedErrno;
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    ::munmap(stack, kStack);
    // No child was made.
    if (pid <= 0)
        return {};
    return {pid, pidfd};
}

QUORVEL_CHILD_SIDE long childCall(long number, long a, long b, long c, long d, long e)
{
    return ::syscall(number, a, b, c, d, e);
}

QUORVEL_CHILD_SIDE bool dieWithProgram(pid_t program)
{
    // getppid is checked after arming the death signal. If the program died before prctl, no
    // signal would come, and the parent would no longer be program.
    return childCall(SYS_prctl, PR_SET_PDEATHSIG, SIGKILL) == 0 && childCall(SYS_getppid) == program;
}

QUORVEL_CHILD_SIDE FileError openRegularFile(const char* name, long long maxBytes, int* fd)
{
    *fd = -1;
    // Empty: a name that leads to nothing (encodedName).
    if (name[0] == 0)
        return FileError::NotFound;
    // The name is stat'ed first, following links, so a non-regular file is turned away before any
    // open.
    struct stat before {};
    if (childCall(SYS_newfstatat, AT_FDCWD, long(name), long(&before), 0) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileError::NotFound : FileError::Unreadable;
    if (!S_ISREG(before.st_mode))
        return FileError::NotRegularFile;
    // For example, a 1000-byte file with maxBytes 999 is TooLarge.
    if (before.st_size > maxBytes)
        return FileError::TooLarge;
    // O_NONBLOCK: a FIFO put in the file's place in between does not wait for a writer.
    long opened;
    // Retried while a signal interrupts the open.
    do
        opened = childCall(SYS_openat, AT_FDCWD, long(name), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (opened < 0 && errno == EINTR);
    if (opened < 0)
        return FileError::Unreadable;
    struct stat after {};
    // The descriptor must point to the same device and inode that the name did. A swap in between
    // gives NotRegularFile.
    if (childCall(SYS_fstat, opened, long(&after)) != 0 || !S_ISREG(after.st_mode) || after.st_dev != before.st_dev
        || after.st_ino != before.st_ino) {
        childCall(SYS_close, opened);
        return FileError::NotRegularFile;
    }
    *fd = int(opened);
    return FileError::None;
}

void reapLater(int pidfd)
{
    // A negative pidfd means no child was made, so there is nothing to reap.
    if (pidfd < 0)
        return;
    siginfo_t info {};
    // A probe that does not wait; a zero si_pid means the child is still running.
    if (::waitid(idtype_t(P_PIDFD), id_t(pidfd), &info, WEXITED | WNOHANG | __WALL) == 0 && info.si_pid == 0) {
        // Still closing what it opened, perhaps on a share that does not answer: no thread of the
        // caller's waits for that.
        if (runOnProgramThread([pidfd] { reaper()->add(pidfd); }) || runBeside([pidfd] { waitFor(pidfd); }))
            return;
        // Both hand-offs were refused, so this thread waits for the child itself.
        waitFor(pidfd);
        return;
    }
    ::close(pidfd);
}

}  // namespace files
