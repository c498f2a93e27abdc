#include "app/program.h"

#include "app/chooser.h"
#include "app/mainwindow.h"
#include "lesson/lessonwindow.h"
#include "ui/registry.h"
#include "ui/uifont.h"

#include <QApplication>
#include <QStyleFactory>

namespace app {

void setUpApplication(QApplication& application)
{
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    application.setFont(ui::uiFont(8.25));
}

std::unique_ptr<MDIQuorForm1> createProgram()
{
    auto& registry = ui::Registry::instance();
    for (int n = 1; n <= 16; ++n)
        registry.registerFactory(lesson::formName(n), [n] { return new lesson::LessonWindow(n); });
    registry.registerFactory(QStringLiteral("frmQuorLektionen"), [] { return new frmQuorLektionen(); });

    auto main = std::make_unique<MDIQuorForm1>();
    registry.setFrame(main.get());
    QObject::connect(main.get(), &MDIQuorForm1::quitRequested, qApp, &QApplication::quit, Qt::QueuedConnection);
    return main;
}

}  // namespace app
