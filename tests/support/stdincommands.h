#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

// For the small programs that tests start and steer: runs each line that comes on standard
// input through handle, then answers it with "ok".
class StdinCommands {
public:
    template <typename Handle>
    explicit StdinCommands(Handle handle) : notifier_(STDIN_FILENO, QSocketNotifier::Read)
    {
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this, handle] {
            char buffer[4096];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) {
                notifier_.setEnabled(false);
                return;
            }
            input_.append(buffer, n);
            qsizetype end;
            while ((end = input_.indexOf('\n')) >= 0) {
                const QByteArray line = input_.left(end);
                input_.remove(0, end + 1);
                handle(line);
                std::printf("ok\n");
                std::fflush(stdout);
            }
        });
    }

private:
    QSocketNotifier notifier_;
    QByteArray input_;
};
