#pragma once

#include <QString>

class QIODevice;

namespace sound {

// Whether a wave file is one that QSoundEffect loads to the end: RIFF/WAVE,
// PCM with 8 or 16 bits, and a data chunk that the file holds whole.
// Qt's loader waits for ever on a header or data chunk cut short, and every
// sound after it would wait too, so nothing else is handed to it.
bool isPlayableWave(QIODevice& device);
bool isPlayableWave(const QString& path);

}  // namespace sound
