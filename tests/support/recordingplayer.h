#pragma once

#include "sound/player.h"

#include <QStringList>

#include <functional>

namespace testsupport {

// A player that plays nothing and records every call; install it with sound::setPlayer().
class RecordingPlayer : public sound::Player {
public:
    bool play(const QString& path) override;

    // One entry a call, in order: the path, or what `record` makes of it at that moment.
    QStringList played;
    std::function<QString(const QString& path)> record;
};

}  // namespace testsupport
