#pragma once

#include "sound/player.h"

#include <QObject>
#include <QSoundEffect>
#include <QUrl>

namespace sound {

// Player on one QSoundEffect. Loading and playing run in Qt Multimedia, so
// play() costs the same with or without an audio device.
class EffectPlayer : public QObject, public Player {
    Q_OBJECT
public:
    explicit EffectPlayer(QObject* parent = nullptr);

    bool play(const QString& path) override;

    // Our own short beep, played for a file that is missing or does not decode.
    static QUrl defaultSound();

    QUrl source() const { return effect_->source(); }
    QSoundEffect::Status status() const { return effect_->status(); }

signals:
    void defaultSoundStarted();

private:
    void start(const QUrl& url);

    QSoundEffect* effect_;
};

}  // namespace sound
