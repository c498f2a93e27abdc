// The test's own PulseAudio daemon (cmake/with-pulseaudio.sh) and what it plays.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>

#include <sys/types.h>

namespace soundtest {

// The daemon the test runs against; 0 when there is none.
pid_t serverPid();

// Stops the daemon (SIGSTOP) for its lifetime, as a sound server that no longer answers.
class ServerStopped {
public:
    ServerStopped();
    ~ServerStopped();
    ServerStopped(const ServerStopped&) = delete;
    ServerStopped& operator=(const ServerStopped&) = delete;
};

// What the null sink plays, through its monitor: mono 16-bit at kRate, read by parec.
class Recorder : public QObject {
public:
    static constexpr int kRate = 16000;
    static constexpr int kWindow = kRate / 100;  // frames in the 10 ms windows measured
    // Loudness (root mean square of a window) of the test tones and of silence.
    static constexpr double kLoud = 4000;
    static constexpr double kHeard = 300;

    Recorder();
    ~Recorder() override;
    // Starts recording and waits until the sound flows; false when it does not.
    bool start();
    // Frames recorded so far: those played before this moment, less the recorder's own lag.
    qint64 mark();
    // The first window at or after `from` louder than `level` (its first frame), or -1.
    qint64 firstLoud(qint64 from, double level);
    // The end of the last window at or after `from` louder than `level`, or -1.
    qint64 lastLoud(qint64 from, double level);
    // Waits up to `ms` for a window at or after `from` louder than `level`.
    qint64 waitForLoud(qint64 from, double level, int ms);
    // Waits up to `ms` until the recording holds `frames` frames; false if it never does.
    bool waitForFrames(qint64 frames, int ms);
    // Waits up to `ms` until the last 100 ms recorded are silent; false if they never are.
    bool waitForSilence(int ms);
    static double milliseconds(qint64 frames) { return 1000.0 * double(frames) / kRate; }

private:
    double rms(qint64 window) const;
    QProcess parec_;
    QByteArray samples_;
};

}  // namespace soundtest
