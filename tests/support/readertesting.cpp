#include "readertesting.h"

#include "testprogram.h"

#include "auxiliary/backgroundwindow.h"
#include "pictureloader/picturereading.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QWidget>

#include <unistd.h>

namespace testsupport {

QString realPictureReader() { return QStringLiteral(QUORVEL_PICTUREREADER); }
QString fakePictureReader() { return QStringLiteral(QUORVEL_FAKEREADER); }

ReaderForTest::ReaderForTest(const QString& program, const QStringList& arguments)
{
    pictureloader::PictureReading::useReaderForTesting(program, arguments);
}

ReaderForTest::~ReaderForTest() { pictureloader::PictureReading::useReaderForTesting(realPictureReader()); }

void settle(QWidget* window)
{
    QCoreApplication::processEvents();
    window->repaint();
    QCoreApplication::processEvents();
}

QList<qint64> runningChildren()
{
    QList<qint64> pids;
    const qint64 self = ::getpid();
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid ...; the name may hold blanks and parentheses.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1 && rest[0] != "Z" && rest[1].toLongLong() == self)
            pids << pid;
    }
    return pids;
}

double residentMiB()
{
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
    dialogs.inputs << path;
    const size_t before = dialogs.shown.size();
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
    return QStringLiteral("notice after %1 ms, reader %2 (%3), %4, memory %5 MiB")
        .arg(noticeMs)
        .arg(read ? QString::number(int(error)) : QStringLiteral("not reporting"))
        .arg(diagnosis)
        .arg(watch)
        .arg(growthMiB, 0, 'f', 1);
}

}  // namespace testsupport
