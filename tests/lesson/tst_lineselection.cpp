// Choosing a line: the line buttons, the loader, the current line and its highlight.
#include "checked.h"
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
    // The result is 0 if any button has a colour other than the current or default one, or if a
    // second button has the current colour. Example: with buttons 3 and 7 both current, the loop
    // returns 0 at k = 7.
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
    // Returns the first checked option button, or 0 when none is checked.
    for (int k = 1; k <= lesson::kLines; ++k)
        if (w.OptLektion_1(k)->value())
            return k;
    return 0;
}

// The window shows that line of the lesson as the current one; call it through CHECKED.
void verifyShows(const LessonWindow& w, int lesson, int line)
{
    // Every cell label is compared, so a caption left over from an earlier line also fails.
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
    void tabRoundTheWindow_data();
    void tabRoundTheWindow();
    void arrowKeysOnTheCurrentLine_data();
    void arrowKeysOnTheCurrentLine();
    void enterThenTypeAtOnce_data();
    void enterThenTypeAtOnce();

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
    // The first click makes `from` current; "zz" is then typed so the second click has something
    // to clear.
    QTest::mouseClick(w->cmdZeilen(from)->widget(), Qt::LeftButton);
    CHECKED(typeText(QStringLiteral("zz")));
    // The spy counts how often the target option button is clicked, which is how a line gets
    // loaded.
    QSignalSpy secondLoad(w->OptLektion_1(to), &ui::OptionButton::click);
    QTest::mouseClick(w->cmdZeilen(to)->widget(), Qt::LeftButton);
    // No row has from equal to to, so each row expects exactly one load.
    QCOMPARE(secondLoad.count(), from == to ? 0 : 1);  // the selection loads the line once more
    // The caption begins with a space, e.g. " Quorvel - Lektion 2 - Zeile 7" for the first row.
    QCOMPARE(w->caption(), QStringLiteral(" Quorvel - Lektion %1 - Zeile %2").arg(lesson).arg(to));
    CHECKED(verifyShows(*w, lesson, to));
    for (int i = 0; i < lesson::kCells; ++i)
        QCOMPARE(w->Text1(i)->text(), QString());
    // The error counter label starts again at "0".
    QCOMPARE(w->lblFehler->caption(), QStringLiteral("0"));
    QCOMPARE(w->lblKlickenSie->caption(), QString());
    QCOMPARE(focused(), w->Text1(0)->widget());
}

void TestLineSelection::currentLineButtonRestartsOnce()
{
    LessonWindow* w = program_->openLesson(6);
    CHECKED(typeText(QStringLiteral("fgx")));
    QSignalSpy secondLoad(w->OptLektion_1(1), &ui::OptionButton::click);
    QTest::mouseClick(w->cmdZeilen(1)->widget(), Qt::LeftButton);
    QCOMPARE(secondLoad.count(), 0);
    QCOMPARE(w->Text1(2)->text(), QString());
    QCOMPARE(w->Label2->caption(), QStringLiteral("0"));
    CHECKED(verifyShows(*w, 6, 1));
}

void TestLineSelection::tabToLineButtonThenEnter()
{
    LessonWindow* w = program_->openLesson(3);
    // Tab order runs from the first box through line buttons 1 to 15, so five Tabs reach line
    // button 5.
    for (int i = 0; i < 5; ++i)
        CHECKED(pressKey(Qt::Key_Tab));
    QCOMPARE(focused(), w->cmdZeilen(5)->widget());
    CHECKED(pressKey(Qt::Key_Return));
    // QTRY_COMPARE retries until the selection shows, as the press need not take effect at once.
    QTRY_COMPARE(selectedOption(*w), 5);
    CHECKED(verifyShows(*w, 3, 5));
    QCOMPARE(focused(), w->Text1(0)->widget());
    // One Tab from the first box reaches line button 1.
    CHECKED(pressKey(Qt::Key_Tab));
    CHECKED(pressKey(Qt::Key_Space));  // the space bar presses a focused button too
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
    // This guards the premise, so that an empty cell 54 below proves the cell was cleared and not
    // merely left empty.
    QVERIFY2(!line2.at(54).isEmpty(), "line 2 of lesson 14 must fill its last cell for this test");
    QCOMPARE(w->Label1(54)->caption(), line2.at(54));
    w->cmdZeilen(1)->click();
    QCOMPARE(w->Label1(54)->caption(), QString());
    CHECKED(verifyShows(*w, 14, 1));
}

