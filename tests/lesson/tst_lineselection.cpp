// Choosing a line: the line buttons, the loader, the current line and its highlight.
#include "testprogram.h"

#include "course/linetexts.h"
#include "ui/commandbutton.h"
#include "ui/label.h"
#include "ui/optionbutton.h"
#include "ui/textbox.h"

#include <QtTest>

using namespace testsupport;
using lesson::LessonWindow;

namespace {

// The one highlighted line button, or 0 when none or several are.
int highlighted(const LessonWindow& w)
{
    int found = 0;
    for (int k = 1; k <= lesson::kLines; ++k) {
        if (w.cmdZeilen(k)->backColor() == lesson::CurrentLineColor()) {
            if (found)
                return 0;
            found = k;
        } else if (w.cmdZeilen(k)->backColor() != lesson::DefaultLessonColor()) {
            return 0;
        }
    }
    return found;
}

int selectedOption(const LessonWindow& w)
{
    for (int k = 1; k <= lesson::kLines; ++k)
        if (w.OptLektion_1(k)->value())
            return k;
    return 0;
}

void verifyShows(const LessonWindow& w, int lesson, int line)
{
    const QStringList cells = course::LineTexts(lesson, line);
    for (int i = 0; i < lesson::kCells; ++i)
        QCOMPARE(w.Label1(i)->caption(), cells[i]);
    QCOMPARE(selectedOption(w), line);
    QCOMPARE(highlighted(w), line);
}

}  // namespace

class TestLineSelection : public QObject {
    Q_OBJECT
private slots:
    void init() { program_ = std::make_unique<TestProgram>(); }
    void cleanup() { program_.reset(); }

    void lineButton_data();
    void lineButton();
    void currentLineButtonRestartsOnce();
    void tabToLineButtonThenEnter();
    void lessonThirteenCaption();
    void noStaleCellAfterFullLine();
    void indexOutsideChangesNothing();
    void highlightSurvivesColourPreset();

private:
    std::unique_ptr<TestProgram> program_;
};

void TestLineSelection::lineButton_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addRow("lesson 2, 3 to 7") << 2 << 3 << 7;
    QTest::addRow("lesson 1, 1 to 15") << 1 << 1 << 15;
    QTest::addRow("lesson 8, 15 to 1") << 8 << 15 << 1;
    QTest::addRow("lesson 16, 4 to 10") << 16 << 4 << 10;
}

void TestLineSelection::lineButton()
{
    QFETCH(int, lesson);
    QFETCH(int, from);
    QFETCH(int, to);
    LessonWindow* w = program_->openLesson(lesson);
    QTest::mouseClick(w->cmdZeilen(from), Qt::LeftButton);
    typeText(QStringLiteral("zz"));
    QSignalSpy secondLoad(w->OptLektion_1(to), &ui::OptionButton::click);
    QTest::mouseClick(w->cmdZeilen(to), Qt::LeftButton);
    QCOMPARE(secondLoad.count(), from == to ? 0 : 1);  // the selection loads the line once more
    QCOMPARE(w->caption(), QStringLiteral(" Quorvel - Lektion %1 - Zeile %2").arg(lesson).arg(to));
    verifyShows(*w, lesson, to);
    for (int i = 0; i < lesson::kCells; ++i)
        QCOMPARE(w->Text1(i)->text(), QString());
    QCOMPARE(w->lblFehler->caption(), QStringLiteral("0"));
    QCOMPARE(w->lblKlickenSie->caption(), QString());
    QCOMPARE(focused(), w->Text1(0));
}

void TestLineSelection::currentLineButtonRestartsOnce()
{
    LessonWindow* w = program_->openLesson(6);
    typeText(QStringLiteral("fgx"));
    QSignalSpy secondLoad(w->OptLektion_1(1), &ui::OptionButton::click);
    QTest::mouseClick(w->cmdZeilen(1), Qt::LeftButton);
    QCOMPARE(secondLoad.count(), 0);
    QCOMPARE(w->Text1(2)->text(), QString());
    QCOMPARE(w->Label2->caption(), QStringLiteral("0"));
    verifyShows(*w, 6, 1);
}

void TestLineSelection::tabToLineButtonThenEnter()
{
    LessonWindow* w = program_->openLesson(3);
    for (int i = 0; i < 5; ++i)
        pressKey(Qt::Key_Tab);
    QCOMPARE(focused(), w->cmdZeilen(5));
    pressKey(Qt::Key_Return);
    QTRY_COMPARE(selectedOption(*w), 5);
    verifyShows(*w, 3, 5);
    QCOMPARE(focused(), w->Text1(0));
    pressKey(Qt::Key_Tab);
    pressKey(Qt::Key_Space);  // the space bar presses a focused button too
    QTRY_COMPARE(selectedOption(*w), 1);
}

void TestLineSelection::lessonThirteenCaption()
{
    LessonWindow* w = program_->openLesson(13);
    QCOMPARE(w->caption(), QStringLiteral(" Quorvel - Lektion 13 - Zeile 1"));
    w->cmdZeilen(1)->click();
    QCOMPARE(w->caption(), QStringLiteral("My Quorvel - Lektion 13 - Zeile 1"));
    w->cmdZeilen(12)->click();
    QCOMPARE(w->caption(), QStringLiteral("My Quorvel - Lektion 13 - Zeile 12"));
    w->OptLektion_1_Click(3);
    QCOMPARE(w->caption(), QStringLiteral("My Quorvel - Lektion 13 - Zeile 3"));
}

void TestLineSelection::noStaleCellAfterFullLine()
{
    // Lesson 14's first line leaves its last cell empty; line 2 fills all 55.
    LessonWindow* w = program_->openLesson(14);
    w->cmdZeilen(2)->click();
    const QStringList line2 = course::LineTexts(14, 2);
    if (line2.at(54).isEmpty())
        QSKIP("line 2 of lesson 14 does not fill its last cell");
    QCOMPARE(w->Label1(54)->caption(), line2.at(54));
    w->cmdZeilen(1)->click();
    QCOMPARE(w->Label1(54)->caption(), QString());
    verifyShows(*w, 14, 1);
}

void TestLineSelection::indexOutsideChangesNothing()
{
    LessonWindow* w = program_->openLesson(5);
    w->cmdZeilen(4)->click();
    typeText(QStringLiteral("dc"));
    for (int k : {0, 16, -1, 32767}) {
        w->OptLektion_1_Click(k);
        QCOMPARE(w->Text1(1)->text(), QStringLiteral("c"));
        QCOMPARE(w->caption(), QStringLiteral(" Quorvel - Lektion 5 - Zeile 4"));
        verifyShows(*w, 5, 4);
    }
}

void TestLineSelection::highlightSurvivesColourPreset()
{
    LessonWindow* w = program_->openLesson(10);
    pressKey(Qt::Key_F5);
    QTest::mouseClick(w->Command1(14), Qt::LeftButton);
    QTest::mouseClick(w->cmdZeilen(11), Qt::LeftButton);
    QCOMPARE(highlighted(*w), 11);
    QCOMPARE(w->backColor(), lesson::ColorPresets(14));
}

QTEST_MAIN(TestLineSelection)
#include "tst_lineselection.moc"
