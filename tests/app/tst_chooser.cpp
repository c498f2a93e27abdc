// The lesson chooser.
#include "actionscript.h"
#include "testprogram.h"

#include "app/chooser.h"
#include "ui/commandbutton.h"
#include "ui/formnames.h"
#include "ui/textbox.h"
#include "ui/registry.h"
#include "ui/syscolor.h"
#include "ui/twips.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QtTest>

using namespace testsupport;
using ui::px;

// Each test starts with a fresh TestProgram whose chooser was opened from the main window's menu,
// and cleanup destroys that program.
class TestChooser : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { program_.reset(); }
    void layout();
    void choose_data();
    void choose();
    void outOfRangeOnlyCloses();

private:
    app::frmQuorLektionen* chooser() const
    {
        // Yields null once form() no longer returns a frmQuorLektionen. The tests wait for this to
        // show that the chooser has closed.
        return qobject_cast<app::frmQuorLektionen*>(program_->form(forms::frmQuorLektionen));
    }
    std::unique_ptr<TestProgram> program_;
};

void TestChooser::init()
{
    program_ = std::make_unique<TestProgram>();
    program_->main()->mnuLektionenEin->trigger();
    // Activating the main window lets scripted keys and the focus checks reach the chooser.
    program_->main()->activateWindow();
    QVERIFY(chooser());
}

void TestChooser::layout()
{
    app::frmQuorLektionen* c = chooser();
    QCOMPARE(c->caption(), QStringLiteral("  Lektionen"));
    QCOMPARE(c->backColor(), ui::sysColor(ui::kTooltipBackground));
    QCOMPARE(c->size(), QSize(px(4515), px(2610)));
    QVERIFY(!(c->subWindow()->windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(focused(), c->cmdLektion(1)->widget());
    QCOMPARE(c->menus().size(), 1);
    QCOMPARE(c->menus().first()->title(), QStringLiteral("&Lektionen"));
    for (int k = 1; k <= 16; ++k) {
        // Four buttons per row. For k = 6, col is 1 and row is 1, so the button's top-left is at
        // 1200 by 720 twips, which is 80 by 48 pixels.
        const int col = (k - 1) % 4, row = (k - 1) / 4;
        QCOMPARE(c->cmdLektion(k)->geometry(), QRect(px(120 + 1080 * col), px(120 + 600 * row), px(975), px(495)));
        QCOMPARE(c->cmdLektion(k)->caption(), QStringLiteral("Lektion %1").arg(k));
        // Lessons 1 to 16 map to Ctrl+A to Ctrl+P. Menu item 11 is expected without the space.
        QCOMPARE(c->cmdLektion(k)->toolTip(), QStringLiteral("Ctrl+%1").arg(QChar(u'A' + k - 1)));
        QCOMPARE(c->cmdLektion(k)->backColor(), QColor(192, 192, 255));
        QCOMPARE(c->tabOrder().indexOf(c->cmdLektion(k)->widget()), k - 1);
        QCOMPARE(c->mnuLektion(k)->text(), k == 11 ? QStringLiteral("Lektion11") : QStringLiteral("Lektion %1").arg(k));
        QCOMPARE(c->mnuLektion(k)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_A + k - 1)));
    }
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centred across the primary screen, compared in twips using the window's outer size.
    QCOMPARE(c->positionTwips().x(), (ui::toTwips(screen.width()) - c->outerSizeTwips().width()) / 2);
}

void TestChooser::choose_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("lesson");
    QTest::addRow("Enter") << "Enter" << 1;
    QTest::addRow("Tab, Enter") << "Tab; Enter" << 2;
    QTest::addRow("space bar") << "Space" << 1;
    QTest::addRow("Ctrl+K") << "Ctrl+K" << 11;
    QTest::addRow("Ctrl+P") << "Ctrl+P" << 16;
    QTest::addRow("click") << "click Lektion 7" << 7;
}

void TestChooser::choose()
{
    QFETCH(QString, script);
    QFETCH(int, lesson);
    ActionScript actions;
    // Names the buttons so that scripted steps such as "click Lektion 7" can find them.
    for (int k = 1; k <= 16; ++k)
        actions.name(QStringLiteral("Lektion %1").arg(k), chooser()->cmdLektion(k));
    ACT(actions, script);
    // Waits, because the lesson window may open and the chooser may close only after events are
    // processed.
    QTRY_VERIFY(program_->lessonWindow(lesson));
    QTRY_VERIFY(!chooser());
    lesson::LessonWindow* w = program_->lessonWindow(lesson);
    QCOMPARE(program_->main()->activeForm(), w);
    QCOMPARE(focused(), w->Text1(0)->widget());
    QCOMPARE(program_->main()->currentMenus(), w->menus());
}

void TestChooser::outOfRangeOnlyCloses()
{
    // Lesson 17 is beyond the sixteen buttons. The chooser must still close, and no lesson may be
    // left in the workspace.
    chooser()->cmdLektion_Click(17);
    QVERIFY(!chooser());
    QTRY_COMPARE(testsupport::workspace(program_->main())->subWindowList().size(), 0);
}

QTEST_MAIN(TestChooser)
#include "tst_chooser.moc"
