#include "pictureloader/readerprocess.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#ifndef P_PIDFD
#define P_PIDFD 3
#endif

// The reader's side runs on the program's memory until its program is loaded: the sanitisers
// must not touch their state from there, and only system calls are made.
#define CHILD_SIDE __attribute__((no_sanitize("address", "undefined"), noinline))

namespace pictureloader {
namespace {

// What the reader's side needs, all made beforehand; it reports the step that failed.
struct Setup {
    const char* path;
    char* const* argv;
    char* const* envp;
    int input, output, errors;  // errors < 0: keep standard error
    pid_t program;
    int failedStep;
    int failedErrno;
};

// The kernel's struct sigaction on Linux (x86_64 and aarch64), for SIG_DFL and SIG_IGN only.
struct KernelSigaction {
    void (*handler)(int);
    unsigned long flags;
    void (*restorer)();
    unsigned long mask;
};

CHILD_SIDE long sys(long number, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0)
{
    return ::syscall(number, a, b, c, d, e);
}

CHILD_SIDE [[noreturn]] void childFailed(Setup* s, int step)
{
    s->failedStep = step;
    s->failedErrno = errno;
    sys(SYS_exit, 127);
    __builtin_unreachable();
}

CHILD_SIDE bool moveTo(int fd, int target)
{
    if (fd == target)
        return sys(SYS_fcntl, fd, F_SETFD, 0) == 0;
    return sys(SYS_dup3, fd, target, 0) == target;
}

// Lowers a limit to at most value, soft and hard; soft may be lower still.
CHILD_SIDE bool lower(int resource, rlim_t hard, rlim_t soft)
{
    rlimit old {};
    if (sys(SYS_prlimit64, 0, resource, 0, long(&old)) != 0)
        return false;
    rlimit now {};
    now.rlim_max = old.rlim_max == RLIM_INFINITY || old.rlim_max > hard ? hard : old.rlim_max;
    now.rlim_cur = soft < now.rlim_max ? soft : now.rlim_max;
    return sys(SYS_prlimit64, 0, resource, long(&now), 0) == 0;
}

CHILD_SIDE int childMain(void* arg)
{
    Setup* s = static_cast<Setup*>(arg);
    if (!moveTo(s->input, STDIN_FILENO) || !moveTo(s->output, STDOUT_FILENO)
        || (s->errors >= 0 && !moveTo(s->errors, STDERR_FILENO)))
        childFailed(s, 1);
    // Nothing else the program holds goes with it.
    if (sys(SYS_close_range, 3, long(~0U), CLOSE_RANGE_CLOEXEC) != 0)
        for (int fd = 3; fd < 4096; ++fd)
            sys(SYS_fcntl, fd, F_SETFD, FD_CLOEXEC);
    // It dies with the program, even when the program is killed.
    if (sys(SYS_prctl, PR_SET_PDEATHSIG, SIGKILL) != 0 || sys(SYS_getppid) != s->program)
        childFailed(s, 2);
    // A session of its own, so that stopping its group stops whatever it started too, and
    // without a controlling terminal; no folder of the learner's as its own.
    if (sys(SYS_prctl, PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || sys(SYS_setsid) != sys(SYS_getpid)
        || sys(SYS_chdir, long("/")) != 0)
        childFailed(s, 3);
    // A user namespace of its own where the kernel lets it make one: the reader then holds no
    // capability (not even when the program runs as root), and the process limit counts only
    // its own processes, not all of the learner's, so that it can be small.
    const bool ownUsers = sys(SYS_unshare, CLONE_NEWUSER) == 0;
    // The program's handlers mean nothing there. A write past the file-size limit fails
    // instead of ending the reader.
    for (int sig = 1; sig < 65; ++sig) {
        if (sig == SIGKILL || sig == SIGSTOP)
            continue;
        KernelSigaction action {};
        action.handler = sig == SIGXFSZ ? SIG_IGN : SIG_DFL;
        sys(SYS_rt_sigaction, sig, long(&action), 0, 8);
    }
    if (!lower(RLIMIT_CPU, kReaderCpuSeconds + 1, kReaderCpuSeconds) || !lower(RLIMIT_FSIZE, 0, 0)
        || !lower(RLIMIT_CORE, 0, 0) || !lower(RLIMIT_NOFILE, kReaderDescriptors, kReaderDescriptors)
        || (ownUsers && !lower(RLIMIT_NPROC, kReaderProcesses, kReaderProcesses)))
        childFailed(s, 4);
    if (!kSanitizedBuild && !lower(RLIMIT_AS, rlim_t(kReaderAddressSpace), rlim_t(kReaderAddressSpace)))
        childFailed(s, 5);
    const unsigned long none = 0;
    if (sys(SYS_rt_sigprocmask, SIG_SETMASK, long(&none), 0, 8) != 0)
        childFailed(s, 6);
    sys(SYS_execve, long(s->path), long(s->argv), long(s->envp));
    childFailed(s, 7);
}

class Reaper : public QObject {
public:
    using QObject::QObject;
    void add(int pidfd)
    {
        auto* n = new QSocketNotifier(pidfd, QSocketNotifier::Read, this);
        connect(n, &QSocketNotifier::activated, this, [n, pidfd] {
            siginfo_t info {};
            if (::waitid(idtype_t(P_PIDFD), id_t(pidfd), &info, WEXITED | WNOHANG | __WALL) == 0 && info.si_pid == 0)
                return;  // not gone yet
            n->setEnabled(false);
            n->deleteLater();
            ::close(pidfd);
        });
    }
};

}  // namespace

ReaderProcess startReader(const QString& program, const QStringList& arguments, const QStringList& environment,
                          int input, int output)
{
    // Everything the reader's side needs is made here: it may only make system calls.
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> strings;
    strings.push_back(path);
    for (const QString& a : arguments)
        strings.push_back(a.toLocal8Bit());
    const size_t argc = strings.size();
    for (const QString& e : environment)
        strings.push_back(e.toLocal8Bit());
    std::vector<char*> argv, envp;
    for (size_t i = 0; i < strings.size(); ++i)
        (i < argc ? argv : envp).push_back(strings[i].data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    // In a sanitiser build, their reports show with the program's.
    const int errors = kSanitizedBuild ? -1 : ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (!kSanitizedBuild && errors < 0)
        return {};
    Setup setup {path.constData(), argv.data(), envp.data(), input, output, errors, ::getpid(), 0, 0};
    constexpr size_t kStack = 64 * 1024;
    void* stack = ::mmap(nullptr, kStack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    ReaderProcess process;
    if (stack != MAP_FAILED) {
        // No handler of the program may run on the reader's side; it sets its own mask.
        sigset_t all, old;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &old);
        const int savedErrno = errno;
        int pidfd = -1;
        // Like vfork: this thread goes on once the reader's program is loaded, or it failed.
        const pid_t pid = ::clone(childMain, static_cast<char*>(stack) + kStack, CLONE_VM | CLONE_VFORK | CLONE_PIDFD,
                                  &setup, &pidfd);
        errno = savedErrno;
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
        ::munmap(stack, kStack);
        if (pid > 0)
            process = {pid, pidfd};
    }
    if (errors >= 0)
        ::close(errors);
    if (process.ok() && setup.failedStep != 0) {
        siginfo_t info {};
        ::waitid(idtype_t(P_PIDFD), id_t(process.pidfd), &info, WEXITED | __WALL);
        ::close(process.pidfd);
        return {};
    }
    return process;
}

bool reapReader(const ReaderProcess& process, int* exitCode, bool* crashed)
{
    siginfo_t info {};
    if (::waitid(idtype_t(P_PIDFD), id_t(process.pidfd), &info, WEXITED | WNOHANG | __WALL) != 0) {
        if (errno != ECHILD)
            return false;
        // Reaped by someone else: how it ended is unknown.
        *exitCode = -1;
        *crashed = true;
        ::close(process.pidfd);
        return true;
    }
    if (info.si_pid == 0)
        return false;
    *crashed = info.si_code != CLD_EXITED;
    *exitCode = info.si_status;
    ::close(process.pidfd);
    return true;
}

void abandonReader(const ReaderProcess& process)
{
    if (!process.ok())
        return;
    ::kill(-process.pid, SIGKILL);
    ::syscall(SYS_pidfd_send_signal, process.pidfd, SIGKILL, nullptr, 0);
    static QPointer<Reaper> reaper;
    if (!reaper && QCoreApplication::instance())
        reaper = new Reaper(QCoreApplication::instance());
    if (reaper)
        reaper->add(process.pidfd);
}

void killReaderGroup(pid_t pid) { ::kill(-pid, SIGKILL); }

}  // namespace pictureloader
