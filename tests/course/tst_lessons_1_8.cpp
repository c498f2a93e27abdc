// Lines of lessons 1 to 8: the drill lines as given, the keys each lesson
// teaches, and the shape of every line the learner types.
#include "course/linetexts.h"
#include "coursekeys.h"

#include <QtTest>

#include <algorithm>

namespace {

// The last lesson that addEveryLine gives rows for.
constexpr int kLastLesson = 8;

QString lineOf(int lesson, int line)
{
    return course::lineAsTyped(lesson, line);
}

// A word as typed, without the comma or full stop that closes it.
QString bare(QString token)
{
    // Strips every closing mark in turn, so "ki," becomes "ki" and "la." becomes "la"; a token
    // made only of marks becomes empty.
    while (token.endsWith(u',') || token.endsWith(u'.'))
        token.chop(1);
    return token;
}

QStringList wordsOf(const QString& text)
{
    // Lines hold no doubled blanks, so splitting at each blank gives one token per word, e.g. "dec
    // ki, dec" gives dec, ki and dec.
    QStringList words = text.split(u' ');
    for (QString& w : words)
        w = bare(w);
    return words;
}

bool lettersOnly(const QString& s)
{
    // An empty string counts as not letters only, so a token that was nothing but punctuation
    // fails every check that uses this.
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c.isLetter(); });
}

// Every key of the lessons up to this one; lesson 7 leaves out j.
QString keysOfLesson(int lesson)
{
    QString keys = coursekeys::allowedKeys(lesson);
    // Only keys are compared here; the blank is in every allowed set but is not a key to be
    // practised.
    keys.remove(u' ');
    if (lesson == 7)
        keys.remove(u'j');
    return keys;
}

// Two lines may use one key of a later lesson.
QString keysOfLine(int lesson, int line)
{
    // Unlike keysOfLesson, the blank stays in, because everyLineFillsTheRow checks every character
    // of a line, blanks included.
    QString keys = coursekeys::allowedKeys(lesson, line);
    if (lesson == 7)
        keys.remove(u'j');
    return keys;
}

// Columns and rows shared by the tests that look at each line of lessons 1 to kLastLesson.
void addEveryLine()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<int>("line");
    for (int n = 1; n <= kLastLesson; ++n)
        for (int k = 1; k <= course::kLinesPerLesson; ++k)
            QTest::addRow("lesson %d line %d", n, k) << n << k;
}

}  // namespace

// Q_ENUM registers End and Shape with the meta-object system, so QFETCH can carry them as columns
// and shapeOfLine_data can put a shape's name into a row's tag.
class TestLessons1To8 : public QObject {
    Q_OBJECT
public:
    // How lineEnds judges the last token of a line: a cut word, a closing comma, or a whole word
    // after a comma or full stop.
    enum End { Cut, Comma, CommaThenWord, FullStopThenWord };
    Q_ENUM(End)
    enum Shape {
        Pairs,               // words in pairs, apart from `lead` first and `rest` last tokens
        NoDoubledWords,      // a sentence-like run never repeats a word at once
        RepeatsItsBeginning, // a sentence, then its first words once more
        SameWordsOtherOrder, // one phrase twice, its words in another order
        RepeatedUnit,        // "a, b. " three times whole, then the first word of a fourth cut
        CommaListWithC,      // words with c, each closed by a comma, most of them doubled; a last word
        ClauseTwice,         // "clause x, clause y" with another last noun, then a cut word
        // Three parts at ", ": the first two are the same phrase with an x, the third is longer
        // than either.
        PhraseTwiceThenLonger,
        LastPartThrice,      // the last three comma parts are one short word with c
        // Some word stands in the line exactly three times.
        OneWordThrice,
        ArticleNounPairs,    // "der x, die y, ..."
        CompoundOfTwoWords,  // one word is two others of the line joined
        FollowedByCompound,  // `lead` words each followed by a compound that begins with it
        CommonStem,          // compounds on one stem with x
        DoubledSyllables,    // at least `lead` words like "soso"
        AllBeginWithW,       // ending in a short word alternating with a two-letter abbreviation
    };
    Q_ENUM(Shape)

private slots:
    void quotedLines_data();
    void quotedLines();
    void everyLineFillsTheRow_data();
    void everyLineFillsTheRow();
    void cells_data();
    void cells();
    void newKeysPerLine_data();
    void newKeysPerLine();
    void lessonUsesEveryKey_data();
    void lessonUsesEveryKey();
    void lineEnds_data();
    void lineEnds();
    void punctuationClosesAWord_data();
    void punctuationClosesAWord();
    void wordsOfLine_data();
    void wordsOfLine();
    void shapeOfLine_data();
    void shapeOfLine();
};

