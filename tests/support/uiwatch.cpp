/*
 * Measures how long the main thread stays away from its event loop. The first watch replaces the
 * poll function of glib's default context, and the last one to go puts the original back. Each
 * poll then closes a stretch of work and each return opens the next; every stretch is split by its
 * samples into time on the processor and time blocked. A 10 ms timer records the longest gap
 * between its ticks, and a watchdog thread ends the process once the thread has been held longer
 * than kGiveUpMs. waitFor and stayInLoop run a local event loop for the tests.
 */
#include "uiwatch.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>

#include <glib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace testsupport {
namespace {

// The watches of the main thread, which alone runs glib's default context.
std::vector<UiWatch*>& watches()
{
    static std::vector<UiWatch*> all;
    return all;
}

GPollFunc unwatchedPoll = nullptr;

gint watchedPoll(GPollFD* fds, guint count, gint timeout)
{
    // Only in the main thread is the thread id equal to the process id; polls of other threads
    // leave the watches alone.
    const bool main = ::gettid() == ::getpid();
    if (main)
        for (UiWatch* w : watches())
            w->stretchEnds();
    const gint result = unwatchedPoll(fds, count, timeout);
    if (main)
        for (UiWatch* w : watches())
            w->stretchBegins();
    return result;
}

qint64 nanoseconds(clockid_t clock)
{
    timespec t {};
    ::clock_gettime(clock, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

UiWatch::UiWatch() : schedstat_(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC))
{
    if (::gettid() != ::getpid())
        qFatal("UiWatch watches the main thread and is made there");
    // Another dispatcher would never show a return to the event loop: every stall would look endless.
    if (!QAbstractEventDispatcher::instance() || !QAbstractEventDispatcher::instance()->inherits("QEventDispatcherGlib"))
        qFatal("UiWatch needs Qt's glib event dispatcher");
    if (watches().empty()) {
        unwatchedPoll = g_main_context_get_poll_func(g_main_context_default());
        g_main_context_set_poll_func(g_main_context_default(), watchedPoll);
    }
    watches().push_back(this);
    restart();

    tick_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick_, &QTimer::timeout, [this] {
        const qint64 now = nanoseconds(CLOCK_MONOTONIC);
        // Ticks are due every 10 ms, so a late one shows how long the loop could not deliver them.
        longestGapNs_ = std::max(longestGapNs_, now - lastTickNs_);
        lastTickNs_ = now;
    });
    tick_.start(10);

    watchdog_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        // The check runs every 500 ms. heldSinceNs_ is 0 while the thread sits in poll, which
        // never counts as held.
        while (!done_.wait_for(lock, std::chrono::milliseconds(500), [this] { return finished_; })) {
            const qint64 since = heldSinceNs_;
            const qint64 held = since ? (nanoseconds(CLOCK_MONOTONIC) - since) / 1000000 : 0;
            if (held > kGiveUpMs)
                qFatal("the user-interface thread has been held up for %lld ms", held);
        }
    });
}

UiWatch::~UiWatch()
{
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    done_.notify_one();
    watchdog_.join();
    watches().erase(std::find(watches().begin(), watches().end(), this));
    if (watches().empty())
        g_main_context_set_poll_func(g_main_context_default(), unwatchedPoll);
    if (schedstat_ >= 0)
        ::close(schedstat_);
}

UiWatch::Sample UiWatch::sample() const
{
    Sample s;
    s.wallNs = nanoseconds(CLOCK_MONOTONIC);
    s.cpuNs = nanoseconds(CLOCK_THREAD_CPUTIME_ID);
    // "time on a processor, time waiting for one, time slices", in nanoseconds. Read without
    // allocating: the file stays bound to the thread that opened it.
    char text[128] = {};
    // The file is read from offset 0 each time, so one open descriptor serves every sample; "1000
    // 250 3" gives 250 as waitNs.
    const ssize_t n = schedstat_ < 0 ? -1 : ::pread(schedstat_, text, sizeof text - 1, 0);
    const char* second = n > 0 ? std::strchr(text, ' ') : nullptr;
    s.waitNs = second ? std::strtoll(second + 1, nullptr, 10) : 0;
    rusage usage {};
    ::getrusage(RUSAGE_THREAD, &usage);
    // Voluntary context switches of this thread.
    s.gaveUp = usage.ru_nvcsw;
    return s;
}

