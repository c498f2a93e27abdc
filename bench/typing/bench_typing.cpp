// What a keystroke costs in a lesson window: the logic (key-down, change, cell check, colours,
// caret move) apart from painting, and a whole line ending in the load of the next one.
// Run offscreen: QT_QPA_PLATFORM=offscreen ./bench_typing
#include "testprogram.h"

#include "lesson/lessonwindow.h"
#include "ui/commandbutton.h"
#include "ui/label.h"
#include "ui/textbox.h"

#include <QElapsedTimer>
#include <QtTest>

#include <memory>

using namespace testsupport;
using lesson::LessonWindow;

namespace {

enum Paint { NoPaint, Repaint, FullRender };

// What follows each keystroke: nothing, the repaint of what it changed, or a render of the whole window.
void paint(LessonWindow* w, int how)
{
    if (how == Repaint)
        QCoreApplication::processEvents();
    else if (how == FullRender)
        (void)w->grab();
}

}  // namespace

class BenchTyping : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        program_ = std::make_unique<TestProgram>();
        w_ = program_->openLesson(2);
        QVERIFY(w_);
        QCoreApplication::processEvents();
    }
    void cleanupTestCase() { program_.reset(); }
    void init()
    {
        w_->cmdZeilen(1)->click();
        QCoreApplication::processEvents();
    }

    void keystroke_data();
    void keystroke();
    void line_data();
    void line();

private:
    std::unique_ptr<TestProgram> program_;
    LessonWindow* w_ = nullptr;
};

void BenchTyping::keystroke_data()
{
    QTest::addColumn<int>("kind");  // 0 right character, 1 wrong character
    QTest::addColumn<int>("paint");
    for (const int kind : {0, 1}) {
        for (const int how : {NoPaint, Repaint, FullRender}) {
            const QString name = QStringLiteral("%1, %2")
                                     .arg(kind == 0 ? QStringLiteral("right character") : QStringLiteral("wrong character"),
                                          how == NoPaint   ? QStringLiteral("logic only")
                                          : how == Repaint ? QStringLiteral("repaint of the changes")
                                                           : QStringLiteral("render of the window"));
            QTest::newRow(qPrintable(name)) << kind << how;
        }
    }
}

// One keystroke into boxes 0 to 53 in turn (a box 54 keystroke ends the line; see `line`).
// Only the keystroke and what follows it are timed; the restart every 54 keystrokes is not.
void BenchTyping::keystroke()
{
    QFETCH(int, kind);
    QFETCH(int, paint);
    const QString line = lineToType(*w_);
    constexpr int rounds = 100;
    qint64 ns = 0;
    for (int r = 0; r < rounds; ++r) {
        for (int i = 0; i < lesson::kCells - 1; ++i) {
            const QChar c = kind == 0 ? line.at(i) : QChar(u'#');
            QElapsedTimer t;
            t.start();
            typeChar(c);
            ::paint(w_, paint);
            ns += t.nsecsElapsed();
        }
        QCOMPARE(focused(), w_->Text1(lesson::kCells - 1)->widget());
        w_->cmdNeu->click();
        QCoreApplication::processEvents();
    }
    QTest::setBenchmarkResult(qreal(ns) / (rounds * (lesson::kCells - 1)), QTest::WalltimeNanoseconds);
}

void BenchTyping::line_data()
{
    QTest::addColumn<int>("paint");
    QTest::newRow("55 keystrokes and the next line, logic only") << int(NoPaint);
    QTest::newRow("55 keystrokes and the next line, repaint after each") << int(Repaint);
}

// A whole error-free line, typed key by key, ending in the advance that loads the next line.
void BenchTyping::line()
{
    QFETCH(int, paint);
    QBENCHMARK {
        const QString text = lineToType(*w_);
        for (const QChar c : text) {
            typeChar(c);
            ::paint(w_, paint);
        }
    }
    QCOMPARE(w_->lblFehler->caption(), QStringLiteral("0"));
    QCOMPARE(focused(), w_->Text1(0)->widget());
}

QTEST_MAIN(BenchTyping)
#include "bench_typing.moc"
