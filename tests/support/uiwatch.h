#pragma once

#include <QString>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace testsupport {

// Watches the thread that makes it (the user-interface thread) while it lives: how long the
// program keeps it from coming back to its event loop. Each stretch between two returns to the
// event loop's poll is measured by what the kernel counts for the thread, so that the time a loaded
// machine keeps the thread waiting for a processor, and any pause while it waits in its event
// loop, do not show as the program's doing:
// - busy: the thread's own processor time in the stretch;
// - blocked: the time it spent off the processor and not waiting for one, in a stretch in which
//   it gave the processor up itself (a sleep, a wait on a lock, a pipe or a child).
// Needs Qt's glib event dispatcher (the default). The test's own waits should go through the event
// loop (waitFor below): QTest::qWait sleeps outside it, 10 ms at a time, which counts as blocked. A thread that is held up for ever never
// comes back to fail a check: past kGiveUpMs in one stretch a watchdog ends the test program.
class UiWatch {
public:
    static constexpr qint64 kGiveUpMs = 20000;

    UiWatch();
    ~UiWatch();
    UiWatch(const UiWatch&) = delete;
    UiWatch& operator=(const UiWatch&) = delete;

    // Counts from now on only.
    void restart();
    // Of the stretches so far, the one still open counted up to now:
    // the longest busy and blocked time together, what the window did not answer for;
    qint64 longestStallMs() const;
    // its parts, each the longest of any stretch.
    qint64 longestBusyMs() const;
    qint64 longestBlockedMs() const;
    // The longest time between two ticks of a 10 ms timer, waits for a processor and pauses of
    // the machine included: for reports only.
    qint64 longestGapMs() const;
    QString report() const;

    // Called around the event loop's poll (uiwatch.cpp).
    void stretchEnds();
    void stretchBegins();

private:
    struct Sample {
        qint64 wallNs = 0;
        qint64 cpuNs = 0;
        qint64 waitNs = 0;  // runnable, waiting for a processor
        long gaveUp = 0;    // voluntary context switches
    };
    Sample sample() const;
    struct Stretch {
        qint64 busyNs = 0;
        qint64 blockedNs = 0;
    };
    Stretch measure(const Sample& from, const Sample& to) const;

    int schedstat_ = -1;
    Sample start_;
    bool inPoll_ = false;
    qint64 longestStallNs_ = 0;
    qint64 longestBusyNs_ = 0;
    qint64 longestBlockedNs_ = 0;
    int stretches_ = 0;

    QTimer tick_;
    qint64 lastTickNs_ = 0;
    qint64 longestGapNs_ = 0;

    // For the watchdog: when the open stretch began; 0 while in the poll.
    std::atomic<qint64> heldSinceNs_ = 0;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread watchdog_;
};

// Runs the event loop until done() holds or ms have passed; gives done(). Unlike QTest::qWaitFor,
// the thread waits in the event loop's poll, where a UiWatch does not count it.
bool waitFor(const std::function<bool()>& done, int ms);
// Runs the event loop for ms.
void stayInLoop(int ms);

}  // namespace testsupport
