// Lines of lessons 9 to 16: the lines given word for word, the keys each lesson
// may use, how often the drilled keys occur, where each line ends, and where
// capitals, umlauts and "é" may stand.
#include "course/linetexts.h"
#include "coursekeys.h"

#include <QSet>
#include <QtTest>

#include <algorithm>
#include <cstddef>
#include <map>
#include <utility>

namespace {

constexpr int kFirstLesson = 9;
constexpr int kLastLesson = 16;

// The line as the learner types it, rebuilt from its 55 cells: a blank for each
// empty cell, the empty cells at the end left out.
QString typed(int lesson, int line)
{
    // Each cell holds at most one character (checked in everyLineKeepsItsShape), so an empty cell
    // becomes one blank and the word gaps keep their width. For example, cells "a", "", "b", "",
    // "" give "a b".
    const QStringList cells = course::LineTexts(lesson, line);
    QString text;
    for (const QString& cell : cells)
        text += cell.isEmpty() ? QStringLiteral(" ") : cell;
    // Trailing blanks come from the empty cells at the end. Chopping them makes the length of the
    // text equal cellsUsed for the same line. A line with no filled cell gives an empty string.
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

// Cells up to the last one that holds a character.
int cellsUsed(int lesson, int line)
{
    const QStringList cells = course::LineTexts(lesson, line);
    // Counts back from the last cell. A line whose cells are all empty gives 0.
    int used = static_cast<int>(cells.size());
    while (used > 0 && cells.at(used - 1).isEmpty())
        --used;
    return used;
}

// Every character the lines of a lesson use (no blank): the keys taught so far,
// less those a lesson leaves out.
QString charactersOf(int lesson)
{
    // The blank is removed because a blank is never stored as a character. It is an empty cell,
    // and everyLineKeepsItsShape would reject a cell holding " ".
    QString keys = coursekeys::allowedKeys(lesson);
    keys.remove(u' ');
    // Built once on first call. A lesson missing from the table keeps every key that allowedKeys
    // gives it.
    static const std::map<int, QString> leftOut = {
        {10, QStringLiteral("x")},
        {11, QStringLiteral("vx")},
        {12, QStringLiteral("x")},
        {13, QStringLiteral("qy-")},
        {15, QString::fromUtf8("äü,.-")},
        {16, QStringLiteral("jq.")},
    };
    // QString::remove(QChar) drops every occurrence, so a key listed twice in allowedKeys still
    // vanishes completely.
    if (const auto it = leftOut.find(lesson); it != leftOut.end())
        for (const QChar c : it->second)
            keys.remove(c);
    return keys;
}

// Lines that end before cell 54; every other line uses all 55 cells.
int expectedCells(int lesson, int line)
{
    // Keyed by (lesson, line). The value is the number of cells up to the last filled one.
    static const std::map<std::pair<int, int>, int> shortLines = {
        {{9, 9}, 54},   {{9, 10}, 54},  {{10, 10}, 54}, {{10, 11}, 54}, {{10, 13}, 54},
        {{10, 15}, 54}, {{11, 14}, 54}, {{12, 12}, 54}, {{12, 13}, 54}, {{12, 14}, 54},
        {{12, 15}, 53}, {{14, 1}, 54},  {{14, 4}, 54},  {{14, 6}, 54},  {{14, 7}, 54},
        {{16, 4}, 54},  {{16, 7}, 54},  {{16, 12}, 53}, {{16, 15}, 54},
    };
    const auto it = shortLines.find({lesson, line});
    // For example, (12, 15) gives 53, while (9, 1) is not in the table and gives course::kCells.
    return it == shortLines.end() ? course::kCells : it->second;
}

// Splits on single blanks and strips trailing commas and full stops, so "zeit," becomes "zeit".
// Hyphens stay inside the word. Two blanks in a row would yield an empty word, which
// everyLineKeepsItsShape rules out.
QStringList wordsOf(const QString& text)
{
    QStringList words = text.split(u' ');
    for (QString& w : words)
        while (w.endsWith(u',') || w.endsWith(u'.'))
            w.chop(1);
    return words;
}

// A line of a lesson with a text the test compares it against.
struct LineText {
    int lesson;
    int line;
    // UTF-8 text, converted by addLineTexts, so umlauts in the tables arrive intact.
    const char* text;
};

// N is deduced from the array, so a table of any length can be passed. The column name must match
// the name the test function fetches, either "text" or "ending".
template <std::size_t N>
void addLineTexts(const char* column, const LineText (&rows)[N])
{
    // Columns must be declared before any row, in the order the rows stream their values.
    QTest::addColumn<int>("lesson");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>(column);
    for (const LineText& r : rows)
        QTest::addRow("lesson %d line %d", r.lesson, r.line) << r.lesson << r.line << QString::fromUtf8(r.text);
}

// Yields one row for each line of lessons 9 to 16, counting both ends, with kLinesPerLesson lines
// per lesson.
void addEveryLine()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<int>("line");
    for (int n = kFirstLesson; n <= kLastLesson; ++n)
        for (int k = 1; k <= course::kLinesPerLesson; ++k)
            QTest::addRow("lesson %d line %d", n, k) << n << k;
}

}  // namespace

