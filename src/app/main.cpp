#include "app/mainwindow.h"
#include "app/program.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    app::setUpApplication(application);
    const auto main = app::createProgram();
    main->showMaximized();
    // Without a window manager nobody maximises the window; fill the screen ourselves.
    QTimer::singleShot(300, main.get(), [w = main.get()] {
        const QRect avail = w->screen()->availableGeometry();
        if (w->isMaximized() && w->frameGeometry().width() < avail.width() * 9 / 10)
            w->setGeometry(avail);
    });
    main->MDIForm_Load();
    return QApplication::exec();
}
