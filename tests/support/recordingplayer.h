#pragma once

#include "installed.h"
#include "sound/player.h"

#include <QStringList>

#include <functional>

namespace testsupport {

// A player in place of the program's own while it lives; nullptr puts the real one in place.
using InstalledPlayer = Installed<sound::Player, sound::setPlayer>;

// A player that plays nothing and records every call; put it in place with an InstalledPlayer.
class RecordingPlayer : public sound::Player {
public:
    bool play(const QString& path) override;

    // One entry a call, in order: the path, or what `record` makes of it at that moment.
    QStringList played;
    std::function<QString(const QString& path)> record;
};

}  // namespace testsupport