// QtTest runs each private slot as a test. Where a slot named with the suffix _data exists, it
// fills a table, and the slot of the same name without the suffix runs once per row, reading the
// row with QFETCH.
class TestLessons9To16 : public QObject {
    Q_OBJECT
private slots:
    void everyLineKeepsItsShape_data() { addEveryLine(); }
    void everyLineKeepsItsShape();
    void lessonUsesAllItsCharacters_data();
    void lessonUsesAllItsCharacters();
    void givenLines_data();
    void givenLines();
    void drilledKeyCounts_data();
    void drilledKeyCounts();
    void rareKeysOfLesson14_data();
    void rareKeysOfLesson14();
    void lineEndings_data();
    void lineEndings();
    void wordsBeginWith_data();
    void wordsBeginWith();
    void presentTense_data();
    void presentTense();
    void thingsStayThings();
    void capitalDrillFollowsTheAlphabet_data();
    void capitalDrillFollowsTheAlphabet();
    void capitalsOnlyBeginWords_data();
    void capitalsOnlyBeginWords();
    void umlautsAndAccentOfLessons15And16_data();
    void umlautsAndAccentOfLessons15And16();
    void lesson16NameLists_data();
    void lesson16NameLists();
    void lesson16WordsNotRepeated();
};

void TestLessons9To16::everyLineKeepsItsShape()
{
    QFETCH(int, lesson);
    QFETCH(int, line);
    const QStringList cells = course::LineTexts(lesson, line);
    // Checks the raw cell count before any of the rebuilt text is relied upon.
    QCOMPARE(cells.size(), course::kCells);
    // Compares the filled length against the short-line table. Any line missing from that table
    // must fill its last cell.
    QCOMPARE(cellsUsed(lesson, line), expectedCells(lesson, line));

    const QString text = typed(lesson, line);
    // A leading blank would mean the first cell is empty.
    QVERIFY2(!text.startsWith(u' '), qPrintable(text));
    // Two blanks in a row mean two adjacent empty cells inside the line.
    QVERIFY2(!text.contains(QStringLiteral("  ")), qPrintable(text));
    const QString allowed = charactersOf(lesson);
    for (const QString& cell : cells) {
        // This one-character rule is what lets typed() turn cell positions into string positions.
        QVERIFY(cell.size() <= 1);
        QVERIFY2(cell.isEmpty() || allowed.contains(cell),
                 qPrintable(QStringLiteral("'%1' in \"%2\"").arg(cell, text)));
    }
    // In lessons 9, 10, 13 and 14 a line stops short only after its full stop.
    if ((lesson == 9 || lesson == 10 || lesson == 13 || lesson == 14) && text.size() == 54)
        QCOMPARE(cells.at(53), QStringLiteral("."));
}

