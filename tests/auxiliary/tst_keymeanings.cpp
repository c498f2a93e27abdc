// The key meanings window: layout, its two texts, trying keys in the field, "Neuer Text",
// the hint box; its ways out are in tst_textwindows.
#include "actionscript.h"
#include "textwindowactions.h"
#include "recordingplayer.h"
#include "testprogram.h"

#include "auxiliary/keymeanings.h"
#include "qtwidget.h"
#include "ui/commandbutton.h"
#include "ui/formnames.h"
#include "ui/optionbutton.h"
#include "ui/registry.h"
#include "ui/syscolor.h"
#include "ui/textbox.h"
#include "ui/textfield.h"
#include "ui/twips.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

using auxiliary::frmQuorBedeutung_Tasten;
using namespace testsupport;
using ui::px;

namespace {

// Name under which the program registers the key meanings window; keys() looks it up by this name.
const QString kWindow = forms::frmQuorBedeutung_Tasten;

// Splits on CR LF pairs only; the texts checked here keep no lone CR or LF.
QStringList crlfLines(const QString& text) { return text.split(QStringLiteral("\r\n")); }
// The field shows the CR LF text with one paragraph per line.
QString shown(const QString& crlfText) { return crlfLines(crlfText).join(u'\n'); }

// The window's state that the learner can see and that the hint commands change.
struct State {
    // The big field's text, with LF between paragraphs, as shown() builds it.
    QString text;
    // Whether the hint box and its close button are visible, and whether the "?" command is
    // enabled. The command is enabled exactly while the hint is hidden.
    bool hintText, hintButton, frage;
    // Compares all four members, so one QCOMPARE checks the whole visible state.
    bool operator==(const State&) const = default;
};

// isVisible also depends on the window itself being shown, so this is only meaningful while the
// window is open.
State stateOf(const frmQuorBedeutung_Tasten* k)
{
    return {k->txtQuorBedeutungTasten->text(), k->txtHinweis->isVisible(), k->cmdHinweis->isVisible(),
            k->mnuFrageHinweis->isEnabled()};
}

// State right after opening: the full text, hint box and button hidden, "?" enabled.
State fresh() { return {shown(frmQuorBedeutung_Tasten::KeyMeaningsText()), false, false, true}; }

// The menu bar as text; a command standing on the bar itself is marked "(command)".
QStringList barLayout(const ui::Form& f)
{
    // One line per menu-bar entry, followed by that menu's items indented by two blanks.
    QStringList out;
    for (const QMenu* m : f.menus()) {
        // A bar entry whose action carries a menu is listed by its title; otherwise it is listed
        // by its action text with " (command)".
        const QAction* bar = m->menuAction();
        out << (bar->menu() ? m->title() : QStringLiteral("%1 (command)").arg(bar->text()));
        // Separators become "-". Other items show text and shortcut, such as "  &Neuer Text [F2]".
        for (const QAction* a : m->actions())
            out << (a->isSeparator() ? QStringLiteral("  -")
                                     : QStringLiteral("  %1 [%2]").arg(a->text(), a->shortcut().toString()));
    }
    return out;
}

}  // namespace

// Like the help tests, each test function and data row gets a fresh program, here with a recorder
// for message boxes as well.
class TestKeyMeanings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void layout();
    void captionsAndHintFit();
    void keyNames_data();
    void keyNames();
    void keyMeaningsTextShape();
    void hintBoxText();
    void opensFromLessonWindow_data();
    void opensFromLessonWindow();
    void openingStopsARecordingInLessonOne_data();
    void openingStopsARecordingInLessonOne();
    void keysWorkInTheField_data();
    void keysWorkInTheField();
    void newTextWritesAfresh_data();
    void newTextWritesAfresh();
    void hintBox_data();
    void hintBox();
    void hintCommandOnTheMenuBar();
    void hintBoxIsReadOnly();
    void lastLineScrollsClearOfCloseButton();
    void caretLineStaysAboveCloseButton_data();
    void caretLineStaysAboveCloseButton();
    void reopensFresh();

private:
    frmQuorBedeutung_Tasten* keys() const { return qobject_cast<frmQuorBedeutung_Tasten*>(program_->form(kWindow)); }
    // Opens the window with F2 in a lesson window, as the learner does.
    frmQuorBedeutung_Tasten* openFromLesson(int lesson);
    std::unique_ptr<TestProgram> program_;
    // Records any message box the program tries to show; cleanup needs it to stay empty.
    std::unique_ptr<ScriptedDialogs> dialogs_;
};

void TestKeyMeanings::init()
{
    program_ = std::make_unique<TestProgram>();
    dialogs_ = std::make_unique<ScriptedDialogs>();
}

