/*
 * Starts the whole program the way it normally starts, then reports through startprobe once the
 * first text box of the lesson 1 window has the focus. It hands over longUse, which runs only in
 * "longuse" mode: each picture is shown once, then hundreds of lesson windows are opened and
 * closed.
 */
#include "startprobe.h"

#include "app/mainwindow.h"
#include "app/program.h"
#include "auxiliary/backgroundwindow.h"
#include "lesson/lessonwindow.h"
#include "ui/formnames.h"
#include "ui/registry.h"
#include "ui/textbox.h"

namespace {

// Handles pending events, then the deferred deletes that processEvents leaves alone. This frees
// each closed window before the next step, so the memory figure shows what is kept, not what is
// waiting to be deleted.
void settle()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A long session: every picture shown once, then a few hundred lesson windows opened and closed.
void longUse()
{
    auto& registry = ui::Registry::instance();
    auto* pictures = qobject_cast<auxiliary::FormQuorBilder*>(registry.Show(QStringLiteral("FormQuorBilder")));
    for (int k = 1; k <= auxiliary::FormQuorBilder::kPictures; ++k) {
        pictures->mnuBild_Click(k);
        settle();
    }
    registry.Unload(QStringLiteral("FormQuorBilder"));
    for (int i = 0; i < 320; ++i) {
        // Cycles through lessons 2 to 16, which is 15 windows, so 320 opens show each of them 21
        // or 22 times.
        const QString name = forms::Form_Lektion(2 + i % 15);
        registry.Show(name);
        settle();
        registry.Unload(name);
        settle();
    }
    registry.Show(forms::Form_Lektion(1));
    settle();
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    app::setUpApplication(application);
    const auto main = app::createProgram();
    app::start(*main);
    main->activateWindow();
    // The lesson 1 window must already exist once start returns. The focus reaching its first box
    // marks the end of the timed start-up.
    auto* lesson1 = qobject_cast<lesson::LessonWindow*>(ui::Registry::instance().find(forms::Form_Lektion(1)));
    startprobe::reportWhenFocused(application, lesson1->Text1(0)->widget(), longUse);
    return QApplication::exec();
}