// Each row gives a lesson and how many distinct characters its fifteen lines must use together.
void TestLessons9To16::lessonUsesAllItsCharacters_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<int>("count");
    // Counts where the lesson names them; the others follow from the keys taught.
    const std::pair<int, int> lessons[] = {{9, 24}, {10, 25}, {11, 26}, {12, 29},
                                           {13, 29}, {14, 32}, {15, 53}, {16, 56}};
    for (const auto& [n, count] : lessons)
        QTest::addRow("lesson %d", n) << n << count;
}

// Collects every distinct non-blank character that occurs in any line of the lesson and compares
// that set with charactersOf.
void TestLessons9To16::lessonUsesAllItsCharacters()
{
    QFETCH(int, lesson);
    QFETCH(int, count);
    QString used;
    for (int k = 1; k <= course::kLinesPerLesson; ++k)
        for (const QChar c : typed(lesson, k))
            if (c != u' ' && !used.contains(c))
                used += c;
    QString expected = charactersOf(lesson);
    // Checking the size first means a change to allowedKeys or to the leftOut table fails here,
    // with a plain count, before the character lists are compared.
    QCOMPARE(expected.size(), count);
    // Both strings are sorted because used follows the order of first appearance, while expected
    // follows the order of the keys.
    std::sort(used.begin(), used.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(used, expected);
}

void TestLessons9To16::givenLines_data()
{
    static const LineText lines[] = {
        {9, 2, "dat det dit dot dut laz lez liz loz luz ast zar ast zar"},
        {9, 3, "mat rat lat sat hat gat vez dez lez mez hez rez otz utz"},
        {9, 5, "zeit, zelt, zahlt, zielt, zerrt, ziehrt, zart, zahlt. z"},
        {10, 2, "ban ven bun ner bos bla bla nur nur bon bon wab wub wob"},
        {10, 3, "nur nog run seb leb mun bach buch noch nie nach zahn ob"},
        {11, 2, "qas qaf pöl pöj poö qwa puj qrf puj qrf pui pui que que"},
        {11, 6, "quiz quelle quer quak quark qui que quel quelle quiz qu"},
        {12, 2, "yad yad -lk -lk yfg -jh yfg -jh qay qay pö- pö- wqy op-"},
        {12, 3, "yap yep yip yop yup pa- pe- pi- po- pu- yas yes -öl yas"},
        {12, 6, "um-bau, an-bau, auf-bau, neu-bau, alt-bau, ab-bau, baum"},
        {13, 2, "föä döä söä äöä äöü döü föü äöl äöl üöl üöl äöü äöl äöl"},
        {13, 3, "käk käk jäj jäj fäf fäf däd kük kük jüj jüj füf füf kük"},
        {13, 4, "zjä zjä zjü zjü zjü tkä tkä tkü tkü wlä wlä sfü sfü tkü"},
        {13, 5, "für für käse käse türe türe früh früh spät spät kür kür"},
        {14, 14, "one, two, three, four, five, six, seven, eight, nine, t"},
        // The French number words leave no choice either.
        {14, 15, "un, deux, trois, quatre, cinq, six, sept, huit, neuf, d"},
        {15, 11, "Kalb Kalb Lage Lage Ufer Ufer Magd Magd Igel Igel Igels"},
        {16, 8, "Waadt Wurm Wanderung Windmühle Xerox Xsund Xylophon Yak"},
    };
    addLineTexts("text", lines);
}

void TestLessons9To16::givenLines()
{
    QFETCH(int, lesson);
    QFETCH(int, line);
    QFETCH(QString, text);
    // The whole typed text must match, with the trailing blanks already chopped, so the expected
    // strings carry none.
    QCOMPARE(typed(lesson, line), text);
}

void TestLessons9To16::drilledKeyCounts_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("keys");
    // The list holds one count for each character in keys, in the same order.
    QTest::addColumn<QList<int>>("counts");
    // One row per lesson: the keys it drills and, line by line, how often each occurs
    // (a key a line is not meant to drill counts 0).
    const struct {
        int lesson;
        const char* keys;
        // The rows are the lines of the lesson and the columns the two keys in the order of the
        // keys string. The loop below reads up to course::kLinesPerLesson of these fifteen rows.
        int counts[15][2];
    } lessons[] = {
        {9, "tz", {{8, 8}, {7, 7}, {8, 8}, {11, 10}, {8, 9}, {10, 2}, {7, 6}, {1, 6},
                   {7, 0}, {9, 1}, {7, 1}, {9, 1}, {6, 1}, {5, 0}, {10, 1}}},
        {10, "bn", {{9, 9}, {10, 8}, {5, 8}, {9, 9}, {11, 2}, {3, 7}, {6, 7}, {2, 9},
                    {2, 6}, {2, 10}, {3, 7}, {0, 8}, {7, 2}, {6, 5}, {1, 11}}},
        {11, "pq", {{10, 7}, {7, 7}, {11, 4}, {0, 11}, {11, 0}, {0, 11}, {8, 0}, {0, 7},
                    {7, 0}, {6, 1}, {0, 5}, {4, 0}, {7, 2}, {4, 1}, {3, 6}}},
        {12, "y-", {{11, 10}, {7, 7}, {8, 6}, {12, 0}, {9, 0}, {0, 6}, {0, 9}, {8, 0},
                    {0, 9}, {0, 9}, {8, 0}, {4, 1}, {3, 0}, {0, 6}, {4, 0}}},
        {13, "äü", {{8, 6}, {11, 6}, {7, 7}, {6, 8}, {4, 8}, {1, 5}, {7, 0}, {3, 5},
                    {0, 5}, {4, 2}, {0, 7}, {5, 0}, {0, 4}, {4, 3}, {2, 3}}},
    };
    for (const auto& l : lessons) {
        const QString keys = QString::fromUtf8(l.keys);
        for (int k = 1; k <= course::kLinesPerLesson; ++k) {
            const auto& c = l.counts[k - 1];
            QTest::addRow("lesson %d line %d", l.lesson, k) << l.lesson << k << keys << QList<int>{c[0], c[1]};
        }
    }
    // Further keys some rows count.
    QTest::addRow("lesson 9 line 8, ö") << 9 << 8 << QString::fromUtf8("ö") << QList<int>{1};
    QTest::addRow("lesson 9 line 9, x") << 9 << 9 << QStringLiteral("x") << QList<int>{1};
    QTest::addRow("lesson 9 line 11, x") << 9 << 11 << QStringLiteral("x") << QList<int>{2};
    QTest::addRow("lesson 14 line 8, hyphen") << 14 << 8 << QStringLiteral("-") << QList<int>{4};
    QTest::addRow("lesson 13 line 13, x and z") << 13 << 13 << QStringLiteral("xz") << QList<int>{1, 1};
}

