// Puts a test's own object in place of a program-wide one (the sound player, the message boxes)
// for as long as the guard lives, and puts back what was there before when it goes: also when a
// failed check returned from the test function early, so that nothing is left pointing at an
// object that is gone.
#pragma once

namespace testsupport {

// install(p) puts p in place and returns what was there before.
template <class T, T* (*install)(T*)>
class Installed {
public:
    explicit Installed(T* replacement) : before_(install(replacement)) {}
    ~Installed() { install(before_); }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

private:
    T* before_;
};

}  // namespace testsupport
