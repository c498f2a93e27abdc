/*
 * Controls and listens to the test's PulseAudio daemon. ServerStopped pauses the process named by
 * QUORVEL_TEST_PULSE_PID with SIGSTOP and resumes it with SIGCONT when destroyed. Recorder runs
 * parec on test.monitor and appends its raw mono 16-bit output to samples_ as Qt delivers it. The
 * measuring methods call mark(), which runs pending events so the buffer catches up. They then
 * read the samples in windows of kWindow frames and compare each window's root mean square with a
 * level, and the waits poll with QTest::qWait until a deadline.
 */
#include "soundserver.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <csignal>

namespace soundtest {

pid_t serverPid()
{
    // An unset or non-numeric variable gives 0, so neither constructor sends a signal.
    return pid_t(qEnvironmentVariableIntValue("QUORVEL_TEST_PULSE_PID"));
}

ServerStopped::ServerStopped()
{
    if (serverPid() > 0)
        ::kill(serverPid(), SIGSTOP);
}

ServerStopped::~ServerStopped()
{
    if (serverPid() > 0)
        ::kill(serverPid(), SIGCONT);
}

Recorder::Recorder()
{
    connect(&parec_, &QProcess::readyReadStandardOutput, this,
            [this] { samples_ += parec_.readAllStandardOutput(); });
}

Recorder::~Recorder()
{
    parec_.kill();
    parec_.waitForFinished(2000);
}

bool Recorder::start()
{
    const QString parec = QStandardPaths::findExecutable(QStringLiteral("parec"));
    if (parec.isEmpty())
        return false;
    parec_.start(parec, {QStringLiteral("-d"), QStringLiteral("test.monitor"), QStringLiteral("--raw"),
                         QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(kRate),
                         QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=10")});
    QDeadlineTimer deadline(5000);
    // Waits for two full windows (320 frames, 640 bytes), so true means sound really flows; it
    // gives up early if parec has exited.
    while (samples_.size() < 2 * kWindow && !deadline.hasExpired() && parec_.state() != QProcess::NotRunning)
        QTest::qWait(10);
    return samples_.size() >= 2 * kWindow;
}

qint64 Recorder::mark()
{
    QCoreApplication::processEvents();
    // Two bytes per mono 16-bit frame; a trailing odd byte is dropped by the integer division.
    return samples_.size() / 2;
}

double Recorder::rms(qint64 window) const
{
    // Byte offset of the window: window 3 starts at 3 * 160 * 2 = 960.
    const char* p = samples_.constData() + window * kWindow * 2;
    double sum = 0;
    for (int i = 0; i < kWindow; ++i) {
        const double v = qFromLittleEndian<qint16>(p + 2 * i);
        sum += v * v;
    }
    return std::sqrt(sum / kWindow);
}

qint64 Recorder::firstLoud(qint64 from, double level)
{
    const qint64 windows = mark() / kWindow;
    for (qint64 w = from / kWindow; w < windows; ++w)
        if (rms(w) > level)
            return std::max(from, w * kWindow);
    return -1;
}

qint64 Recorder::lastLoud(qint64 from, double level)
{
    const qint64 windows = mark() / kWindow;
    for (qint64 w = windows - 1; w >= from / kWindow; --w)
        if (rms(w) > level)
            return (w + 1) * kWindow;
    return -1;
}

qint64 Recorder::waitForLoud(qint64 from, double level, int ms)
{
    QDeadlineTimer deadline(ms);
    qint64 at = -1;
    while ((at = firstLoud(from, level)) < 0 && !deadline.hasExpired())
        QTest::qWait(10);
    return at;
}

bool Recorder::waitForFrames(qint64 frames, int ms)
{
    QDeadlineTimer deadline(ms);
    while (mark() < frames && !deadline.hasExpired())
        QTest::qWait(10);
    return mark() >= frames;
}

bool Recorder::waitForSilence(int ms)
{
    QDeadlineTimer deadline(ms);
    for (;;) {
        const qint64 end = mark();
        // Needs ten windows (100 ms) recorded; silence means none of them exceeds kHeard.
        if (end >= 10 * kWindow && lastLoud(end - 10 * kWindow, kHeard) < 0)
            return true;
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
}

}  // namespace soundtest