void TestLessons9To16::drilledKeyCounts()
{
    QFETCH(int, lesson);
    QFETCH(int, line);
    QFETCH(QString, keys);
    QFETCH(QList<int>, counts);
    const QString text = typed(lesson, line);
    // Indexes counts by the position of each key, so each row must supply at least as many counts
    // as it has keys.
    for (qsizetype i = 0; i < keys.size(); ++i)
        QVERIFY2(text.count(keys.at(i)) == counts.at(i),
                 qPrintable(QStringLiteral("%1 times '%2' in \"%3\", expected %4")
                                .arg(text.count(keys.at(i))).arg(keys.at(i)).arg(text).arg(counts.at(i))));
}

void TestLessons9To16::rareKeysOfLesson14_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("keys");
    const char* const lines[] = {"vyz",   "wxyü",  "jpwxzü", "vwxyzü", "wäü",    "wzä", "pwzä", "wz",
                                 "pwxyä", "vwzü", "qvzü",   "zöü",    "jpwyzö", "vwx", "pqx"};
    for (int k = 1; k <= course::kLinesPerLesson; ++k)
        QTest::addRow("line %d", k) << k << QString::fromUtf8(lines[k - 1]);
}

void TestLessons9To16::rareKeysOfLesson14()
{
    QFETCH(int, line);
    QFETCH(QString, keys);
    // The order of this string fixes the order of found, against which the table's entries are
    // compared.
    const QString rare = QString::fromUtf8("jpqvwxyzäöü");
    const QString text = typed(14, line);
    QString found;
    for (const QChar c : rare)
        if (text.contains(c))
            found += c;
    // A key missing from the line or an extra one both change found, so the comparison demands
    // exactly this set.
    QCOMPARE(found, keys);
}

