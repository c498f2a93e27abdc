// The help window: layout, its two texts, the F1/F2 views; its ways out are in tst_textwindows.
#include "actionscript.h"
#include "textwindowactions.h"
#include "testprogram.h"

#include "auxiliary/help.h"
#include "qtwidget.h"
#include "ui/commandbutton.h"
#include "ui/formnames.h"
#include "ui/registry.h"
#include "ui/syscolor.h"
#include "ui/textbox.h"
#include "ui/textfield.h"
#include "ui/twips.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QtTest>

using auxiliary::frmQuorHilfe;
using namespace testsupport;
using ui::px;

namespace {

// Name under which the program registers the help window; help() looks the form up by it, so it
// yields nullptr whenever no such form is open.
const QString kHelp = forms::frmQuorHilfe;

// Splits on CR LF pairs only, so a lone CR or LF would stay inside a line, which helpTextShape
// rules out. An empty string gives one empty element, and "a\r\nb" gives "a" and "b".
QStringList lines(const QString& crlfText) { return crlfText.split(QStringLiteral("\r\n")); }

// What the learner sees of the view: the text and the four enabled states.
struct View {
    // The field's text as the field returns it, with LF between paragraphs, which is why helpView
    // and authorView rejoin with '\n'.
    QString text;
    // Enabled states in this order: Hilfe button, Hilfe menu item, Autor button, Autor menu item.
    // helpView and authorView each enable exactly one button and item pair.
    bool cmdHilfe, mnuHilfeQuor, cmdAutor, mnuAutorQuor;
    // The defaulted comparison checks all five members in declaration order, so one QCOMPARE
    // covers text and controls together.
    bool operator==(const View&) const = default;
};

// Takes a snapshot of the live controls, for comparison with helpView(), authorView() or an
// earlier snapshot.
View viewOf(const frmQuorHilfe* h)
{
    return {h->txtHilfe->text(), h->cmdHilfe->isEnabled(), h->mnuHilfeQuor->isEnabled(),
            h->cmdAutor->isEnabled(), h->mnuAutorQuor->isEnabled()};
}

// Expected help view: HelpText with each CR LF turned into LF. The Hilfe pair is disabled because
// that view already shows, and the Autor pair is enabled.
View helpView() { return {lines(frmQuorHilfe::HelpText()).join(u'\n'), false, false, true, true}; }
// The mirror image of helpView: AuthorPanel text, with Hilfe enabled and Autor disabled.
View authorView() { return {lines(frmQuorHilfe::AuthorPanel()).join(u'\n'), true, true, false, false}; }

}  // namespace

// QtTest runs init before and cleanup after every test function and every data row, so each row
// starts with a fresh TestProgram and no window left over from the row before.
class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void init();
    // Destroying the program also removes its windows before the next row's init builds a new one.
    void cleanup() { program_.reset(); }

    void layout();
    void captionsFit();
    void helpTextLines_data();
    void helpTextLines();
    void helpTextShape();
    void authorPanel();
    void opensFromLessonWindow_data();
    void opensFromLessonWindow();
    void views_data();
    void views();
    void textFieldIsReadOnly_data();
    void textFieldIsReadOnly();
    void caretLineStaysAboveButtons_data();
    void caretLineStaysAboveButtons();
    void reopensInHelpView();

private:
    // qobject_cast returns nullptr when no form of this name is open, which tests use to see that
    // the window has gone.
    frmQuorHilfe* help() const { return qobject_cast<frmQuorHilfe*>(program_->form(kHelp)); }
    // Opens the help window the way a lesson window's F1 does.
    frmQuorHilfe* openFromLesson(int lesson);
    std::unique_ptr<TestProgram> program_;
};


void TestHelp::init() { program_ = std::make_unique<TestProgram>(); }

// Returns nullptr on any failed step, so callers need only QVERIFY(h). QTest::qFail and pressKey
// record the failure themselves.
frmQuorHilfe* TestHelp::openFromLesson(int lesson)
{
    lesson::LessonWindow* w = program_->openLesson(lesson);
    if (!w)
        return nullptr;
    // pressKey reports trouble through the QtTest failure state instead of a return value, hence
    // the currentTestFailed check after it.
    pressKey(Qt::Key_F1);
    if (QTest::currentTestFailed())
        return nullptr;
    // F1 must replace the lesson window, not open beside it; a lesson window still present counts
    // as a failure, recorded at this file and line.
    if (program_->lessonWindow(lesson)) {
        QTest::qFail("F1 left the lesson window open", __FILE__, __LINE__);
        return nullptr;
    }
    // The program is activated before the help form is fetched; a failure here also makes the
    // result nullptr.
    program_->activate();
    return QTest::currentTestFailed() ? nullptr : help();
}

