/*
 * Switches which reader program the picture loader starts, and measures what a reader run leaves
 * behind: processes still below this one, resident memory, and how long the window stalls. As soon
 * as the process starts, it makes itself a child subreaper. runningChildren() can then walk /proc
 * from its own pid down through every descendant, orphans included. runOwnPicture drives one
 * own-picture command through scripted dialogs and a UiWatch. It hooks the finished signal of each
 * PictureReading the window holds, and gathers the timing, the reader's report and the memory
 * growth into an OwnPictureRun.
 */
#include "readertesting.h"

#include "testprogram.h"

#include "auxiliary/backgroundwindow.h"
#include "pictureloader/picturereading.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QWidget>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

QString realPictureReader() { return QStringLiteral(QUORVEL_PICTUREREADER); }
QString fakePictureReader() { return QStringLiteral(QUORVEL_FAKEREADER); }
QString escapingPictureReader() { return QStringLiteral(QUORVEL_ESCAPINGREADER); }

ReaderForTest::ReaderForTest(const QString& program, const QStringList& arguments)
{
    pictureloader::PictureReading::useReaderForTesting(program, arguments);
}

// Always goes back to the real reader with no arguments, not to whatever reader was in use when
// the guard was made.
ReaderForTest::~ReaderForTest() { pictureloader::PictureReading::useReaderForTesting(realPictureReader()); }

void settle(QWidget* window)
{
    // Pending events first so that a window just shown is laid out before the synchronous repaint;
    // the second round takes what painting posted.
    QCoreApplication::processEvents();
    window->repaint();
    QCoreApplication::processEvents();
}

namespace {

// Whatever a reader starts and leaves behind comes to this process when the reader ends, not
// to init, so that runningChildren() sees it even after it left the reader's session.
const bool g_subreaper = ::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;

struct ProcessEntry {
    qint64 pid = 0;
    qint64 parent = 0;
    qint64 session = 0;
    bool zombie = false;
};

// Processes that end between the listing and the open of their stat file are skipped.
QList<ProcessEntry> processes()
{
    QList<ProcessEntry> all;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid pgrp session ...; the name may hold blanks and parentheses.
        const QByteArray line = stat.readAll();
        // Cut after the last ')' and its blank, so rest[0] is the state, rest[1] the parent and
        // rest[3] the session: "42 (a) b) S 7 40 41 ..." gives S, 7, 40, 41.
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 3)
            all.append({pid, rest[1].toLongLong(), rest[3].toLongLong(), rest[0] == "Z"});
    }
    return all;
}

}  // namespace

// A breadth-first walk, since parents grows while it is read: self 100, reader 200 and its child
// 300 give [200, 300].
QList<qint64> runningChildren()
{
    // Checked only where Q_ASSERT is compiled in; without the subreaper, orphans go to init and
    // are missed.
    Q_ASSERT(g_subreaper);
    const qint64 self = ::getpid();
    QList<qint64> left;
    QList<qint64> parents{self};
    const QList<ProcessEntry> all = processes();
    for (qsizetype i = 0; i < parents.size(); ++i) {
        for (const ProcessEntry& p : all) {
            if (p.parent != parents[i])
                continue;
            // A process of a reader's session that ended after the reader: init would reap it.
            if (p.zombie && p.parent == self && p.session != p.pid) {
                ::waitpid(pid_t(p.pid), nullptr, WNOHANG);
                continue;
            }
            // Any other zombie stays in the count, since nobody reaped it.
            left << p.pid;
            parents << p.pid;
        }
    }
    return left;
}

double residentMiB()
{
    // VmRSS is given in kB: "VmRSS:   20480 kB" gives 20 MiB; 0 when the file or the line is
    // missing.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

OwnPictureRun runOwnPicture(auxiliary::FormQuorBilder* window, ScriptedDialogs& dialogs, const QString& path,
                            int waitMs, const std::function<void()>& afterClick)
{
    OwnPictureRun run;
    // The path is queued as the input box's answer before the click; the notice counts as come
    // once two more dialogs were shown since.
    dialogs.inputs << path;
    const size_t before = dialogs.shown.size();
    // The baseline is taken before the click, so growthMiB covers the whole run and may be
    // negative.
    const double resident = residentMiB();
    UiWatch watch;
    QElapsedTimer clock;
    clock.start();
    window->cmdEigenesBild_Click();
    if (afterClick)
        afterClick();
    // The window's reading: what it reports, as the window gets it. Readings it dropped before
    // report nothing.
    for (auto* reading : window->findChildren<pictureloader::PictureReading*>()) {
        QObject::connect(reading, &pictureloader::PictureReading::finished,
                         [&run, reading](const pictureloader::PictureLoad& r) {
                             run.read = true;
                             run.error = r.error;
                             run.diagnosis = reading->diagnosis();
                         });
    }
    // On a timeout noticeMs stays -1; the other figures are taken either way.
    if (waitFor([&] { return dialogs.shown.size() >= before + 2; }, waitMs))
        run.noticeMs = clock.elapsed();
    run.busyMs = watch.longestBusyMs();
    run.blockedMs = watch.longestBlockedMs();
    run.watch = watch.report();
    run.growthMiB = residentMiB() - resident;
    return run;
}

QString OwnPictureRun::report() const
{
    // The error shows as its number; memory is shown to one decimal.
    return QStringLiteral("notice after %1 ms, reader %2 (%3), %4, memory %5 MiB")
        .arg(noticeMs)
        .arg(read ? QString::number(int(error)) : QStringLiteral("not reporting"))
        .arg(diagnosis)
        .arg(watch)
        .arg(growthMiB, 0, 'f', 1);
}

}  // namespace testsupport
