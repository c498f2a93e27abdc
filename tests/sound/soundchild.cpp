// A program with a window that plays what it is told on stdin, for tests that watch how a
// program with sound ends: "play PATH" plays a wave file, "quit" ends the event loop, whereupon it
// prints its UiWatch's report and "gap N", the longest time in ms its event loop was held up, and
// ends the way Quorvel ends, through every destructor. Each command is answered with "ok".
#include "uiwatch.h"

#include "sound/playwave.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.show();

    testsupport::UiWatch watch;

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
            else if (line == "quit")
                app.quit();
            std::printf("ok\n");
            std::fflush(stdout);
        }
    });
    const int rc = QApplication::exec();
    std::printf("%s\ngap %lld\n", qPrintable(watch.report()), qlonglong(watch.longestStallMs()));
    std::fflush(stdout);
    return rc;
}
