// Typing into a lesson window with real keystrokes: the cell check, the counts and their colour,
// the space count, the end of a line with its advance or prompt, and the restart.
#include "qtwidget.h"
#include "testprogram.h"
#include "checked.h"
#include "typingwatch.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QtTest>

#include <memory>

using namespace testsupport;
using namespace typingtest;
using lesson::LessonWindow;

namespace {

// Names the three ways strike puts text into a box. The data columns carry the value as an int, so
// the rows cast it and strike takes an int.
enum Via { Keyboard, InputMethod, Paste };

// One keystroke (or paste, or input method commit) into the box that has the focus.
void strike(int via, const QString& text, Qt::Key key = {}, Qt::KeyboardModifiers mods = {}, const QString& preedit = {})
{
    // On failure QVERIFY returns from strike alone, so nothing is sent when no box has the focus.
    QWidget* target = focused();
    QVERIFY(target);
    switch (via) {
    case Keyboard:
        // One press and release of key, carrying text. A row may give Qt::Key{} and an empty text,
        // or a key that types nothing, such as Backspace or Left.
        QTest::sendKeyEvent(QTest::Click, target, key, text, mods);
        break;
    case InputMethod: {
        // A dead key shows nothing in the box until the composed character is committed.
        if (!preedit.isEmpty()) {
            QInputMethodEvent pending(preedit, {});
            QCoreApplication::sendEvent(target, &pending);
        }
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(target, &commit);
        break;
    }
    case Paste:
        // This overwrites whatever the clipboard held. Ctrl+V then inserts the whole text into the
        // one box, so "fff" lands in a single box, as the row "paste of several letters" expects.
        QApplication::clipboard()->setText(text);
        CHECKED(pressKey(Qt::Key_V, Qt::ControlModifier));
        break;
    }
}

// Puts the caret behind the text of box i, as a learner does with the mouse and End.
void clickInto(LessonWindow* w, int i)
{
    // The click must give the box the focus, which the QCOMPARE checks. End then puts the caret
    // behind the box's text, so the next character is appended: boxTypedAgain's "right letter
    // twice" expects "ff".
    QTest::mouseClick(w->Text1(i)->widget(), Qt::LeftButton);
    QCOMPARE(focused(), w->Text1(i)->widget());
    CHECKED(pressKey(Qt::Key_End));
}

// Expected colour of the error count: red for 1 or more, and black for 0, for negative counts and
// for text that is not a number, which toLongLong reads as 0. toLongLong also reads counts past
// int: "2147483648" gives red, "-69999" gives black.
QColor errorColour(const QString& count) { return count.toLongLong() >= 1 ? QColor(Qt::red) : QColor(Qt::black); }

}  // namespace

// Each test function starts with a fresh TestProgram from init(). open() then sets w_ and a Watch
// on that window, and the checks read the Watch's counters (checks, prompts, edits,
// triggerEmptied, errorCountWrites).
class TestTyping : public QObject {
    Q_OBJECT
private slots:
    void init() { program_ = std::make_unique<TestProgram>(); }
    // Tears down in the reverse order of creation: first the watch that was made on w_, then the
    // program that opened w_.
    void cleanup()
    {
        watch_.reset();
        program_.reset();
    }

    void wholeLineAdvancesOneLine_data();
    void wholeLineAdvancesOneLine();
    void lineWithErrorsAsksForEnter_data();
    void lineWithErrorsAsksForEnter();
    void keystroke_data();
    void keystroke();
    void countsHaveNoSixteenBitLimit_data();
    void countsHaveNoSixteenBitLimit();
    void backspace_data();
    void backspace();
    void lastBoxAfterPrompt_data();
    void lastBoxAfterPrompt();
    void lastBoxAloneEndsLine_data();
    void lastBoxAloneEndsLine();
    void boxTypedAgain_data();
    void boxTypedAgain();
    void sameTextOverItselfIsNoChange_data();
    void sameTextOverItselfIsNoChange();
    void spaceKeyDownsWithoutTextGoNegative();
    void spaceCountShowsAtNextMismatch();
    void restartIsNotTyping_data();
    void restartIsNotTyping();

private:
    LessonWindow* open(int lesson, int line = 1);
    // Types the text box by box, checking that the caret moves on and no check runs early.
    void typeLine(const QString& text);

    std::unique_ptr<TestProgram> program_;
    std::unique_ptr<Watch> watch_;
    LessonWindow* w_ = nullptr;
};

// Returns null when the program opens no window, and every caller wraps the call in QVERIFY. A
// line other than 1 is chosen by clicking its line button before the Watch exists, so that switch
// shows in none of the Watch's counts.
LessonWindow* TestTyping::open(int lesson, int line)
{
    w_ = program_->openLesson(lesson);
    if (!w_)
        return nullptr;
    if (line != 1)
        w_->cmdZeilen(line)->click();
    watch_ = std::make_unique<Watch>(w_);
    return w_;
}