// Whole lines compared character by character; each quoted text is 55 characters, for example
// fourteen three-letter groups with thirteen blanks between them.
void TestLessons1To8::quotedLines_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("expected");
    const struct {
        int lesson;
        int line;
        const char* text;
    } quoted[] = {
        {1, 2, "ddd kkk ddd kkk dkd kdk dkd kdk ddk kkd ddk kkd ddk kkd"},
        {1, 3, "sss lll sss lll sls lsl sls lsl ssl lls ssl lls ssl lls"},
        {1, 4, "aaa ööö aaa ööö aöa öaö aöa öaö aaö ööa aaö ööa aaö ööa"},
        {1, 5, "aja föf aja föf aja föf jaj jaj öfö öfö jja jja ffö ffö"},
        {1, 6, "sks sks dld dld sks sks dld dld ssk lld ssk lld lsd kls"},
        {1, 7, "jfs jfs fjl fjl jfs jfs fjl fjl jsf jsf flj flj lsf lsf"},
        {1, 8, "dak dak dök dök kad kad köd köd adö adö öka öka aka ödö"},
        {1, 9, "kdf kdf dkj dkj fkd fkd jdk jdk ddj ddj kkf kkf fkf dkd"},
        {1, 10, "lös lös las las söl söl sal sal lsa lsa alö alö ösa ösa"},
        {1, 11, "asd dfj jkl löa ölk kjf fds saö jfj dkd lsl aöa sls kdk"},
        {2, 2, "ffr juu frr juu fuu jrr juu jrr juu frr fru fru jur jur"},
        {2, 3, "kuf kuf drf drf dur dur kur kur ruf ruf urf urf dur dur"},
        {2, 4, "sur sur lud lud kuss kuss fuss fuss sud sud kul luk dus"},
        {2, 8, "kudukur kudukur kukuk kukuk drdrd kukudu kukudu uruduru"},
        {2, 10, "rör aua rör aua rör aua rör aua rör aua arö arö öua öua"},
        {3, 2, "ffv jjm ffv jjm dvf dvf kmj kmj fvd vdf mkj mkj vkf mfj"},
        {3, 3, "vsm vsm msv msv jms jms msj msj ksm ksm kvs kvs svm svm"},
        {3, 4, "vas vas lmj lmj asv asv mlk mlk ömv ömv slm slm övs övs"},
        {3, 5, "lml lml svs svs ömö ava ava ömö möm vav möm vav ölm asv"},
        {3, 6, "klm klm svs sva öm lm km jm fv rm uv rm uv um rv um umu"},
        {3, 7, "mum rvr rvr mum mrm vuv rmr vum mrv mrv mmr vvu mmr vvu"},
        {4, 2, "die die kei kei dei dei kie kie leise leise öse öse öse"},
        {5, 2, "dec ki, dec ki, ki, dec ki, dec kic kic de, de, kic kic"},
        {5, 3, "dic dic ke, ke, ece ece i,i i,i ei, ei, iec iec kdc dk,"},
        {5, 4, "sdc sdc lk, lk, ssc ll, ssc ll, asc asc öl, öl, asc öl,"},
        {5, 5, "ck cd ck cd a,a a,a a,a rac rec ric ruc la, le, li, lu,"},
        {6, 2, "gfg gfg hjh hjh hjj gff gfj gfj hjf hjf hjg jhg hjg gfh"},
        {6, 3, "agh agh öhg öhg sgh sgh lhg lhg kgh kgh dhg dhg lhs agh"},
        {6, 4, "mhm mhm vgc vgc ihm ihm egv egv klg klg dsh dsh ash mhm"},
        {6, 5, "jgj kgk lgl ögö aha shs dhd fhf ahö lgs dhk kgj kgj jgj"},
        {6, 6, "h,h g,g h,h g,g hch gcg h,h cgc ich, sage, ich, sage, i"},
        {7, 2, "was was los los les les lis lis was wus wis wos was was"},
        {8, 2, "sax sex six sox sux la. le. li. lo. lu. lax lex lix lox"},
        {8, 3, "lox lux sa. se. si. so. fox fax fix fex fux ja. je. jo."},
        {8, 4, "ji. jo. ju. mux max mex mix mox ga. ge. gi. go. gu. gu."},
        {8, 5, "hexe. haxe. hixe. hoxe. huxe. xa. xe. xi. xo. xu. xö. x"},
    };
    // The texts are UTF-8 because several hold ö, which a Latin-1 reading would turn into two
    // characters.
    for (const auto& q : quoted)
        QTest::addRow("lesson %d line %d", q.lesson, q.line) << q.lesson << q.line << QString::fromUtf8(q.text);
}

