#include "sound/player.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QPointer>

namespace sound {
namespace {

// Without an application object nothing can sound.
class SilentPlayer : public Player {
public:
    bool play(const QString&) override { return false; }
};

Player* installed = nullptr;

using NewEffectPlayer = QObject* (*)(QObject* parent);

// The player on Qt Multimedia, from its own library: loading it costs time and memory that the
// program saves until it first sounds.
NewEffectPlayer effectPlayerFactory()
{
    static const NewEffectPlayer factory = [] {
        const QStringList dirs{QCoreApplication::applicationDirPath(), QStringLiteral(QUORVEL_EFFECT_PLAYER_DIR)};
        QStringList errors;
        for (const QString& dir : dirs) {
            QLibrary library(QDir(dir).filePath(QStringLiteral(QUORVEL_EFFECT_PLAYER_NAME)));
            if (auto f = reinterpret_cast<NewEffectPlayer>(library.resolve("quorvel_newEffectPlayer")))
                return f;
            errors << library.errorString();
        }
        qWarning("No sound: %s", qPrintable(errors.join(QStringLiteral("; "))));
        return NewEffectPlayer(nullptr);
    }();
    return factory;
}

}  // namespace

Player& player()
{
    if (installed)
        return *installed;
    static QPointer<QObject> real;
    if (!real && QCoreApplication::instance())
        if (const NewEffectPlayer factory = effectPlayerFactory())
            real = factory(QCoreApplication::instance());
    if (auto* p = dynamic_cast<Player*>(real.data()))
        return *p;
    static SilentPlayer silent;
    return silent;
}

Player* setPlayer(Player* p)
{
    Player* before = installed;
    installed = p;
    return before;
}

}  // namespace sound