// Types a line one key after another, checking that the caret moves on after each box but the last.
void TestTyping::typeLine(const QString& text)
{
    // Counts are compared against their value on entry, not against zero, so typeLine also works
    // after an earlier check, as in lineWithErrorsAsksForEnter.
    const int checks = watch_->checks;
    for (int i = 0; i < text.size(); ++i) {
        QCOMPARE(focused(), w_->Text1(i)->widget());
        CHECKED(typeChar(text.at(i)));
        // Boxes before the last must pass the caret on and run no check. The last box, 54 in these
        // tests, is the one whose typing may run the check, so nothing is asserted after it. A
        // text shorter than the line stops before the last box.
        if (i < lesson::kCells - 1) {
            QCOMPARE(focused(), w_->Text1(i + 1)->widget());
            QCOMPARE(watch_->checks, checks);
        }
    }
}

void TestTyping::wholeLineAdvancesOneLine_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("next");
    QTest::newRow("lesson 2, line 1") << 2 << 1 << 2;
    QTest::newRow("lesson 5, commas") << 5 << 1 << 2;
    QTest::newRow("lesson 13, umlaut keys") << 13 << 1 << 2;
    QTest::newRow("lesson 14, empty last cell") << 14 << 1 << 2;
    QTest::newRow("lesson 16, capitals") << 16 << 1 << 2;
    QTest::newRow("lesson 9, line 14") << 9 << 14 << 15;
    QTest::newRow("lesson 1, line 15 to 1") << 1 << 15 << 1;
    QTest::newRow("lesson 13, line 15 to 1") << 13 << 15 << 1;
    QTest::newRow("lesson 15, line 15 to 1") << 15 << 15 << 1;
}

void TestTyping::wholeLineAdvancesOneLine()
{
    QFETCH(int, lesson);
    QFETCH(int, line);
    QFETCH(int, next);
    QVERIFY(open(lesson, line));
    const QString text = lineToType(*w_);
    // Only a text as long as the line reaches the last box, where the single check runs.
    QCOMPARE(text.size(), lesson::kCells);

    CHECKED(typeLine(text));
    // The expected result of a clean line: exactly one check, the trigger emptied once, no prompt,
    // Text2 cleared, and the next line loaded with its caption.
    QCOMPARE(watch_->checks, 1);
    QCOMPARE(watch_->triggerEmptied, 1);
    QCOMPARE(watch_->prompts, 0);
    QCOMPARE(w_->Text2->text(), QString());
    CHECKED(verifyFreshLine(w_, next, loadedCaption(lesson, next)));
}

void TestTyping::lineWithErrorsAsksForEnter_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("typed");
    QTest::newRow("wrong letter in box 0") << 1 << 0 << "d";
    QTest::newRow("capital for small letter") << 2 << 5 << "R";
    QTest::newRow("small for capital letter") << 15 << 1 << "a";
    QTest::newRow("letter under empty cell") << 1 << 3 << "f";
    QTest::newRow("space under letter") << 2 << 0 << " ";
    QTest::newRow("wrong last box") << 2 << 54 << "x";
    QTest::newRow("letter in empty last cell") << 14 << 54 << "x";
    QTest::newRow("u for \u00fc") << 13 << 9 << "u";
}

void TestTyping::lineWithErrorsAsksForEnter()
{
    QFETCH(int, lesson);
    QFETCH(int, cell);
    QFETCH(QString, typed);
    QVERIFY(open(lesson));
    const QString right = lineToType(*w_);
    QString text = right;
    // Exactly one cell is changed. The QVERIFY catches a row whose typed character equals the
    // model, which would leave the line right.
    text.replace(cell, 1, typed);
    QVERIFY(text != right);

    CHECKED(typeLine(text));
    QCOMPARE(watch_->checks, 1);
    QCOMPARE(watch_->prompts, 1);
    QCOMPARE(w_->lblKlickenSie->caption(), kPrompt);
    // One wrong cell makes one mismatch, and a count of 1 or more shows red.
    QCOMPARE(w_->lblFehler->caption(), QStringLiteral("1"));
    QCOMPARE(w_->lblFehler->foreColor(), QColor(Qt::red));
    QCOMPARE(focused(), w_->Text1(54)->widget());
    for (int i = 0; i < lesson::kCells; ++i) {
        QCOMPARE(w_->Text1(i)->text(), QString(text.at(i)));
        // Besides the changed cell, every box holding a typed space shows red, even where a space
        // is right.
        QCOMPARE(w_->Text1(i)->foreColor(), QColor(i == cell || text.at(i) == u' ' ? Qt::red : Qt::black));
    }
    QCOMPARE(w_->caption(), w_->LineCaption(1));
    QVERIFY(w_->OptLektion_1(1)->value());

    // Typing into an earlier box after the prompt neither checks nor prompts again.
    CHECKED(clickInto(w_, 10));
    CHECKED(typeChar(u'q'));
    QCOMPARE(watch_->checks, 1);
    QCOMPARE(watch_->prompts, 1);
    QCOMPARE(focused(), w_->Text1(11)->widget());

    // Enter restarts the same line; the restart runs no check.
    CHECKED(pressKey(Qt::Key_Return));
    CHECKED(verifyFreshLine(w_, 1, w_->LineCaption(1)));
    QCOMPARE(watch_->checks, 1);

    // The earlier errors are gone: the line typed right now advances.
    CHECKED(typeLine(right));
    QCOMPARE(watch_->checks, 2);
    CHECKED(verifyFreshLine(w_, 2, loadedCaption(lesson, 2)));
}

