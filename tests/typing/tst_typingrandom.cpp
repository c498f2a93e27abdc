// Thousands of random keystrokes, pastes, restarts, line and colour buttons in random lesson
// windows, with the counts, colours, caret and line checked against a model after every step.
// QUORVEL_TYPING_SEED and QUORVEL_TYPING_STEPS replay or lengthen a run.
#include "testprogram.h"
#include "checked.h"
#include "typingwatch.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QPointer>
#include <QRandomGenerator>
#include <QtTest>

#include <array>
#include <memory>

using namespace testsupport;
using namespace typingtest;
using lesson::kCells;
using lesson::kLines;
using lesson::LessonWindow;

namespace {

// The pool for wrong keystrokes and pasted text. Whether a change counts as a mismatch is decided
// in edited from the box's resulting text, not from which pool a character came from.
const QString kWrong = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\u00e4\u00f6\u00fc\u00c4\u00d6\u00dc\u00e9\u00e8\u00e0,.-;:");
// These letters are delivered as input method commits rather than key events, so changes that
// arrive without a key press are exercised too.
const QString kComposed = QStringLiteral("\u00e4\u00f6\u00fc\u00e9\u00e8\u00e0\u00c4\u00d6\u00dc");

// An unset or non-numeric variable gives the fallback, so a plain run uses the default seed and
// step count.
qint64 envNumber(const char* name, qint64 fallback)
{
    bool ok = false;
    const qint64 v = qEnvironmentVariable(name).toLongLong(&ok);
    return ok ? v : fallback;
}

// What the window should show, kept from the keystrokes the test sends and the box changes it sees.
struct Model {
    // The line is 1-based like the line buttons. load sets it, and the wrap in edited keeps it
    // within 1..kLines.
    int line = 1;
    QString caption;
    // Box changes whose text differed from the model cell. A space typed where the model cell is
    // empty counts here and in spaces alike.
    qint64 mismatches = 0;
    qint64 spaces = 0;
    qint64 errors = 0;
    // The expected text and red flag of each box. Only edited writes them, so they follow what the
    // box reported, not what step sent.
    std::array<QString, kCells> text;
    std::array<bool, kCells> red{};
    // The index of the box that must hold the focus before and after each step.
    int caret = 0;
    bool prompted = false;
    // Counts learner changes of the last box over the whole window. restart and load leave it
    // alone because the Watch counters it is compared with are never reset either.
    int lastBoxChanges = 0;

    // Mirrors Enter and a colour button: counts, boxes, caret and prompt return to a fresh line,
    // while line and caption stay.
    void restart()
    {
        mismatches = spaces = errors = 0;
        text.fill(QString());
        red.fill(false);
        caret = 0;
        prompted = false;
    }
    // Mirrors a line load: the same reset, plus the new line number and the caption that load
    // writes.
    void load(int lesson, int k)
    {
        restart();
        line = k;
        caption = loadedCaption(lesson, k);
    }
};

}  // namespace

// Each step sends one random action, edited updates the model from the box changes the Watch
// reports, and verify compares every shown value with the model, so a failure names the first step
// where window and model parted.
class TestTypingRandom : public QObject {
    Q_OBJECT
private slots:
    void randomKeystrokes();

private:
    void step();
    void verify();
    void edited(int box, const QString& text, const QString& model);
    QString where() const;

    // The generator is seeded once per run, so the same seed and step count repeat the same
    // lessons and actions.
    QRandomGenerator rng_;
    quint64 seed_ = 0;
    // The step number is not reset between lesson windows, so the step count bounds the whole run
    // rather than each window.
    qint64 stepNo_ = 0;
    // Describes the action underway and goes into every failure message.
    QString action_;
    LessonWindow* w_ = nullptr;
    std::unique_ptr<Watch> watch_;
    Model m_;
    // Summary counters. The run fails unless both advances and prompts happened at least once.
    qint64 advances_ = 0, prompts_ = 0, lessons_ = 0;
    int streak_ = 0;  // keystrokes still to type right, so that whole lines get finished
};

// Every failure starts with this. The seed and step number are what the two environment variables
// need to replay the run up to the failing step.
QString TestTypingRandom::where() const
{
    return QStringLiteral("seed %1, step %2, lesson %3, line %4, after %5: ")
        .arg(seed_)
        .arg(stepNo_)
        .arg(w_ ? w_->lessonNumber() : 0)
        .arg(m_.line)
        .arg(action_);
}