void TestHelp::layout()
{
    frmQuorHilfe* h = openFromLesson(3);
    QVERIFY(h);
    // Caption with three leading blanks, outer size 11235 by 7920 twips, and the program's icon.
    CHECKED(checkFrame(*program_, *h, QStringLiteral("   Hilfe"), {11235, 7920}, WindowIcon::Program));
    QCOMPARE(h->defaultButton(), nullptr);

    // Positions and sizes are given in twips and converted with px. The field runs from 120 to
    // 11175 twips across, inside the 11235-twip frame, and covers almost the full height, so the
    // buttons sit on top of it.
    QCOMPARE(h->txtHilfe->geometry(), QRect(px(120), px(0), px(11055), px(7815)));
    // Hilfe spans 8520 to 9495 and Autor 9600 to 10575; Schliessen below them spans 8520 + 2055 =
    // 10575, the width of both buttons plus the 105-twip gap.
    QCOMPARE(h->cmdHilfe->geometry(), QRect(px(8520), px(6360), px(975), px(375)));
    QCOMPARE(h->cmdAutor->geometry(), QRect(px(9600), px(6360), px(975), px(375)));
    QCOMPARE(h->cmdSchliessen->geometry(), QRect(px(8520), px(6840), px(2055), px(435)));
    QCOMPARE(h->cmdHilfe->caption(), QStringLiteral("Hilfe (F1)"));
    QCOMPARE(h->cmdAutor->caption(), QStringLiteral("Autor (F2)"));
    QCOMPARE(h->cmdSchliessen->caption(), QStringLiteral("&Schliessen (F3)"));
    // Only the close button's background is checked against the system menu colour.
    QCOMPARE(h->cmdSchliessen->backColor(), ui::sysColor(ui::kMenuBackground));
    for (const ui::CommandButton* b : {h->cmdHilfe, h->cmdAutor, h->cmdSchliessen}) {
        QVERIFY(b->font().bold());
        QCOMPARE(b->font().pointSizeF(), 8.25);
    }
    QCOMPARE(h->txtHilfe->font().pointSizeF(), 9.75);
    QVERIFY(!h->txtHilfe->font().bold());
    // Locked makes the field read-only; textFieldIsReadOnly checks the behaviour key by key.
    QVERIFY(h->txtHilfe->locked());
    // Vertical bar always shown, and lines wrap at the widget width, so the text never scrolls
    // sideways (captionsFit checks the horizontal maximum).
    QCOMPARE(qtWidget<QTextEdit>(h->txtHilfe)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(qtWidget<QTextEdit>(h->txtHilfe)->lineWrapMode(), QTextEdit::WidgetWidth);

    // The buttons lie in front of the text field, Hilfe foremost.
    const QObjectList kids = h->children();
    // Index in the form's child list. Qt paints later siblings over earlier ones, so a higher
    // index means further to the front; a widget that is not a direct child gives -1.
    const auto z = [&](const ui::Control* c) { return kids.indexOf(c->widget()); };
    QVERIFY(z(h->txtHilfe) < z(h->cmdSchliessen));
    QVERIFY(z(h->cmdSchliessen) < z(h->cmdAutor));
    QVERIFY(z(h->cmdAutor) < z(h->cmdHilfe));

    // Tab goes from the field through the buttons from back to front, so two Tabs from the field
    // reach Autor.
    QCOMPARE(h->tabOrder(), (QList<QWidget*>{h->txtHilfe->widget(), h->cmdSchliessen->widget(), h->cmdAutor->widget(),
                                             h->cmdHilfe->widget()}));
    // "off" marks a disabled item and brackets hold the shortcut. The Hilfe item starts disabled
    // because the help view is the one shown.
    QCOMPARE(menuLayout(*h), (QStringList{"&Hilfe", "  &Hilfe [F1] off", "  -", "  &Autor [F2]", "  -",
                                          "  Hilfefenster &schliessen [F3]"}));
    // While the help window is active, the frame shows its menus instead of the lesson's.
    QCOMPARE(program_->main()->currentMenus(), h->menus());

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centred on the primary screen in twips: a screen 20000 twips wide and an outer width of
    // 12000 give x = (20000 - 12000) / 2 = 4000.
    QCOMPARE(h->positionTwips(), QPointF((ui::toTwips(screen.width()) - h->outerSizeTwips().width()) / 2,
                                         (ui::toTwips(screen.height()) - h->outerSizeTwips().height()) / 2));
    // QUORVEL_SHOTS=1 leaves pictures of both views in the working folder, to look at.
    if (qEnvironmentVariableIsSet("QUORVEL_SHOTS")) {
        // Sequence: help view, then F2 for the author view, the whole frame, F1 back, and Ctrl+End
        // plus PageDown for the bottom of the help text.
        h->subWindow()->grab().save(QStringLiteral("help-view.png"));
        ACT(helpActions(h), QStringLiteral("F2"));
        h->subWindow()->grab().save(QStringLiteral("author-view.png"));
        program_->main()->grab().save(QStringLiteral("help-in-frame.png"));
        ACT(helpActions(h), QStringLiteral("F1"));
        CHECKED(pressKey(Qt::Key_End, Qt::ControlModifier));
        CHECKED(pressKey(Qt::Key_PageDown));
        h->subWindow()->grab().save(QStringLiteral("help-end.png"));
    }
}

void TestHelp::captionsFit()
{
    frmQuorHilfe* h = openFromLesson(2);
    QVERIFY(h);
    for (const ui::CommandButton* b : {h->cmdHilfe, h->cmdAutor, h->cmdSchliessen}) {
        const QFontMetrics fm(b->font());
        // The '&' marks a mnemonic and is not drawn, so it is removed before measuring;
        // "&Schliessen (F3)" is measured as "Schliessen (F3)".
        const QRect need = fm.boundingRect(QString(b->caption()).remove(u'&'));
        // Leaves at least 8 pixels of width and 4 of height around the caption for the button's
        // frame. The caption names the failing button.
        QVERIFY2(need.width() + 8 <= b->width() && fm.height() + 4 <= b->height(), qPrintable(b->caption()));
    }
    // The text needs no sideways scrolling: long lines wrap.
    QCOMPARE(qtWidget<QTextEdit>(h->txtHilfe)->horizontalScrollBar()->maximum(), 0);
}

void TestHelp::helpTextLines_data()
{
    // One row per 1-based line of HelpText, named by that line number. Blank lines are covered in
    // helpTextShape.
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::newRow("3") << 3 << QStringLiteral(
        "(z.B. F1 \u00f6ffnet diese Hilfe, wenn eine Lektion aktiv ist, F3 schliesst diese Hilfe wieder).");
    QTest::newRow("5") << 5 << QStringLiteral("1. Wie \u00f6ffne ich von hier aus ohne die Maus, z.B Lektionen?");
    QTest::newRow("6") << 6 << QStringLiteral(
        "Alt-Taste  >  H  >  S  oder  Enter, dann Tabulatortaste (die mit den 2 Pfeilen) bis zur "
        "gew\u00fcnschten Lektion  >  Enter.");
    QTest::newRow("8") << 8 << QStringLiteral(
        "1.1 oder (Alt+S, dann Tabulatortaste usw.) oder (F3, dann Tabulatortaste usw.)");
    QTest::newRow("10") << 10 << QStringLiteral("2. Wie komme ich in den Lektionen zu den Zeilen?");
    QTest::newRow("11") << 11 << QStringLiteral("Tabulatortaste bis zur gew\u00fcnschten Zeile  >  Enter");
    QTest::newRow("13") << 13 << QStringLiteral("3. Wie komme ich in den Lektionen zu den Farben?");
    QTest::newRow("14") << 14 << QStringLiteral(
        "Alt-Taste  >  F  >  E oder Enter  >  mit der Tabulator-Taste bis zur gew\u00fcnschten Farbe  > "
        "Enter (schliessen mit F6)");
    QTest::newRow("16") << 16 << QStringLiteral("4. Schliessen der Lektionen: Ctrl+F4");
    QTest::newRow("18") << 18 << QStringLiteral(
        "5. Wechseln zwischen den (mindestens 2 ge\u00f6ffneten) Fenstern: Ctrl+F6");
    QTest::newRow("31") << 31 << QStringLiteral(
        "Bei Eingabe von Grossbuchstaben statt Kleinbuchstaben (und umgekehrt) wird ein Fehler angezeigt.");
}

void TestHelp::helpTextLines()
{
    QFETCH(int, line);
    QFETCH(QString, text);
    // value() returns an empty string past the end, so a text that is too short fails the
    // comparison instead of indexing out of range.
    QCOMPARE(lines(frmQuorHilfe::HelpText()).value(line - 1), text);
}

void TestHelp::helpTextShape()
{
    const QString help = frmQuorHilfe::HelpText();
    // A trailing CR LF would make lines() return an extra empty 34th element.
    QVERIFY(!help.endsWith(QStringLiteral("\r\n")));
    // Each LF and each CR must belong to a CR LF pair: "a\nb\r\nc" has two LFs but one pair and
    // fails.
    QCOMPARE(help.count(u'\n'), help.count(QStringLiteral("\r\n")));
    QCOMPARE(help.count(u'\r'), help.count(QStringLiteral("\r\n")));
    const QStringList l = lines(help);
    QCOMPARE(l.size(), 33);
    // 1-based numbers of the blank lines. The loop checks both ways: these lines are empty and all
    // others are not; the line number goes into the message.
    const QList<int> empty{2, 4, 7, 9, 12, 15, 17, 19, 21, 23, 26, 28, 30, 32};
    for (int i = 1; i <= 33; ++i)
        QVERIFY2(l[i - 1].isEmpty() == empty.contains(i), qPrintable(QString::number(i)));
    // Lines 24 and 25 are one sentence: the first half ends with its blank.
    QVERIFY(l[23].endsWith(u' ') && !l[23].endsWith(QStringLiteral("  ")));
    QVERIFY(l[24].at(0).isLower());
    QVERIFY(l[24].contains(QStringLiteral("Enter")));
    QVERIFY(l[32].contains(QStringLiteral("Lektion 9, Zeile 9")));
    QVERIFY(l[17].contains(QStringLiteral("Ctrl+F6")) && l[19].contains(QStringLiteral("Ctrl+F6")));
    QVERIFY(l[26].contains(QStringLiteral("(1 - 15)")) && l[28].contains(QStringLiteral("(1 - 16)")));
    QVERIFY(l[0].contains(QStringLiteral("F1 - F12")));
    // Neither text may contain the sharp s; they spell it "ss", as in "schliessen".
    QVERIFY(!help.contains(u'\u00df'));
    QVERIFY(!frmQuorHilfe::AuthorPanel().contains(u'\u00df'));
}

void TestHelp::authorPanel()
{
    const QString panel = frmQuorHilfe::AuthorPanel();
    QVERIFY(!panel.endsWith(QStringLiteral("\r\n")));
    const QStringList l = lines(panel);
    QCOMPARE(l.size(), 11);
    QCOMPARE(l[0], QStringLiteral("Autor von Quorvel"));
    for (int i : {2, 3, 7, 10})
        QVERIFY2(l[i - 1].isEmpty(), qPrintable(QString::number(i)));
    for (int i : {4, 5, 6})
        QVERIFY2(!l[i - 1].trimmed().isEmpty(), qPrintable(QString::number(i)));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4} \\S")).match(l[5]).hasMatch());
    QVERIFY(QRegularExpression(QStringLiteral("^E-Mail: \\S+@\\S+\\.\\S+$")).match(l[7]).hasMatch());
    QVERIFY(QRegularExpression(QStringLiteral("^Homepage: \\S+\\.\\S+$")).match(l[8]).hasMatch());
    QCOMPARE(l[10], QStringLiteral("F\u00fcr Fragen oder Anregungen senden Sie mir bitte ein E-Mail. Danke"));
}

