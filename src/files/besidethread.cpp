#include "files/besidethread.h"

#include <QCoreApplication>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace files {
namespace {

// Never destroyed: its threads wait on it until the program's very end.
struct Pool {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    int threads = 0;
    int idle = 0;

    void serve()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            ++idle;
            wake.wait(lock, [this] { return !jobs.empty(); });
            --idle;
            std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            lock.unlock();
            job();
            job = nullptr;  // what it holds goes here, not under the lock
            lock.lock();
        }
    }
};

Pool& pool()
{
    static Pool* p = new Pool;
    return *p;
}

std::mutex homeMutex;
QCoreApplication* home = nullptr;
bool homeWatched = false;

void homeGoing()
{
    std::lock_guard lock(homeMutex);
    home = nullptr;
}

}  // namespace

bool runBeside(std::function<void()> job)
{
    {
        // Set here, on the user-interface thread, before any job can ask for it.
        std::lock_guard lock(homeMutex);
        if (!homeWatched && QCoreApplication::instance()) {
            homeWatched = true;
            home = QCoreApplication::instance();
            qAddPostRoutine(homeGoing);
        }
    }
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    // Each waiting job has an idle thread on its way to it; beyond those a new thread is needed.
    // Past the bound, the job waits for a thread that comes back.
    if (p.idle <= int(p.jobs.size()) && p.threads < kMaxBesideThreads) {
        try {
            std::thread(&Pool::serve, &p).detach();
            ++p.threads;
        } catch (const std::system_error&) {
            if (p.threads == 0)
                return false;
        }
    }
    p.jobs.push_back(std::move(job));
    p.wake.notify_one();
    return true;
}

bool runOnProgramThread(std::function<void()> call)
{
    std::lock_guard lock(homeMutex);
    if (!home)
        return false;
    QMetaObject::invokeMethod(home, std::move(call), Qt::QueuedConnection);
    return true;
}

}  // namespace files
