#pragma once

#include "pictureloader/picturereading.h"
#include "uiwatch.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace auxiliary {
class FormQuorBilder;
}

// Helpers for the tests of the picture reader: which reader runs, whether the window keeps
// answering meanwhile, and what is left running after.
namespace testsupport {

// The longest the program may keep the window from its event loop at a stretch while a reader
// works (UiWatch), by what the thread does and by what it waits for. What it does (starting the
// reader, taking a piece of its reply, setting and painting the picture) is counted in its own
// processor time, which a loaded machine does not lengthen: under 25 ms here, also on a loaded
// machine, and under 90 ms with the sanitisers, whose allocator gives freed memory back in
// batches on the thread that frees next. What it waits for is counted on the wall: starting the
// reader waits until the reader's program is loaded, which a loaded machine delays (up to 160 ms
// measured; 370 ms with the sanitisers at a load of 23 on 8 cores), as it delays a thread that
// holds a lock the window needs. A stall of 300 ms, busy or asleep, fails without the sanitisers.
inline constexpr qint64 kLongestBusyMs = pictureloader::kSanitizedBuild ? 200 : 100;
inline constexpr qint64 kLongestBlockedMs = pictureloader::kSanitizedBuild ? 450 : 250;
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
    qint64 busyMs = 0;     // UiWatch's, over the same time
    qint64 blockedMs = 0;
    QString watch;         // its report
    double growthMiB = 0;  // of this process's resident memory
    QString report() const;
};
// Waits at most waitMs for the notice; afterClick, when given, comes right after the click. The
// window should have painted already (settle).
OwnPictureRun runOwnPicture(auxiliary::FormQuorBilder* window, ScriptedDialogs& dialogs, const QString& path,
                            int waitMs, const std::function<void()>& afterClick = {});

}  // namespace testsupport