void TestHelp::opensFromLessonWindow_data()
{
    QTest::addColumn<int>("lesson");
    // Rows for three lessons, including the first and lesson 16.
    QTest::addRow("lesson 1") << 1;
    QTest::addRow("lesson 9") << 9;
    QTest::addRow("lesson 16") << 16;
}

void TestHelp::opensFromLessonWindow()
{
    QFETCH(int, lesson);
    frmQuorHilfe* h = openFromLesson(lesson);
    QVERIFY(h);
    QVERIFY(!program_->lessonWindow(lesson));
    // QTRY_COMPARE polls while events run, since the lesson's subwindow can leave the workspace a
    // little after F1 returns.
    QTRY_COMPARE(testsupport::workspace(program_->main())->subWindowList().size(), 1);
    QCOMPARE(program_->main()->activeForm(), h);
    QCOMPARE(program_->main()->currentMenus(), h->menus());
    QCOMPARE(focused(), h->txtHilfe->widget());
    QCOMPARE(viewOf(h), helpView());
    // The field opens with the caret and the scroll bar at the very top.
    QCOMPARE(qtWidget<QTextEdit>(h->txtHilfe)->textCursor().position(), 0);
    QCOMPARE(qtWidget<QTextEdit>(h->txtHilfe)->verticalScrollBar()->value(), 0);
}

