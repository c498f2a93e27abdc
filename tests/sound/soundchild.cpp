// A program with a window that plays what it is told on stdin, for tests that watch how a
// program with sound ends: "play PATH" plays a wave file, "leak" loses a block of memory for a
// leak check to find, "held backend" gives it a player whose output, as it comes up, holds its
// thread (as a sound backend that connects slowly does) and registers an exit handler that must
// never run under it, "linger MS" has the program take that long to end once its application
// object is gone, "quit" ends the event loop, whereupon it prints its UiWatch's report and
// "gap N", the longest time in ms its event loop was held up, and ends the way Quorvel ends,
// through every destructor. Each command is answered with "ok".
#include "uiwatch.h"

#include "sound/playwave.h"
#include "sound/threadedplayer.h"
#include "stdincommands.h"

#include <QApplication>
#include <QTextStream>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// A block no pointer leads to once this returns.
[[gnu::noinline]] void leak()
{
    volatile char* lost = new char[4096];
    lost[0] = 1;
}

// Stands for a backend's tear-down, registered as it comes up: run at exit while the thread that
// brings the backend up still works in it.
void tornDownUnderItsThread()
{
    std::fputs("torn down under the sound thread\n", stderr);
    std::abort();
}

std::unique_ptr<sound::Output> heldBackend()
{
    using namespace std::chrono_literals;
    // Past the player's wait at its end: the thread is left behind, still coming up.
    std::this_thread::sleep_for(std::chrono::milliseconds(sound::ThreadedPlayer::kEndWaitMs + 100));
    std::atexit(tornDownUnderItsThread);
    std::this_thread::sleep_for(10s);
    return nullptr;
}

}  // namespace

int main(int argc, char* argv[])
{
    int rc;
    int lingerMs = 0;
    {
        QApplication app(argc, argv);
        QWidget window;
        window.show();

        testsupport::UiWatch watch;

        const StdinCommands commands([&app, &lingerMs](const QByteArray& line) {
            if (line.startsWith("play "))
                sound::PlayWave(QString::fromLocal8Bit(line.mid(5)));
            else if (line == "held backend")
                sound::setPlayer(new sound::ThreadedPlayer(heldBackend, &app));
            else if (line.startsWith("linger "))
                lingerMs = line.mid(7).toInt();
            else if (line == "leak")
                leak();
            else if (line == "quit")
                app.quit();
        });
        rc = QApplication::exec();
        std::printf("%s\ngap %lld\n", qPrintable(watch.report()), qlonglong(watch.longestStallMs()));
        std::fflush(stdout);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(lingerMs));
    sound::endProgram(rc);
    return rc;
}