void TestLessons9To16::lineEndings_data()
{
    // Each ending must close a line that fills all 55 cells. For ". k" the full stop lands at
    // index 52, a blank at 53 and "k" at 54.
    static const LineText endings[] = {
        {9, 6, ". k"},  {9, 12, "."},     {10, 5, ". b"},   {10, 7, " b"},    {10, 9, " i"},
        {11, 12, ". ck"}, {13, 7, ","},   {13, 10, ". ü"},  {13, 11, " s"},   {14, 8, ". --"},
        {14, 11, ". qu"}, {14, 13, ". y"}, {14, 14, ", t"}, {14, 15, ", d"},
    };
    addLineTexts("ending", endings);
}

void TestLessons9To16::lineEndings()
{
    QFETCH(int, lesson);
    QFETCH(int, line);
    QFETCH(QString, ending);
    const QString text = typed(lesson, line);
    // The size check confirms that the last cell is filled, so an ending that matches only after
    // the trailing blanks were chopped still fails.
    QVERIFY2(text.endsWith(ending), qPrintable(text));
    QCOMPARE(text.size(), course::kCells);
}

// The beginnings string is split on blanks, so "p qu" accepts words starting with either "p" or
// "qu".
void TestLessons9To16::wordsBeginWith_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<int>("line");
    QTest::addColumn<QStringList>("beginnings");
    QTest::addColumn<int>("clauses");  // parts closed by a comma or a full stop; 0 where not counted
    const struct {
        int lesson, line;
        const char* beginnings;
        int clauses;
    } rows[] = {
        {11, 5, "p", 0},   {11, 7, "p", 0},    {11, 9, "sp", 0}, {11, 13, "p qu", 3},
        {12, 8, "y", 0},   {13, 6, "über", 0},
    };
    // An empty beginnings entry would split into one empty prefix, which every word starts with.
    for (const auto& r : rows)
        QTest::addRow("lesson %d line %d", r.lesson, r.line)
            << r.lesson << r.line << QString::fromUtf8(r.beginnings).split(u' ') << r.clauses;
}

// Lines whose every word, the cut one at the end included, begins alike.
void TestLessons9To16::wordsBeginWith()
{
    QFETCH(int, lesson);
    QFETCH(int, line);
    QFETCH(QStringList, beginnings);
    QFETCH(int, clauses);
    const QString text = typed(lesson, line);
    // Because wordsOf strips trailing punctuation, a word such as "quer," is tested as "quer".
    for (const QString& word : wordsOf(text))
        QVERIFY2(std::any_of(beginnings.begin(), beginnings.end(), [&](const QString& b) { return word.startsWith(b); }),
                 qPrintable(word));
    if (clauses > 0) {
        // Clauses separated by commas and closed by one full stop, then a cut word.
        QCOMPARE(text.count(u','), clauses - 1);
        QCOMPARE(text.count(u'.'), 1);
        // The tail is everything after the single full stop. It must be one blank followed by one
        // word with no blank in it, such as " qu".
        const QString tail = text.mid(text.indexOf(u'.') + 1);
        QVERIFY2(tail.startsWith(u' ') && !tail.mid(1).contains(u' '), qPrintable(text));
    }
}

