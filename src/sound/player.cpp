#include "sound/player.h"

#include "sound/effectplayer.h"

#include <QCoreApplication>
#include <QPointer>

namespace sound {
namespace {

// Without an application object nothing can sound.
class SilentPlayer : public Player {
public:
    bool play(const QString&) override { return false; }
};

Player* installed = nullptr;

}  // namespace

Player& player()
{
    if (installed)
        return *installed;
    static QPointer<EffectPlayer> real;
    if (!real && QCoreApplication::instance())
        real = new EffectPlayer(QCoreApplication::instance());
    if (real)
        return *real;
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
