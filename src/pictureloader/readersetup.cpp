#include "pictureloader/readersetup.h"

#include "pictureloader/pictureloader.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QThreadPool>

#include <fontconfig/fontconfig.h>
#include <seccomp.h>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define QUORVEL_SANITIZED_READER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVEL_SANITIZED_READER 1
#endif
#endif
#ifdef QUORVEL_SANITIZED_READER
#include <sanitizer/common_interface_defs.h>
#endif

namespace pictureloader {
namespace {

// Decodes a tiny picture of each raster format, so that the decoders' plugins and libraries
// are loaded now, while files can still be opened.
void loadDecoders()
{
    QImage tiny(2, 2, QImage::Format_RGB32);
    tiny.fill(Qt::gray);
    const pictures::Screen screen{{8, 8}, 1.0, 96.0};
    for (const char* format : {"bmp", "jpg", "png", "ico"}) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, format).write(tiny);
        decodePart(buffer.data(), QLatin1String(format), screen);
    }
}

// Every face a drawing names resolves to Liberation Sans, read from the program's own data:
// fontconfig gets a configuration without a single folder, so that no font file is ever
// looked for. Regular and bold are drawn once, which makes their engines ready.
void loadFonts()
{
    for (const char* file : {":/readerfonts/LiberationSans-Regular.ttf", ":/readerfonts/LiberationSans-Bold.ttf"}) {
        QFile f{QString::fromLatin1(file)};
        if (f.open(QIODevice::ReadOnly))
            QFontDatabase::addApplicationFontFromData(f.readAll());
    }
    QImage image(32, 16, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    for (const QFont::Weight weight : {QFont::Normal, QFont::Bold}) {
        QFont font(QStringLiteral("Arial"));
        font.setWeight(weight);
        font.setPixelSize(12);
        painter.setFont(font);
        painter.drawText(QPointF(0, 12), QStringLiteral("Ag"));
    }
}

// Landlock's interface as of its sixth version, newer than the system's headers may be.
struct LandlockRuleset {
    uint64_t handledAccessFs;
    uint64_t handledAccessNet;
    uint64_t scoped;
};
constexpr unsigned kLandlockVersion = 1U << 0;

constexpr uint64_t kLandlockExecute = 1ULL << 0;
constexpr uint64_t kLandlockReadFile = 1ULL << 2;
constexpr uint64_t kLandlockReadDir = 1ULL << 3;

bool restrict(const LandlockRuleset& rules, size_t size)
{
    const int ruleset = int(::syscall(SYS_landlock_create_ruleset, &rules, size, 0));
    if (ruleset < 0)
        return false;
    const bool done = ::syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    ::close(ruleset);
    return done;
}

long landlockVersion() { return ::syscall(SYS_landlock_create_ruleset, nullptr, 0, kLandlockVersion); }

// Every right on files of the kernel's first version, the later ones as far as it knows them.
uint64_t fileRights(long abi)
{
    uint64_t rights = (1ULL << 13) - 1;
    if (abi >= 2)
        rights |= 1ULL << 13;  // refer
    if (abi >= 3)
        rights |= 1ULL << 14;  // truncate
    return rights;
}

// While it sets up, the reader reads what it needs but writes nowhere, whatever Qt or a
// library would keep (a runtime folder, a cache).
void forbidWriting()
{
    const long abi = landlockVersion();
    if (abi < 1)
        return;
    LandlockRuleset rules{};
    rules.handledAccessFs = fileRights(abi) & ~(kLandlockExecute | kLandlockReadFile | kLandlockReadDir);
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    restrict(rules, sizeof rules.handledAccessFs);
}

bool landlock()
{
    const long abi = landlockVersion();
    if (abi < 1)
        return false;
    LandlockRuleset rules{};
    // Every right on files the kernel knows of, and no path it is granted on.
    rules.handledAccessFs = fileRights(abi);
    if (abi >= 5)
        rules.handledAccessFs |= 1ULL << 15;  // ioctl on devices
    size_t size = sizeof rules.handledAccessFs;
    if (abi >= 4) {
        rules.handledAccessNet = (1ULL << 0) | (1ULL << 1);  // TCP bind, connect
        size = offsetof(LandlockRuleset, scoped);
    }
    if (abi >= 6) {
        rules.scoped = (1ULL << 0) | (1ULL << 1);  // abstract unix sockets, signals
        size = sizeof rules;
    }
    return restrict(rules, size);
}

bool seccomp()
{
    scmp_filter_ctx filter = ::seccomp_init(SCMP_ACT_ERRNO(EPERM));
    if (!filter)
        return false;
    // Qt's threads, started before, are held to it as well.
    bool ok = ::seccomp_attr_set(filter, SCMP_FLTATR_CTL_TSYNC, 1) == 0;
    auto allow = [&](int call, std::initializer_list<scmp_arg_cmp> args = {}) {
        ok = ok && ::seccomp_rule_add_array(filter, SCMP_ACT_ALLOW, call, unsigned(args.size()), args.begin()) == 0;
    };
    // Computing, memory, time, threads' own business, and the ends of the process.
    for (const int call :
         {SCMP_SYS(read), SCMP_SYS(readv), SCMP_SYS(pread64), SCMP_SYS(write), SCMP_SYS(writev), SCMP_SYS(lseek),
          SCMP_SYS(close), SCMP_SYS(fstat), SCMP_SYS(brk), SCMP_SYS(mmap), SCMP_SYS(munmap), SCMP_SYS(mremap),
          SCMP_SYS(mprotect), SCMP_SYS(madvise), SCMP_SYS(futex), SCMP_SYS(set_robust_list), SCMP_SYS(rseq),
          SCMP_SYS(sched_yield), SCMP_SYS(sched_getaffinity), SCMP_SYS(getpid), SCMP_SYS(gettid), SCMP_SYS(getppid),
          SCMP_SYS(getuid), SCMP_SYS(geteuid), SCMP_SYS(getgid), SCMP_SYS(getegid), SCMP_SYS(clock_gettime),
          SCMP_SYS(clock_getres), SCMP_SYS(gettimeofday), SCMP_SYS(clock_nanosleep), SCMP_SYS(nanosleep),
          SCMP_SYS(rt_sigaction), SCMP_SYS(rt_sigprocmask), SCMP_SYS(rt_sigreturn), SCMP_SYS(sigaltstack),
          SCMP_SYS(restart_syscall), SCMP_SYS(getrandom), SCMP_SYS(poll), SCMP_SYS(ppoll), SCMP_SYS(getrusage),
          SCMP_SYS(exit), SCMP_SYS(exit_group)})
        if (call >= 0)
            allow(call);
    // Facts about descriptors it holds, never about a path.
    allow(SCMP_SYS(newfstatat), {SCMP_A3(SCMP_CMP_MASKED_EQ, AT_EMPTY_PATH, AT_EMPTY_PATH)});
    allow(SCMP_SYS(statx), {SCMP_A2(SCMP_CMP_MASKED_EQ, AT_EMPTY_PATH, AT_EMPTY_PATH)});
    for (const int command : {F_GETFD, F_SETFD, F_GETFL, F_SETFL})
        allow(SCMP_SYS(fcntl), {SCMP_A1(SCMP_CMP_EQ, scmp_datum_t(command))});
    // Its own limits, read only.
    allow(SCMP_SYS(prlimit64), {SCMP_A0(SCMP_CMP_EQ, 0), SCMP_A2(SCMP_CMP_EQ, 0)});
    for (const int option : {PR_SET_NAME, PR_GET_NAME})
        allow(SCMP_SYS(prctl), {SCMP_A0(SCMP_CMP_EQ, scmp_datum_t(option))});
    // Threads, never a process: glibc tries clone3 first and falls back to clone, whose flags
    // can be checked.
    allow(SCMP_SYS(clone), {SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, CLONE_THREAD)});
    // A thread Qt starts for a large picture's scaling gets an event dispatcher, which wakes
    // itself through an eventfd: a counter that leads nowhere.
    allow(SCMP_SYS(eventfd2));
    ok = ok && ::seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0) == 0;
    // Signals to itself only (abort, a sanitiser's report).
    const auto self = scmp_datum_t(::getpid());
    allow(SCMP_SYS(kill), {SCMP_A0(SCMP_CMP_EQ, self)});
    allow(SCMP_SYS(tgkill), {SCMP_A0(SCMP_CMP_EQ, self)});
