// A program with a window that plays what it is told on stdin, for tests that watch how a
// program with sound ends: "play PATH" plays a wave file, "quit" ends the event loop, whereupon it
// prints "gap N", the longest time in ms its event loop was held up, and ends the way Quorvel
// ends, through every destructor. Each command is answered with "ok".
#include "sound/playwave.h"
#include "stdincommands.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <cstdio>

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

    const StdinCommands commands([&app](const QByteArray& line) {
        if (line.startsWith("play "))
            sound::PlayWave(QString::fromLocal8Bit(line.mid(5)));
        else if (line == "quit")
            app.quit();
    });
    const int rc = QApplication::exec();
    std::printf("gap %lld\n", qlonglong(std::max(longest, clock.elapsed() - last)));
    std::fflush(stdout);
    return rc;
}
