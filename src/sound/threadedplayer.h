#pragma once

#include "sound/output.h"
#include "sound/player.h"

#include <QObject>
#include <QUrl>

class QThread;

namespace sound {

class SoundWorker;

// Player whose output lives on a thread of its own. play() reads and checks the file and hands
// its samples over without waiting for that thread: the sound system may take its time there, or
// hang for good, and the caller's thread never notices. Of the requests the thread has not yet
// taken only the newest counts.
class ThreadedPlayer : public QObject, public Player {
    Q_OBJECT
public:
    // makeOutput runs on the sound thread with the first sound.
    explicit ThreadedPlayer(OutputFactory makeOutput, QObject* parent = nullptr);
    // Ends the sound thread, and with it the sound; waits for it at most kEndWaitMs.
    ~ThreadedPlayer() override;

    bool play(const QString& path) override;
    void stop();

    // Our own short beep, played for a file that is missing or does not decode.
    static QUrl defaultSound();

    // The sound last asked for: the file as play() was given it, or the default sound.
    QUrl source() const { return source_; }
    // The sound last handed to the output, as far as this thread has heard.
    QUrl startedSource() const { return started_; }

    static constexpr int kEndWaitMs = 500;

signals:
    void defaultSoundStarted();
    // The output has been handed the sound, which now plays.
    void started(const QUrl& source);

private:
    QThread* thread_;
    SoundWorker* worker_;
    QUrl source_;
    QUrl started_;
};

// The output in the library beside the program (libraryPath), loaded on the sound thread.
OutputFactory libraryOutput(const QString& libraryPath);

}  // namespace sound