// An empty stem (QString()) makes the stem check pass for any form, so lesson 13 rows test only
// the pronouns and the shared start.
void TestLessons9To16::presentTense_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<int>("line");
    QTest::addColumn<QStringList>("pronouns");
    QTest::addColumn<QString>("stem");
    QTest::addColumn<int>("persons");
    const QStringList french = QString::fromUtf8("je tu il elle on nous vous ils elles").split(u' ');
    const QStringList german = QString::fromUtf8("ich du er sie es wir ihr").split(u' ');
    QTest::addRow("lesson 11 line 10") << 11 << 10 << french << QStringLiteral("p") << 5;
    QTest::addRow("lesson 11 line 11") << 11 << 11 << german << QStringLiteral("qu") << 5;
    QTest::addRow("lesson 11 line 12") << 11 << 12 << german << QStringLiteral("sp") << 4;
    QTest::addRow("lesson 13 line 9") << 13 << 9 << german << QString() << 4;
    QTest::addRow("lesson 13 line 12") << 13 << 12 << german << QString() << 5;
}

// A verb person by person: "pronoun form, pronoun form, ...", each person once, every
// form on one stem; whatever follows the last form is no part of it.
void TestLessons9To16::presentTense()
{
    QFETCH(int, lesson);
    QFETCH(int, line);
    QFETCH(QStringList, pronouns);
    QFETCH(QString, stem);
    QFETCH(int, persons);
    const QString text = typed(lesson, line);
    // Splitting on comma plus blank yields one part per person, and their number must equal
    // persons.
    const QStringList parts = text.split(QStringLiteral(", "));
    QCOMPARE(parts.size(), persons);
    QStringList seen, forms;
    for (const QString& part : parts) {
        // wordsOf strips the comma or full stop. Tokens after the second are ignored, which lets
        // text follow the last form.
        const QStringList tokens = wordsOf(part);
        QVERIFY2(tokens.size() >= 2, qPrintable(part));
        // A pronoun outside the list, or one used twice, fails here.
        QVERIFY2(pronouns.contains(tokens.at(0)) && !seen.contains(tokens.at(0)), qPrintable(part));
        seen << tokens.at(0);
        forms << tokens.at(1);
    }
    // Measures the length of the prefix all forms share. For "packe", "packst", "packt" the loop
    // stops at 4.
    qsizetype common = 0;
    // all_of tests the first form first, so forms.first().at(common) is only reached after the
    // first form's size check has passed. persons is at least 4 in every row, so forms is never
    // empty.
    while (std::all_of(forms.begin(), forms.end(), [&](const QString& f) {
        return f.size() > common && f.at(common) == forms.first().at(common);
    }))
        ++common;
    QVERIFY2(common >= 3, qPrintable(forms.join(u' ')));
    QVERIFY2(forms.first().startsWith(stem), qPrintable(forms.first()));
}

// Lesson 10 line 5: "x bleibt x, y bleibt y, z bleibt z.", three different things,
// then the lone b.
void TestLessons9To16::thingsStayThings()
{
    const QString text = typed(10, 5);
    QVERIFY2(text.endsWith(QStringLiteral(". b")), qPrintable(text));
    // chopped(3) drops the final ". b", leaving only the clauses separated by comma and blank.
    const QStringList clauses = text.chopped(3).split(QStringLiteral(", "));
    QCOMPARE(clauses.size(), 3);
    QStringList things;
    for (const QString& clause : clauses) {
        const QStringList words = clause.split(u' ');
        // Exactly three words per clause, so a thing written as two words fails even if "bleibt"
        // sits between its copies.
        QCOMPARE(words.size(), 3);
        QCOMPARE(words.at(1), QStringLiteral("bleibt"));
        QCOMPARE(words.at(2), words.at(0));
        QVERIFY2(!things.contains(words.at(0)), qPrintable(text));
        things << words.at(0);
    }
}