void TestTyping::keystroke_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<int>("cell");   // the caret gets there by typing the cells before it right
    QTest::addColumn<QString>("model");  // the model character of that cell
    QTest::addColumn<int>("via");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<bool>("red");
    QTest::addColumn<int>("mismatches");  // added by the keystroke
    QTest::addColumn<int>("spaces");      // added by the keystroke
    QTest::addColumn<QString>("errors");
    QTest::addColumn<bool>("caretMoves");

    // Columns: mismatches and spaces are the amounts this keystroke adds to Label2 and Label4, and
    // errors is the count shown afterwards. The shown count is Label2 minus Label4, written only
    // at a mismatch.
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    const Qt::Key noKey{};
    const QString e;
    // clang-format off
    QTest::newRow("right letter")                 << 1 << 0 << "f" << int(Keyboard) << "f" << Qt::Key_F << none << e << "f" << false << 0 << 0 << "0" << true;
    QTest::newRow("wrong letter")                 << 1 << 0 << "f" << int(Keyboard) << "d" << Qt::Key_D << none << e << "d" << true << 1 << 0 << "1" << true;
    QTest::newRow("capital for small letter")     << 1 << 0 << "f" << int(Keyboard) << "F" << Qt::Key_F << shift << e << "F" << true << 1 << 0 << "1" << true;
    QTest::newRow("small for capital letter")     << 15 << 1 << "A" << int(Keyboard) << "a" << Qt::Key_A << none << e << "a" << true << 1 << 0 << "1" << true;
    QTest::newRow("capital letter")               << 15 << 1 << "A" << int(Keyboard) << "A" << Qt::Key_A << shift << e << "A" << false << 0 << 0 << "0" << true;
    // A typed space under an empty cell adds one mismatch and one space, so the count stays 0 and
    // the box still shows red.
    QTest::newRow("space under empty cell")       << 1 << 3 << "" << int(Keyboard) << " " << Qt::Key_Space << none << e << " " << true << 1 << 1 << "0" << true;
    QTest::newRow("shift+space under empty cell") << 1 << 3 << "" << int(Keyboard) << " " << Qt::Key_Space << shift << e << " " << true << 1 << 1 << "0" << true;
    QTest::newRow("space under letter")           << 1 << 0 << "f" << int(Keyboard) << " " << Qt::Key_Space << none << e << " " << true << 1 << 0 << "1" << true;
    QTest::newRow("letter under empty cell")      << 1 << 3 << "" << int(Keyboard) << "f" << Qt::Key_F << none << e << "f" << true << 1 << 0 << "1" << true;
    // Ctrl+Space types nothing, yet under an empty cell it adds a space and no mismatch. The count
    // is not rewritten without a mismatch and stays "0". Under a letter it adds nothing.
    QTest::newRow("ctrl+space under empty cell")  << 1 << 3 << "" << int(Keyboard) << " " << Qt::Key_Space << ctrl << e << "" << false << 0 << 1 << "0" << false;
    QTest::newRow("ctrl+space under letter")      << 1 << 0 << "f" << int(Keyboard) << " " << Qt::Key_Space << ctrl << e << "" << false << 0 << 0 << "0" << false;
    // Keys that change no text, such as Backspace in an empty box or an arrow, count nothing and
    // leave the caret where it is.
    QTest::newRow("backspace in empty box")       << 1 << 2 << "f" << int(Keyboard) << "" << Qt::Key_Backspace << none << e << "" << false << 0 << 0 << "0" << false;
    QTest::newRow("arrow key")                    << 1 << 2 << "f" << int(Keyboard) << "" << Qt::Key_Left << none << e << "" << false << 0 << 0 << "0" << false;
    QTest::newRow("\u00f6 key")                   << 13 << 0 << "\u00f6" << int(Keyboard) << "\u00f6" << Qt::Key_Odiaeresis << none << e << "\u00f6" << false << 0 << 0 << "0" << true;
    QTest::newRow("\u00e4 key")                   << 13 << 1 << "\u00e4" << int(Keyboard) << "\u00e4" << Qt::Key_Adiaeresis << none << e << "\u00e4" << false << 0 << 0 << "0" << true;
    QTest::newRow("\u00fc key")                   << 13 << 9 << "\u00fc" << int(Keyboard) << "\u00fc" << Qt::Key_Udiaeresis << none << e << "\u00fc" << false << 0 << 0 << "0" << true;
    QTest::newRow("\u00e9 as shift+\u00f6 key")   << 1 << 0 << "\u00e9" << int(Keyboard) << "\u00e9" << Qt::Key_Eacute << shift << e << "\u00e9" << false << 0 << 0 << "0" << true;
    QTest::newRow("\u00f6 for \u00e4")            << 13 << 1 << "\u00e4" << int(Keyboard) << "\u00f6" << Qt::Key_Odiaeresis << none << e << "\u00f6" << true << 1 << 0 << "1" << true;
    QTest::newRow("\u00c4 for \u00e4")            << 13 << 1 << "\u00e4" << int(Keyboard) << "\u00c4" << Qt::Key_Adiaeresis << shift << e << "\u00c4" << true << 1 << 0 << "1" << true;
    QTest::newRow("\u00e9 for e")                 << 4 << 1 << "e" << int(Keyboard) << "\u00e9" << Qt::Key_Eacute << shift << e << "\u00e9" << true << 1 << 0 << "1" << true;
    QTest::newRow("\u00f6 committed")             << 13 << 0 << "\u00f6" << int(InputMethod) << "\u00f6" << noKey << none << e << "\u00f6" << false << 0 << 0 << "0" << true;
    // The preedit column holds the dead key's pending character, and text holds the committed
    // result.
    QTest::newRow("\u00e4 by dead key")           << 13 << 1 << "\u00e4" << int(InputMethod) << "\u00e4" << noKey << none << "\u00a8" << "\u00e4" << false << 0 << 0 << "0" << true;
    QTest::newRow("\u00fc by dead key")           << 13 << 9 << "\u00fc" << int(InputMethod) << "\u00fc" << noKey << none << "\u00a8" << "\u00fc" << false << 0 << 0 << "0" << true;
    QTest::newRow("\u00e9 by dead key")           << 1 << 0 << "\u00e9" << int(InputMethod) << "\u00e9" << noKey << none << "\u00b4" << "\u00e9" << false << 0 << 0 << "0" << true;
    QTest::newRow("\u00e8 for \u00e9 by dead key") << 1 << 0 << "\u00e9" << int(InputMethod) << "\u00e8" << noKey << none << "`" << "\u00e8" << true << 1 << 0 << "1" << true;
    QTest::newRow("\u00f6 committed for o")       << 7 << 5 << "o" << int(InputMethod) << "\u00f6" << noKey << none << e << "\u00f6" << true << 1 << 0 << "1" << true;
    QTest::newRow("paste of one right letter")    << 1 << 0 << "f" << int(Paste) << "f" << noKey << none << e << "f" << false << 0 << 0 << "0" << true;
    QTest::newRow("paste of several letters")     << 1 << 0 << "f" << int(Paste) << "fff" << noKey << none << e << "fff" << true << 1 << 0 << "1" << true;
    // A pasted space adds a mismatch but no space: only space key-downs are counted in Label4.
    QTest::newRow("pasted space under empty cell") << 1 << 3 << "" << int(Paste) << " " << noKey << none << e << " " << true << 1 << 0 << "1" << true;
    // clang-format on
}