void TestLessons1To8::quotedLines()
{
    QFETCH(int, lesson);
    QFETCH(int, line);
    QFETCH(QString, expected);
    QCOMPARE(lineOf(lesson, line), expected);
}

void TestLessons1To8::everyLineFillsTheRow_data()
{
    addEveryLine();
}

void TestLessons1To8::everyLineFillsTheRow()
{
    QFETCH(int, lesson);
    QFETCH(int, line);
    const QString text = lineOf(lesson, line);
    // Unlike the rule for all lessons, every line of lessons 1 to 8 fills all course::kCells cells
    // and never ends in padding.
    QCOMPARE(text.size(), course::kCells);
    QVERIFY2(!text.startsWith(u' ') && !text.endsWith(u' '), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("  ")), qPrintable(text));
    const QString keys = keysOfLine(lesson, line);
    for (const QChar c : text)
        QVERIFY2(keys.contains(c), qPrintable(QStringLiteral("'%1' in \"%2\"").arg(c).arg(text)));

    const QStringList cells = course::LineTexts(lesson, line);
    QCOMPARE(cells.size(), course::kCells);
    // Cell i must hold character i of the typed line, or nothing where that character is a blank;
    // in "ddd kkk" cell 3 is empty.
    for (int i = 0; i < course::kCells; ++i)
        QCOMPARE(cells.at(i), text.at(i) == u' ' ? QString() : QString(text.at(i)));
}

void TestLessons1To8::cells_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("expected");
    const struct {
        int lesson, line, cell;
        const char16_t* expected;
    } rows[] = {
        {1, 2, 0, u"d"},  {1, 2, 1, u"d"},  {1, 2, 2, u"d"},  {1, 2, 3, u""},
        {1, 2, 52, u"k"}, {1, 2, 53, u"k"}, {1, 2, 54, u"d"},
        {5, 2, 4, u"k"},  {5, 2, 5, u"i"},  {5, 2, 6, u","},  {5, 2, 7, u""},
        {1, 13, 53, u""}, {2, 9, 53, u""},  {2, 9, 54, u"k"}, {3, 10, 54, u"j"},
        {6, 6, 53, u""},  {6, 6, 54, u"i"},
    };
    for (const auto& r : rows)
        QTest::addRow("lesson %d line %d cell %d", r.lesson, r.line, r.cell)
            << r.lesson << r.line << r.cell << QString::fromUtf16(r.expected);
}

void TestLessons1To8::cells()
{
    QFETCH(int, lesson);
    QFETCH(int, line);
    QFETCH(int, cell);
    QFETCH(QString, expected);
    QCOMPARE(course::LineTexts(lesson, line).at(cell), expected);
}

