/*
 * Records each call's path in played and plays nothing; every call succeeds.
 */
#include "recordingplayer.h"

namespace testsupport {

bool RecordingPlayer::play(const QString& path)
{
    played << (record ? record(path) : path);
    return true;
}

}  // namespace testsupport
