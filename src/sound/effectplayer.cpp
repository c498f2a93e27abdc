#include "sound/effectplayer.h"

#include "sound/wavecheck.h"

#include <QFileInfo>

namespace sound {
namespace {

// QSoundEffect decodes the whole file into memory, and the next sound waits
// for that load; our recordings are below one megabyte.
constexpr qint64 kMaxWaveBytes = 8 * 1024 * 1024;

}  // namespace

EffectPlayer::EffectPlayer(QObject* parent)
    : QObject(parent), effect_(new QSoundEffect(this))
{
    // A file that fails to load all the same (read error) is only known later.
    // Queued: the effect must not be handed a new source inside its own signal.
    connect(effect_, &QSoundEffect::statusChanged, this, [this] {
        if (effect_->status() == QSoundEffect::Error && effect_->source() != defaultSound())
            start(defaultSound());
    }, Qt::QueuedConnection);
}

QUrl EffectPlayer::defaultSound()
{
    return QUrl(QStringLiteral("qrc:/sound/default.wav"));
}

bool EffectPlayer::play(const QString& path)
{
    // Regular files only: a pipe or device would block the loader.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxWaveBytes || !isPlayableWave(path)) {
        start(defaultSound());
        return false;
    }
    start(QUrl::fromLocalFile(info.absoluteFilePath()));
    return true;
}

void EffectPlayer::start(const QUrl& url)
{
    if (effect_->source() != url) {
        effect_->setSource(url);  // stops the sound before
    } else if (effect_->status() == QSoundEffect::Error) {
        // Same broken file again: no new status change will come.
        start(defaultSound());
        return;
    } else {
        effect_->stop();  // the same file again starts from the beginning
    }
    effect_->play();
    if (url == defaultSound())
        emit defaultSoundStarted();
}

}  // namespace sound
