#include "startprobe.h"

#include "app/mainwindow.h"
#include "app/program.h"
#include "lesson/lessonwindow.h"
#include "ui/registry.h"
#include "ui/textbox.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    app::setUpApplication(application);
    const auto main = app::createProgram();
    app::start(*main);
    main->activateWindow();
    auto* lesson1 = qobject_cast<lesson::LessonWindow*>(ui::Registry::instance().find(lesson::formName(1)));
    startprobe::reportWhenFocused(application, lesson1->Text1(0));
    return QApplication::exec();
}
