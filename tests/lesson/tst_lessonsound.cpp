// Lesson 1's spoken lines and the commands that stop them, with a player that only records.
#include "recordingplayer.h"
#include "testprogram.h"

#include "sound/player.h"
#include "sound/playwave.h"
#include "ui/commandbutton.h"
#include "ui/formnames.h"
#include "ui/label.h"
#include "ui/optionbutton.h"
#include "ui/registry.h"
#include "ui/textbox.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QtTest>

using namespace testsupport;
using lesson::LessonWindow;

namespace {

// Each file played, and whether lesson window 1 was still open at that moment.
QString fileAndWindow(const QString& path)
{
    const bool open = ui::Registry::instance().isOpen(forms::Form_Lektion(1));
    return QFileInfo(path).fileName() + (open ? QString() : QStringLiteral(" (closed)"));
}

const QString kStop = QStringLiteral("Ton_aus.wav");

// An empty form with a fixed client size in twips, registered under the helper form names so
// commands that open those forms have a form to open.
class Dummy : public ui::Form {
public:
    explicit Dummy(const QString& name) : ui::Form(name) { setClientSizeTwips(1500, 1500); }
};

}  // namespace

class TestLessonSound : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void recordedLines_data();
    void recordedLines();
    void stopCallers_data();
    void stopCallers();
    void silentCommands_data();
    void silentCommands();
    void otherLessonsIgnoreShiftKeys();
    void wavesLieBesideTheProgram();

private:
    std::unique_ptr<TestProgram> program_;
    RecordingPlayer player_;
    // Members initialise in declaration order, so installed_ receives the address of a player_
    // that is already constructed.
    const InstalledPlayer installed_{&player_};
};

void TestLessonSound::init()
{
    // The recorder is emptied and given fileAndWindow for each test function, so `played` holds
    // bare file names, each marked " (closed)" if lesson window 1 was already gone from the
    // registry when that file played.
    player_.played.clear();
    player_.record = fileAndWindow;
    // The program is built after the recorder is reset, so anything played while it starts also
    // ends up in `played`.
    program_ = std::make_unique<TestProgram>();
    // The registry is one shared instance that outlives each test's program, so the hasFactory
    // check registers these helper forms only in the first init.
    for (const char* name : {"frmQuorHilfe", "frmQuorBedeutung_Tasten", "FormQuorBilder", "frmQuorFinger"}) {
        if (!ui::Registry::instance().hasFactory(QString::fromLatin1(name)))
            ui::Registry::instance().registerFactory(QString::fromLatin1(name),
                                                     [name] { return new Dummy(QString::fromLatin1(name)); });
    }
}

void TestLessonSound::cleanup()
{
    // Each test ends by destroying its program, so the next init opens lesson windows in a freshly
    // started one.
    program_.reset();
}

void TestLessonSound::recordedLines_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("line");
    // Each row: Shift with the key plays the stop file, then that line's recording, and makes
    // `line` the current line.
    QTest::addRow("Shift+F1") << Qt::Key_F1 << QStringList{kStop, "Lektion1Zeile1Velina.wav"} << 1;
    QTest::addRow("Shift+F2") << Qt::Key_F2 << QStringList{kStop, "Lektion1Zeile2Orlane.wav"} << 2;
    QTest::addRow("Shift+F3") << Qt::Key_F3 << QStringList{kStop, "Lektion1Zeile3Orlane.wav"} << 3;
    QTest::addRow("Shift+F4") << Qt::Key_F4 << QStringList{kStop, "Lektion1Zeile4Jorin.wav"} << 4;
    QTest::addRow("Shift+F5") << Qt::Key_F5 << QStringList{kStop, "Lektion1Zeile5Ulmo.wav"} << 5;
    // A `line` of 0 means no line is chosen: only the stop file plays, twice.
    QTest::addRow("Shift+F6 Ton aus") << Qt::Key_F6 << QStringList{kStop, kStop} << 0;
}

void TestLessonSound::recordedLines()
{
    QFETCH(Qt::Key, key);
    QFETCH(QStringList, files);
    QFETCH(int, line);
    LessonWindow* w = program_->openLesson(1);
    w->cmdZeilen(9)->click();
    CHECKED(typeText(QStringLiteral("xy")));
    CHECKED(pressKey(key, Qt::ShiftModifier));
    QCOMPARE(player_.played, files);
    const int current = line ? line : 9;  // "Ton aus" selects no line
    QVERIFY(w->OptLektion_1(current)->value());
    QCOMPARE(w->cmdZeilen(current)->backColor(), lesson::CurrentLineColor());
    QCOMPARE(w->caption(), w->LineCaption(current));
    // Choosing a line empties the first box; after Shift+F6 it still holds the "x" typed above,
    // one character per box.
    QCOMPARE(w->Text1(0)->text(), line ? QString() : QStringLiteral("x"));
}

