#include "pictureloader/readerprocess.h"

#include "files/childprocess.h"
#include "pictureloader/picturefile.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#ifndef P_PIDFD
#define P_PIDFD 3
#endif

// The reader's side runs on the program's memory until its program is loaded
// (files::runInChild): only system calls are made there.
#define CHILD_SIDE QUORVEL_CHILD_SIDE

namespace pictureloader {
namespace {

constexpr int kMaxInputs = 2;

// What the reader's side needs, all made beforehand; it reports the step that failed.
struct Setup {
    const char* path;
    const char* inputs[kMaxInputs];
    char* const* argv[kMaxInputs];  // null: a file the reader does not read
    int inputCount;
    char* const* envp;
    int output, errors;  // errors < 0: keep standard error
    pid_t program;
    int failedStep;
    int failedErrno;
    files::FileError fileError;
    bool unknownFormat;
};

constexpr int kFileStep = 8;

// The kernel's struct sigaction on Linux (x86_64 and aarch64), for SIG_DFL and SIG_IGN only.
struct KernelSigaction {
    void (*handler)(int);
    unsigned long flags;
    void (*restorer)();
    unsigned long mask;
};

CHILD_SIDE long sys(long number, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0)
{
    return files::childCall(number, a, b, c, d, e);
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
    // It dies with the program, even when the program is killed, also while the file's share
    // holds it.
    if (!files::dieWithProgram(s->program))
        childFailed(s, 2);
    // The learner's file is opened here, so that only this process waits for a share that does
    // not answer, and the program never holds it. A later name is tried where the one before
    // leads to nothing.
    int input = -1, chosen = 0;
    for (; chosen < s->inputCount; ++chosen) {
        s->fileError = files::openRegularFile(s->inputs[chosen], kMaxPictureFileBytes, &input);
        if (s->fileError != files::FileError::NotFound)
            break;
    }
    if (s->fileError != files::FileError::None)
        childFailed(s, kFileStep);
    if (!s->argv[chosen]) {
        s->unknownFormat = true;
        childFailed(s, kFileStep);
    }
    if (!moveTo(input, STDIN_FILENO) || !moveTo(s->output, STDOUT_FILENO)
        || (s->errors >= 0 && !moveTo(s->errors, STDERR_FILENO)))
        childFailed(s, 1);
    // Nothing else the program holds goes with it.
    if (sys(SYS_close_range, 3, long(~0U), CLOSE_RANGE_CLOEXEC) != 0)
        for (int fd = 3; fd < 4096; ++fd)
            sys(SYS_fcntl, fd, F_SETFD, FD_CLOEXEC);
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
    sys(SYS_execve, long(s->path), long(s->argv[chosen]), long(s->envp));
    childFailed(s, 7);
}

}  // namespace

ReaderProcess startReader(const QString& program, const QList<ReaderInput>& inputs, const QStringList& environment,
                          int output, PictureError* error)
{
    *error = PictureError::ReaderFailed;
    if (inputs.isEmpty() || inputs.size() > kMaxInputs)
        return {};
    // Everything the reader's side needs is made here: it may only make system calls.
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> names;
    for (const ReaderInput& input : inputs)
        names.push_back(files::encodedName(input.file));
    std::vector<QByteArray> environmentStrings;
    std::vector<char*> envp;
    for (const QString& e : environment)
        environmentStrings.push_back(e.toLocal8Bit());
    for (QByteArray& e : environmentStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::vector<QByteArray>> argumentStrings(size_t(inputs.size()));
    std::vector<std::vector<char*>> argv(size_t(inputs.size()));

    Setup setup {};
    setup.path = path.constData();
    setup.inputCount = int(inputs.size());
    setup.envp = envp.data();
    setup.output = output;
    setup.program = ::getpid();
    setup.fileError = files::FileError::NotFound;
    for (size_t i = 0; i < size_t(inputs.size()); ++i) {
        setup.inputs[i] = names[i].constData();
        if (inputs[qsizetype(i)].arguments.isEmpty())
            continue;
        argumentStrings[i].push_back(path);
        for (const QString& a : inputs[qsizetype(i)].arguments)
            argumentStrings[i].push_back(a.toLocal8Bit());
        for (QByteArray& a : argumentStrings[i])
            argv[i].push_back(a.data());
        argv[i].push_back(nullptr);
        setup.argv[i] = argv[i].data();
    }
    // In a sanitiser build, their reports show with the program's.
    setup.errors = kSanitizedBuild ? -1 : ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (!kSanitizedBuild && setup.errors < 0)
        return {};
    // Like vfork: this thread goes on once the reader's program is loaded, or it failed.
    const files::ChildProcess child = files::runInChild(childMain, &setup);
    if (setup.errors >= 0)
        ::close(setup.errors);
    if (!child.ok())
        return {};
    if (setup.failedStep != 0) {
        // It may still be closing the file, on a share that does not answer.
        files::reapLater(child.pidfd);
        if (setup.failedStep == kFileStep)
            *error = setup.unknownFormat ? PictureError::UnknownFormat : pictureError(setup.fileError);
        return {};
    }
    *error = PictureError::None;
    return {child.pid, child.pidfd};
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
    files::reapLater(process.pidfd);
}

void killReaderGroup(pid_t pid) { ::kill(-pid, SIGKILL); }

}  // namespace pictureloader