void TestLessons1To8::newKeysPerLine_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("holds");
    QTest::addColumn<QString>("lacks");
    // For each line number, rows for lessons 2, 3, 4, 6, 7 and 8; `holds` are the new keys the
    // line must use and `lacks` the new keys it must not.
    for (int k = 1; k <= course::kLinesPerLesson; ++k) {
        const auto row = [k](int n, const QString& holds, const QString& lacks = {}) {
            QTest::addRow("lesson %d line %d", n, k) << n << k << holds << lacks;
        };
        row(2, QStringLiteral("ru"));
        row(3, k == 11 || k == 14 ? QStringLiteral("m") : QStringLiteral("mv"),
            k == 11 || k == 14 ? QStringLiteral("v") : QString());
        row(4, QStringLiteral("ei"));
        row(6, QStringLiteral("gh"));
        row(7, k == 6 ? QStringLiteral("w") : k == 14 ? QStringLiteral("o") : QStringLiteral("wo"),
            k == 6 ? QStringLiteral("o") : k == 14 ? QStringLiteral("w") : QString());
        const bool noStop = k == 8 || k == 9 || k == 13 || k == 14;
        row(8, k == 11 ? QStringLiteral(".") : noStop ? QStringLiteral("x") : QStringLiteral("x."),
            k == 11 ? QStringLiteral("x") : noStop ? QStringLiteral(".") : QString());
    }
    // The one early key of a later lesson, exactly once.
    QTest::addRow("lesson 4 line 11 early n") << 4 << 11 << QStringLiteral("n") << QString();
    // These two tags contain "early", which newKeysPerLine reads to require the key exactly once.
    QTest::addRow("lesson 5 line 10 early o") << 5 << 10 << QStringLiteral("o") << QString();
    // The first lines with words of lesson 5 drill c.
    for (int k = 6; k <= 9; ++k)
        QTest::addRow("lesson 5 line %d", k) << 5 << k << QStringLiteral("c,") << QString();
}

void TestLessons1To8::newKeysPerLine()
{
    QFETCH(int, lesson);
    QFETCH(int, line);
    QFETCH(QString, holds);
    QFETCH(QString, lacks);
    const QString text = lineOf(lesson, line);
    for (const QChar c : holds)
        QVERIFY2(text.contains(c), qPrintable(QStringLiteral("no '%1' in \"%2\"").arg(c).arg(text)));
    // The data tag is the only thing that tells an early-key row apart; count(holds) counts each
    // occurrence of the one-letter string.
    if (QString(QTest::currentDataTag()).contains(QLatin1String("early")))
        QCOMPARE(text.count(holds), 1);
    for (const QChar c : lacks)
        QVERIFY2(!text.contains(c), qPrintable(QStringLiteral("'%1' in \"%2\"").arg(c).arg(text)));
}

void TestLessons1To8::lessonUsesEveryKey_data()
{
    QTest::addColumn<int>("lesson");
    // Lesson 5 is not in this list.
    for (int n : {1, 2, 3, 4, 6, 7, 8})
        QTest::addRow("lesson %d", n) << n;
}

void TestLessons1To8::lessonUsesEveryKey()
{
    QFETCH(int, lesson);
    QString all;
    // All lines are joined with no separator; only single characters are looked for, so nothing
    // can match across two lines.
    for (int k = 1; k <= course::kLinesPerLesson; ++k)
        all += lineOf(lesson, k);
    for (const QChar c : keysOfLesson(lesson))
        QVERIFY2(all.contains(c), qPrintable(QStringLiteral("'%1' unused").arg(c)));
    // The lesson 7 rule from keysOfLesson, checked the other way: j must not occur in any of its
    // lines.
    if (lesson == 7)
        QVERIFY(!all.contains(u'j'));
}

// minLength and maxLength bound the last token's length, 54 leaving it open in practice; a
// non-empty `last` names the token exactly; Comma rows use neither.
void TestLessons1To8::lineEnds_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<int>("line");
    QTest::addColumn<End>("end");
    QTest::addColumn<int>("minLength");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("last");
    const struct {
        int lesson, line;
        End end;
        int minLength, maxLength;
        const char* last;
    } rows[] = {
        // a word cut at cell 54, with its first letters only
        {1, 13, Cut, 1, 1, ""},        {2, 9, Cut, 1, 1, "k"},  {3, 10, Cut, 1, 1, "j"},
        {5, 7, Cut, 1, 54, ""},        {5, 8, Cut, 1, 54, ""},  {5, 15, Cut, 1, 1, ""},
        {6, 6, Cut, 1, 1, "i"},        {6, 11, Cut, 1, 1, ""},  {6, 15, Cut, 1, 2, ""},
        {8, 5, Cut, 1, 2, ""},         {8, 6, Cut, 1, 1, ""},   {8, 9, Cut, 1, 1, ""},
        {8, 10, Cut, 1, 2, ""},        {8, 12, Cut, 1, 2, ""},
        // a comma in cell 54
        {5, 11, Comma, 0, 0, ""},      {5, 13, Comma, 0, 0, ""}, {5, 14, Comma, 0, 0, ""},
        {6, 9, Comma, 0, 0, ""},       {7, 10, Comma, 0, 0, ""},
        // a short whole word after the last comma or full stop
        {5, 6, CommaThenWord, 2, 2, ""}, {6, 14, CommaThenWord, 1, 3, ""},
        {8, 15, FullStopThenWord, 1, 54, ""},
    };
    for (const auto& r : rows)
        QTest::addRow("lesson %d line %d", r.lesson, r.line)
            << r.lesson << r.line << r.end << r.minLength << r.maxLength << QString::fromUtf8(r.last);
}

