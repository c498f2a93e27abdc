#pragma once

#include "files/regularfile.h"

#include <sys/types.h>

// File-system calls on outside files in a process of their own. A call that a share has taken
// and does not answer is waited out by the kernel past any signal, and a process with a thread
// held there is never reaped, however it is told to end. Made in a child that shares this
// process's memory, such a call holds only the child, while the thread that started it waits
// in a way that the end of the program cuts short.
//
// The child's side runs on this process's memory and thread state: it makes system calls only,
// and the sanitisers must not look at it.
#define QUORVEL_CHILD_SIDE __attribute__((no_sanitize("address", "undefined"), noinline))

namespace files {

struct ChildProcess {
    pid_t pid = -1;
    int pidfd = -1;  // readable once the process has ended
    bool ok() const { return pid > 0; }
};

// Runs childMain(arg) in a new process that shares this one's memory and nothing else, the way
// vfork does: this thread goes on once the child has ended or loaded a program. No handler of
// this process's runs in the child; every signal is blocked there until it sets its own mask.
// Not ok when no process could be made.
ChildProcess runInChild(int (*childMain)(void*), void* arg);

// On the child's side: a system call.
QUORVEL_CHILD_SIDE long childCall(long number, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0);

// On the child's side: the child dies with the program (with SIGKILL, once a call it is held in
// returns). False when the program, whose process id is program, is gone already.
QUORVEL_CHILD_SIDE bool dieWithProgram(pid_t program);

// On the child's side: opens the regular file at name (encodedName) into *fd, if it is one of at
// most maxBytes. Its type and size are looked at before it is opened, so a FIFO or device is never
// opened through the name, also behind a symbolic link; the descriptor is then checked to be that
// same file, in case the name was swapped in between, and it never waits for a writer. It does not
// survive an exec.
QUORVEL_CHILD_SIDE FileError openRegularFile(const char* name, long long maxBytes, int* fd);

// Reaps the ended or ending child without waiting for it: on the user-interface thread once it
// has ended, or else on a thread beside. From any thread; closes pidfd.
void reapLater(int pidfd);

}  // namespace files