void TestLessons9To16::capitalDrillFollowsTheAlphabet_data()
{
    QTest::addColumn<int>("line");
    for (int k = 1; k <= 9; ++k)
        QTest::addRow("line %d", k) << k;
}

// Line k drills letters 3k-2, 3k-1 and 3k of the alphabet, after z comes a again:
// five groups of the first, five of the second, four of the third, each a capital
// between two lower-case copies.
void TestLessons9To16::capitalDrillFollowsTheAlphabet()
{
    QFETCH(int, line);
    QStringList groups;
    const int repeats[] = {5, 5, 4};
    for (int i = 0; i < 3; ++i) {
        const QChar c = QChar(u'a' + (3 * line - 3 + i) % 26);
        // A group such as "aAa": lower case, capital, lower case.
        const QString group = QString(c) + c.toUpper() + c;
        for (int r = 0; r < repeats[i]; ++r)
            groups << group;
    }
    // Fourteen groups of three characters with thirteen blanks between them make 55 characters,
    // one per cell.
    QCOMPARE(typed(15, line), groups.join(u' '));
}

void TestLessons9To16::capitalsOnlyBeginWords_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("initials");
    QTest::addColumn<bool>("everyWord");
    // Lesson 15 names only which capitals a line uses, in their order; lesson 16 and
    // lesson 15 line 15 give the initial of every word.
    const char* const lesson15[] = {"J", "KLUMI", "OZNPU", "FU", "DSARV"};
    for (int k = 10; k <= 14; ++k)
        QTest::addRow("lesson 15 line %d", k) << 15 << k << QString::fromUtf8(lesson15[k - 10]) << false;
    // Twelve initials, one per word, match the twelve distinct words checked in
    // lesson16WordsNotRepeated.
    QTest::addRow("lesson 15 line 15") << 15 << 15 << QStringLiteral("GWTBQYYTUNYO") << true;
    const char* const lesson16[] = {"AAABBBCCC", "DDDEEEFFFG", "GGHHHIIIJJ", "MJKKKLLLM", "MNNNOOOPP",
                                    "PQQQRRRSS", "STTTUUUVV",  "WWWWXXXY",   "YYYZZZZ",   "AABBCC",
                                    "CDDEEGF",   "GHHIIIJK",   "MMMMMR",     "NOOPPQRR",  "MKRSMSRK"};
    for (int k = 1; k <= course::kLinesPerLesson; ++k)
        QTest::addRow("lesson 16 line %d", k) << 16 << k << QString::fromUtf8(lesson16[k - 1]) << true;
}

void TestLessons9To16::capitalsOnlyBeginWords()
{
    QFETCH(int, lesson);
    QFETCH(int, line);
    QFETCH(QString, initials);
    QFETCH(bool, everyWord);
    const QString text = typed(lesson, line);
    QString found;
    for (const QString& word : wordsOf(text)) {
        // An empty word, which could come from a stray comma or full stop, also fails here.
        QVERIFY2(!word.isEmpty() && word.at(0).isUpper(), qPrintable(text));
        // Only a double name carries a second capital, right after its hyphen.
        const QStringList parts = word.split(u'-');
        QVERIFY2(parts.size() == 1 || (lesson == 16 && line == 13), qPrintable(word));
        for (const QString& part : parts) {
            QVERIFY2(!part.isEmpty() && part.at(0).isUpper(), qPrintable(word));
            // The character after the hyphen starts a new part and is checked as that part's first
            // letter. Every other character must not be a capital.
            QVERIFY2(std::none_of(part.begin() + 1, part.end(), [](QChar c) { return c.isUpper(); }),
                     qPrintable(word));
        }
        // With everyWord false, only the first appearance of each initial is recorded. For
        // example, a line using K, L, U, M and I, repeated, yields "KLUMI".
        if (everyWord || !found.contains(word.at(0)))
            found += word.at(0);
    }
    QCOMPARE(found, initials);
}

