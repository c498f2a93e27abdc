/*
 * Hands out the program's single Player. A test-installed one comes first; otherwise a
 * ThreadedPlayer is made once an application object exists; failing both, a silent player whose
 * play always returns false.
 */
#include "sound/player.h"

#include "sound/threadedplayer.h"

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
    // QPointer goes null when the application object deletes its child, so a deleted player is
    // never returned.
    static QPointer<ThreadedPlayer> real;
    if (!real && QCoreApplication::instance()) {
        real = new ThreadedPlayer(libraryOutput(QCoreApplication::applicationDirPath() + u'/'
                                                + QStringLiteral(QUORVEL_SOUND_OUTPUT_NAME)),
                                  QCoreApplication::instance());
    }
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