void TestTyping::keystroke()
{
    QFETCH(int, lesson);
    QFETCH(int, cell);
    QFETCH(QString, model);
    QFETCH(int, via);
    QFETCH(QString, text);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, mods);
    QFETCH(QString, preedit);
    QFETCH(QString, boxText);
    QFETCH(bool, red);
    QFETCH(int, mismatches);
    QFETCH(int, spaces);
    QFETCH(QString, errors);
    QFETCH(bool, caretMoves);
    QVERIFY(open(lesson));
    if (w_->Label1(cell)->caption() != model)
        w_->Label1(cell)->setCaption(model);  // a character no first line has
    CHECKED(typeText(lineToType(*w_).left(cell)));
    QCOMPARE(focused(), w_->Text1(cell)->widget());
    // The cells before were typed right: their spaces count as many mismatches as correct spaces.
    const qint64 before = w_->Label2->caption().toLongLong();
    QCOMPARE(w_->Label4->caption().toLongLong(), before);
    QCOMPARE(w_->lblFehler->caption(), QStringLiteral("0"));

    CHECKED(strike(via, text, key, mods, preedit));
    QCOMPARE(w_->Text1(cell)->text(), boxText);
    QCOMPARE(w_->Text1(cell)->foreColor(), QColor(red ? Qt::red : Qt::black));
    // The counts are compared as decimal strings of the value before plus the row's delta.
    QCOMPARE(w_->Label2->caption(), QString::number(before + mismatches));
    QCOMPARE(w_->Label4->caption(), QString::number(before + spaces));
    QCOMPARE(w_->lblFehler->caption(), errors);
    QCOMPARE(w_->lblFehler->foreColor(), errorColour(errors));
    QCOMPARE(focused(), w_->Text1(caretMoves ? cell + 1 : cell)->widget());
    // Each box that got text so far counts as one edit: the cell boxes typed before, plus this one
    // when it holds text afterwards. The Ctrl+Space rows expect exactly cell edits.
    QCOMPARE(watch_->edits, cell + (boxText.isEmpty() ? 0 : 1));
    // Every row's cell lies before the last box, so no keystroke here may run the check.
    QCOMPARE(watch_->checks, 0);
}