// QFAIL returns only from the function it sits in, so step and verify are called through CHECKED
// for a failure to end the test. The do/while(false) keeps the macro one statement after an if.
#define EXPECT(cond, what)                                                                                   \
    do {                                                                                                     \
        if (!(cond))                                                                                         \
            QFAIL(qPrintable(where() + (what)));                                                             \
    } while (false)

// A learner's change of a box, seen before the window handles it.
void TestTypingRandom::edited(int box, const QString& text, const QString& model)
{
    m_.text[static_cast<std::size_t>(box)] = text;
    const bool mismatch = text != model;
    m_.red[static_cast<std::size_t>(box)] = mismatch;
    if (mismatch) {
        ++m_.mismatches;
        // errors is recomputed only on a mismatch. step raises spaces before sending a space into
        // a box with an empty model cell, so that mismatch adds one to both counts: 3 - 1 = 2
        // becomes 4 - 2 = 2.
        m_.errors = m_.mismatches - m_.spaces;
    }
    // Any box but the last sends the caret on to the next box, whether the typing was right or
    // not.
    if (box < kCells - 1) {
        m_.caret = box + 1;
        return;
    }
    // A change of the last box ends the line. With no errors the next line loads, so line kLines
    // wraps to 1. Otherwise the prompt shows and the caret stays in the last box.
    ++m_.lastBoxChanges;
    if (m_.errors == 0) {
        ++advances_;
        m_.load(w_->lessonNumber(), m_.line == kLines ? 1 : m_.line + 1);
    } else {
        ++prompts_;
        m_.prompted = true;
        m_.caret = kCells - 1;
    }
}

