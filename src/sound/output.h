#pragma once

#include "sound/wavefile.h"

#include <functional>
#include <memory>

namespace sound {

// Where the sound goes: made, called and destroyed on the sound thread only, where a call may
// take as long as the sound system takes.
class Output {
public:
    virtual ~Output() = default;
    // Starts pcm, cutting off what plays, and returns while it sounds.
    virtual void play(const Pcm& pcm) = 0;
    virtual void stop() = 0;
};

// Makes the output on the sound thread, with its first sound; nullptr for none (silence).
using OutputFactory = std::function<std::unique_ptr<Output>()>;

// The output on Qt Multimedia lives in a library of its own beside the program, which exports
// this function; the library is loaded with the first sound.
using NewOutput = Output* (*)();
inline constexpr char kNewOutputSymbol[] = "quorvel_newSoundOutput";

}  // namespace sound
