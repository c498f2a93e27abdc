// What the help and the key meanings window share: each takes the place of the lesson window it
// was opened from, its own close commands lead on to the lesson chooser, and the frame's close
// commands show nothing.
#include "actionscript.h"
#include "testprogram.h"
#include "textwindowactions.h"
#include "waysout.h"

#include "app/chooser.h"
#include "auxiliary/textwindow.h"
#include "lesson/lessonwindow.h"
#include "ui/commandbutton.h"
#include "ui/formnames.h"
#include "ui/optionbutton.h"
#include "ui/textbox.h"

#include <QMdiArea>
#include <QPointer>
#include <QtTest>

using namespace testsupport;

namespace {

const QString kChooser = forms::frmQuorLektionen;

// The lesson window the text windows are opened from.
constexpr int kFromLesson = 9;

struct TextWindowKind {
    const char* title;
    QString form;
    Qt::Key opener;  // the key in a lesson window
};

const TextWindowKind kKinds[] = {
    {"Hilfe", forms::frmQuorHilfe, Qt::Key_F1},
    {"Bedeutung der Tasten", forms::frmQuorBedeutung_Tasten, Qt::Key_F2},
};

const TextWindowKind& kindOf(const QString& form)
{
    for (const TextWindowKind& kind : kKinds) {
        if (kind.form == form)
            return kind;
    }
    Q_UNREACHABLE();
}

ActionScript actionsIn(ui::Form* f)
{
    if (auto* h = qobject_cast<auxiliary::frmQuorHilfe*>(f))
        return helpActions(h);
    return keyActions(qobject_cast<auxiliary::frmQuorBedeutung_Tasten*>(f));
}

}  // namespace

class TestTextWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void closeLeadsToChooser_data();
    void closeLeadsToChooser();
    void titleBarCloseShowsNothing_data();
    void titleBarCloseShowsNothing();

private:
    // Opens the window with its key in a lesson window, as the learner does.
    auxiliary::TextWindow* openFromLesson(const QString& form, int lesson);
    std::unique_ptr<TestProgram> program_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
};

void TestTextWindows::init()
{
    program_ = std::make_unique<TestProgram>();
    dialogs_ = std::make_unique<ScriptedDialogs>();
}

void TestTextWindows::cleanup()
{
    // The windows talk through their controls only: no box ever shows.
    const bool noBox = dialogs_->shown.empty();
    dialogs_.reset();
    program_.reset();
    QVERIFY(noBox);
}

auxiliary::TextWindow* TestTextWindows::openFromLesson(const QString& form, int lesson)
{
    const TextWindowKind& kind = kindOf(form);
    if (!program_->openLesson(lesson) || QTest::currentTestFailed())
        return nullptr;
    pressKey(kind.opener);
    if (QTest::currentTestFailed())
        return nullptr;
    if (program_->lessonWindow(lesson)) {
        QTest::qFail(qPrintable(QStringLiteral("%1 left the lesson window open").arg(form)), __FILE__, __LINE__);
        return nullptr;
    }
    program_->activate();
    if (QTest::currentTestFailed())
        return nullptr;
    return qobject_cast<auxiliary::TextWindow*>(program_->form(form));
}

// Each way out, followed by Enter on the chooser (lesson 1) or by the chooser's key for the
// lesson the window was opened from.
void TestTextWindows::closeLeadsToChooser_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("then");
    QTest::addColumn<int>("lesson");
    const QString reopen = QStringLiteral("Ctrl+%1").arg(QChar(u'A' + kFromLesson - 1));
    for (const TextWindowKind& kind : kKinds) {
        for (const WayOut& way : waysOut(kind.form, LeadsTo::Chooser)) {
            for (const auto& [then, lesson] : {std::pair{QStringLiteral("Enter"), 1}, std::pair{reopen, kFromLesson}}) {
                QTest::addRow("%s: %s, then %s", kind.title, qPrintable(way.name), qPrintable(then))
                    << kind.form << way.script << then << lesson;
            }
        }
    }
}

void TestTextWindows::closeLeadsToChooser()
{
    QFETCH(QString, window);
    QFETCH(QString, script);
    QFETCH(QString, then);
    QFETCH(int, lesson);
    auxiliary::TextWindow* t = openFromLesson(window, kFromLesson);
    QVERIFY(t);
    QPointer<auxiliary::TextWindow> old = t;
    ACT(actionsIn(t), script);
    QTRY_VERIFY(!program_->form(window));
    QTRY_VERIFY(old.isNull());
    auto* chooser = qobject_cast<app::frmQuorLektionen*>(program_->form(kChooser));
    QVERIFY(chooser);
    QTRY_COMPARE(testsupport::workspace(program_->main())->subWindowList().size(), 1);
    QCOMPARE(program_->main()->activeForm(), chooser);
    QCOMPARE(program_->main()->currentMenus(), chooser->menus());
    QTRY_COMPARE(focused(), chooser->cmdLektion(1)->widget());

    // The chooser opens the lesson at line 1, in its place.
    ACT(ActionScript(), then);
    QTRY_VERIFY(program_->lessonWindow(lesson));
    lesson::LessonWindow* w = program_->lessonWindow(lesson);
    QVERIFY(!program_->form(kChooser));
    QCOMPARE(w->caption(), w->LineCaption(1));
    QVERIFY(w->OptLektion_1(1)->value());
    QTRY_COMPARE(focused(), w->Text1(0)->widget());
}

void TestTextWindows::titleBarCloseShowsNothing_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("lesson2Open");
    for (const TextWindowKind& kind : kKinds) {
        for (const WayOut& way : waysOut(kind.form, LeadsTo::Nothing))
            QTest::addRow("%s: %s", kind.title, qPrintable(way.name)) << kind.form << way.script << way.lesson2Open;
    }
}

void TestTextWindows::titleBarCloseShowsNothing()
{
    QFETCH(QString, window);
    QFETCH(QString, script);
    QFETCH(bool, lesson2Open);
    if (lesson2Open)
        program_->openLesson(2);
    auxiliary::TextWindow* t = openFromLesson(window, kFromLesson);
    QVERIFY(t);
    QPointer<auxiliary::TextWindow> old = t;
    ACT(actionsIn(t), script);
    QVERIFY(!program_->form(window));
    QTRY_VERIFY(old.isNull());
    QVERIFY(!program_->form(kChooser));
    QTRY_COMPARE(testsupport::workspace(program_->main())->subWindowList().size(), lesson2Open ? 1 : 0);
    if (lesson2Open)
        QTRY_COMPARE(program_->main()->currentMenus(), program_->lessonWindow(2)->menus());
    else
        QTRY_COMPARE(program_->main()->currentMenus(), program_->main()->ownMenus());
}

QTEST_MAIN(TestTextWindows)
#include "tst_textwindows.moc"
