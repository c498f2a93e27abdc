#pragma once

#include <QtGlobal>

namespace testsupport {

// How long the thread that made it has been runnable but waiting for a processor: on a loaded
// machine, the part of a gap in that thread's answers that is not the program's doing. Read
// without allocating, so that watching costs the thread nothing.
class RunQueueWait {
public:
    RunQueueWait();
    ~RunQueueWait();
    RunQueueWait(const RunQueueWait&) = delete;
    RunQueueWait& operator=(const RunQueueWait&) = delete;
    // So far, in ms; 0 where the kernel does not tell.
    qint64 ms() const;

private:
    int schedstat_;
};

}  // namespace testsupport
