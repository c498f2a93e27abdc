/*
 * Mounts a FUSE share served by a helper daemon over a temporary folder of copied files. Tests can
 * then wait until the daemon holds a call and check whether this thread's event loop keeps running
 * meanwhile. The constructor copies the files, starts the daemon with the mount point, the source
 * folder and the hang specs, and polls /proc/self/mountinfo until the mount appears. release()
 * kills the daemon, waits for or forces the unmount, and reaps the unmount helper this process
 * adopts. The destructor calls it, and released_ makes it run once.
 */
#include "stuckshare.h"

#include <QCoreApplication>
#include <QDir>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>

namespace testsupport {
namespace {

bool isMounted(const QString& path)
{
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly))
        return false;
    const QByteArray target = QFile::encodeName(path);
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // Field 4 of a mountinfo line is the mount point, so an exact match means something is
        // mounted at path.
        if (fields.size() > 4 && fields[4] == target)
            return true;
    }
    return false;
}

// Lets the event loop run until done() or ms have passed.
// The processes whose parent is pid (the share's unmount helper).
QList<pid_t> childrenOf(qint64 pid)
{
    QList<pid_t> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // Cut after the last ')' as in /proc/PID/stat, so rest[1] is the parent pid.
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1 && rest[1].toLongLong() == pid)
            found << pid_t(entry.toInt());
    }
    return found;
}

// Checks done before the deadline in each round, so true at expiry still wins; each round takes
// events for up to 20 ms, then sleeps 5 ms.
bool spinUntil(const std::function<bool()>& done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace

bool StuckShare::available() { return QFileInfo::exists(QStringLiteral("/dev/fuse")); }

StuckShare::StuckShare(const QList<std::pair<QString, QString>>& files, const QStringList& hangs)
{
    // A temporary folder that failed leaves error_ set and no daemon started.
    if (!folder_.isValid() || !mount_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return;
    }
    for (const auto& [name, from] : files) {
        if (!QFile::copy(from, folder_.filePath(name))) {
            error_ = QStringLiteral("could not copy %1").arg(from);
            return;
        }
    }
    daemon_.setProcessChannelMode(QProcess::SeparateChannels);
    daemon_.start(QStringLiteral(QUORVEL_STUCKSHARE), QStringList{mount_.path(), folder_.path()} + hangs);
    if (!daemon_.waitForStarted(10000)) {
        error_ = QStringLiteral("stuck_share did not start: ") + daemon_.errorString();
        return;
    }
    // Polling stops early when the daemon exits; the second isMounted tells a mount from an exit
    // or a timeout.
    mounted_ = spinUntil([this] { return isMounted(mount_.path()) || daemon_.state() != QProcess::Running; }, 10000)
               && isMounted(mount_.path());
    if (!mounted_) {
        error_ = QStringLiteral("not mounted: ") + QString::fromLocal8Bit(daemon_.readAllStandardError());
        // Kills the daemon if it still runs; mounted_ is false, so no unmount is tried.
        release();
    }
}

StuckShare::~StuckShare() { release(); }

bool StuckShare::waitStuck(int ms)
{
    QByteArray said;
    spinUntil(
        [&] {
            // said gathers output across rounds, so "stuck " split between two reads is still
            // found; stuck_ once true stays true across calls.
            said += daemon_.readAllStandardOutput();
            stuck_ = stuck_ || said.contains("stuck ");
            return stuck_;
        },
        ms);
    return stuck_;
}

void StuckShare::release()
{
    if (released_)
        return;
    released_ = true;
    // The helper that unmounts the share once the daemon is gone comes to the test as its
    // orphan (the test adopts orphans): it is reaped here, as init would.
    const QList<pid_t> helpers = daemon_.state() != QProcess::NotRunning ? childrenOf(daemon_.processId()) : QList<pid_t>();
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
    if (!mounted_)
        return;
    // The kernel's helper unmounts a share whose daemon has gone; should it not, we do.
    if (!spinUntil([this] { return !isMounted(mount_.path()); }, 5000)) {
        const QByteArray target = QFile::encodeName(mount_.path());
        // Lazy detach first; if that is refused, fusermount3 -u -z detaches it as the user.
        if (::umount2(target.constData(), MNT_DETACH) != 0)
            QProcess::execute(QStringLiteral("fusermount3"),
                              {QStringLiteral("-u"), QStringLiteral("-z"), mount_.path()});
    }
    mounted_ = false;
    for (const pid_t helper : helpers)
        spinUntil([helper] { return ::waitpid(helper, nullptr, WNOHANG) != 0; }, 5000);
}

bool StuckShare::answersWhileStuck(const std::function<void()>& action)
{
    const qint64 pid = daemon_.processId();
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::atomic<bool> fired = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        // The predicate makes a notify that comes before the wait still end it.
        if (!wake.wait_for(lock, std::chrono::seconds(20), [&] { return done; })) {
            fired = true;
            ::kill(pid_t(pid), SIGKILL);
        }
    });
    action();
    const bool held = waitStuck(20000);
    bool delivered = false;
    // A zero timer is delivered only through the event loop, so delivered shows the loop ran while
    // the share held.
    QTimer::singleShot(0, [&] { delivered = true; });
    spinUntil([&] { return delivered; }, 20000);
    // The daemon still running means the watchdog did not kill it and the call may still be held.
    const bool stillHeld = daemon_.state() == QProcess::Running;
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    wake.notify_all();
    watchdog.join();
    return held && delivered && stillHeld && !fired;
}

char mainThreadState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(") ");
    // The state is the first character after the last ") ": "42 (x) D ..." gives 'D'; 0 when the
    // process is gone or the line is cut short.
    return close < 0 || close + 2 >= line.size() ? 0 : line[close + 2];
}

}  // namespace testsupport
