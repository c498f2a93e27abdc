// The smallest comparable Qt Widgets program: a maximised main window with one focused text box.
#include "startprobe.h"

#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    auto* box = new QLineEdit(&window);
    window.setCentralWidget(box);
    window.showMaximized();
    window.activateWindow();
    box->setFocus();
    startprobe::reportWhenFocused(application, box);
    return QApplication::exec();
}
