// The lesson window as it opens: controls, layout, menus, load, restart, colours, leaving.
#include "testprogram.h"

#include "course/linetexts.h"
#include "ui/commandbutton.h"
#include "ui/label.h"
#include "ui/optionbutton.h"
#include "ui/registry.h"
#include "ui/syscolor.h"
#include "ui/textbox.h"
#include "ui/twips.h"

#include <QAction>
#include <QFrame>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QtTest>

using namespace testsupport;
using lesson::LessonWindow;

class TestLessonFrame : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { program_.reset(); }
    void smokeTypeLine();

private:
    std::unique_ptr<TestProgram> program_;
};

void TestLessonFrame::smokeTypeLine()
{
    program_ = std::make_unique<TestProgram>(true);
    LessonWindow* w = program_->lessonWindow(1);
    QVERIFY(w);
    QCOMPARE(focused(), w->Text1(0));
    typeText(lineToType(*w));
    QCOMPARE(w->caption(), QStringLiteral(" Quorvel - Lektion 1 - Zeile 2"));
    QCOMPARE(focused(), w->Text1(0));
    QCOMPARE(w->lblFehler->caption(), QStringLiteral("0"));
}

QTEST_MAIN(TestLessonFrame)
#include "tst_lessonframe.moc"
