// Every line of the course typed through the keyboard, the way a learner works through it.
#include "testprogram.h"

#include "course/linetexts.h"
#include "ui/commandbutton.h"
#include "ui/label.h"
#include "ui/optionbutton.h"
#include "ui/textbox.h"

#include <QtTest>

using namespace testsupport;
using lesson::LessonWindow;

class TestWholeCourse : public QObject {
    Q_OBJECT
private slots:
    void typeEveryLine_data();
    void typeEveryLine();
};

void TestWholeCourse::typeEveryLine_data()
{
    QTest::addColumn<int>("lesson");
    for (int n = 1; n <= course::kLessons; ++n)
        QTest::addRow("lesson %d", n) << n;
}

void TestWholeCourse::typeEveryLine()
{
    QFETCH(int, lesson);
    TestProgram program;
    LessonWindow* w = program.openLesson(lesson);
    for (int line = 1; line <= course::kLinesPerLesson; ++line) {
        const QString expected = lesson == 13 && line > 1
            ? QStringLiteral("My Quorvel - Lektion 13 - Zeile %1").arg(line)
            : QStringLiteral(" Quorvel - Lektion %1 - Zeile %2").arg(lesson).arg(line);
        QCOMPARE(w->caption(), expected);
        const QString text = lineToType(*w);
        QCOMPARE(text, course::lineAsTyped(lesson, line).leftJustified(course::kCells, u' '));
        // The learner types the line, the trailing empty cells with the space bar.
        CHECKED(typeText(text));
        QCOMPARE(w->lblKlickenSie->caption(), QString());
        QCOMPARE(w->lblFehler->caption(), QStringLiteral("0"));
        const int next = line % course::kLinesPerLesson + 1;
        QVERIFY(w->OptLektion_1(next)->value());
        QCOMPARE(w->cmdZeilen(next)->backColor(), lesson::CurrentLineColor());
        QCOMPARE(focused(), w->Text1(0)->widget());
    }
    // Back at line 1 after line 15, with lesson 13 keeping its own caption form.
    QCOMPARE(w->caption(), lesson == 13 ? QStringLiteral("My Quorvel - Lektion 13 - Zeile 1")
                                        : QStringLiteral(" Quorvel - Lektion %1 - Zeile 1").arg(lesson));
}

QTEST_MAIN(TestWholeCourse)
#include "tst_wholecourse.moc"
