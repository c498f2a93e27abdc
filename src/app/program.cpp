#include "app/program.h"

#include "app/chooser.h"
#include "app/mainwindow.h"
#include "auxiliary/backgroundwindow.h"
#include "auxiliary/fingerchart.h"
#include "auxiliary/help.h"
#include "auxiliary/keymeanings.h"
#include "course/linetexts.h"
#include "lesson/lessonwindow.h"
#include "ui/formnames.h"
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

void start(MDIQuorForm1& main)
{
    main.showMaximized();
    main.MDIForm_Load();
}

std::unique_ptr<MDIQuorForm1> createProgram()
{
    auto& registry = ui::Registry::instance();
    for (int n = 1; n <= course::kLessons; ++n)
        registry.registerFactory(forms::Form_Lektion(n), [n] { return new lesson::LessonWindow(n); });
    registry.registerFactory(forms::frmQuorLektionen, [] { return new frmQuorLektionen(); });
    registry.registerFactory(forms::frmQuorFinger, [] { return new auxiliary::frmQuorFinger(); });
    registry.registerFactory(forms::FormQuorBilder, [] { return new auxiliary::FormQuorBilder(); });
    registry.registerFactory(forms::frmQuorHilfe, [] { return new auxiliary::frmQuorHilfe(); });
    registry.registerFactory(forms::frmQuorBedeutung_Tasten,
                             [] { return new auxiliary::frmQuorBedeutung_Tasten(); });

    auto main = std::make_unique<MDIQuorForm1>();
    registry.setFrame(main.get());
    QObject::connect(main.get(), &MDIQuorForm1::quitRequested, qApp, &QApplication::quit, Qt::QueuedConnection);
    return main;
}

}  // namespace app