void TestLessonSound::stopCallers_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("files");
    // Stopping plays the stop file twice: the second start cuts off the first.
    const QStringList off{kStop, kStop};
    // Rows that close lesson window 1 expect both stops to be recorded after the window has left
    // the registry.
    const QStringList offClosed{kStop + " (closed)", kStop + " (closed)"};
    QTest::addRow("F5") << "F5" << off;
    // The F6 and button18 rows press F5 first, so the list holds F5's stop pair followed by the
    // stopping command's pair.
    QTest::addRow("F6") << "F6" << off + off;  // after F5
    QTest::addRow("Farben aus (F6)") << "button18" << off + off;
    QTest::addRow("Lektion 1 schliessen") << "close" << offClosed;
    QTest::addRow("Lektionen 1 - 16") << "chooser" << offClosed;
    QTest::addRow("Hintergrundbilder") << "background" << off;
    QTest::addRow("F2 key meanings") << "F2" << off;
    QTest::addRow("F1 help") << "F1" << off;
}

void TestLessonSound::stopCallers()
{
    QFETCH(QString, command);
    QFETCH(QStringList, files);
    LessonWindow* w = program_->openLesson(1);
    if (command == QLatin1String("F5")) {
        CHECKED(pressKey(Qt::Key_F5));
    } else if (command == QLatin1String("F6")) {
        CHECKED(pressKey(Qt::Key_F5));
        CHECKED(pressKey(Qt::Key_F6));
    } else if (command == QLatin1String("button18")) {
        CHECKED(pressKey(Qt::Key_F5));
        // The "q" is typed so the check below can see that clicking button 18 cleared the first
        // box.
        CHECKED(typeText(QStringLiteral("q")));
        QTest::mouseClick(w->Command1(18)->widget(), Qt::LeftButton);
        QCOMPARE(w->Text1(0)->text(), QString());  // restarted before the sound stops
    } else if (command == QLatin1String("close")) {
        w->mnuBeenden->trigger();
    } else if (command == QLatin1String("chooser")) {
        w->mnuLektionenEin->trigger();
    } else if (command == QLatin1String("background")) {
        w->mnuBilderHintergrund->trigger();
        // The background pictures command leaves the lesson open but still stops the sound.
        QVERIFY(ui::Registry::instance().isOpen(forms::Form_Lektion(1)));
    } else if (command == QLatin1String("F2")) {
        CHECKED(pressKey(Qt::Key_F2));
        // F2 closes lesson window 1, yet the row expects `off`: both stops were recorded while the
        // window was still open.
        QVERIFY(!ui::Registry::instance().isOpen(forms::Form_Lektion(1)));
    } else {
        CHECKED(pressKey(Qt::Key_F1));
        QVERIFY(!ui::Registry::instance().isOpen(forms::Form_Lektion(1)));
    }
    QCOMPARE(player_.played, files);
}

void TestLessonSound::silentCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addRow("colour button") << "colour";
    QTest::addRow("finger chart F3") << "F3";
    QTest::addRow("close box") << "closebox";
    QTest::addRow("Ctrl+F4") << "ctrlf4";
    QTest::addRow("restart") << "enter";
    QTest::addRow("line button") << "line";
    QTest::addRow("disabled F6") << "F6";
}

void TestLessonSound::silentCommands()
{
    QFETCH(QString, command);
    LessonWindow* w = program_->openLesson(1);
    if (command == QLatin1String("colour")) {
        w->mnuFarbenEinAus(0)->trigger();
        // `played` is cleared after the colour menu, so only the colour button's own sound, if
        // any, is checked.
        player_.played.clear();
        QTest::mouseClick(w->Command1(5)->widget(), Qt::LeftButton);
    } else if (command == QLatin1String("F3")) {
        CHECKED(pressKey(Qt::Key_F3));
        QVERIFY(ui::Registry::instance().isOpen(forms::frmQuorFinger));
    } else if (command == QLatin1String("closebox")) {
        // Closing through the sub-window's close box, unlike the close menu, is expected to play
        // no stop.
        w->subWindow()->close();
    } else if (command == QLatin1String("ctrlf4")) {
        CHECKED(pressKey(Qt::Key_F4, Qt::ControlModifier));
        QVERIFY(!ui::Registry::instance().isOpen(forms::Form_Lektion(1)));
    } else if (command == QLatin1String("enter")) {
        CHECKED(pressKey(Qt::Key_Return));
    } else if (command == QLatin1String("line")) {
        w->cmdZeilen(4)->click();
    } else {
        // Without F5 pressed first, F6 plays nothing here; in stopCallers, F6 after F5 plays the
        // stop pair.
        CHECKED(pressKey(Qt::Key_F6));
    }
    QCOMPARE(player_.played, QStringList());
}

void TestLessonSound::otherLessonsIgnoreShiftKeys()
{
    // In lesson 2 none of Shift+F1 to Shift+F6 plays a file, changes the line or closes the
    // window.
    LessonWindow* w = program_->openLesson(2);
    for (Qt::Key k : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6})
        CHECKED(pressKey(k, Qt::ShiftModifier));
    QCOMPARE(player_.played, QStringList());
    QVERIFY(w->OptLektion_1(1)->value());
    QVERIFY(ui::Registry::instance().isOpen(forms::Form_Lektion(2)));
}

void TestLessonSound::wavesLieBesideTheProgram()
{
    // A leading backslash in the name is expected to resolve to the application directory with a
    // forward slash.
    QCOMPARE(sound::WavePath(QStringLiteral("\\Ton_aus.wav")),
             QCoreApplication::applicationDirPath() + QStringLiteral("/Ton_aus.wav"));
}

QTEST_MAIN(TestLessonSound)
#include "tst_lessonsound.moc"