void TestLessons1To8::lineEnds()
{
    QFETCH(int, lesson);
    QFETCH(int, line);
    QFETCH(End, end);
    QFETCH(int, minLength);
    QFETCH(int, maxLength);
    QFETCH(QString, last);
    const QString text = lineOf(lesson, line);
    const QStringList tokens = text.split(u' ');
    // At least two tokens, so `before`, the token ahead of the last, always exists.
    QVERIFY(tokens.size() >= 2);
    const QString lastToken = tokens.last();
    const QString before = tokens.at(tokens.size() - 2);
    switch (end) {
    case Cut:
        QVERIFY2(lettersOnly(lastToken), qPrintable(text));
        QVERIFY(lastToken.size() >= minLength && lastToken.size() <= maxLength);
        if (!last.isEmpty())
            QCOMPARE(lastToken, last);
        break;
    case Comma:
        QVERIFY2(text.endsWith(u','), qPrintable(text));
        break;
    case CommaThenWord:
    case FullStopThenWord:
        QVERIFY2(before.endsWith(end == CommaThenWord ? u',' : u'.'), qPrintable(text));
        QVERIFY2(lettersOnly(lastToken), qPrintable(text));
        QVERIFY(lastToken.size() >= minLength && lastToken.size() <= maxLength);
        break;
    }
}

void TestLessons1To8::punctuationClosesAWord_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<int>("line");
    const auto lines = [](int n, int from) {
        for (int k = from; k <= course::kLinesPerLesson; ++k)
            QTest::addRow("lesson %d line %d", n, k) << n << k;
    };
    lines(5, 6);
    lines(6, 7);
    lines(7, 3);
    lines(8, 6);
}

// In lines of words a comma or full stop follows its word at once and a blank follows it.
void TestLessons1To8::punctuationClosesAWord()
{
    QFETCH(int, lesson);
    QFETCH(int, line);
    const QString text = lineOf(lesson, line);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u',' && text.at(i) != u'.')
            continue;
        // A mark in cell 0 fails too, as it then closes no word.
        QVERIFY2(i > 0 && text.at(i - 1).isLetter(), qPrintable(text));
        // The line's last cell may hold the mark, with no blank after it.
        QVERIFY2(i + 1 == text.size() || text.at(i + 1) == u' ', qPrintable(text));
    }
}

