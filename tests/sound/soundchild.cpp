// A program with a window that plays what it is told on stdin, for tests that watch how a
// program with sound ends: "play PATH" plays a wave file, "leak" loses a block of memory for a
// leak check to find, "quit" ends the event loop, whereupon it prints its UiWatch's report and
// "gap N", the longest time in ms its event loop was held up, and ends the way Quorvel ends,
// through every destructor. Each command is answered with "ok".
#include "uiwatch.h"

#include "sound/playwave.h"
#include "stdincommands.h"

#include <QApplication>
#include <QTextStream>
#include <QWidget>

#include <cstdio>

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

    testsupport::UiWatch watch;

    const StdinCommands commands([&app](const QByteArray& line) {
        if (line.startsWith("play "))
            sound::PlayWave(QString::fromLocal8Bit(line.mid(5)));
        else if (line == "leak")
            leak();
        else if (line == "quit")
            app.quit();
    });
    const int rc = QApplication::exec();
    std::printf("%s\ngap %lld\n", qPrintable(watch.report()), qlonglong(watch.longestStallMs()));
    std::fflush(stdout);
    return rc;
}