void TestLineSelection::indexOutsideChangesNothing()
{
    LessonWindow* w = program_->openLesson(5);
    w->cmdZeilen(4)->click();
    CHECKED(typeText(QStringLiteral("dc")));
    for (int k : {0, 16, -1, 32767}) {
        w->OptLektion_1_Click(k);
        QCOMPARE(w->Text1(1)->text(), QStringLiteral("c"));
        QCOMPARE(w->caption(), QStringLiteral(" Quorvel - Lektion 5 - Zeile 4"));
        CHECKED(verifyShows(*w, 5, 4));
    }
}

void TestLineSelection::highlightSurvivesColourPreset()
{
    LessonWindow* w = program_->openLesson(10);
    // F5 shows the colour buttons. Command1(14) paints the window with preset 14, and the line-11
    // highlight must still use CurrentLineColor while the other line buttons keep the default
    // colour.
    CHECKED(pressKey(Qt::Key_F5));
    QTest::mouseClick(w->Command1(14)->widget(), Qt::LeftButton);
    QTest::mouseClick(w->cmdZeilen(11)->widget(), Qt::LeftButton);
    QCOMPARE(highlighted(*w), 11);
    QCOMPARE(w->backColor(), lesson::ColorPresets(14));
}

void TestLineSelection::tabRoundTheWindow_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("how");  // "fresh", "button" (line button), "typed" (the line before typed)
    QTest::addColumn<bool>("colours");
    // 48 rows, three per lesson, plus the three special rows below.
    for (int n = 1; n <= 16; ++n) {
        QTest::addRow("lesson %d, fresh", n) << n << 1 << "fresh" << false;
        QTest::addRow("lesson %d, line 8 chosen", n) << n << 8 << "button" << false;
        QTest::addRow("lesson %d, line 15 reached by typing", n) << n << 15 << "typed" << false;
    }
    QTest::addRow("lesson 1, line 1 reached by typing line 15") << 1 << 1 << "typed" << false;
    QTest::addRow("lesson 1, line 5 chosen, colours shown") << 1 << 5 << "button" << true;
    QTest::addRow("lesson 9, line 12 chosen, colours shown") << 9 << 12 << "button" << true;
}

// Tab and Shift+Tab lead round the whole window, and the one option button on the way is the
// current line's; Space there changes nothing.
void TestLineSelection::tabRoundTheWindow()
{
    QFETCH(int, lesson);
    QFETCH(int, line);
    QFETCH(QString, how);
    QFETCH(bool, colours);
    LessonWindow* w = program_->openLesson(lesson);
    if (colours)
        CHECKED(pressKey(Qt::Key_F5));
    if (how == QLatin1String("button")) {
        QTest::mouseClick(w->cmdZeilen(line)->widget(), Qt::LeftButton);
    } else if (how == QLatin1String("typed")) {
        QTest::mouseClick(w->cmdZeilen(line == 1 ? lesson::kLines : line - 1)->widget(), Qt::LeftButton);
        CHECKED(typeText(lineToType(*w)));
    }
    CHECKED(verifyShows(*w, lesson, line));
    QCOMPARE(focused(), w->Text1(0)->widget());

    // Ring order: first box, 15 line buttons, 18 colour buttons only when shown, cmdNeu, then the
    // current option button. That gives 17 entries, or 35 with colours.
    QList<QWidget*> ring{w->Text1(0)->widget()};
    for (int k = 1; k <= lesson::kLines; ++k)
        ring << w->cmdZeilen(k)->widget();
    for (int i = 1; colours && i <= 18; ++i)
        ring << w->Command1(i)->widget();
    ring << w->cmdNeu->widget() << w->OptLektion_1(line)->widget();
    for (int i = 1; i <= ring.size(); ++i) {
        CHECKED(pressKey(Qt::Key_Tab));
        // The modulo makes the last Tab land back on ring[0], the first box.
        QCOMPARE(focused(), ring[i % ring.size()]);
    }
    // Starting from the first box, Shift+Tab first reaches ring[size-1], the option button, and
    // ends on ring[0].
    for (int i = int(ring.size()) - 1; i >= 0; --i) {
        CHECKED(pressKey(Qt::Key_Backtab, Qt::ShiftModifier));
        QCOMPARE(focused(), ring[i]);
    }
    CHECKED(pressKey(Qt::Key_Backtab, Qt::ShiftModifier));
    QCOMPARE(focused(), w->OptLektion_1(line)->widget());
    // Space on the option button that is already selected must not change the line.
    CHECKED(pressKey(Qt::Key_Space));
    CHECKED(verifyShows(*w, lesson, line));
    CHECKED(pressKey(Qt::Key_Tab));
    QCOMPARE(focused(), w->Text1(0)->widget());
}

