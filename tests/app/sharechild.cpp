// The whole program as main() builds it, told what to do on stdin, for tests of how it ends while
// a call on a share hangs: "reader PATH" runs that picture reader, "picture PATH" chooses PATH as
// the background window's own picture, "sound PATH" plays it, "end" ends the program through its
// menu (answered with yes). Each command is answered with "ok"; "bye" follows the event loop.
#include "app/mainwindow.h"
#include "app/program.h"
#include "auxiliary/backgroundwindow.h"
#include "pictureloader/picturereading.h"
#include "sound/playwave.h"
#include "sound/threadedplayer.h"
#include "stdincommands.h"
#include "ui/dialogs.h"
#include "ui/formnames.h"
#include "ui/registry.h"

#include <QApplication>

#include <cstdio>

namespace {

class Answers : public ui::Dialogs {
public:
    QString path;
    int msgBox(const QString&, ui::MsgBoxStyles, const QString&) override { return ui::vbYes; }
    QString inputBox(const QString&, const QString&, const QString&) override { return path; }
};

}  // namespace

int main(int argc, char* argv[])
{
    int rc;
    {
        QApplication application(argc, argv);
        app::setUpApplication(application);
        Answers answers;
        ui::setDialogs(&answers);
        const auto main = app::createProgram();
        app::start(*main);

        const StdinCommands commands([&](const QByteArray& line) {
            const QString argument = QString::fromLocal8Bit(line.mid(line.indexOf(' ') + 1));
            if (line.startsWith("reader ")) {
                pictureloader::PictureReading::useReaderForTesting(argument);
            } else if (line.startsWith("picture ")) {
                answers.path = argument;
                ui::Form* form = ui::Registry::instance().Show(forms::FormQuorBilder);
                if (auto* w = qobject_cast<auxiliary::FormQuorBilder*>(form))
                    w->cmdEigenesBild_Click();
            } else if (line.startsWith("sound ")) {
                sound::PlayWave(argument);
            } else if (line == "end") {
                main->mnuBeenden_Click();
            }
        });
        rc = QApplication::exec();
        std::printf("bye\n");
        std::fflush(stdout);
    }
    sound::endProgram(rc);
    return rc;
}