void TestKeyMeanings::cleanup()
{
    // The window talks through its controls only: no box ever shows.
    const bool noBox = dialogs_->shown.empty();
    dialogs_.reset();
    program_.reset();
    QVERIFY(noBox);
}

frmQuorBedeutung_Tasten* TestKeyMeanings::openFromLesson(int lesson)
{
    if (!program_->openLesson(lesson))
        return nullptr;
    // F2 in a lesson window opens this window. Whether the lesson window closed is checked by the
    // tests, not here.
    pressKey(Qt::Key_F2);
    if (QTest::currentTestFailed())
        return nullptr;
    program_->activate();
    return QTest::currentTestFailed() ? nullptr : keys();
}

void TestKeyMeanings::layout()
{
    frmQuorBedeutung_Tasten* k = openFromLesson(3);
    QVERIFY(k);
    // Caption with three leading blanks, outer size 11325 by 6555 twips, and the program's icon.
    CHECKED(checkFrame(*program_, *k, QStringLiteral("   Bedeutung der Tasten"), {11325, 6555}, WindowIcon::Program));
    QCOMPARE(k->defaultButton(), nullptr);

    // The hint button lies inside the hint box: the box spans 3000 to 9495 across and 1440 to 4695
    // down, and the button spans 6960 to 9135 and 3840 to 4215.
    QCOMPARE(k->cmdHinweis->geometry(), QRect(px(6960), px(3840), px(2175), px(375)));
    QCOMPARE(k->txtHinweis->geometry(), QRect(px(3000), px(1440), px(6495), px(3255)));
    // The close button spans 8160 to 10575 across and 5520 to 5895 down, inside the big field (120
    // to 11175 and 120 to 6495), so it covers the field's lower right corner.
    QCOMPARE(k->cmdTextSchliessen->geometry(), QRect(px(8160), px(5520), px(2415), px(375)));
    QCOMPARE(k->txtQuorBedeutungTasten->geometry(), QRect(px(120), px(120), px(11055), px(6375)));

    QCOMPARE(k->cmdHinweis->caption(), QStringLiteral("kleines Feld &schliessen"));
    QCOMPARE(k->cmdHinweis->toolTip(), QStringLiteral("kleines gelbes Feld schliessen"));
    // The hint button takes the tooltip colour, the same as the hint box's background below; the
    // close button takes the menu colour.
    QCOMPARE(k->cmdHinweis->backColor(), ui::sysColor(ui::kTooltipBackground));
    QCOMPARE(k->cmdTextSchliessen->caption(), QStringLiteral("&Textfeld schliessen (F3)"));
    QCOMPARE(k->cmdTextSchliessen->toolTip(), QStringLiteral("Textfeld schliessen"));
    QCOMPARE(k->cmdTextSchliessen->backColor(), ui::sysColor(ui::kMenuBackground));
    for (const ui::CommandButton* b : {k->cmdHinweis, k->cmdTextSchliessen}) {
        QVERIFY(b->font().bold());
        QCOMPARE(b->font().pointSizeF(), 8.25);
    }
    // Both fields wrap at their width with no horizontal bar, and Tab moves focus instead of
    // inserting a tab character.
    for (const QTextEdit* t : {qtWidget<QTextEdit>(k->txtHinweis), qtWidget<QTextEdit>(k->txtQuorBedeutungTasten)}) {
        QVERIFY(!t->font().bold());
        QCOMPARE(t->font().pointSizeF(), 9.75);
        QCOMPARE(t->lineWrapMode(), QTextEdit::WidgetWidth);
        QCOMPARE(t->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(t->tabChangesFocus());
    }
    // The hint box is read-only and has no vertical bar, so its text must fit whole;
    // captionsAndHintFit checks that.
    QVERIFY(k->txtHinweis->locked());
    QCOMPARE(qtWidget<QTextEdit>(k->txtHinweis)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(qtWidget<QTextEdit>(k->txtHinweis)->palette().color(QPalette::Base), ui::sysColor(ui::kTooltipBackground));
    // The big field is editable: the learner tries keys in it.
    QVERIFY(!k->txtQuorBedeutungTasten->locked());
    QCOMPARE(qtWidget<QTextEdit>(k->txtQuorBedeutungTasten)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(qtWidget<QTextEdit>(k->txtQuorBedeutungTasten)->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(stateOf(k), fresh());
    // The hint box holds its text from the start, even while hidden.
    QCOMPARE(k->txtHinweis->text(), shown(frmQuorBedeutung_Tasten::HintBoxText()));

    // Front to back: hint button, hint text, close button, big field.
    const QObjectList kids = k->children();
    // Position in the child list; later siblings are painted over earlier ones, and -1 means the
    // widget is not a direct child.
    const auto z = [&](const ui::Control* c) { return kids.indexOf(c->widget()); };
    QVERIFY(z(k->txtQuorBedeutungTasten) < z(k->cmdTextSchliessen));
    QVERIFY(z(k->cmdTextSchliessen) < z(k->txtHinweis));
    QVERIFY(z(k->txtHinweis) < z(k->cmdHinweis));

    // Hidden widgets in this order are skipped: with the hint hidden, Tab cycles between the big
    // field and the close button (see hintBox).
    QCOMPARE(k->tabOrder(),
             (QList<QWidget*>{k->txtQuorBedeutungTasten->widget(), k->cmdTextSchliessen->widget(),
                              k->txtHinweis->widget(), k->cmdHinweis->widget()}));
    // "&?" stands on the bar as a command of its own, with no drop-down menu.
    QCOMPARE(barLayout(*k), (QStringList{"&Bedeutung der Tasten", "  &Neuer Text [F2]", "  -",
                                          "  &schliessen [F3]", "&? (command)"}));
    QCOMPARE(program_->main()->currentMenus(), k->menus());

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centred on the primary screen in twips, computed in the same way as for the help window.
    QCOMPARE(k->positionTwips(), QPointF((ui::toTwips(screen.width()) - k->outerSizeTwips().width()) / 2,
                                         (ui::toTwips(screen.height()) - k->outerSizeTwips().height()) / 2));
    // QUORVEL_SHOTS=1 leaves pictures of the window in the working folder, to look at.
    if (qEnvironmentVariableIsSet("QUORVEL_SHOTS")) {
        k->subWindow()->grab().save(QStringLiteral("keys-window.png"));
        ACT(keyActions(k), QStringLiteral("hint"));
        k->subWindow()->grab().save(QStringLiteral("keys-hint.png"));
        program_->main()->grab().save(QStringLiteral("keys-in-frame.png"));
        // Hides the hint again, then jumps to the text's end for the last picture.
        ACT(keyActions(k), QStringLiteral("unhint; Ctrl+End"));
        k->subWindow()->grab().save(QStringLiteral("keys-end.png"));
    }
}

void TestKeyMeanings::captionsAndHintFit()
{
    frmQuorBedeutung_Tasten* k = openFromLesson(2);
    QVERIFY(k);
    for (const ui::CommandButton* b : {k->cmdHinweis, k->cmdTextSchliessen}) {
        const QFontMetrics fm(b->font());
        const QRect need = fm.boundingRect(QString(b->caption()).remove(u'&'));
        // Leaves at least 8 pixels of width and 4 of height for the button's frame; the mnemonic
        // '&' is not measured.
        QVERIFY2(need.width() + 8 <= b->width() && fm.height() + 4 <= b->height(), qPrintable(b->caption()));
    }
    // The hint box has no scroll bar: its nine lines must show whole, clear of its own button.
    ACT(keyActions(k), QStringLiteral("hint"));
    QTextEdit* hint = qtWidget<QTextEdit>(k->txtHinweis);
    QTextCursor end = hint->textCursor();
    end.movePosition(QTextCursor::End);
    // Bottom of the last character's cursor rectangle, in window coordinates; it must stay above
    // the box's bottom edge.
    const int lastBottom = hint->viewport()->mapTo(k, hint->cursorRect(end).bottomLeft()).y();
    QVERIFY2(lastBottom < k->txtHinweis->geometry().bottom(), qPrintable(QString::number(lastBottom)));
    // A scroll maximum of 0 means no part of the hint text lies out of view.
    QCOMPARE(hint->verticalScrollBar()->maximum(), 0);
    // Block 4 is the fifth paragraph. Its end must lie above the hint button, whose top at 3840
    // twips is within the box, which reaches down to 4695.
    QTextCursor line5(hint->document()->findBlockByNumber(4));
    line5.movePosition(QTextCursor::EndOfBlock);
    const int line5Bottom = hint->viewport()->mapTo(k, hint->cursorRect(line5).bottomLeft()).y();
    QVERIFY2(line5Bottom < k->cmdHinweis->geometry().top(), qPrintable(QString::number(line5Bottom)));
    // The long lines of the big field wrap: no sideways scrolling.
    QCOMPARE(qtWidget<QTextEdit>(k->txtQuorBedeutungTasten)->horizontalScrollBar()->maximum(), 0);
}

void TestKeyMeanings::keyNames_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("name");
    // The 23 key names, in the order the text lists them.
    const char* names[23] = {"ESC, Escape, Abbruchtaste",
                             "F1, meist Hilfetaste",
                             "F1 - F12 Funktionstasten",
                             "R\u00fccksetztaste (backspace)",
                             "Eingabetaste (return, enter)",
                             "Tabulatortaste (tab, Sprungtaste)",
                             "Feststelltaste (caps lock)",
                             "Umschalttaste (shift)",
                             "Steuerungstaste (control/ctrl)",
                             "Alternativtaste (alt)",
                             "AltGr (alternate Group)",
                             "Windowstaste",
                             "Ersatztaste",
                             "Leertaste: (space)",
                             "Drucktaste (prtscr(ee)n)",
                             "Rollentaste",
                             "Pausentaste",
                             "Einf\u00fcgetaste (insert)",
                             "Entfernentaste (delete)",
                             "Position 1 (home)",
                             "Endetaste (end)",
                             "Bildtasten",
                             "Richtungstasten"};
    // Rows are named by entry number, 1 to 23.
    for (int e = 1; e <= 23; ++e)
        QTest::addRow("%d", e) << e << QString::fromUtf8(names[e - 1]);
}

void TestKeyMeanings::keyNames()
{
    QFETCH(int, entry);
    QFETCH(QString, name);
    const QStringList l = crlfLines(frmQuorBedeutung_Tasten::KeyMeaningsText());
    // After two header lines, each entry takes three lines: name, description, blank. Entry e has
    // its name at index 3e-1 and its description at 3e; entry 1 uses indices 2, 3 and 4.
    QCOMPARE(l.value(3 * entry - 1), name);
    const QString description = l.value(3 * entry);
    // A description is a sentence longer than 30 characters that starts in upper case and ends
    // with a period.
    QVERIFY(description.size() > 30);
    QVERIFY2(description.at(0).isUpper() && description.endsWith(u'.'), qPrintable(description));
    // Entry 23's description is at index 69, the last of the 70 lines, so no blank line follows
    // it.
    if (entry < 23)
        QCOMPARE(l.value(3 * entry + 1), QString());
}

void TestKeyMeanings::keyMeaningsTextShape()
{
    const QString text = frmQuorBedeutung_Tasten::KeyMeaningsText();
    QVERIFY(!text.endsWith(QStringLiteral("\r\n")));
    QCOMPARE(text.count(u'\n'), text.count(QStringLiteral("\r\n")));
    QCOMPARE(text.count(u'\r'), text.count(QStringLiteral("\r\n")));
    const QStringList l = crlfLines(text);
    // 2 header lines plus 23 entries of 3 lines, less the missing final blank: 2 + 69 - 1 = 70.
    QCOMPARE(l.size(), 70);
    QCOMPARE(l[0], QStringLiteral("Hinweis: Klicken Sie oben links auf das Fragezeichen."));
    QCOMPARE(l[1], QString());
    // No line has leading or trailing white space.
    for (const QString& line : l)
        QVERIFY2(line == line.trimmed(), qPrintable(line));
    // Description indices 3e: 36 is entry 12, 33 entry 11 (AltGr), 39 entry 13, 51 entry 17.
    QVERIFY(l[36].contains(QStringLiteral("Strg+Esc (Ctrl+Esc)")));  // Windowstaste
    QVERIFY(l[33].contains(QStringLiteral("AltGr+2")) && l[33].contains(u'@'));
    QVERIFY(l[39].contains(QStringLiteral("Kontextmen\u00fc")));  // Ersatztaste
    QVERIFY(l[51].startsWith(QStringLiteral("Was")) && l[51].contains(u'?'));  // Pausentaste
    // The text spells the sharp s as "ss".
    QVERIFY(!text.contains(u'\u00df'));
}

void TestKeyMeanings::hintBoxText()
{
    const QString text = frmQuorBedeutung_Tasten::HintBoxText();
    QVERIFY(!text.endsWith(QStringLiteral("\r\n")));
    QCOMPARE(text.count(u'\n'), text.count(QStringLiteral("\r\n")));
    const QStringList l = crlfLines(text);
    QCOMPARE(l.size(), 9);
    for (int i : {2, 4, 6, 7, 8})
        QVERIFY2(l[i - 1].isEmpty(), qPrintable(QString::number(i)));
    QVERIFY(l[0].contains(QStringLiteral("MS Sans Serif")));
    QVERIFY(l[2].contains(QStringLiteral("Entfernentaste")));
    for (const char* part : {"Neuer Text", "Bedeutung der Tasten", "F2"})
        QVERIFY2(l[4].contains(QLatin1String(part)), part);
    QCOMPARE(l[8], QStringLiteral("Dieses kleine Textfeld mit Alt+S (s ist unterstrichen) schliessen."));
    QVERIFY(!text.contains(u'\u00df'));
}

void TestKeyMeanings::opensFromLessonWindow_data()
{
    QTest::addColumn<int>("lesson");
    for (int n : {1, 2, 9, 16})
        QTest::addRow("lesson %d", n) << n;
}

void TestKeyMeanings::opensFromLessonWindow()
{
    QFETCH(int, lesson);
    QPointer<lesson::LessonWindow> old = program_->openLesson(lesson);
    // The lesson holds typed input when F2 replaces it.
    CHECKED(typeText(QStringLiteral("fj")));
    frmQuorBedeutung_Tasten* k = openFromLesson(lesson);
    QVERIFY(k);
    QVERIFY(!program_->lessonWindow(lesson));
    // The lesson window object must be destroyed, not just hidden; QTRY polls until it is.
    QTRY_VERIFY(old.isNull());
    QTRY_COMPARE(testsupport::workspace(program_->main())->subWindowList().size(), 1);
    QCOMPARE(program_->main()->activeForm(), k);
    QCOMPARE(program_->main()->currentMenus(), k->menus());
    QCOMPARE(stateOf(k), fresh());
    QCOMPARE(focused(), k->txtQuorBedeutungTasten->widget());
    // Caret and scroll bar start at the top, whatever the lesson window showed.
    QCOMPARE(qtWidget<QTextEdit>(k->txtQuorBedeutungTasten)->textCursor().position(), 0);
    QCOMPARE(qtWidget<QTextEdit>(k->txtQuorBedeutungTasten)->verticalScrollBar()->value(), 0);
    // The learner can type at once.
    CHECKED(typeText(QStringLiteral("ok ")));
    // Typing goes in at position 0, before the text's first word.
    QVERIFY(k->txtQuorBedeutungTasten->text().startsWith(QStringLiteral("ok Hinweis:")));
}

void TestKeyMeanings::openingStopsARecordingInLessonOne_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<bool>("stops");
    // Only lesson 1 plays a recording here; lesson 2 checks that F2 then plays nothing.
    QTest::addRow("lesson 1") << 1 << true;
    QTest::addRow("lesson 2") << 2 << false;
}

void TestKeyMeanings::openingStopsARecordingInLessonOne()
{
    QFETCH(int, lesson);
    QFETCH(bool, stops);
    RecordingPlayer player;
    const InstalledPlayer installed(&player);
    lesson::LessonWindow* w = program_->openLesson(lesson);
    QVERIFY(w);
    // Only a lesson with a listen menu reads its first line aloud. The check below asserts that
    // lesson 1 has one and lesson 2 does not.
    if (w->mnuLektionAnhoeren)
        w->mnuLektionenVorlesen(1)->trigger();  // a recorded line now sounds
    // Marks what played before F2, so only what F2 caused is checked afterwards.
    const qsizetype start = player.played.size();
    QCOMPARE(start > 0, lesson == 1);
    frmQuorBedeutung_Tasten* k = openFromLesson(lesson);
    QVERIFY(k);
    QVERIFY(!program_->lessonWindow(lesson));
    // F2 plays only the stop file, which cuts the recording off; elsewhere it plays nothing.
    const QStringList played = player.played.mid(start);
    QCOMPARE(!played.isEmpty(), stops);
    for (const QString& path : played)
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Ton_aus.wav"));
}

void TestKeyMeanings::keysWorkInTheField_data()
{
    QTest::addColumn<QString>("script");
    // Paragraphs 1 and 2 of the field joined with '|'. The fresh text's second line is blank, so
    // an unchanged start reads line1 + "|".
    QTest::addColumn<QString>("firstLines");  // the first two lines afterwards
    const QString line1 = QStringLiteral("Hinweis: Klicken Sie oben links auf das Fragezeichen.");
    // The caret starts at 0, so two Rights and Enter split after "Hi".
    QTest::addRow("Enter breaks the line") << "Right; Right; Enter" << "Hi|" + line1.mid(2);
    QTest::addRow("Backspace deletes to the left") << "End; Backspace; Backspace" << line1.chopped(2) + "|";
    // Three Deletes at position 0 remove "Hin".
    QTest::addRow("Delete deletes to the right") << "Delete; Delete; Delete" << line1.mid(3) + "|";
    QTest::addRow("End, Home") << "End; Home; x" << "x" + line1 + "|";
    QTest::addRow("Ctrl+End, Ctrl+Home") << "Ctrl+End; Ctrl+Home; x" << "x" + line1 + "|";
    QTest::addRow("Shift+End marks, typing replaces") << "Shift+End; x" << "x|";
    // Ctrl+Right must stop after the first word's seven letters, before its colon.
    QTest::addRow("Ctrl+Right jumps to the word end") << "Ctrl+Right; x" << "Hinweisx" + line1.mid(7) + "|";
    // Insert switches to overwrite, so x and y replace "Hi"; pressing Insert again switches back.
    QTest::addRow("Insert overwrites") << "Insert; x; y" << "xy" + line1.mid(2) + "|";
    QTest::addRow("Insert twice inserts again") << "Insert; Insert; x" << "x" + line1 + "|";
    QTest::addRow("Escape does nothing") << "Escape" << line1 + "|";
    // Alt+S is the hint button's shortcut; with the hint hidden it must neither act nor type.
    QTest::addRow("Alt+S without the hint box does nothing") << "Alt+S" << line1 + "|";
    // Select-all and x leave a single paragraph, so only "x" is joined.
    QTest::addRow("Ctrl+A marks all") << "Ctrl+A; x" << "x";
}

void TestKeyMeanings::keysWorkInTheField()
{
    QFETCH(QString, script);
    QFETCH(QString, firstLines);
    frmQuorBedeutung_Tasten* k = openFromLesson(4);
    QVERIFY(k);
    ACT(keyActions(k), script);
    // The field separates paragraphs with LF, as shown() does.
    const QStringList l = k->txtQuorBedeutungTasten->text().split(u'\n');
    QCOMPARE(l.mid(0, 2).join(u'|'), firstLines);
    QCOMPARE(keys(), k);  // none of these keys leaves the window
    QCOMPARE(focused(), k->txtQuorBedeutungTasten->widget());
    // None of these keys shows the hint box.
    QCOMPARE(stateOf(k).hintText, false);
}

void TestKeyMeanings::newTextWritesAfresh_data()
{
    QTest::addColumn<QString>("edits");
    QTest::addColumn<bool>("hint");
    // Each kind of edit runs with the hint hidden and shown, giving 14 rows.
    for (bool hint : {false, true}) {
        const char* h = hint ? "hint shown" : "hint hidden";
        QTest::addRow("%s: nothing changed", h) << "" << hint;
        QTest::addRow("%s: typed", h) << "type address" << hint;
        QTest::addRow("%s: emptied", h) << "empty" << hint;
        QTest::addRow("%s: emptied, Enter", h) << "empty; Enter; Enter" << hint;
        QTest::addRow("%s: pasted", h) << "paste; Enter; paste" << hint;
        QTest::addRow("%s: cut", h) << "cut" << hint;
        QTest::addRow("%s: backspace", h) << "End; Backspace" << hint;
    }
}

void TestKeyMeanings::newTextWritesAfresh()
{
    QFETCH(QString, edits);
    QFETCH(bool, hint);
    frmQuorBedeutung_Tasten* k = openFromLesson(5);
    QVERIFY(k);
    if (hint)
        ACT(keyActions(k), QStringLiteral("hint"));
    ACT(keyActions(k), edits);
    // Each non-empty edit changes the text, so F2 has something to restore.
    if (!edits.isEmpty())
        QVERIFY(k->txtQuorBedeutungTasten->text() != fresh().text);
    CHECKED(pressKey(Qt::Key_F2));
    // F2 restores only the text. The hint keeps its state, and "?" stays enabled exactly while the
    // hint is hidden.
    const State expected{fresh().text, hint, hint, !hint};
    QCOMPARE(stateOf(k), expected);
    // 70 paragraphs: Enters typed before F2 leave no extra lines.
    QCOMPARE(qtWidget<QTextEdit>(k->txtQuorBedeutungTasten)->document()->blockCount(), 70);
    QCOMPARE(focused(), k->txtQuorBedeutungTasten->widget());
    // The menu item does the same.
    ACT(keyActions(k), QStringLiteral("empty"));
    // After emptying, the menu item must restore the same state as F2.
    k->mnuNeuerText->trigger();
    QCOMPARE(stateOf(k), expected);
}

void TestKeyMeanings::hintBox_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("shows");
    // "hint" opens the box (Alt+?) and "unhint" closes it (Alt+S), as the row names show.
    QTest::addRow("nothing") << "" << false;
    QTest::addRow("Alt+?") << "hint" << true;
    QTest::addRow("Alt+? twice: disabled the second time") << "hint; hint" << true;
    QTest::addRow("Alt+?, Alt+S") << "hint; unhint" << false;
    QTest::addRow("Alt+S alone does nothing") << "unhint" << false;
    QTest::addRow("Alt+?, Alt+S, Alt+S") << "hint; unhint; unhint" << false;
    QTest::addRow("Alt+?, Alt+S, Alt+?") << "hint; unhint; hint" << true;
    QTest::addRow("Alt+?, edits") << "hint; type address; Enter; empty" << true;
}

void TestKeyMeanings::hintBox()
{
    QFETCH(QString, script);
    QFETCH(bool, shows);
    frmQuorBedeutung_Tasten* k = openFromLesson(6);
    QVERIFY(k);
    // Snapshot to show that the hint keys type nothing into the big field.
    const QString before = k->txtQuorBedeutungTasten->text();
    ACT(keyActions(k), script);
    const State s = stateOf(k);
    QCOMPARE(s.hintText, shows);
    QCOMPARE(s.hintButton, shows);
    QCOMPARE(s.frage, !shows);
    // The hint box text never changes, shown or hidden.
    QCOMPARE(k->txtHinweis->text(), shown(frmQuorBedeutung_Tasten::HintBoxText()));
    // Only the learner's own edits change the big field: no stray "s" or "?".
    if (!script.contains(QLatin1String("type")))
        QCOMPARE(k->txtQuorBedeutungTasten->text(), before);
    // Opening or closing the hint leaves focus in the big field.
    QCOMPARE(focused(), k->txtQuorBedeutungTasten->widget());
    // While the hint shows, the menu command is disabled and does nothing when triggered.
    if (shows) {
        // Triggering the disabled action must not hide the box or enable the command again.
        k->mnuFrageHinweis->trigger();
        QVERIFY(k->txtHinweis->isVisible());
        QVERIFY(!k->mnuFrageHinweis->isEnabled());
        // Tab reaches the hint box and its button after the close button.
        ACT(keyActions(k), QStringLiteral("Tab"));
        QCOMPARE(focused(), k->cmdTextSchliessen->widget());
        ACT(keyActions(k), QStringLiteral("Tab"));
        QCOMPARE(focused(), k->txtHinweis->widget());
        ACT(keyActions(k), QStringLiteral("Tab"));
        QCOMPARE(focused(), k->cmdHinweis->widget());
        // Space clicks the focused hint button. The hint box and button hide, "?" is enabled
        // again, and focus must move to a widget that is still visible.
        ACT(keyActions(k), QStringLiteral("Space"));
        QVERIFY(!k->txtHinweis->isVisible() && !k->cmdHinweis->isVisible());
        QVERIFY(k->mnuFrageHinweis->isEnabled());
        QVERIFY(focused() && focused()->isVisible());
    } else {
        ACT(keyActions(k), QStringLiteral("Tab"));
        QCOMPARE(focused(), k->cmdTextSchliessen->widget());
        ACT(keyActions(k), QStringLiteral("Tab"));  // the hidden hint box is skipped
        QCOMPARE(focused(), k->txtQuorBedeutungTasten->widget());
    }
}

// The "?" command runs straight from the bar and opens no menu.
void TestKeyMeanings::hintCommandOnTheMenuBar()
{
    frmQuorBedeutung_Tasten* k = openFromLesson(7);
    QVERIFY(k);
    QMenuBar* bar = program_->main()->menuBar();
    QVERIFY(bar->actions().contains(k->mnuFrageHinweis));
    const QPoint at = bar->actionGeometry(k->mnuFrageHinweis).center();
    // Clicks the middle of the bar entry that belongs to the command.
    QTest::mouseClick(bar, Qt::LeftButton, {}, at);
    QVERIFY(k->txtHinweis->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), nullptr);  // no empty menu drops down
    QVERIFY(!k->mnuFrageHinweis->isEnabled());
    QTest::mouseClick(k->cmdHinweis->widget(), Qt::LeftButton);
    QVERIFY(!k->txtHinweis->isVisible());
    QVERIFY(k->mnuFrageHinweis->isEnabled());

    // Moving along the bar with the arrow keys only highlights "&?"; Enter runs it.
    CHECKED(pressKey(Qt::Key_B, Qt::AltModifier));
    // Alt+B opens the window's "&Bedeutung der Tasten" menu as a popup.
    QWidget* menu = QApplication::activePopupWidget();
    QVERIFY(menu);
    // Right moves the bar's highlight to the next entry, the "?" command; highlighting alone must
    // not run it.
    QTest::keyClick(menu, Qt::Key_Right);
    QCOMPARE(bar->activeAction(), k->mnuFrageHinweis);
    QVERIFY(!k->txtHinweis->isVisible());
    // Return on the highlighted entry runs the command and closes the popup.
    QTest::keyClick(bar, Qt::Key_Return);
    QVERIFY(k->txtHinweis->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
}

void TestKeyMeanings::hintBoxIsReadOnly()
{
    frmQuorBedeutung_Tasten* k = openFromLesson(8);
    QVERIFY(k);
    ACT(keyActions(k), QStringLiteral("hint"));
    k->txtHinweis->setFocus();
    QCOMPARE(focused(), k->txtHinweis->widget());
    const QString before = k->txtHinweis->text();
    // Typing, line breaks, deletions, overwrite, paste and cut all aimed at the locked hint box.
    ACT(keyActions(k), QStringLiteral("type address; Enter; End; Backspace; Delete; Insert; x; paste; Ctrl+A; Ctrl+X"));
    QCOMPARE(k->txtHinweis->text(), before);
    QVERIFY(k->txtHinweis->isVisible());
    // F2 writes only the big field.
    ACT(keyActions(k), QStringLiteral("F2"));
    // F2 rewrites only the big field and leaves focus in the hint box.
    QCOMPARE(k->txtHinweis->text(), before);
    QCOMPARE(focused(), k->txtHinweis->widget());
}

void TestKeyMeanings::lastLineScrollsClearOfCloseButton()
{
    frmQuorBedeutung_Tasten* k = openFromLesson(12);
    QVERIFY(k);
    QTextEdit* field = qtWidget<QTextEdit>(k->txtQuorBedeutungTasten);
    QScrollBar* bar = field->verticalScrollBar();
    // Scrolled to its end, the text's last line stands above the close button.
    const auto lastLineBottom = [&] {
        // Scrolls to the maximum first, then maps the end's cursor rectangle into window
        // coordinates.
        bar->setValue(bar->maximum());
        QTextCursor end(field->document());
        end.movePosition(QTextCursor::End);
        return field->viewport()->mapTo(k, field->cursorRect(end).bottomLeft()).y();
    };
    // The close button's top is 5520 twips, inside the big field that reaches down to 6495, so the
    // last line needs room below it to stay visible.
    const int buttonTop = k->cmdTextSchliessen->geometry().top();
    QVERIFY(bar->maximum() > 0);
    QVERIFY2(lastLineBottom() < buttonTop, qPrintable(QString::number(lastLineBottom())));
    // After the learner emptied it, F2 writes the text with the same room below it.
    ACT(keyActions(k), QStringLiteral("empty; F2"));
    // After emptying and F2, the rewritten text again ends clear of the button.
    QVERIFY2(lastLineBottom() < buttonTop, qPrintable(QString::number(lastLineBottom())));
}

void TestKeyMeanings::caretLineStaysAboveCloseButton_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addRow("Ctrl+End") << "Ctrl+End";
    QTest::addRow("line by line") << "Down until end";
    QTest::addRow("page by page") << "PgDown until end";
    // Stops on the paragraph whose text is exactly "Bildtasten" (10 characters). Ten Rights reach
    // its end, the eleventh goes to the next paragraph's start, and the twelfth moves one
    // character in.
    QTest::addRow("arrows on Bildtasten") << "Down until Bildtasten; Right x12; Down; Up; Down; End";
    // New paragraphs typed after the end make the text longer than it was when the window opened.
    QTest::addRow("new lines typed at the end") << "Ctrl+End; Enter x4";
}

