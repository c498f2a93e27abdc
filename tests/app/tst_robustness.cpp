// Opening and closing windows many times leaves nothing behind (run it in the sanitizer build).
#include "testprogram.h"

#include "app/chooser.h"
#include "ui/commandbutton.h"
#include "ui/formnames.h"
#include "ui/registry.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QtTest>

using namespace testsupport;

class TestRobustness : public QObject {
    Q_OBJECT
private slots:
    void thousandRounds();
};

void TestRobustness::thousandRounds()
{
    TestProgram program;
    ScriptedDialogs dialogs;
    auto& reg = ui::Registry::instance();
    for (int round = 0; round < 1000; ++round) {
        // n runs through lessons 1 to 16 and then starts over; round 17 gives 17 % 16 + 1 = 2.
        const int n = round % 16 + 1;
        program.main()->mnuLektionenEin->trigger();
        auto* chooser = qobject_cast<app::frmQuorLektionen*>(reg.find(forms::frmQuorLektionen));
        QVERIFY(chooser);
        chooser->cmdLektion(n)->click();
        lesson::LessonWindow* w = program.lessonWindow(n);
        QVERIFY(w);
        // Odd rounds close the lesson through its own menu, even rounds through its subwindow, so
        // both ways of closing are repeated.
        if (round % 2)
            w->mnuBeenden->trigger();
        else
            w->subWindow()->close();
        dialogs.answers = {ui::vbNo, ui::vbOK};
        program.main()->mnuBeenden->trigger();
        // Posted events are flushed first, then deferred deletions are run, so closed windows are
        // gone before the workspace is counted.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(testsupport::workspace(program.main())->subWindowList().size(), 0);
    }
    // 2000 is two boxes for each of the 1000 rounds.
    QCOMPARE(dialogs.shown.size(), size_t(2000));
}

QTEST_MAIN(TestRobustness)
#include "tst_robustness.moc"
