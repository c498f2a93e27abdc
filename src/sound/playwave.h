#pragma once

#include <QString>

namespace sound {

// Starts the wave file at path and returns at once; a sound still playing is
// cut off. A file that is missing or does not play gives the default sound.
// The result (false: no sound at all) may be ignored.
bool PlayWave(const QString& path);

// The folder that holds the program file, without a closing separator
// (except the root folder "/").
QString AppPath();

// folder followed by literal as they are; the literal's backslashes are path
// separators ("\Ton_aus.wav").
QString JoinWavePath(const QString& folder, const QString& literal);

// The program folder followed by literal.
QString WavePath(const QString& literal);

}  // namespace sound
