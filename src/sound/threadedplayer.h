#pragma once

#include "sound/output.h"
#include "sound/player.h"

#include <QObject>
#include <QUrl>

#include <atomic>
#include <memory>

class QThread;
class QTimer;

namespace sound {

class SoundWorker;

// Player whose output lives on a thread of its own. play() has the file read and checked on
// another thread (files::runBeside), whence its samples go to the output's, and waits for
// neither: the file may lie on a share that stops answering, the sound system may take its time
// or hang for good, and the caller's thread never notices. Of the requests not yet played only
// the newest counts. A file still not read after kReadGuardMs is given up like one that is
// missing: the default sound plays.
class ThreadedPlayer : public QObject, public Player {
    Q_OBJECT
public:
    // makeOutput runs on the sound thread with the first sound.
    explicit ThreadedPlayer(OutputFactory makeOutput, QObject* parent = nullptr);
    // Ends the sound thread, and with it the sound; waits for it at most kEndWaitMs.
    ~ThreadedPlayer() override;

    // True: whether the file plays or the default sound is known only later (source()).
    bool play(const QString& path) override;
    void stop();

    // Our own short beep, played for a file that is missing or does not decode.
    static QUrl defaultSound();

    // The sound last asked for: the file as play() was given it, or the default sound once the
    // file turned out missing, unplayable or stuck.
    QUrl source() const { return source_; }
    // The sound last handed to the output, as far as this thread has heard.
    QUrl startedSource() const { return started_; }

    static constexpr int kEndWaitMs = 500;
    static constexpr int kReadGuardMs = 3000;

signals:
    void defaultSoundStarted();
    // The output has been handed the sound, which now plays.
    void started(const QUrl& source);

private:
    void waveRead(quint64 request, Wave wave);

    QThread* thread_;
    SoundWorker* worker_;
    QUrl source_;
    QUrl started_;
    quint64 requests_ = 0;  // play() and stop() calls so far
    // The same, for the threads that read the files.
    std::shared_ptr<std::atomic<quint64>> latest_ = std::make_shared<std::atomic<quint64>>(0);
    quint64 decided_ = 0;   // the last of them whose sound went to the output's thread
    QTimer* readGuard_;
};

// The output in the library beside the program (libraryPath), loaded on the sound thread.
OutputFactory libraryOutput(const QString& libraryPath);

// The program's last step, once its application object and with it the player are gone: when a
// sound output was ever made, or a sound thread was left behind, ends the program at once with
// status (endNow), before any exit handler runs. Otherwise returns. Ending through exit() instead,
// a sound thread still bringing the backend up (left behind while the program ends) can register
// the backend's tear-down after the handler that would skip it, and the tear-down then runs under
// that thread.
void endProgram(int status);

}  // namespace sound