void TestKeyMeanings::caretLineStaysAboveCloseButton()
{
    QFETCH(QString, steps);
    frmQuorBedeutung_Tasten* k = openFromLesson(6);
    QVERIFY(k);
    QTextEdit* field = qtWidget<QTextEdit>(k->txtQuorBedeutungTasten);
    // The caret starts in the big field, so the scripted keys move it.
    QCOMPARE(focused(), field);
    const auto caretBottom = [&] { return field->viewport()->mapTo(k, field->cursorRect().bottomLeft()).y(); };
    ActionScript script = keyActions(k);
    // Both conditions end "until" loops. The check after each step compares the caret's bottom
    // edge with the close button's top, its y.
    script.condition(QStringLiteral("end"), [field] { return field->textCursor().atEnd(); })
        .condition(QStringLiteral("Bildtasten"),
                   [field] { return field->textCursor().block().text() == QLatin1String("Bildtasten"); })
        .afterEachStep([&]() -> QString {
            if (caretBottom() < k->cmdTextSchliessen->y())
                return {};
            return QStringLiteral("the caret line reaches down to %1").arg(caretBottom());
        });
    ACT(script, steps);
    // Each row goes far enough down that the field must have scrolled.
    QVERIFY(field->verticalScrollBar()->value() > 0);
}

