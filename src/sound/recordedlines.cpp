/*
 * Maps lesson 1's "&Anhören" items to recorded wave files and plays them through PlayWave.
 */
#include "sound/recordedlines.h"

#include "sound/playwave.h"

namespace sound {

QString LektionenVorlesenFile(int Index)
{
    switch (Index) {
    case 1: return QStringLiteral("\\Lektion1Zeile1Velina.wav");
    case 2: return QStringLiteral("\\Lektion1Zeile2Orlane.wav");
    case 3: return QStringLiteral("\\Lektion1Zeile3Orlane.wav");
    case 4: return QStringLiteral("\\Lektion1Zeile4Jorin.wav");
    case 5: return QStringLiteral("\\Lektion1Zeile5Ulmo.wav");
    case 7: return QString::fromUtf16(kStopFile);
    default: return {};
    }
}

int LektionenVorlesen(int Index)
{
    // This runs even for an index without a file, so any recording still playing is cut off. The
    // recording started next cuts the stop file off in turn.
    PlayWave(WavePath(QString::fromUtf16(kStopFile)));
    const QString file = LektionenVorlesenFile(Index);
    if (file.isEmpty())
        return 0;
    PlayWave(WavePath(file));
    // Item 7 plays the stop file twice and selects no line.
    return Index == 7 ? 0 : Index;
}

void SoundOff()
{
    LektionenVorlesen(7);
}

}  // namespace sound
