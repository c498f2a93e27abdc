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
#include "ui/style.h"
#include "ui/uifont.h"

#include <QApplication>
#include <QImageReader>

namespace app {

void setUpApplication(QApplication& application)
{
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setStyle(ui::createStyle());
    // The program's icon, for its windows and for the child windows' title bars, where Qt would
    // otherwise read its own icon for each new child.
    QIcon icon;
    for (const char* file : {":/icons/quorvel-32.png", ":/icons/quorvel-64.png"}) {
        // Named as PNG: left to guess, Qt loads every image plugin to ask it first.
        QImageReader reader(QString::fromLatin1(file), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    QApplication::setWindowIcon(icon);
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
