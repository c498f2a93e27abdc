#include "sound/effectplayer.h"

#include "sound/wavefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace sound {

EffectPlayer::EffectPlayer(QObject* parent)
    : QObject(parent), effect_(new QSoundEffect(this))
{
    // A copy that fails to load all the same (read error) is only known later.
    // Queued: the effect must not be handed a new source inside its own signal.
    connect(effect_, &QSoundEffect::statusChanged, this, [this] {
        if (effect_->status() == QSoundEffect::Error && effect_->source() != defaultSound())
            startDefault();
    }, Qt::QueuedConnection);
}

// The effect goes first, so that Qt no longer holds the copies when they are removed.
EffectPlayer::~EffectPlayer()
{
    delete effect_;
}

QUrl EffectPlayer::defaultSound()
{
    return QUrl(QStringLiteral("qrc:/sound/default.wav"));
}

bool EffectPlayer::play(const QString& path)
{
    const QByteArray wave = readPlainWave(path);
    const QString before = copy_;
    const QString copy = wave.isEmpty() ? QString() : copyFor(wave);
    if (copy.isEmpty()) {
        startDefault();
        return false;
    }
    start(QUrl::fromLocalFile(copy), QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    // The effect has let go of the copy before: Qt's loader is done with it.
    if (!before.isEmpty() && before != copy)
        QFile::remove(before);
    return true;
}

// The same sound again keeps its copy, and so its place in Qt's sample cache;
// any other sound gets a copy of a new name, as the cache knows samples by name.
QString EffectPlayer::copyFor(const QByteArray& wave)
{
    if (wave == copied_ && QFileInfo::exists(copy_))
        return copy_;
    if (!copies_)
        copies_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quorvel-XXXXXX"));
    if (!copies_->isValid())
        return {};
    const QString name = copies_->filePath(QStringLiteral("%1.wav").arg(++copyCount_));
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(wave) != wave.size() || !file.flush()) {
        file.remove();
        return {};
    }
    copy_ = name;
    copied_ = wave;
    return copy_;
}

void EffectPlayer::start(const QUrl& effectUrl, const QUrl& source)
{
    if (effect_->source() != effectUrl) {
        effect_->setSource(effectUrl);  // stops the sound before
    } else if (effect_->status() == QSoundEffect::Error) {
        // Same broken sound again: no new status change will come.
        if (effectUrl != defaultSound())
            startDefault();
        return;
    } else {
        effect_->stop();  // the same sound again starts from the beginning
    }
    source_ = source;
    effect_->play();
    if (effectUrl == defaultSound())
        emit defaultSoundStarted();
}

}  // namespace sound

// What player() looks up when it loads this library.
extern "C" Q_DECL_EXPORT QObject* quorvel_newEffectPlayer(QObject* parent)
{
    return new sound::EffectPlayer(parent);
}