void TestLessons1To8::wordsOfLine_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("count");     // whole words, -1 for any number
    QTest::addColumn<int>("minLength");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<bool>("cut");      // the last token is a cut word and no whole word
    QTest::addColumn<int>("longCount"); // at least this many words of longMin..longMax letters
    QTest::addColumn<int>("longMin");
    QTest::addColumn<int>("longMax");
    const struct {
        int lesson, line, count, minLength, maxLength;
        bool cut;
        int longCount, longMin, longMax;
    } rows[] = {
        {1, 12, 12, 3, 6, false, 0, 0, 0},
        {1, 13, 9, 3, 8, true, 2, 6, 8},
        {1, 14, 10, 3, 8, false, 0, 0, 0},
        {1, 15, 10, 3, 6, false, 0, 0, 0},
        {2, 6, -1, 4, 5, false, 0, 0, 0},
        {4, 4, 12, 2, 5, false, 0, 0, 0},
        {4, 10, -1, 1, 11, false, 1, 11, 11},
        {4, 11, -1, 1, 12, false, 1, 12, 12},
        {5, 14, 10, 3, 9, false, 0, 0, 0},
        {6, 7, 14, 3, 3, false, 0, 0, 0},
        {6, 9, -1, 4, 5, false, 0, 0, 0},
        {6, 10, 8, 1, 54, false, 0, 0, 0},
        {6, 11, 6, 1, 9, true, 5, 8, 9},
        {7, 4, 13, 2, 5, false, 0, 0, 0},
        {7, 5, -1, 2, 6, false, 0, 0, 0},
        {7, 7, 10, 1, 54, false, 0, 0, 0},
        {7, 8, 9, 4, 7, false, 0, 0, 0},
        {7, 10, 5, 1, 11, false, 4, 9, 11},
        {8, 6, 10, 1, 54, true, 0, 0, 0},
        {8, 13, 8, 1, 54, false, 0, 0, 0},
    };
    for (const auto& r : rows)
        QTest::addRow("lesson %d line %d", r.lesson, r.line) << r.lesson << r.line << r.count << r.minLength
                                                             << r.maxLength << r.cut << r.longCount << r.longMin
                                                             << r.longMax;
}

void TestLessons1To8::wordsOfLine()
{
    QFETCH(int, lesson);
    QFETCH(int, line);
    QFETCH(int, count);
    QFETCH(int, minLength);
    QFETCH(int, maxLength);
    QFETCH(bool, cut);
    QFETCH(int, longCount);
    QFETCH(int, longMin);
    QFETCH(int, longMax);
    const QString text = lineOf(lesson, line);
    QStringList words = wordsOf(text);
    // The cut word is dropped before counting, so its one or two letters cannot break the minimum
    // length of the whole words.
    if (cut)
        words.removeLast();
    if (count >= 0)
        QCOMPARE(words.size(), count);
    for (const QString& w : words) {
        // bare only strips marks at the end, so a mark inside a token still fails here.
        QVERIFY2(lettersOnly(w), qPrintable(text));
        QVERIFY2(w.size() >= minLength && w.size() <= maxLength, qPrintable(w));
    }
    const auto longWords =
        std::count_if(words.begin(), words.end(), [&](const QString& w) { return w.size() >= longMin && w.size() <= longMax; });
    QVERIFY2(longWords >= longCount, qPrintable(text));
}

void TestLessons1To8::shapeOfLine_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<int>("line");
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<int>("lead");
    QTest::addColumn<int>("rest");
    const auto row = [](int n, int k, Shape shape, int lead = 0, int rest = 0) {
        QTest::addRow("lesson %d line %d, %s", n, k, QMetaEnum::fromType<Shape>().valueToKey(shape))
            << n << k << shape << lead << rest;
    };
    row(2, 5, Pairs, 0, 1);
    row(2, 7, Pairs, 0, 1);
    row(2, 9, Pairs, 0, 1);
    row(2, 11, Pairs);
    row(2, 15, Pairs, 0, 1);
    row(3, 9, Pairs);
    row(3, 10, Pairs, 0, 1);
    row(6, 7, Pairs);
    row(6, 11, Pairs, 0, 3);
    row(7, 5, Pairs, 8, 0);
    row(8, 6, Pairs, 0, 1);
    row(8, 7, Pairs, 0, 1);
    for (const auto& [n, k] : {std::pair{2, 13}, {2, 14}, {3, 13}, {3, 14}, {3, 15}, {4, 6}, {4, 7}, {4, 8},
                               {4, 10}, {4, 11}, {4, 12}, {4, 13}, {4, 15}})
        row(n, k, NoDoubledWords);
    row(2, 13, RepeatsItsBeginning);
    row(4, 4, SameWordsOtherOrder);
    row(8, 10, RepeatedUnit);
    row(5, 6, CommaListWithC);
    row(5, 15, ClauseTwice);
    row(8, 8, PhraseTwiceThenLonger);
    row(5, 13, LastPartThrice);
    row(7, 8, OneWordThrice);
    row(5, 14, ArticleNounPairs);
    row(6, 13, CompoundOfTwoWords);
    row(6, 14, FollowedByCompound, 2);
    row(8, 9, CommonStem);
    row(7, 3, DoubledSyllables, 4);
    row(7, 6, AllBeginWithW);
}