void TestHelp::views_data()
{
    QTest::addColumn<QString>("script");
    // author tells which view the script must end in; steps in a script are separated by ';'.
    QTest::addColumn<bool>("author");
    QTest::addRow("nothing") << "" << false;
    QTest::addRow("F1 at opening does nothing") << "F1" << false;
    // Clicks and menu triggers on the disabled Hilfe controls must leave the help view as it is.
    QTest::addRow("disabled Hilfe button does nothing") << "click Hilfe" << false;
    QTest::addRow("disabled Hilfe item does nothing") << "menu Hilfe" << false;
    QTest::addRow("F2") << "F2" << true;
    QTest::addRow("F2 twice") << "F2; F2" << true;
    QTest::addRow("Autor button") << "click Autor" << true;
    QTest::addRow("Autor item") << "menu Autor" << true;
    // The second click reaches a button that the first click disabled.
    QTest::addRow("Autor button, disabled then") << "click Autor; click Autor" << true;
    // From the field, Tab goes to Schliessen and then to Autor (see the tab order in layout),
    // where Space or Enter clicks it.
    QTest::addRow("Tab twice, space on Autor") << "Tab; Tab; Space" << true;
    QTest::addRow("Tab twice, Enter on Autor") << "Tab; Tab; Enter" << true;
    QTest::addRow("F2, F1") << "F2; F1" << false;
    QTest::addRow("F2, Hilfe button") << "F2; click Hilfe" << false;
    QTest::addRow("Autor button, F1") << "click Autor; F1" << false;
    QTest::addRow("F2, Hilfe item") << "F2; menu Hilfe" << false;
    QTest::addRow("F2, F1, F2") << "F2; F1; F2" << true;
    // F1 in the help view, like F1 at opening, changes nothing.
    QTest::addRow("F2, F1, F1") << "F2; F1; F1" << false;
}