void TestTyping::countsHaveNoSixteenBitLimit_data()
{
    QTest::addColumn<int>("cell");  // of lesson 1: 0 holds "f", 3 is empty
    QTest::addColumn<QString>("mismatchesBefore");
    QTest::addColumn<QString>("spacesBefore");
    QTest::addColumn<QChar>("typed");
    QTest::addColumn<QString>("mismatches");
    QTest::addColumn<QString>("spaces");
    QTest::addColumn<QString>("errors");
    // The captions themselves are preset, so the counts need no real typing. Each row then types
    // one character and expects the sums and the difference past 16-bit and 32-bit limits: 99999+1
    // mismatches against 40000 spaces shows 60000.
    QTest::newRow("mismatches past 32767") << 0 << "32767" << "0" << QChar(u'x') << "32768" << "0" << "32768";
    QTest::newRow("mismatches past 65535") << 0 << "65535" << "0" << QChar(u'x') << "65536" << "0" << "65536";
    QTest::newRow("mismatches past 2^31") << 0 << "2147483647" << "0" << QChar(u'x') << "2147483648" << "0" << "2147483648";
    QTest::newRow("spaces past 32767") << 3 << "32767" << "32767" << QChar(u' ') << "32768" << "32768" << "0";
    QTest::newRow("spaces beyond mismatches") << 0 << "0" << "70000" << QChar(u'x') << "1" << "70000" << "-69999";
    QTest::newRow("difference past 32767") << 0 << "99999" << "40000" << QChar(u'x') << "100000" << "40000" << "60000";
}

void TestTyping::countsHaveNoSixteenBitLimit()
{
    QFETCH(int, cell);
    QFETCH(QString, mismatchesBefore);
    QFETCH(QString, spacesBefore);
    QFETCH(QChar, typed);
    QFETCH(QString, mismatches);
    QFETCH(QString, spaces);
    QFETCH(QString, errors);
    QVERIFY(open(1));
    CHECKED(typeText(lineToType(*w_).left(cell)));
    // The presets are written after the earlier cells are typed, so they replace what those cells
    // counted, and only the one character typed next adds to them.
    w_->Label2->setCaption(mismatchesBefore);
    w_->Label4->setCaption(spacesBefore);
    CHECKED(typeChar(typed));
    QCOMPARE(w_->Label2->caption(), mismatches);
    QCOMPARE(w_->Label4->caption(), spaces);
    QCOMPARE(w_->lblFehler->caption(), errors);
    QCOMPARE(w_->lblFehler->foreColor(), errorColour(errors));
}

void TestTyping::backspace_data()
{
    QTest::addColumn<int>("cell");  // of lesson 1: 0 holds "f", 3 is empty
    QTest::addColumn<bool>("red");
    QTest::addColumn<QString>("mismatches");
    QTest::addColumn<QString>("errors");
    // The box held its right character; emptying it is compared like any change.
    QTest::newRow("under a letter") << 0 << true << "1" << "1";
    QTest::newRow("under an empty cell") << 3 << false << "1" << "0";  // the typed space stays counted
}

