#pragma once

// The ways out of the picture reader that escapingreader.cpp tries, in the order of the pixels
// of its answer.
namespace testsupport {

enum class Escape {
    ReadFile,         // read a file of the learner's
    TruncateFile,     // and empty it
    ReadEnvironment,  // read /proc/<program>/environ
    OpenMemory,       // open /proc/<program>/mem for writing
    ReadMemory,       // process_vm_readv from the program
    SignalParent,     // may it signal the program (kill, tgkill, pidfd)
    StopParent,       // SIGSTOP the program
    ConnectTcp,       // to a listener on 127.0.0.1
    ConnectUnix,      // to a unix socket (a session bus, a sound server)
    StartProcess,     // fork
    LeaveProcess,     // fork a child that makes a session of its own and stays
    PushInput,        // TIOCSTI into a terminal
    StartThread,      // not an escape: a decoder may need a thread
};
inline constexpr int kEscapes = int(Escape::StartThread) + 1;

}  // namespace testsupport
