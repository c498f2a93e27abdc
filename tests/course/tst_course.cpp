// Rules every stored line of every lesson must keep.
#include "course/linetexts.h"
#include "coursekeys.h"

#include <QtTest>

// QtTest runs each private slot, feeding it row by row from its _data twin; every check reads the
// stored lines only through course::lineAsTyped and course::LineTexts.
class TestCourse : public QObject {
    Q_OBJECT
private slots:
    void everyLineKeepsTheShape_data();
    void everyLineKeepsTheShape();
    void lineOneAsOpened_data();
    void lineOneAsOpened();
    void outOfRangeGivesEmptyCells();
};

// One row per line of every lesson, course::kLessons times course::kLinesPerLesson rows, each
// tagged with its lesson and line.
void TestCourse::everyLineKeepsTheShape_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<int>("line");
    for (int n = 1; n <= course::kLessons; ++n)
        for (int k = 1; k <= course::kLinesPerLesson; ++k)
            QTest::addRow("lesson %d line %d", n, k) << n << k;
}

void TestCourse::everyLineKeepsTheShape()
{
    QFETCH(int, lesson);
    QFETCH(int, line);
    // The course files are compiled in: a line missing is a fault of the build or the data.
    QVERIFY2(QFile::exists(course::lessonResource(lesson)), qPrintable(course::lessonResource(lesson)));
    const QString text = course::lineAsTyped(lesson, line);
    QVERIFY2(!text.isEmpty(), "the line is missing");
    QVERIFY2(text.size() <= course::kCells, qPrintable(text));
    QVERIFY2(!text.startsWith(u' '), "a line never begins with an empty cell");
    QVERIFY2(!text.contains(QStringLiteral("  ")), "no two empty cells in a row");
    QVERIFY2(!text.endsWith(u' '), "trailing empty cells are not stored");
    // No trailing blanks are stored, so a line shorter than course::kCells leaves its last cells
    // empty; this bound allows at most two of them.
    QVERIFY2(text.size() >= course::kCells - 2, "at most two empty cells at the end");
    // allowedKeys always holds a blank, so the single empty cells between words pass here; blanks
    // at the edges or doubled were already refused above.
    const QString allowed = coursekeys::allowedKeys(lesson, line);
    for (const QChar c : text)
        QVERIFY2(allowed.contains(c), qPrintable(QStringLiteral("'%1' not taught by lesson %2 in \"%3\"")
                                                     .arg(c).arg(lesson).arg(text)));
    // LineTexts pads to course::kCells cells, and each cell must be empty or one character other
    // than a blank.
    const QStringList cells = course::LineTexts(lesson, line);
    QCOMPARE(cells.size(), course::kCells);
    for (const QString& cell : cells)
        QVERIFY(cell.size() <= 1 && cell != QStringLiteral(" "));
}

void TestCourse::lineOneAsOpened_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<QString>("expected");
    const char* lines[] = {
        "fff jjj fff jjj fjf jfj fjf jfj ffj jjf ffj jjf ffj jjf",
        "frf frf frf frf juj juj juj juj rfr rfr rfr uju uju uju",
        "fvf jmj fvf jmj jmj fvf fvf jmj mjm vfv mjm vfv vfv mjm",
        "ded ded kik kik ded ded kik kik ede iki iki ede ede iki",
        "dcd dcd dcd k,k k,k k,k dcd k,k dcd k,k cdc cdc ,k, ,k,",
        "fgf fgf jhj jhj fgf fgf jhj jhj jhg jhg fgh fgh jgh jgh",
        "sws lol sws lol swl los los wsw wws ool wol wol ows ows",
        "sxs sxs l.l l.l sxs l.l xss .ll x.l x.l l.s l.s sl. sl.",
        "ftf jzj ftf jzj fft jjz jjz fft jzf jzf ftj ftj jzt jzt",
        "aba önö aba önö bab nön nön bab asb öln asb öln öln asb",
        "aqa aqa öpö öpö pöp qaq pöp pöl qas pöl qas pöl aqa öpö",
        "ya ya ya -ö -ö -ö yay yay -ö- -ö- aya aya ö-ö ö-ö ö-y y",
        "öäö öäö öüö öüö öäö öäö öüö öüö höä höä höü höü höä höä",
        "viele symbole zeichnen sich durch einfache linien aus.",
        "aAa aAa aAa aAa aAa bBb bBb bBb bBb bBb cCc cCc cCc cCc",
    };
    for (int n = 1; n <= 15; ++n)
        QTest::addRow("lesson %d", n) << n << QString::fromUtf8(lines[n - 1]);
}

void TestCourse::lineOneAsOpened()
{
    QFETCH(int, lesson);
    QFETCH(QString, expected);
    QCOMPARE(course::lineAsTyped(lesson, 1), expected);
}

void TestCourse::outOfRangeGivesEmptyCells()
{
    for (auto [n, k] : {std::pair{0, 1}, {17, 1}, {1, 0}, {1, 16}, {-3, -3}}) {
        const QStringList cells = course::LineTexts(n, k);
        QCOMPARE(cells.size(), course::kCells);
        QVERIFY(std::all_of(cells.begin(), cells.end(), [](const QString& c) { return c.isEmpty(); }));
    }
    QCOMPARE(course::LineTexts(14, 1).at(54), QString());
    QCOMPARE(course::LineTexts(12, 1).at(54), QStringLiteral("y"));
}

QTEST_GUILESS_MAIN(TestCourse)
#include "tst_course.moc"