void TestHelp::views()
{
    QFETCH(QString, script);
    QFETCH(bool, author);
    frmQuorHilfe* h = openFromLesson(4);
    QVERIFY(h);
    ACT(helpActions(h), script);
    // None of these scripts closes or replaces the window.
    QCOMPARE(help(), h);
    QTRY_COMPARE(viewOf(h), author ? authorView() : helpView());  // Enter on a button clicks it a moment later
    // Switching views disables the button that was just used, so focus must have moved on to a
    // visible, enabled widget.
    QVERIFY(focused() != nullptr);
    QVERIFY(focused()->isEnabled());
}

void TestHelp::textFieldIsReadOnly_data()
{
    QTest::addColumn<bool>("author");
    QTest::addColumn<QString>("keys");
    // Each of the four key groups runs in both views, giving eight rows.
    for (bool author : {false, true}) {
        const char* view = author ? "author" : "help";
        QTest::addRow("%s: letters", view) << author << "letters";
        QTest::addRow("%s: Backspace, Delete", view) << author << "delete";
        QTest::addRow("%s: Enter", view) << author << "enter";
        QTest::addRow("%s: paste, cut", view) << author << "paste";
    }
}

void TestHelp::textFieldIsReadOnly()
{
    QFETCH(bool, author);
    QFETCH(QString, keys);
    frmQuorHilfe* h = openFromLesson(6);
    QVERIFY(h);
    if (author)
        ACT(helpActions(h), QStringLiteral("F2"));
    // Focus is put on the field in both views, so the keys below go to it and not to a button.
    h->txtHilfe->setFocus();
    QCOMPARE(focused(), h->txtHilfe->widget());
    const View before = viewOf(h);
    // Moving to the end of the second line gives Backspace and Delete characters on both sides of
    // the caret.
    CHECKED(pressKey(Qt::Key_Down));
    CHECKED(pressKey(Qt::Key_End));
    if (keys == QLatin1String("letters")) {
        CHECKED(typeText(QStringLiteral("asdf j\u00f6")));
    } else if (keys == QLatin1String("delete")) {
        for (int i = 0; i < 3; ++i) {
            CHECKED(pressKey(Qt::Key_Backspace));
            CHECKED(pressKey(Qt::Key_Delete));
        }
    } else if (keys == QLatin1String("enter")) {
        CHECKED(pressKey(Qt::Key_Return));
    } else {
        // Known clipboard text, so a paste would show up. Ctrl+A selects everything, so an allowed
        // Ctrl+X would empty the field.
        QGuiApplication::clipboard()->setText(QStringLiteral("eingefügt"));
        CHECKED(pressKey(Qt::Key_A, Qt::ControlModifier));
        CHECKED(pressKey(Qt::Key_V, Qt::ControlModifier));
        CHECKED(pressKey(Qt::Key_X, Qt::ControlModifier));
    }
    // Text and all four enabled states equal the snapshot, whichever view was shown.
    QCOMPARE(viewOf(h), before);
    QCOMPARE(focused(), h->txtHilfe->widget());
}