void TestLessons1To8::shapeOfLine()
{
    QFETCH(int, lesson);
    QFETCH(int, line);
    QFETCH(Shape, shape);
    QFETCH(int, lead);
    QFETCH(int, rest);
    const QString text = lineOf(lesson, line);
    const QStringList words = wordsOf(text);
    // Splitting at ", " rather than at the comma keeps each part's own blanks and leaves the comma
    // off, except after a part that ends the line.
    const QStringList parts = text.split(QStringLiteral(", "));
    const auto times = [&](const QString& w) { return words.count(w); };
    switch (shape) {
    case Pairs: {
        const qsizetype paired = words.size() - lead - rest;
        QVERIFY2(paired > 0 && paired % 2 == 0, qPrintable(text));
        for (qsizetype i = lead; i < lead + paired; i += 2)
            QVERIFY2(words.at(i) == words.at(i + 1), qPrintable(words.at(i)));
        break;
    }
    case NoDoubledWords:
        for (qsizetype i = 1; i < words.size(); ++i)
            QVERIFY2(words.at(i) != words.at(i - 1), qPrintable(words.at(i)));
        break;
    case RepeatsItsBeginning: {
        bool found = false;
        // Tries each blank in turn: the text after it must hold two words or more and must also
        // begin the line, followed by a blank; "a b c a b" matches at the tail "a b".
        for (qsizetype i = text.indexOf(u' '); i > 0 && !found; i = text.indexOf(u' ', i + 1)) {
            const QString tail = text.mid(i + 1);
            found = tail.contains(u' ') && text.startsWith(tail + QChar(u' '));
        }
        QVERIFY2(found, qPrintable(text));
        break;
    }
    case SameWordsOtherOrder: {
        QVERIFY(words.size() % 2 == 0);
        // The halves must differ as read but hold the same words once both are sorted.
        QStringList first = words.mid(0, words.size() / 2);
        QStringList second = words.mid(words.size() / 2);
        QVERIFY(first != second);
        first.sort();
        second.sort();
        QCOMPARE(first, second);
        break;
    }
    case RepeatedUnit: {
        // The unit runs up to and includes the blank after the first full stop.
        const QString unit = text.left(text.indexOf(u'.') + 2);
        QVERIFY2(unit.count(u',') == 1 && unit.endsWith(QStringLiteral(". ")), qPrintable(unit));
        QCOMPARE(unit.split(u' ').size(), 5);  // two words, two words, and the blank after the stop
        // The line is the unit repeated and cut at the row's width: with a unit of 18 characters
        // three units fill 54 cells and one letter of the fourth remains.
        QCOMPARE(text, (unit + unit + unit + unit).left(course::kCells));
        // Three whole pairs; what follows is only the beginning of the first word.
        QCOMPARE(text.count(u','), 3);
        QCOMPARE(text.count(u'.'), 3);
        const QString cut = text.mid(3 * unit.size());
        QVERIFY2(lettersOnly(cut), qPrintable(text));
        // What is left after three units must be shorter than the unit's first word, so it is only
        // the start of that word.
        QVERIFY2(cut.size() < unit.indexOf(u' '), qPrintable(text));
        break;
    }
    case CommaListWithC: {
        const QStringList tokens = text.split(u' ');
        for (qsizetype i = 0; i + 1 < tokens.size(); ++i)
            QVERIFY2(tokens.at(i).endsWith(u',') && tokens.at(i).contains(u'c'), qPrintable(tokens.at(i)));
        QVERIFY2(!tokens.last().contains(u','), qPrintable(text));
        qsizetype doubled = 0;
        // Adds 2 for each pair of equal neighbours; twice that sum must exceed the words before
        // the last: with six such words, at least two pairs are needed.
        for (qsizetype i = 0; i + 1 < words.size(); ++i)
            doubled += words.at(i) == words.at(i + 1) ? 2 : 0;
        QVERIFY2(2 * doubled > words.size() - 1, qPrintable(text));
        break;
    }
    case ClauseTwice: {
        QCOMPARE(parts.size(), 2);
        QStringList first = parts.at(0).split(u' ');
        QStringList second = parts.at(1).split(u' ');
        // Drops the cut word at the end of the second clause before the nouns are taken.
        second.removeLast();  // the cut word
        const QString noun1 = first.takeLast();
        const QString noun2 = second.takeLast();
        QCOMPARE(first, second);
        QVERIFY(noun1 != noun2);
        QVERIFY(noun2.contains(u'c'));
        break;
    }
    case PhraseTwiceThenLonger:
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts.at(0), parts.at(1));
        QVERIFY(parts.at(0).contains(u'x'));
        QVERIFY(parts.at(2).size() > parts.at(0).size());
        break;
    case LastPartThrice: {
        // chopped(1) drops the comma that ends the line, so the last part is the bare word.
        const QStringList p = text.chopped(1).split(QStringLiteral(", "));
        QVERIFY(p.size() >= 5);
        const QString w = p.last();
        QVERIFY(w.contains(u'c') && !w.contains(u' '));
        // The last three parts must be that one word each time.
        QCOMPARE(p.mid(p.size() - 3), (QStringList{w, w, w}));
        break;
    }
    case OneWordThrice:
        QVERIFY2(std::any_of(words.begin(), words.end(), [&](const QString& w) { return times(w) == 3; }),
                 qPrintable(text));
        break;
    case ArticleNounPairs: {
        const QStringList tokens = text.split(u' ');
        // Ten tokens alternating article and noun; each noun ends in a comma, the last one at the
        // line's end.
        QCOMPARE(tokens.size(), 10);
        for (qsizetype i = 0; i < tokens.size(); i += 2) {
            QVERIFY2(QStringList({QStringLiteral("der"), QStringLiteral("die"), QStringLiteral("das")}).contains(tokens.at(i)), qPrintable(tokens.at(i)));
            QVERIFY2(tokens.at(i + 1).endsWith(u','), qPrintable(tokens.at(i + 1)));
        }
        break;
    }
    case CompoundOfTwoWords: {
        bool found = false;
        for (const QString& a : words)
            for (const QString& b : words)
                found = found || (a != b && words.contains(a + b));
        QVERIFY2(found, qPrintable(text));
        break;
    }
    case FollowedByCompound: {
        int found = 0;
        // Counts neighbours where the next word is longer and begins with the one before it; the
        // count must equal lead exactly, not just reach it.
        for (qsizetype i = 0; i + 1 < words.size(); ++i)
            if (words.at(i + 1).size() > words.at(i).size() && words.at(i + 1).startsWith(words.at(i)))
                ++found;
        QCOMPARE(found, lead);
        break;
    }
    case CommonStem: {
        QStringList whole = words;
        whole.removeLast();  // the cut word
        QVERIFY(whole.size() >= 3);
        qsizetype stem = 0;
        // The stem grows while every word is still long enough and agrees with the first word at
        // that position, so it stops at the shortest word; e.g. "boxen boxer box" gives "box".
        while (std::all_of(whole.begin(), whole.end(),
                           [&](const QString& w) { return w.size() > stem && w.at(stem) == whole.first().at(stem); }))
            ++stem;
        QVERIFY2(whole.first().left(stem).contains(u'x'), qPrintable(text));
        break;
    }
    case DoubledSyllables: {
        const auto doubled = std::count_if(words.begin(), words.end(), [](const QString& w) {
            // A word of four letters whose two halves are equal, as in "soso".
            return w.size() == 4 && w.left(2) == w.right(2);
        });
        QVERIFY2(doubled >= lead, qPrintable(text));
        break;
    }
    case AllBeginWithW: {
        for (const QString& w : words)
            QVERIFY2(w.startsWith(u'w'), qPrintable(w));
        // The last four words alternate two different words, the second of them two letters long,
        // as in "a bc a bc".
        const QStringList tail = words.mid(words.size() - 4);
        QCOMPARE(tail.at(0), tail.at(2));
        QCOMPARE(tail.at(1), tail.at(3));
        QCOMPARE(tail.at(1).size(), 2);
        QVERIFY(tail.at(0) != tail.at(1));
        break;
    }
    }
}

QTEST_GUILESS_MAIN(TestLessons1To8)
#include "tst_lessons_1_8.moc"
