#pragma once

// Ending the program at once from an exit handler, skipping the handlers registered before it:
// the sound backend's tear-down among them, which races with the backend's own thread. A
// sanitizer build still checks for leaks first, as its own exit handler would have.
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define QUORVEL_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVEL_LEAK_CHECKED 1
#endif
#endif
#ifdef QUORVEL_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace sound {

[[noreturn]] inline void endNow(int status)
{
    std::fflush(nullptr);
#ifdef QUORVEL_LEAK_CHECKED
    // Reports any leak and then ends the program with the sanitizer's exit code; returns if none.
    __lsan_do_leak_check();
#endif
    std::_Exit(status);
}

}  // namespace sound
