#pragma once

#include "pictureloader/picturereading.h"
#include "runqueuewait.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

namespace auxiliary {
class FormQuorBilder;
}

// Helpers for the tests of the picture reader: which reader runs, whether the window keeps
// answering meanwhile, and what is left running after.
namespace testsupport {

// The longest the window may go without answering while a reader works, less the time a
// loaded machine keeps it waiting for a processor (UiWatch). What the program does on its
// thread meanwhile (starting the reader, about a millisecond; taking the reply and painting
// it, a few more) stayed under 50 ms in every test here; the rest is room for the pauses of a
// virtual machine, which its kernel cannot see (up to 110 ms measured on a loaded one, 173 ms
// once in CI, which is why a stall counts only when it comes back: runOwnPictureAnswering,
// leastStall). With the sanitisers, whose allocator hands freed memory back in batches on the
// thread that frees next, up to 182 ms were measured on a loaded machine.
inline constexpr qint64 kLongestStallMs = pictureloader::kSanitizedBuild ? 300 : 150;
// The notice comes at the reader's deadline at the latest, give or take a loaded machine.
inline constexpr int kNoticeWithinMs = pictureloader::PictureReading::kDeadlineMs + 1500;
// What the program may keep of one reply (a part as large as the offscreen screen, 1.9 MiB)
// with what Qt allocates around it; a picture decoded here would take hundreds.
inline constexpr double kMaxGrowthMiB = 24;

// The picture reader of this build, the one that fails on request (fakereader.cpp), and the
// one that tries to get out of its confinement (escapingreader.cpp).
QString realPictureReader();
QString fakePictureReader();
QString escapingPictureReader();

// Another reader program while it lives; the real reader of this build again after.
class ReaderForTest {
public:
    ReaderForTest(const QString& program, const QStringList& arguments = {});
    ~ReaderForTest();
    ReaderForTest(const ReaderForTest&) = delete;
    ReaderForTest& operator=(const ReaderForTest&) = delete;
};

// Ticks every 10 ms on the user-interface thread while it lives: the longest time between two
// ticks tells how long the window did not answer. A loaded machine keeps the thread waiting
// for a processor now and then; that time, which the kernel counts for the thread, is told
// apart, so that a bound on the rest holds on any machine.
class UiWatch {
public:
    UiWatch();
    // Counts from now on only.
    void restart();
    // The longest time between two ticks, all of it.
    qint64 longestGapMs() const { return longest_; }
    // The same less the time the thread was waiting for a processor: what the program did.
    qint64 longestStallMs() const { return longestStall_; }
    QString report() const;

private:
    RunQueueWait waited_;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 lastWaitMs_ = 0;
    qint64 longest_ = 0;
    qint64 longestStall_ = 0;
};

// Paints window and what it holds now, so that the first paint of a window just shown, with
// its thumbnails, is not counted as a stall of what follows.
void settle(QWidget* window);

// Every process this one started, or that something it started started, and that is still
// there: running, stopped, or ended but never reaped (a reader, or whatever made a session of
// its own). What left its reader's group or session is counted too: this process adopts it
// when its parent ends.
QList<qint64> runningChildren();
// The resident memory of this process, in MiB.
double residentMiB();

class ScriptedDialogs;

// What one own-picture command did: the button clicked, the input box answered with a path,
// then everything until its notice.
struct OwnPictureRun {
    bool read = false;  // a reader was started, and it reported
    pictureloader::PictureError error = pictureloader::PictureError::None;
    QString diagnosis;     // the reading's, when it failed
    qint64 noticeMs = -1;  // from the click to the notice; -1: none came
    qint64 stallMs = 0;    // UiWatch's, over the same time
    qint64 gapMs = 0;
    double growthMiB = 0;  // of this process's resident memory
    QString earlierStalls;  // of the runs before, when the window stalled in them
    QString report() const;
};
// Waits at most waitMs for the notice. The window should have painted already (settle).
OwnPictureRun runOwnPicture(auxiliary::FormQuorBilder* window, ScriptedDialogs& dialogs, const QString& path,
                            int waitMs);

// Runs the command again, up to tries times in all, while the window stalled longer than
// kLongestStallMs: a pause of the machine seldom comes back at the same moment, a wait of the
// program always does. Only the last run's boxes stay in dialogs.shown; its report names the
// stalls before it. beforeRun, when given, comes before each run (to take what the last run
// must be compared with, as an earlier run may have shown the picture already).
OwnPictureRun runOwnPictureAnswering(auxiliary::FormQuorBilder* window, ScriptedDialogs& dialogs,
                                     const QString& path, int waitMs,
                                     const std::function<void()>& beforeRun = {}, int tries = 3);

// The same for any stretch of work watched by a UiWatch: run(watch) does it once and gives
// true when it could be done again. Gives the last watch's longest stall.
qint64 leastStall(const std::function<bool(UiWatch&)>& run, QString* report, int tries = 3);

}  // namespace testsupport