void TestLineSelection::arrowKeysOnTheCurrentLine_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<int>("from");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("to");
    QTest::addRow("lesson 1, Right from line 1") << 1 << 1 << Qt::Key_Right << 2;
    QTest::addRow("lesson 1, Left from line 1 wraps round") << 1 << 1 << Qt::Key_Left << 15;
    QTest::addRow("lesson 4, Down from line 8") << 4 << 8 << Qt::Key_Down << 9;
    QTest::addRow("lesson 4, Up from line 8") << 4 << 8 << Qt::Key_Up << 7;
    QTest::addRow("lesson 13, Left from line 3") << 13 << 3 << Qt::Key_Left << 2;
    QTest::addRow("lesson 16, Right from line 15 wraps round") << 16 << 15 << Qt::Key_Right << 1;
}

// On the current line's option button the arrow keys choose a neighbouring line as a line
// button would: loaded, highlighted, the caret in the first box.
void TestLineSelection::arrowKeysOnTheCurrentLine()
{
    QFETCH(int, lesson);
    QFETCH(int, from);
    QFETCH(Qt::Key, key);
    QFETCH(int, to);
    LessonWindow* w = program_->openLesson(lesson);
    if (from != 1)
        QTest::mouseClick(w->cmdZeilen(from)->widget(), Qt::LeftButton);
    CHECKED(typeText(QStringLiteral("zz")));
    // The option button comes last in the tab ring, so one Shift+Tab from the first box reaches
    // it.
    w->Text1(0)->setFocus();
    CHECKED(pressKey(Qt::Key_Backtab, Qt::ShiftModifier));
    QCOMPARE(focused(), w->OptLektion_1(from)->widget());
    CHECKED(pressKey(key));
    CHECKED(verifyShows(*w, lesson, to));
    QCOMPARE(w->caption(), lesson == 13 ? QStringLiteral("My Quorvel - Lektion 13 - Zeile %1").arg(to)
                                        : w->LineCaption(to));
    QCOMPARE(w->Text1(0)->text(), QString());
    QCOMPARE(w->lblFehler->caption(), QStringLiteral("0"));
    QCOMPARE(focused(), w->Text1(0)->widget());
    CHECKED(pressKey(Qt::Key_Backtab, Qt::ShiftModifier));
    // The option button in the ring follows the new current line.
    QCOMPARE(focused(), w->OptLektion_1(to)->widget());
}

void TestLineSelection::enterThenTypeAtOnce_data()
{
    // By the ring order, 2 and 15 Tabs reach those line buttons and 16 reaches cmdNeu. With
    // colours shown, 20 reaches Command1(5) and 33 reaches Command1(18).
    QTest::addColumn<int>("tabs");  // Tab presses from the first box to the button; 0: stay in the box
    QTest::addColumn<bool>("colours");
    QTest::addColumn<int>("line");  // the current line afterwards
    QTest::addRow("line button 2") << 2 << false << 2;
    QTest::addRow("line button 15") << 15 << false << 15;
    QTest::addRow("restart button") << 16 << false << 1;
    QTest::addRow("colour button 5") << 20 << true << 1;
    QTest::addRow("colours off button") << 33 << true << 1;
    QTest::addRow("default button, from a box") << 0 << false << 1;
}

// Enter presses at once: what the learner types right after it reaches the boxes.
void TestLineSelection::enterThenTypeAtOnce()
{
    QFETCH(int, tabs);
    QFETCH(bool, colours);
    QFETCH(int, line);
    LessonWindow* w = program_->openLesson(3);
    if (colours)
        CHECKED(pressKey(Qt::Key_F5));
    CHECKED(typeText(QStringLiteral("xy")));
    if (tabs > 0) {
        w->Text1(0)->setFocus();
        for (int i = 0; i < tabs; ++i)
            CHECKED(pressKey(Qt::Key_Tab));
        // Checks that the Tabs ended on a command button, so Return presses a button and not a
        // box.
        QVERIFY(ui::controlOf<ui::CommandButton>(focused()));
    }
    CHECKED(pressKey(Qt::Key_Return));
    // Typed straight after Return, "gGg" must fill one box per character with nothing lost,
    // leaving the caret in the fourth box.
    CHECKED(typeText(QStringLiteral("gGg")));
    QCOMPARE(w->Text1(0)->text(), QStringLiteral("g"));
    QCOMPARE(w->Text1(1)->text(), QStringLiteral("G"));
    QCOMPARE(w->Text1(2)->text(), QStringLiteral("g"));
    QCOMPARE(focused(), w->Text1(3)->widget());
    QCOMPARE(selectedOption(*w), line);
    QCOMPARE(highlighted(*w), line);
}

QTEST_MAIN(TestLineSelection)
#include "tst_lineselection.moc"