#ifdef QUORVEL_SANITIZED_READER
    // The sanitisers test whether memory can be read through a pipe of their own.
    allow(SCMP_SYS(pipe2));
    allow(SCMP_SYS(pipe));
#endif
    // No terminal request: what isatty() asks fails as on a file.
    ok = ok && ::seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOTTY), SCMP_SYS(ioctl), 0) == 0;
    ok = ok && ::seccomp_load(filter) == 0;
    ::seccomp_release(filter);
    return ok;
}

}  // namespace

std::unique_ptr<QGuiApplication> setUpReader()
{
    // There is no window to show, whatever the environment says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    forbidWriting();
    FcConfigSetCurrent(FcConfigCreate());
    static int argc = 1;
    static char name[] = "quorvel-picturereader";
    static char* argv[] = {name, nullptr};
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    // One core: the CPU limit then bounds the wall time as well, and the machine stays free.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    loadDecoders();
    loadFonts();
    return app;
}

Confinement confineReader()
{
#ifdef QUORVEL_SANITIZED_READER
    // The sanitisers keep the memory map they need for a report from now on.
    __sanitizer_sandbox_on_notify(nullptr);
#endif
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    Confinement c;
    c.landlock = landlock();
    c.seccomp = seccomp();
    return c;
}

}  // namespace pictureloader