void TestHelp::caretLineStaysAboveButtons_data()
{
    QTest::addColumn<QString>("keys");
    // "until end" repeats its key until the "end" condition defined in the test holds.
    QTest::addRow("Ctrl+End") << "Ctrl+End until end";
    QTest::addRow("line by line") << "Down until end";
    QTest::addRow("page by page") << "PgDown until end";
}

void TestHelp::caretLineStaysAboveButtons()
{
    QFETCH(QString, keys);
    frmQuorHilfe* h = openFromLesson(5);
    QVERIFY(h);
    QScrollBar* bar = qtWidget<QTextEdit>(h->txtHilfe)->verticalScrollBar();
    // The text must be longer than the field, or no step would need to scroll.
    QVERIFY(bar->maximum() > 0);
    const auto caretBottom = [h] {
        const QTextEdit* field = qtWidget<QTextEdit>(h->txtHilfe);
        // The cursor rectangle is in viewport coordinates; mapping it into the window lets it be
        // compared with the button geometry, which is given in the window's coordinates.
        return field->viewport()->mapTo(h, field->cursorRect().bottomLeft()).y();
    };
    ActionScript script = helpActions(h);
    script.condition(QStringLiteral("end"), [h] { return qtWidget<QTextEdit>(h->txtHilfe)->textCursor().atEnd(); });
    // Runs after every scripted step; an empty string passes. Otherwise the message fails the step
    // and reports the caret's bottom edge. The limit is the Hilfe button's top, 6360 twips, higher
    // than Schliessen's.
    script.afterEachStep([&]() -> QString {
        if (caretBottom() < h->cmdHilfe->geometry().top())
            return {};
        return QStringLiteral("the caret line reaches down to %1").arg(caretBottom());
    });
    ACT(script, keys);
    // Only the Ctrl+End row is checked here; the "until end" rows stop on the "end" condition
    // anyway.
    QVERIFY(qtWidget<QTextEdit>(h->txtHilfe)->textCursor().atEnd() || !keys.startsWith(QLatin1String("Ctrl+End")));
    // Back up: the top of the text returns.
    CHECKED(pressKey(Qt::Key_Home, Qt::ControlModifier));
    // Ctrl+Home scrolls the field back to its top.
    QCOMPARE(bar->value(), 0);
}

void TestHelp::reopensInHelpView()
{
    frmQuorHilfe* h = openFromLesson(10);
    QVERIFY(h);
    ACT(helpActions(h), QStringLiteral("F2"));
    // The author view is showing when the window closes.
    QCOMPARE(viewOf(h), authorView());
    QPointer<frmQuorHilfe> old = h;
    h->subWindow()->close();
    // QPointer becomes null once the form object is destroyed, not just hidden; QTRY polls until
    // then.
    QTRY_VERIFY(old.isNull());
    h = openFromLesson(11);
    QVERIFY(h);
    // A new window starts in the help view again, whatever view the closed one showed.
    QCOMPARE(viewOf(h), helpView());
    QCOMPARE(focused(), h->txtHilfe->widget());
    // The same 33 lines after a round through the author view.
    ACT(helpActions(h), QStringLiteral("F2; F1"));
    // Switching to the author view and back restores the full help text, compared line for line
    // through helpView.
    QCOMPARE(viewOf(h), helpView());
}

// QTEST_MAIN supplies main() with an application object. The moc include is needed because a
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
