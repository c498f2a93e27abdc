/*
 * Runs the program: it sets up Qt, creates and shows the main window, runs the event loop, and
 * hands the loop's status to sound::endProgram.
 */
#include "app/mainwindow.h"
#include "app/program.h"
#include "sound/threadedplayer.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    int status;
    {
        // The main window and then QApplication are destroyed at this scope's end, before
        // endProgram runs.
        QApplication application(argc, argv);
        app::setUpApplication(application);
        const auto main = app::createProgram();
        app::start(*main);
        status = QApplication::exec();
    }
    sound::endProgram(status);
    return status;
}
