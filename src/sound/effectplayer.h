#pragma once

#include "sound/player.h"

#include <QObject>
#include <QSoundEffect>
#include <QUrl>

#include <memory>

class QTemporaryDir;

namespace sound {

// Player on one QSoundEffect. Loading and playing run in Qt Multimedia, so
// play() costs the same with or without an audio device. Qt is handed only a
// plain copy of each file, never the file itself.
class EffectPlayer : public QObject, public Player {
    Q_OBJECT
public:
    explicit EffectPlayer(QObject* parent = nullptr);
    ~EffectPlayer() override;

    bool play(const QString& path) override;

    // Our own short beep, played for a file that is missing or does not decode.
    static QUrl defaultSound();

    // The sound last started: the file as play() was given it, or the default sound.
    QUrl source() const { return source_; }
    // What Qt plays for it: the plain copy, or the default sound.
    QUrl effectSource() const { return effect_->source(); }
    QSoundEffect::Status status() const { return effect_->status(); }

signals:
    void defaultSoundStarted();

private:
    QString copyFor(const QByteArray& wave);
    void start(const QUrl& effectUrl, const QUrl& source);
    void startDefault() { start(defaultSound(), defaultSound()); }

    QSoundEffect* effect_;
    QUrl source_;
    std::unique_ptr<QTemporaryDir> copies_;
    int copyCount_ = 0;
    QString copy_;      // the copy last written, and what it holds
    QByteArray copied_;
};

}  // namespace sound
