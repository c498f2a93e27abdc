// Saves a picture of each window as the learner sees it, for review by eye.
#include "testprogram.h"

#include "ui/formnames.h"
#include "ui/registry.h"
#include "ui/textbox.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QtTest>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The first argument names the output folder; without one it is "screenshots" in the working
    // folder.
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    QDir().mkpath(out.path());
    auto save = [&](QWidget* w, const QString& name) {
        // Events first, so that what just changed is painted before the grab.
        QCoreApplication::processEvents();
        w->grab().save(out.filePath(name + QStringLiteral(".png")));
    };
    testsupport::TestProgram program(true);
    // Ready when lesson 1 has the caret and the frame shows its menus.
    const lesson::LessonWindow* first = program.lessonWindow(1);
    // A lesson that never comes up only warns; the start picture is saved anyway.
    if (!first || !QTest::qWaitFor([&] {
            return testsupport::focused() == first->Text1(0)->widget()
                   && program.main()->currentMenus() == first->menus();
        }))
        qWarning("lesson 1 did not come up");
    save(program.main(), QStringLiteral("start"));
    // For each of the 16 lessons: colours toggled by its menu, the first 12 characters of its line
    // plus "xx" typed, the window saved, then unloaded.
    for (int n = 1; n <= 16; ++n) {
        auto& reg = ui::Registry::instance();
        lesson::LessonWindow* w = program.openLesson(n);
        w->mnuFarbenEinAus(0)->trigger();
        testsupport::typeText(testsupport::lineToType(*w).left(12) + QStringLiteral("xx"));
        // Zero-padded, lesson01 to lesson16, so the files sort in order.
        save(w->subWindow(), QStringLiteral("lesson%1").arg(n, 2, 10, QLatin1Char('0')));
        reg.Unload(forms::Form_Lektion(n));
        // No event loop runs between lessons, so deferred deletions are carried out here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ui::Registry::instance().Show(forms::frmQuorLektionen);
    save(program.main(), QStringLiteral("chooser"));
    return 0;
}