void TestTyping::backspace()
{
    QFETCH(int, cell);
    QFETCH(bool, red);
    QFETCH(QString, mismatches);
    QFETCH(QString, errors);
    QVERIFY(open(1));
    // This types boxes 0 through cell, then goes back into cell with the caret behind its
    // character.
    CHECKED(typeText(lineToType(*w_).left(cell + 1)));
    CHECKED(clickInto(w_, cell));
    CHECKED(pressKey(Qt::Key_Backspace));
    QCOMPARE(w_->Text1(cell)->text(), QString());
    QCOMPARE(w_->Text1(cell)->foreColor(), QColor(red ? Qt::red : Qt::black));
    QCOMPARE(w_->Label2->caption(), mismatches);
    QCOMPARE(w_->lblFehler->caption(), errors);
    // Emptying the box is a change, so the caret moves on to the next box, as with a typed
    // character.
    QCOMPARE(focused(), w_->Text1(cell + 1)->widget());
    QCOMPARE(watch_->checks, 0);
}

void TestTyping::lastBoxAfterPrompt_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("boxText");  // box 54 afterwards, "*" for its model character
    QTest::addColumn<bool>("red");
    QTest::addColumn<QString>("errors");  // one wrong letter in box 0 before
    // Box 0 already holds a wrong "#", which makes the count 1. Another mismatch in box 54 makes
    // it 2. A space under the empty last cell adds a mismatch and a space, so the count stays 1.
    // An emptied box under an empty cell matches, shows black and leaves the count at 1.
    QTest::newRow("second letter") << 2 << Qt::Key_X << "x" << "*x" << true << "2";
    QTest::newRow("model letter again") << 2 << Qt::Key{} << "*" << "**" << true << "2";
    QTest::newRow("space under letter") << 2 << Qt::Key_Space << " " << "* " << true << "2";
    QTest::newRow("space under empty cell") << 14 << Qt::Key_Space << " " << "  " << true << "1";
    QTest::newRow("backspace under letter") << 2 << Qt::Key_Backspace << "" << "" << true << "2";
    QTest::newRow("backspace under empty cell") << 14 << Qt::Key_Backspace << "" << "" << false << "1";
}

void TestTyping::lastBoxAfterPrompt()
{
    QFETCH(int, lesson);
    QFETCH(Qt::Key, key);
    QFETCH(QString, text);
    QFETCH(QString, boxText);
    QFETCH(bool, red);
    QFETCH(QString, errors);
    QVERIFY(open(lesson));
    const QString right = lineToType(*w_);
    const QString model = right.right(1);
    // "#" replaces box 0 so that the line reaches the last box with exactly one error and prompts.
    CHECKED(typeText(QStringLiteral("#") + right.mid(1)));
    QCOMPARE(w_->lblKlickenSie->caption(), kPrompt);
    QCOMPARE(w_->lblFehler->caption(), QStringLiteral("1"));
    QCOMPARE(focused(), w_->Text1(54)->widget());

    text.replace(u'*', model);
    boxText.replace(u'*', model);
    // A row with no key and a single character (the model letter) is typed with typeChar. The
    // other rows go through strike with the key they give.
    if (text.size() == 1 && key == Qt::Key{})
        CHECKED(typeChar(text.at(0)));
    else
        CHECKED(strike(Keyboard, text, key));
    QCOMPARE(w_->Text1(54)->text(), boxText);
    QCOMPARE(w_->Text1(54)->foreColor(), QColor(red ? Qt::red : Qt::black));
    QCOMPARE(w_->lblFehler->caption(), errors);
    // The changed last box runs the check a second time and empties the trigger again. Yet the
    // prompt stays, the caret stays in box 54 and the line does not advance.
    QCOMPARE(watch_->checks, 2);
    QCOMPARE(watch_->triggerEmptied, 2);
    QCOMPARE(w_->lblKlickenSie->caption(), kPrompt);
    QCOMPARE(focused(), w_->Text1(54)->widget());
    QCOMPARE(w_->caption(), w_->LineCaption(1));
    QVERIFY(w_->OptLektion_1(1)->value());
}

void TestTyping::lastBoxAloneEndsLine_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<bool>("right");
    QTest::newRow("model letter") << 2 << true;
    QTest::newRow("space under empty cell") << 14 << true;
    QTest::newRow("wrong letter") << 2 << false;
    QTest::newRow("letter under empty cell") << 14 << false;
}

void TestTyping::lastBoxAloneEndsLine()
{
    QFETCH(int, lesson);
    QFETCH(bool, right);
    QVERIFY(open(lesson));
    QTest::mouseClick(w_->Text1(54)->widget(), Qt::LeftButton);
    // In lesson 14 the last cell is empty, so its right character is a space. "#" serves as the
    // wrong character for both lessons.
    CHECKED(typeChar(right ? lineToType(*w_).at(54) : QChar(u'#')));
    QCOMPARE(watch_->checks, 1);
    if (right) {
        CHECKED(verifyFreshLine(w_, 2, loadedCaption(lesson, 2)));
    } else {
        QCOMPARE(w_->lblKlickenSie->caption(), kPrompt);
        QCOMPARE(w_->caption(), w_->LineCaption(1));
    }
}