void TestKeyMeanings::reopensFresh()
{
    frmQuorBedeutung_Tasten* k = openFromLesson(11);
    QVERIFY(k);
    // Leaves the window in a state that differs from fresh() in both text and hint.
    ACT(keyActions(k), QStringLiteral("empty; type address; hint"));
    QVERIFY(stateOf(k) != fresh());
    ACT(keyActions(k), QStringLiteral("F3"));
    // F3 closes the window; QTRY polls until the form can no longer be found.
    QTRY_VERIFY(!keys());
    // From the chooser to lesson 12, then F2 again.
    program_->main()->activateWindow();
    QTRY_VERIFY(focused() != nullptr);
    CHECKED(pressKey(Qt::Key_L, Qt::ControlModifier));
    // Polls until the lesson 12 window exists before F2 is pressed in it.
    QTRY_VERIFY(program_->lessonWindow(12));
    k = openFromLesson(12);
    QVERIFY(k);
    // The new window shows nothing of the edits or the hint of the window that was closed.
    QCOMPARE(stateOf(k), fresh());
    QCOMPARE(focused(), k->txtQuorBedeutungTasten->widget());
}

// QTEST_MAIN supplies main() with an application object. The moc include is needed because a
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestKeyMeanings)
#include "tst_keymeanings.moc"
