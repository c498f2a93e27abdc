#pragma once

#include <functional>

// File-system calls on outside files away from the user-interface thread. A share that stops
// answering can hold such a call in the kernel for good: the thread is then given up, never
// joined, and the next job gets another.
namespace files {

// Runs job on a thread of its own and returns at once. The threads stay for the program's life,
// so that a process started on one dies with the program, not with its thread; an idle one takes
// the job, else a new one is made, up to kMaxBesideThreads; beyond, the job waits for one of them
// (the caller's own deadline covers that). False, and the job is dropped, when no thread can be made.
bool runBeside(std::function<void()> job);
inline constexpr int kMaxBesideThreads = 16;

// From any thread: runs call on the user-interface thread, later. False, and call is dropped,
// once the application object is gone or going.
bool runOnProgramThread(std::function<void()> call);

}  // namespace files