// The caret is checked first because every action goes to whatever has the focus. The model cell
// read here is what a right keystroke must match.
void TestTypingRandom::step()
{
    QWidget* f = focused();
    EXPECT(f == w_->Text1(m_.caret)->widget(), QStringLiteral("the caret is not in box %1").arg(m_.caret));
    const QString model = w_->Label1(m_.caret)->caption();
    // r runs from 0 to 99: 0-44 right (0 and 1 become Enter plus a streak), 45-56 wrong letter,
    // 57-64 space, 65-66 Ctrl+Space, 67-71 Backspace, 72-75 paste, 76-79 commit, 80-85 click,
    // 86-88 cursor keys, 89-92 Enter, 93-95 line button, 96-99 colour button.
    int r = rng_.bounded(100);
    if (streak_ > 0) {
        --streak_;
        r = 0;
    } else if (r < 2) {
        r = 89;  // Enter, then the whole line right
        streak_ = kCells;
    }
    if (r < 45) {
        // A right keystroke types the first character of the model cell, or a space where the cell
        // is empty.
        const QChar c = model.isEmpty() ? QChar(u' ') : model.at(0);
        action_ = QStringLiteral("right '%1' in box %2").arg(c).arg(m_.caret);
        // spaces is raised before the key goes out because edited runs inside typeChar and derives
        // errors from it.
        if (c == u' ' && model.isEmpty())
            ++m_.spaces;
        CHECKED(typeChar(c));
    } else if (r < 57) {
        const QChar c = kWrong.at(rng_.bounded(int(kWrong.size())));
        action_ = QStringLiteral("'%1' in box %2").arg(c).arg(m_.caret);
        CHECKED(typeChar(c));
    } else if (r < 65) {
        // Shift changes nothing in the model, so a shifted space must count like a plain one.
        const bool shift = rng_.bounded(2) == 1;
        action_ = QStringLiteral("%1space in box %2").arg(shift ? "shift+" : "").arg(m_.caret);
        if (model.isEmpty())
            ++m_.spaces;
        CHECKED(typeChar(u' ', shift ? Qt::ShiftModifier : Qt::NoModifier));
    } else if (r < 67) {
        // Ctrl+Space is expected to count as a space in a box with an empty model cell too.
        action_ = QStringLiteral("ctrl+space in box %1").arg(m_.caret);
        if (model.isEmpty())
            ++m_.spaces;
        CHECKED(pressKey(Qt::Key_Space, Qt::ControlModifier));
    } else if (r < 72) {
        // Backspace leaves the model to edited, which updates it only if the box reports a change.
        action_ = QStringLiteral("backspace in box %1").arg(m_.caret);
        CHECKED(pressKey(Qt::Key_Backspace));
    } else if (r < 76) {
        // One to four characters, each a space with chance one in four, are put on the clipboard
        // and pasted with Ctrl+V.
        QString paste;
        for (int n = 1 + rng_.bounded(4); n > 0; --n)
            paste += rng_.bounded(4) == 0 ? QChar(u' ') : kWrong.at(rng_.bounded(int(kWrong.size())));
        action_ = QStringLiteral("paste '%1' in box %2").arg(paste).arg(m_.caret);
        QApplication::clipboard()->setText(paste);
        CHECKED(pressKey(Qt::Key_V, Qt::ControlModifier));
    } else if (r < 80) {
        // Half the time the commit is the model cell itself, when it is not empty, so committed
        // text can also be right.
        const QString c = rng_.bounded(2) == 0 && !model.isEmpty() ? model
                                                                    : QString(kComposed.at(rng_.bounded(int(kComposed.size()))));
        action_ = QStringLiteral("composed '%1' in box %2").arg(c).arg(m_.caret);
        // The commit goes straight to the focused widget with no key event, as an input method
        // delivers it.
        QInputMethodEvent commit;
        commit.setCommitString(c);
        QCoreApplication::sendEvent(f, &commit);
    } else if (r < 86) {
        // Half of the clicks go to the last box, so end-of-line checks also come from boxes typed
        // out of order.
        const int box = rng_.bounded(2) == 0 ? kCells - 1 : rng_.bounded(kCells);
        action_ = QStringLiteral("click into box %1").arg(box);
        QTest::mouseClick(w_->Text1(box)->widget(), Qt::LeftButton);
        // End puts the text cursor after any text in the box, so further typing adds to it.
        CHECKED(pressKey(Qt::Key_End));
        m_.caret = box;
    } else if (r < 89) {
        // Among these keys only Delete can change the text, and edited sees that like any other
        // change.
        static const Qt::Key moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End, Qt::Key_Delete};
        const Qt::Key k = moves[rng_.bounded(5)];
        action_ = QStringLiteral("key %1 in box %2").arg(int(k), 0, 16).arg(m_.caret);
        CHECKED(pressKey(k));
    } else if (r < 93) {
        action_ = QStringLiteral("Enter");
        CHECKED(pressKey(Qt::Key_Return));
        // The model keeps line and caption across Enter.
        m_.restart();
    } else if (r < 96) {
        const int k = 1 + rng_.bounded(kLines);
        action_ = QStringLiteral("line button %1").arg(k);
        QTest::mouseClick(w_->cmdZeilen(k)->widget(), Qt::LeftButton);
        // The model reloads the line even when the button is for the current one.
        m_.load(w_->lessonNumber(), k);
    } else {
        // F5 must reveal the colour buttons before one of the 18 is clicked. Any of them restarts
        // the line.
        const int b = 1 + rng_.bounded(18);
        action_ = QStringLiteral("F5, colour button %1").arg(b);
        CHECKED(pressKey(Qt::Key_F5));
        EXPECT(w_->Command1(b)->isVisible(), QStringLiteral("F5 showed no colour buttons"));
        QTest::mouseClick(w_->Command1(b)->widget(), Qt::LeftButton);
        m_.restart();
    }
}