void TestLessons9To16::umlautsAndAccentOfLessons15And16_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("special");
    for (int k = 1; k <= course::kLinesPerLesson; ++k)
        QTest::addRow("lesson 15 line %d", k) << 15 << k << QString::fromUtf8(k == 13 ? "ö" : "");
    const char* const lesson16[] = {"", "", "ä", "", "", "ö", "", "ü", "äü", "ä", "ä", "", "", "ö", "é"};
    for (int k = 1; k <= course::kLinesPerLesson; ++k)
        QTest::addRow("lesson 16 line %d", k) << 16 << k << QString::fromUtf8(lesson16[k - 1]);
}

void TestLessons9To16::umlautsAndAccentOfLessons15And16()
{
    QFETCH(int, lesson);
    QFETCH(int, line);
    QFETCH(QString, special);
    const QString text = typed(lesson, line);
    QString found;
    for (const QChar c : QString::fromUtf8("äöüé"))
        if (text.contains(c))
            found += c;
    QCOMPARE(found, special);
    // The course's only "é" stands twice, in one name typed twice.
    if (special.contains(QChar(u'é')))
        QCOMPARE(text.count(QChar(u'é')), 2);
}

void TestLessons9To16::lesson16NameLists_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("names");
    const int names[] = {6, 7, 8, 6, 8, 8};
    for (int k = 10; k <= 15; ++k)
        QTest::addRow("line %d", k) << k << names[k - 10];
    // Lines 1 to 9 are words without commas.
    for (int k = 1; k <= 9; ++k)
        QTest::addRow("line %d", k) << k << 0;
}

void TestLessons9To16::lesson16NameLists()
{
    QFETCH(int, line);
    QFETCH(int, names);
    const QString text = typed(16, line);
    QVERIFY2(text.contains(u'-') == (line == 13), qPrintable(text));
    if (names == 0) {
        QVERIFY2(!text.contains(u','), qPrintable(text));
        return;
    }
    // Every name but the last is followed by a comma and one empty cell.
    const QStringList list = text.split(QStringLiteral(", "));
    // With names counted, a list of n names holds n − 1 separators of comma plus blank.
    QCOMPARE(list.size(), names);
    for (const QString& name : list)
        QVERIFY2(!name.contains(u' ') && !name.contains(u','), qPrintable(text));
    if (line == 15) {
        // Four names, each twice.
        QStringList distinct = list;
        distinct.removeDuplicates();
        QCOMPARE(distinct.size(), 4);
        for (const QString& name : distinct)
            QCOMPARE(list.count(name), 2);
    }
}

void TestLessons9To16::lesson16WordsNotRepeated()
{
    QStringList seen;
    for (int k = 1; k <= 9; ++k)
        for (const QString& word : wordsOf(typed(16, k))) {
            QVERIFY2(!seen.contains(word), qPrintable(word));
            seen << word;
        }
    // Line 9 closes with a compound of twelve letters.
    QCOMPARE(wordsOf(typed(16, 9)).last().size(), 12);
    // Twelve distinct words on this line of lesson 15 agree with its twelve initials in
    // capitalsOnlyBeginWords, so no word is repeated there.
    const QStringList line15 = wordsOf(typed(15, 15));
    QCOMPARE(QSet<QString>(line15.begin(), line15.end()).size(), 12);
}

// Creates a main() that runs every test slot without a GUI application. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestLessons9To16)
#include "tst_lessons_9_16.moc"
