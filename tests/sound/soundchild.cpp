// A program with a window that plays what it is told on stdin, for tests that watch how a
// program with sound ends: "play PATH" plays a wave file, "leak" loses a block of memory for a
// leak check to find, "quit" ends the event loop, whereupon it
// prints "gap N", the longest time in ms its event loop was held up, and ends the way Quorvel
// ends, through every destructor. Each command is answered with "ok".
#include "sound/playwave.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

// A block no pointer leads to once this returns.
[[gnu::noinline]] void leak()
{
    volatile char* lost = new char[4096];
    lost[0] = 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.show();

    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    tick.start(10);

    QByteArray input;
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            commands.setEnabled(false);
            return;
        }
        input.append(buffer, n);
        qsizetype end;
        while ((end = input.indexOf('\n')) >= 0) {
            const QByteArray line = input.left(end);
            input.remove(0, end + 1);
            if (line.startsWith("play "))
                sound::PlayWave(QString::fromLocal8Bit(line.mid(5)));
            else if (line == "leak")
                leak();
            else if (line == "quit")
                app.quit();
            std::printf("ok\n");
            std::fflush(stdout);
        }
    });
    const int rc = QApplication::exec();
    std::printf("gap %lld\n", qlonglong(std::max(longest, clock.elapsed() - last)));
    std::fflush(stdout);
    return rc;
}
