#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// A FUSE share that stops answering (stuck_share, stuckshare_fs.cpp), for tests of what the
// program does while a call on it hangs in the kernel. It unmounts and leaves nothing behind
// when it goes, also when the test failed half-way.
namespace testsupport {

class StuckShare {
public:
    // Mounts a share of its own showing files (name, then the file to copy there) that never
    // answers the given calls ("getattr:NAME", "open:NAME", "read:NAME").
    StuckShare(const QList<std::pair<QString, QString>>& files, const QStringList& hangs);
    ~StuckShare();
    StuckShare(const StuckShare&) = delete;
    StuckShare& operator=(const StuckShare&) = delete;

    // Empty when mounted; otherwise why not.
    QString error() const { return error_; }
    QString path(const QString& name) const { return mount_.path() + u'/' + name; }
    // Waits at most ms for the share to hold a call; true once it does.
    bool waitStuck(int ms);
    bool stuck() const { return stuck_; }
    // Ends the share: what waits on it fails, and it is unmounted.
    void release();
    bool released() const { return released_; }

    // Runs action on this thread, then waits until a call queued after it comes back on this
    // thread's event loop. Should the share hold this thread instead (inside action or after),
    // a watchdog releases the share after 20 s so that the test fails rather than hangs. True
    // when the share held a call and this thread took the queued call while it still did.
    bool answersWhileStuck(const std::function<void()>& action);

    // /dev/fuse is there: FUSE file systems can be mounted.
    static bool available();

private:
    QTemporaryDir folder_;
    QTemporaryDir mount_;
    QProcess daemon_;
    QString error_;
    bool mounted_ = false;
    bool stuck_ = false;
    bool released_ = false;
};

// The state of a process's main thread from /proc ('R', 'S', 'D', 'Z', ...; 0 when gone).
char mainThreadState(qint64 pid);

}  // namespace testsupport
