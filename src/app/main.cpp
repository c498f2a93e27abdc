#include "app/mainwindow.h"
#include "app/program.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    app::setUpApplication(application);
    const auto main = app::createProgram();
    app::start(*main);
    return QApplication::exec();
}
