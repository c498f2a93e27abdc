#pragma once

#include <QString>

namespace sound {

// The stop file: starting it cuts off a recording still playing.
inline constexpr char16_t kStopFile[] = u"\\Ton_aus.wav";

// The wave file of item Index of lesson 1's "&Anhören" menu: the recordings of
// lines 1 to 5, the stop file for 7 ("Ton aus"), "" for the separator 6 and
// any other value.
QString LektionenVorlesenFile(int Index);

// The sound part of lesson 1's "&Anhören" item Index: the stop file first,
// whatever Index is; then the recording of line 1..5, or the stop file once
// more for 7. Returns the line the window then selects (1..5), else 0.
int LektionenVorlesen(int Index);

// "Ton aus": the menu's item 7. Touches no window, so it may run after the
// lesson window has gone.
void SoundOff();

}  // namespace sound