UiWatch::Stretch UiWatch::measure(const Sample& from, const Sample& to) const
{
    Stretch s;
    s.busyNs = to.cpuNs - from.cpuNs;
    // A pause of the machine while the thread runs or waits for a processor is no reason for it
    // to give the processor up: only a stretch in which it did may count its time off.
    if (to.gaveUp > from.gaveUp)
        s.blockedNs = std::max<qint64>(0, (to.wallNs - from.wallNs) - s.busyNs - (to.waitNs - from.waitNs));
    return s;
}

void UiWatch::restart()
{
    longestStallNs_ = longestBusyNs_ = longestBlockedNs_ = 0;
    stretches_ = 0;
    longestGapNs_ = 0;
    start_ = sample();
    lastTickNs_ = start_.wallNs;
    inPoll_ = false;
    heldSinceNs_ = start_.wallNs;
}

void UiWatch::stretchEnds()
{
    // A second end without a begin in between has no stretch to close.
    if (inPoll_)
        return;
    const Stretch s = measure(start_, sample());
    longestBusyNs_ = std::max(longestBusyNs_, s.busyNs);
    longestBlockedNs_ = std::max(longestBlockedNs_, s.blockedNs);
    longestStallNs_ = std::max(longestStallNs_, s.busyNs + s.blockedNs);
    ++stretches_;
    inPoll_ = true;
    heldSinceNs_ = 0;
}

void UiWatch::stretchBegins()
{
    start_ = sample();
    inPoll_ = false;
    heldSinceNs_ = start_.wallNs;
}

qint64 UiWatch::longestStallMs() const
{
    // A stretch still running when asked is counted too, so a test sees a stall while it lasts.
    const Stretch open = inPoll_ ? Stretch {} : measure(start_, sample());
    return std::max(longestStallNs_, open.busyNs + open.blockedNs) / 1000000;
}

qint64 UiWatch::longestBusyMs() const
{
    const Stretch open = inPoll_ ? Stretch {} : measure(start_, sample());
    return std::max(longestBusyNs_, open.busyNs) / 1000000;
}

qint64 UiWatch::longestBlockedMs() const
{
    const Stretch open = inPoll_ ? Stretch {} : measure(start_, sample());
    return std::max(longestBlockedNs_, open.blockedNs) / 1000000;
}

qint64 UiWatch::longestGapMs() const
{
    // The time since the last tick already counts as a gap.
    return std::max(longestGapNs_, nanoseconds(CLOCK_MONOTONIC) - lastTickNs_) / 1000000;
}

QString UiWatch::report() const
{
    return QStringLiteral("longest stall %1 ms (busy %2 ms, blocked %3 ms, over %4 returns to the event loop; "
                          "%5 ms between ticks)")
        .arg(longestStallMs())
        .arg(longestBusyMs())
        .arg(longestBlockedMs())
        .arg(stretches_)
        .arg(longestGapMs());
}

bool waitFor(const std::function<bool()>& done, int ms)
{
    // No event loop runs when the condition already holds.
    if (done())
        return true;
    QEventLoop loop;
    QTimer check;
    check.setTimerType(Qt::PreciseTimer);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(10);
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    // The condition is checked once more after the loop, so the result is its state whether the
    // loop quit by the check or by the time-out.
    return done();
}

void stayInLoop(int ms)
{
    QEventLoop loop;
    // Lets events be handled for ms milliseconds instead of sleeping through them.
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace testsupport