// Checks focus, the three counts, the error colour, every box's text and colour, the Watch
// counters, prompt, caption, the model row and all line controls against the model.
void TestTypingRandom::verify()
{
    EXPECT(focused() == w_->Text1(m_.caret)->widget(), QStringLiteral("the caret is not in box %1").arg(m_.caret));
    // Label2 shows mismatches, Label4 correct spaces and lblFehler their difference.
    EXPECT(w_->Label2->caption() == QString::number(m_.mismatches),
           QStringLiteral("mismatches %1, expected %2").arg(w_->Label2->caption()).arg(m_.mismatches));
    EXPECT(w_->Label4->caption() == QString::number(m_.spaces),
           QStringLiteral("correct spaces %1, expected %2").arg(w_->Label4->caption()).arg(m_.spaces));
    EXPECT(w_->lblFehler->caption() == QString::number(m_.errors),
           QStringLiteral("error count %1, expected %2").arg(w_->lblFehler->caption()).arg(m_.errors));
    // The error count turns red from the first error.
    EXPECT(w_->lblFehler->foreColor() == QColor(m_.errors >= 1 ? Qt::red : Qt::black),
           QStringLiteral("error count colour"));
    for (int i = 0; i < kCells; ++i) {
        const auto at = static_cast<std::size_t>(i);
        EXPECT(w_->Text1(i)->text() == m_.text[at],
               QStringLiteral("box %1 holds '%2', expected '%3'").arg(i).arg(w_->Text1(i)->text(), m_.text[at]));
        EXPECT(w_->Text1(i)->foreColor() == QColor(m_.red[at] ? Qt::red : Qt::black), QStringLiteral("box %1 colour").arg(i));
    }
    // Each change of the last box must cause exactly one end-of-line check, seen as the trigger
    // box set to "a", and each check must empty the trigger again.
    EXPECT(watch_->checks == m_.lastBoxChanges && watch_->lastBoxEdits == m_.lastBoxChanges,
           QStringLiteral("%1 end-of-line checks for %2 changes of box 54").arg(watch_->checks).arg(watch_->lastBoxEdits));
    EXPECT(watch_->triggerEmptied == watch_->checks, QStringLiteral("trigger not emptied after each check"));
    EXPECT(w_->lblKlickenSie->caption() == (m_.prompted ? kPrompt : QString()), QStringLiteral("prompt"));
    EXPECT(w_->caption() == m_.caption, QStringLiteral("caption '%1'").arg(w_->caption()));
    // The model row comes from the course text for the model's line, so a wrong line load shows
    // here even when the caption is right.
    const QStringList cells = course::LineTexts(w_->lessonNumber(), m_.line);
    for (int i = 0; i < kCells; ++i)
        EXPECT(w_->Label1(i)->caption() == cells[i], QStringLiteral("model cell %1").arg(i));
    for (int k = 1; k <= kLines; ++k) {
        EXPECT(w_->OptLektion_1(k)->value() == (k == m_.line), QStringLiteral("option button %1").arg(k));
        EXPECT(w_->cmdZeilen(k)->backColor() == (k == m_.line ? lesson::CurrentLineColor() : lesson::DefaultLessonColor()),
               QStringLiteral("line button %1 colour").arg(k));
    }
}

// Opens random lessons 1 to 16 and drives each for a random stretch of steps until the run's step
// count is used up.
void TestTypingRandom::randomKeystrokes()
{
    seed_ = quint64(envNumber("QUORVEL_TYPING_SEED", 20261214));
    const qint64 steps = envNumber("QUORVEL_TYPING_STEPS", 6000);
    qInfo("seed %llu, %lld steps", seed_, steps);
    // Only the low 32 bits of the seed reach the generator.
    rng_.seed(quint32(seed_));
    TestProgram program;

    while (stepNo_ < steps) {
        const int lessonNo = 1 + rng_.bounded(16);
        w_ = program.openLesson(lessonNo);
        QVERIFY(w_);
        // Watches the window so its deletion after Unload can be checked.
        QPointer<LessonWindow> alive(w_);
        // Each window gets a fresh Watch. Its connections end with it.
        watch_ = std::make_unique<Watch>(w_);
        watch_->boxEdited = [this](int box, const QString& text, const QString& model) { edited(box, text, model); };
        m_ = Model();
        // The opening caption is taken from the window's own first-line caption, not from
        // loadedCaption.
        m_.caption = w_->LineCaption(1);
        action_ = QStringLiteral("opening");
        CHECKED(verify());
        // Each window lasts 150 + bounded(500) steps, so 150 to 649. qMin stops the last window at
        // the run's step count.
        for (qint64 end = qMin(steps, stepNo_ + 150 + rng_.bounded(500)); stepNo_ < end; ++stepNo_) {
            CHECKED(step());
            CHECKED(verify());
            if (stepNo_ % 64 == 0)
                QCoreApplication::processEvents();  // paint what the keystrokes changed
        }
        // The Watch goes first, so nothing the window does while unloading reaches edited.
        watch_.reset();
        w_->Unload();
        // Pending deferred deletions run here, so the window must be gone and the guard pointer
        // null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(alive.isNull());
        ++lessons_;
    }
    qInfo("%lld lesson windows, %lld lines advanced, %lld prompts", lessons_, advances_, prompts_);
    // The run must have gone down both ends of a line: at least one advance and at least one
    // prompt.
    QVERIFY(advances_ > 0 && prompts_ > 0);
}

QTEST_MAIN(TestTypingRandom)
#include "tst_typingrandom.moc"
