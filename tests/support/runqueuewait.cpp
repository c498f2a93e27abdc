#include "runqueuewait.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace testsupport {

// The file stays bound to the thread that opened it, whichever thread reads it later.
RunQueueWait::RunQueueWait() : schedstat_(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)) {}

RunQueueWait::~RunQueueWait()
{
    if (schedstat_ >= 0)
        ::close(schedstat_);
}

qint64 RunQueueWait::ms() const
{
    // "time on a processor, time waiting for one, time slices", in nanoseconds.
    char text[128] = {};
    const ssize_t n = schedstat_ < 0 ? -1 : ::pread(schedstat_, text, sizeof text - 1, 0);
    if (n <= 0)
        return 0;
    const char* second = std::strchr(text, ' ');
    return second ? std::strtoll(second + 1, nullptr, 10) / 1000000 : 0;
}

}  // namespace testsupport