void TestTyping::boxTypedAgain_data()
{
    QTest::addColumn<QChar>("first");
    QTest::addColumn<QChar>("second");
    QTest::addColumn<bool>("replace");  // the second character replaces the first
    QTest::addColumn<bool>("red");
    QTest::addColumn<QString>("errors");
    // Lesson 1, box 0 holds "f".
    QTest::newRow("right letter twice") << QChar(u'f') << QChar(u'f') << false << true << "1";
    QTest::newRow("right after wrong") << QChar(u'd') << QChar(u'f') << false << true << "2";
    QTest::newRow("wrong put right") << QChar(u'd') << QChar(u'f') << true << false << "1";
    QTest::newRow("right put wrong") << QChar(u'f') << QChar(u'd') << true << true << "1";
}

void TestTyping::boxTypedAgain()
{
    QFETCH(QChar, first);
    QFETCH(QChar, second);
    QFETCH(bool, replace);
    QFETCH(bool, red);
    QFETCH(QString, errors);
    QVERIFY(open(1));
    CHECKED(typeChar(first));
    CHECKED(clickInto(w_, 0));
    if (replace)
        CHECKED(pressKey(Qt::Key_Home, Qt::ShiftModifier));
    CHECKED(typeChar(second));
    // The box holds the second character alone when it replaced the first, and both characters
    // otherwise.
    QCOMPARE(w_->Text1(0)->text(), replace ? QString(second) : QString(first) + second);
    QCOMPARE(w_->Text1(0)->foreColor(), QColor(red ? Qt::red : Qt::black));
    QCOMPARE(w_->lblFehler->caption(), errors);  // a counted mismatch is never taken back
    QCOMPARE(focused(), w_->Text1(1)->widget());
}

void TestTyping::sameTextOverItselfIsNoChange_data()
{
    QTest::addColumn<int>("via");
    QTest::addColumn<Qt::Key>("selectKey");
    QTest::addColumn<Qt::KeyboardModifiers>("selectMods");
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } selections[] = {{"Shift+Home", Qt::Key_Home, Qt::ShiftModifier},
                      {"select all", Qt::Key_A, Qt::ControlModifier},
                      {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier}};
    const struct {
        const char* name;
        Via via;
    } ways[] = {{"typed", Keyboard}, {"committed by the input method", InputMethod}, {"pasted", Paste}};
    // 3 selections × 3 ways make 9 rows, each named "selection, way".
    for (const auto& sel : selections)
        for (const auto& way : ways)
            QTest::addRow("%s, %s", sel.name, way.name) << int(way.via) << sel.key << sel.mods;
}

// A box that gets the text it holds has not changed: no check, no count, the caret stays.
void TestTyping::sameTextOverItselfIsNoChange()
{
    QFETCH(int, via);
    QFETCH(Qt::Key, selectKey);
    QFETCH(Qt::KeyboardModifiers, selectMods);
    QVERIFY(open(1));
    CHECKED(typeChar(u'x'));  // box 0 holds "f": one mismatch
    QCOMPARE(w_->lblFehler->caption(), QStringLiteral("1"));
    CHECKED(clickInto(w_, 0));
    CHECKED(pressKey(selectKey, selectMods));
    // The box holds just "x" and the caret stands behind it, so all three selections cover exactly
    // "x".
    QCOMPARE(qtWidget<QLineEdit>(w_->Text1(0))->selectedText(), QStringLiteral("x"));
    // Key_X is used only by the Keyboard way; the input method and the paste carry the text alone.
    CHECKED(strike(via, QStringLiteral("x"), Qt::Key_X));
    QCOMPARE(w_->Text1(0)->text(), QStringLiteral("x"));
    QCOMPARE(w_->Label2->caption(), QStringLiteral("1"));
    QCOMPARE(w_->lblFehler->caption(), QStringLiteral("1"));
    QCOMPARE(w_->Text1(0)->foreColor(), QColor(Qt::red));
    QCOMPARE(focused(), w_->Text1(0)->widget());
    // Another character there is a change again.
    CHECKED(pressKey(Qt::Key_Home, Qt::ShiftModifier));
    CHECKED(typeChar(u'f'));
    QCOMPARE(w_->Text1(0)->foreColor(), QColor(Qt::black));
    QCOMPARE(focused(), w_->Text1(1)->widget());
}

