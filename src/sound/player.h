#pragma once

#include <QString>

namespace sound {

// Plays one wave file at a time: starting a sound cuts off the one still playing.
class Player {
public:
    virtual ~Player() = default;
    // Starts the file and returns at once, never waiting for the sound or the
    // file. A file that is missing or not a wave it can play gives the default
    // sound. False only where nothing can sound; whether the file plays may be
    // known only later.
    virtual bool play(const QString& path) = 0;
};

// The program's one player: the installed one, else the threaded player, made on first use and
// owned by the application object. Its output comes from the library beside the program, loaded
// on the sound thread with the first sound; without that library the program is silent.
Player& player();

// Puts p in place of the real player (tests); nullptr brings the real one back.
// p is not owned. Returns the player installed before, nullptr for the real one.
Player* setPlayer(Player* p);

}  // namespace sound