void TestTyping::spaceKeyDownsWithoutTextGoNegative()
{
    QVERIFY(open(1));
    const QString right = lineToType(*w_);
    // Boxes 0 to 2 are typed right, which leaves the caret in box 3, under an empty cell.
    CHECKED(typeText(right.left(3)));
    // Two space key-downs that type nothing, under the empty cell 3.
    CHECKED(pressKey(Qt::Key_Space, Qt::ControlModifier));
    CHECKED(pressKey(Qt::Key_Space, Qt::ControlModifier));
    QCOMPARE(w_->Label4->caption(), QStringLiteral("2"));
    QCOMPARE(w_->lblFehler->caption(), QStringLiteral("0"));
    // Here the count is first written: Label2 has one mismatch more than before and Label4 two
    // spaces more, so the count is -1. That is below 1 and so black.
    CHECKED(typeChar(u'x'));
    QCOMPARE(w_->lblFehler->caption(), QStringLiteral("-1"));
    QCOMPARE(w_->lblFehler->foreColor(), QColor(Qt::black));
    // The rest typed right: a count below zero is no clean line either.
    CHECKED(typeText(right.mid(4)));
    QCOMPARE(watch_->checks, 1);
    QCOMPARE(w_->lblFehler->caption(), QStringLiteral("-1"));
    QCOMPARE(w_->lblKlickenSie->caption(), kPrompt);
    QCOMPARE(w_->caption(), w_->LineCaption(1));
}

void TestTyping::spaceCountShowsAtNextMismatch()
{
    QVERIFY(open(1));
    // "x" is wrong in box 0 and the two "f"s are right, so the count is 1.
    CHECKED(typeText(QStringLiteral("xff")));
    QCOMPARE(w_->lblFehler->caption(), QStringLiteral("1"));
    CHECKED(pressKey(Qt::Key_Space, Qt::ControlModifier));  // under the empty cell 3, types nothing
    QCOMPARE(w_->Label4->caption(), QStringLiteral("1"));
    QCOMPARE(w_->lblFehler->caption(), QStringLiteral("1"));
    // A box put right is no mismatch, so the count is not written.
    CHECKED(clickInto(w_, 0));
    CHECKED(pressKey(Qt::Key_Home, Qt::ShiftModifier));
    CHECKED(typeChar(u'f'));
    QCOMPARE(w_->Text1(0)->foreColor(), QColor(Qt::black));
    QCOMPARE(w_->lblFehler->caption(), QStringLiteral("1"));
    // The next mismatch shows it.
    CHECKED(clickInto(w_, 3));
    CHECKED(typeChar(u'q'));
    // Label2 is 2 and Label4 is 1, so the count written at this mismatch is 2 − 1 = 1.
    QCOMPARE(w_->Label2->caption(), QStringLiteral("2"));
    QCOMPARE(w_->lblFehler->caption(), QStringLiteral("1"));
}

void TestTyping::restartIsNotTyping_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("line");  // current afterwards
    QTest::newRow("Enter") << "enter" << 1;
    QTest::newRow("neu button") << "neu" << 1;
    QTest::newRow("colour button") << "colour" << 1;
    QTest::newRow("line button") << "line" << 4;
}

void TestTyping::restartIsNotTyping()
{
    QFETCH(QString, how);
    QFETCH(int, line);
    QVERIFY(open(2));
    // Two wrong boxes and the rest right make a count of 2 and the prompt.
    CHECKED(typeText(QStringLiteral("##") + lineToType(*w_).mid(2)));
    QCOMPARE(w_->lblFehler->caption(), QStringLiteral("2"));
    QCOMPARE(w_->lblKlickenSie->caption(), kPrompt);
    // Taken after the prompt, so the checks below count only what the restart itself does.
    const int edits = watch_->edits;
    const int writes = watch_->errorCountWrites;

    if (how == QLatin1String("enter")) {
        CHECKED(pressKey(Qt::Key_Return));
    } else if (how == QLatin1String("neu")) {
        QTest::mouseClick(w_->cmdNeu->widget(), Qt::LeftButton);
    } else if (how == QLatin1String("colour")) {
        // F5 comes first so that Command1(5) is visible to click, and the QVERIFY stops the test
        // when it is not.
        CHECKED(pressKey(Qt::Key_F5));
        QVERIFY(w_->Command1(5)->isVisible());
        QTest::mouseClick(w_->Command1(5)->widget(), Qt::LeftButton);
    } else {
        QTest::mouseClick(w_->cmdZeilen(line)->widget(), Qt::LeftButton);
    }
    CHECKED(verifyFreshLine(w_, line, line == 1 ? w_->LineCaption(1) : loadedCaption(2, line)));
    // Clearing the boxes counts as no edit and runs no check, but it writes the error count once.
    QCOMPARE(watch_->edits, edits);
    QCOMPARE(watch_->checks, 1);
    QCOMPARE(watch_->errorCountWrites, writes + 1);  // the count's colour follows the restart
}

QTEST_MAIN(TestTyping)
#include "tst_typing.moc"
