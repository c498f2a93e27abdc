// The lesson window as it opens: controls, layout, menus, load, restart, colours, leaving.
#include "qtwidget.h"
#include "testprogram.h"

#include "course/linetexts.h"
#include "ui/commandbutton.h"
#include "ui/formnames.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/optionbutton.h"
#include "ui/registry.h"
#include "ui/syscolor.h"
#include "ui/textbox.h"
#include "ui/twips.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QtTest>

using namespace testsupport;
using lesson::LessonWindow;
using ui::px;

namespace {

// Each of left, top, width and height is converted on its own with px, so an expected rectangle
// matches only if the window converts its twip layout field by field the same way, for example
// twipRect(240, 360, 180, 300) for the first cell of lessons below 15.
QRect twipRect(int l, int t, int w, int h) { return {px(l), px(t), px(w), px(h)}; }

}  // namespace

// init and cleanup build and destroy a whole TestProgram around every test function and every data
// row, so no window, menu, colour or focus state leaks from one case into the next.
class TestLessonFrame : public QObject {
    Q_OBJECT
private slots:
    void init() { program_ = std::make_unique<TestProgram>(); }
    void cleanup() { program_.reset(); }

    void controlsAsCreated_data();
    void controlsAsCreated();
    void menuBarPerLesson_data();
    void menuBarPerLesson();
    void loadState_data();
    void loadState();
    void centredByWholeScreen();
    void tabOrderFromFirstBox();
    void restartClearsWithoutChecking();
    void restartViaEnterAfterErrors();
    void colourButtons();
    void colourButtonEighteenRestartsAndHides();
    void leaveToChooserAndBack();
    void closeLessonShowsMainMenus();
    void startOpensLessonOne();

private:
    std::unique_ptr<TestProgram> program_;
};

// The rows sit on both sides of the thresholds the checks test: lesson 1 alone has lblZeilen and a
// shifted row of line buttons, and from lesson 15 on the cells are shorter and use a smaller font.
void TestLessonFrame::controlsAsCreated_data()
{
    QTest::addColumn<int>("lesson");
    for (int n : {1, 2, 9, 15})
        QTest::addRow("lesson %d", n) << n;
}

void TestLessonFrame::controlsAsCreated()
{
    QFETCH(int, lesson);
    LessonWindow* w = program_->openLesson(lesson);
    QVERIFY(w);
    QCOMPARE(w->size(), QSize(px(10335), px(3720)));
    // Lesson 9 gets rows 300 twips high at 9.75 pt, and lesson 15 gets 250 twips at 8 pt.
    const int rowH = lesson >= 15 ? 250 : 300;
    const double cellPt = lesson >= 15 ? 8 : 9.75;
    for (int i = 0; i < lesson::kCells; ++i) {
        // Cells step 180 twips from 240, so cell 3 starts at 780. The text boxes are 185 wide and
        // overlap the next cell by 5 twips, except the last one, which is 180 wide.
        QCOMPARE(w->Label1(i)->geometry(), twipRect(240 + 180 * i, 360, 180, rowH));
        QCOMPARE(w->Text1(i)->geometry(), twipRect(240 + 180 * i, 960, i == 14 ? 180 : 185, rowH));
        QCOMPARE(w->Label1(i)->font().pointSizeF(), cellPt);
        QCOMPARE(w->Text1(i)->font().pointSizeF(), cellPt);
        QCOMPARE(w->Label1(i)->backColor(), ui::sysColor(ui::kTooltipBackground));
        QCOMPARE(w->Label1(i)->alignment(), Qt::AlignCenter);
        QVERIFY(!qtWidget<QLineEdit>(w->Text1(i))->hasFrame());
    }
    QCOMPARE(w->lblKlickenSie->geometry(), twipRect(3360, 1680, 3255, 255));
    QCOMPARE(w->lblKlickenSie->foreColor(), QColor(0, 0, 255));
    QCOMPARE(w->cmdNeu->geometry(), twipRect(240, 2280, 855, 495));
    QCOMPARE(w->cmdNeu->caption(), QStringLiteral("&neu"));
    QCOMPARE(w->cmdNeu->toolTip(), QStringLiteral("Enter"));
    QVERIFY(w->cmdNeu->font().bold());
    QCOMPARE(w->cmdNeu->font().pointSizeF(), 8.25);
    QCOMPARE(w->defaultButton(), w->cmdNeu);
    // In lesson 1 the line buttons start 120 twips further right, leaving room for lblZeilen (1560
    // plus 615 ends at 2175). Button 15 there starts at 2280 + 375 * 14 = 7530.
    const int lineLeft = lesson == 1 ? 2280 : 2160;
    for (int k = 1; k <= 15; ++k) {
        QCOMPARE(w->cmdZeilen(k)->geometry(), twipRect(lineLeft + 375 * (k - 1), 2400, 375, 255));
        QCOMPARE(w->cmdZeilen(k)->caption(), QString::number(k));
        // The option buttons are placed outside the window's rectangle, yet tabOrderFromFirstBox
        // shows that the selected one still takes focus.
        QVERIFY(!w->OptLektion_1(k)->geometry().intersects(w->rect()));  // never seen
    }
    QCOMPARE(bool(w->lblZeilen), lesson == 1);
    if (w->lblZeilen) {
        QCOMPARE(w->lblZeilen->geometry(), twipRect(1560, 2440, 615, 255));
        QCOMPARE(w->lblZeilen->caption(), QStringLiteral("Zeilen"));
    }
    QCOMPARE(w->FrameFehler->geometry(), twipRect(8760, 2160, 1335, 615));
    QCOMPARE(w->lblFehler->geometry(), twipRect(120, 240, 255, 255));
    // lblFehler is a child of FrameFehler, so its position of 120, 240 is relative to the frame,
    // not to the window.
    QCOMPARE(w->lblFehler->widget()->parentWidget(), w->FrameFehler->widget());
    QCOMPARE(w->Label5->caption(), QStringLiteral("Fehler"));
    QCOMPARE(w->Label5->pos(), QPoint(px(480), px(240)));
    // The first 17 colour buttons make one row that steps 375 twips from 1800, so button 17 spans
    // 7800 to 8175. Button 18 is wider and sits on the row below.
    for (int i = 1; i <= 17; ++i) {
        QCOMPARE(w->Command1(i)->geometry(), twipRect(1800 + 375 * (i - 1), 3000, 375, 195));
        QCOMPARE(w->Command1(i)->caption(), QString());
    }
    QCOMPARE(w->Command1(18)->geometry(), twipRect(3960, 3240, 2055, 315));
    QCOMPARE(w->Command1(18)->caption(), QStringLiteral("Farben aus (F6)"));
    for (int i = 1; i <= 18; ++i)
        QVERIFY(w->Command1(i)->isHidden());
    QVERIFY(w->Label2->isHidden() && w->Label4->isHidden() && w->Text2->isHidden());
    QCOMPARE(w->Text2->text(), QStringLiteral("Text 2 - mich braucht es"));
    // Every caption fits its control in the chosen font.
    for (ui::Label* l : {w->lblFehler, w->Label5, w->lblZeilen}) {
        if (l)
            QVERIFY2(QFontMetrics(l->font()).horizontalAdvance(l->caption()) <= l->width(), qPrintable(l->caption()));
    }
    // The '&' is removed because it only marks the mnemonic and is not drawn, and 4 pixels are
    // left over for the button's edge.
    for (ui::CommandButton* b : {w->cmdNeu, w->cmdZeilen(15), w->Command1(18)})
        QVERIFY2(QFontMetrics(b->font()).horizontalAdvance(QString(b->caption()).remove(u'&')) <= b->width() - 4,
                 qPrintable(b->caption()));
}

// Each expected entry is a menu title, or an item indented by two spaces with its shortcut in
// brackets. The F6 item, disabled at load, ends in "off".
void TestLessonFrame::menuBarPerLesson_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<QStringList>("expected");
    const auto common = [](int n, const QString& finger) {
        return QStringList{QStringLiteral("&Datei"), QStringLiteral("  &Lektion %1 schliessen []").arg(n),
                           QStringLiteral("&Lektionen"), QStringLiteral("  &Lektionen 1 - 16 []"),
                           QStringLiteral("Fi&nger"), QStringLiteral("  &Grundstellung und Fingersatz [%1]").arg(finger),
                           QStringLiteral("&Farben"), QStringLiteral("  Lektionen-Hintergrundfarben &ein [F5]"),
                           QStringLiteral("  Hintergrundfarben &aus [F6] off"), QStringLiteral("Hinter&grund"),
                           QStringLiteral("  Hinter&grundbilder []")};
    };
    const QStringList tail{QStringLiteral("&Bedeutung der Tasten"), QStringLiteral("  &ein [F2]"),
                           QStringLiteral("&Hilfe"), QStringLiteral("  &ein [F1]")};
    const QStringList listen{QStringLiteral("&Anh\u00f6ren"),
                             QStringLiteral("  Lektion 1 Zeile 1 (Velina) [Shift+F1]"),
                             QStringLiteral("  Lektion 1 Zeile 2 (Orlane) [Shift+F2]"),
                             QStringLiteral("  Lektion 1 Zeile 3 (Orlane) [Shift+F3]"),
                             QStringLiteral("  Lektion 1 Zeile 4 (Jorin) [Shift+F4]"),
                             QStringLiteral("  Lektion 1 Zeile 5 (Ulmo) [Shift+F5]"),
                             QStringLiteral("  -"),
                             QStringLiteral("  Ton aus [Shift+F6]")};
    // Only lesson 1 gets the listening menu, placed between the common menus and the tail. Lesson
    // 9 alone has Ctrl+F3 instead of F3 on the finger item.
    QTest::addRow("lesson 1") << 1 << common(1, "F3") + listen + tail;
    QTest::addRow("lesson 2") << 2 << common(2, "F3") + tail;
    QTest::addRow("lesson 9") << 9 << common(9, "Ctrl+F3") + tail;
    QTest::addRow("lesson 16") << 16 << common(16, "F3") + tail;
}

void TestLessonFrame::menuBarPerLesson()
{
    QFETCH(int, lesson);
    QFETCH(QStringList, expected);
    LessonWindow* w = program_->openLesson(lesson);
    QCOMPARE(menuLayout(*w), expected);
    // While a lesson is open, the main window shows that lesson's menus, not its own.
    QCOMPARE(program_->main()->currentMenus(), w->menus());
}

void TestLessonFrame::loadState_data()
{
    QTest::addColumn<int>("lesson");
    for (int n = 1; n <= 16; ++n)
        QTest::addRow("lesson %d", n) << n;
}

void TestLessonFrame::loadState()
{
    QFETCH(int, lesson);
    LessonWindow* w = program_->openLesson(lesson);
    QCOMPARE(w->caption(), QStringLiteral(" Quorvel - Lektion %1 - Zeile 1").arg(lesson));
    QCOMPARE(w->subWindow()->windowTitle(), w->caption());
    // The cell labels hold the lesson's line-1 texts from course::LineTexts, in the same index
    // order as the cells.
    const QStringList cells = course::LineTexts(lesson, 1);
    for (int i = 0; i < lesson::kCells; ++i) {
        QCOMPARE(w->Label1(i)->caption(), cells[i]);
        QCOMPARE(w->Text1(i)->text(), QString());
    }
    for (ui::Label* l : {w->Label2, w->Label4, w->lblFehler})
        QCOMPARE(l->caption(), QStringLiteral("0"));
    QCOMPARE(w->lblFehler->foreColor(), QColor(Qt::black));
    QCOMPARE(w->lblKlickenSie->caption(), QString());
    QVERIFY(w->OptLektion_1(1)->value());
    QCOMPARE(w->cmdZeilen(1)->backColor(), lesson::CurrentLineColor());
    for (int k = 2; k <= 15; ++k)
        QCOMPARE(w->cmdZeilen(k)->backColor(), lesson::DefaultLessonColor());
    QCOMPARE(w->backColor(), lesson::DefaultLessonColor());
    QCOMPARE(w->FrameFehler->widget()->palette().color(QPalette::Window), lesson::DefaultLessonColor());
    for (ui::Label* l : {w->lblFehler, w->Label5, w->lblKlickenSie, w->lblZeilen})
        if (l)
            QCOMPARE(l->backColor(), lesson::DefaultLessonColor());
    QCOMPARE(w->cmdNeu->backColor(), lesson::DefaultLessonColor());
    // The colour buttons already show their preset colours while still hidden. Button 18 alone
    // keeps the lesson's default colour.
    for (int i = 1; i <= 17; ++i)
        QCOMPARE(w->Command1(i)->backColor(), lesson::ColorPresets(i));
    QCOMPARE(w->Command1(18)->backColor(), lesson::DefaultLessonColor());
    // At load, F5 (colours on) is enabled and F6 (colours off) is disabled. colourButtons and
    // colourButtonEighteenRestartsAndHides check that the two swap when the buttons are shown or
    // hidden.
    QVERIFY(w->mnuFarbenEinAus(0)->isEnabled());
    QVERIFY(!w->mnuFarbenEinAus(1)->isEnabled());
    QCOMPARE(focused(), w->Text1(0)->widget());
}

void TestLessonFrame::centredByWholeScreen()
{
    LessonWindow* w = program_->openLesson(3);
    // The whole screen geometry is used, not the available area. For example, with a screen 19200
    // twips wide and an outer width of 10500, the expected x is 4350.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QSizeF outer = w->outerSizeTwips();
    // The outer size is the subwindow's size, frame included, not the 10335 by 3720 twips of the
    // lesson form itself.
    QCOMPARE(outer, QSizeF(ui::toTwips(w->subWindow()->width()), ui::toTwips(w->subWindow()->height())));
    QCOMPARE(w->positionTwips(), QPointF((ui::toTwips(screen.width()) - outer.width()) / 2,
                                         (ui::toTwips(screen.height()) - outer.height()) / 2));
    QCOMPARE(w->subWindow()->pos(), QPoint(px(w->positionTwips().x()), px(w->positionTwips().y())));
}

// With the colour buttons hidden, Tab runs from the first cell through the 15 line buttons, then
// to cmdNeu, then to the selected option button, and back. The other cells are not stops between
// the first box and line button 1.
void TestLessonFrame::tabOrderFromFirstBox()
{
    LessonWindow* w = program_->openLesson(4);
    QCOMPARE(focused(), w->Text1(0)->widget());
    CHECKED(pressKey(Qt::Key_Tab));
    QCOMPARE(focused(), w->cmdZeilen(1)->widget());
    for (int k = 2; k <= 15; ++k) {
        CHECKED(pressKey(Qt::Key_Tab));
        QCOMPARE(focused(), w->cmdZeilen(k)->widget());
    }
    CHECKED(pressKey(Qt::Key_Tab));  // colour buttons hidden: straight to the restart button
    QCOMPARE(focused(), w->cmdNeu->widget());
    CHECKED(pressKey(Qt::Key_Tab));  // the selected option button, below the visible area
    QCOMPARE(focused(), w->OptLektion_1(1)->widget());
    CHECKED(pressKey(Qt::Key_Tab));
    QCOMPARE(focused(), w->Text1(0)->widget());
    // Enter on a focused line button selects that line instead of restarting.
    w->cmdZeilen(6)->setFocus();
    CHECKED(pressKey(Qt::Key_Return));
    QTRY_COMPARE(w->caption(), QStringLiteral(" Quorvel - Lektion 4 - Zeile 6"));
    QCOMPARE(focused(), w->Text1(0)->widget());

    // Once F5 shows the colour buttons, the tab order places them at positions 16 to 33, between
    // the line buttons (1 to 15) and cmdNeu (34). Tab from line button 15 then reaches
    // Command1(1).
    CHECKED(pressKey(Qt::Key_F5));
    const QList<QWidget*> order = w->tabOrder();
    QCOMPARE(order.indexOf(w->Text1(0)->widget()), 0);
    for (int k = 1; k <= 15; ++k)
        QCOMPARE(order.indexOf(w->cmdZeilen(k)->widget()), k);
    for (int i = 1; i <= 18; ++i)
        QCOMPARE(order.indexOf(w->Command1(i)->widget()), 15 + i);
    QCOMPARE(order.indexOf(w->cmdNeu->widget()), 34);
    w->cmdZeilen(15)->setFocus();
    CHECKED(pressKey(Qt::Key_Tab));
    QCOMPARE(focused(), w->Command1(1)->widget());
}

void TestLessonFrame::restartClearsWithoutChecking()
{
    LessonWindow* w = program_->openLesson(2);
    CHECKED(typeText(QStringLiteral("fxfxfxf")));
    QCOMPARE(w->lblFehler->caption(), QStringLiteral("3"));
    QCOMPARE(w->lblFehler->foreColor(), QColor(Qt::red));
    // The spy shows that restarting never changes Text2. The caption check shows that the line
    // stays at 1, so cmdNeu only resets cells, counters and colours.
    QSignalSpy text2(w->Text2, &ui::TextBox::changed);
    w->cmdNeu->click();
    for (int i = 0; i < lesson::kCells; ++i) {
        QCOMPARE(w->Text1(i)->text(), QString());
        QCOMPARE(w->Text1(i)->foreColor(), QColor(Qt::black));
    }
    for (ui::Label* l : {w->Label2, w->Label4, w->lblFehler})
        QCOMPARE(l->caption(), QStringLiteral("0"));
    QCOMPARE(w->lblFehler->foreColor(), QColor(Qt::black));
    QCOMPARE(focused(), w->Text1(0)->widget());
    QCOMPARE(text2.count(), 0);
    QCOMPARE(w->caption(), QStringLiteral(" Quorvel - Lektion 2 - Zeile 1"));
    // A second restart on an already cleared window must leave the counters at 0.
    w->cmdNeu->click();  // twice is the same as once
    QCOMPARE(w->Label2->caption(), QStringLiteral("0"));
}

void TestLessonFrame::restartViaEnterAfterErrors()
{
    LessonWindow* w = program_->openLesson(3);
    CHECKED(typeText(QString(55, u'x')));
    QCOMPARE(w->lblKlickenSie->caption(), QStringLiteral("Tippen Sie auf Enter"));
    QCOMPARE(w->caption(), QStringLiteral(" Quorvel - Lektion 3 - Zeile 1"));
    CHECKED(pressKey(Qt::Key_Return));
    QCOMPARE(w->lblKlickenSie->caption(), QString());
    QCOMPARE(w->Text1(54)->text(), QString());
    QCOMPARE(focused(), w->Text1(0)->widget());
    QCOMPARE(w->caption(), QStringLiteral(" Quorvel - Lektion 3 - Zeile 1"));
    QVERIFY(w->OptLektion_1(1)->value());
    CHECKED(typeText(lineToType(*w)));
    QCOMPARE(w->caption(), QStringLiteral(" Quorvel - Lektion 3 - Zeile 2"));
}

void TestLessonFrame::colourButtons()
{
    LessonWindow* w = program_->openLesson(1);
    // F6 is disabled at load, so pressing it must neither show nor hide anything.
    CHECKED(pressKey(Qt::Key_F6));  // disabled: nothing
    QVERIFY(w->Command1(1)->isHidden());
    // Typing "fx" leaves "x" in cell 1. That lets the loop below show that F5 keeps the typing
    // while a colour click restarts.
    CHECKED(typeText(QStringLiteral("fx")));
    CHECKED(pressKey(Qt::Key_F5));
    for (int i = 1; i <= 18; ++i)
        QVERIFY(w->Command1(i)->isVisible());
    QVERIFY(!w->mnuFarbenEinAus(0)->isEnabled());
    QVERIFY(w->mnuFarbenEinAus(1)->isEnabled());
    QCOMPARE(w->Text1(1)->text(), QStringLiteral("x"));  // F5 keeps the typing

    // The buttons are clicked out of order, so each click must override the colour set by the
    // previous one, not just add to it.
    for (int i : {12, 8, 3}) {
        QTest::mouseClick(w->Command1(i)->widget(), Qt::LeftButton);
        const QColor c = lesson::ColorPresets(i);
        QCOMPARE(w->backColor(), c);
        QCOMPARE(w->FrameFehler->widget()->palette().color(QPalette::Window), c);
        for (ui::Label* l : {w->lblFehler, w->Label5, w->lblKlickenSie, w->lblZeilen})
            QCOMPARE(l->backColor(), c);
        QCOMPARE(w->cmdNeu->backColor(), c);
        QCOMPARE(w->cmdZeilen(1)->backColor(), lesson::CurrentLineColor());  // line buttons untouched
        QCOMPARE(w->Text1(1)->text(), QString());  // restarted
        QCOMPARE(focused(), w->Text1(0)->widget());
    }
    // F6 only hides the buttons. The chosen colour stays, and pressing F5 again does not reset it.
    CHECKED(pressKey(Qt::Key_F6));
    for (int i = 1; i <= 18; ++i)
        QVERIFY(w->Command1(i)->isHidden());
    QCOMPARE(w->backColor(), lesson::ColorPresets(3));  // F6 restores nothing
    CHECKED(pressKey(Qt::Key_F5));
    QCOMPARE(w->backColor(), lesson::ColorPresets(3));
}

// Button 18 does three things at once: it restarts (clearing the prompt and the error count),
// hides the colour buttons (with the menu items swapped back), and returns to the default colour.
void TestLessonFrame::colourButtonEighteenRestartsAndHides()
{
    LessonWindow* w = program_->openLesson(7);
    CHECKED(pressKey(Qt::Key_F5));
    CHECKED(typeText(QString(55, u'q')));
    QCOMPARE(w->lblKlickenSie->caption(), QStringLiteral("Tippen Sie auf Enter"));
    QTest::mouseClick(w->Command1(18)->widget(), Qt::LeftButton);
    QCOMPARE(w->lblKlickenSie->caption(), QString());
    QCOMPARE(w->lblFehler->caption(), QStringLiteral("0"));
    QVERIFY(w->Command1(18)->isHidden());
    QVERIFY(w->mnuFarbenEinAus(0)->isEnabled());
    QVERIFY(!w->mnuFarbenEinAus(1)->isEnabled());
    QCOMPARE(w->backColor(), lesson::DefaultLessonColor());
}

void TestLessonFrame::leaveToChooserAndBack()
{
    LessonWindow* w = program_->openLesson(5);
    CHECKED(pressKey(Qt::Key_F5));
    QTest::mouseClick(w->Command1(12)->widget(), Qt::LeftButton);
    w->cmdZeilen(8)->click();
    CHECKED(typeText(QStringLiteral("dcd")));
    QPointer<LessonWindow> old = w;
    w->mnuLektionenEin->trigger();
    QVERIFY(!program_->lessonWindow(5));
    QVERIFY(program_->form(forms::frmQuorLektionen));
    // The old window is only gone after events are processed, so QTRY_VERIFY waits on the guarded
    // pointer.
    QTRY_VERIFY(old.isNull());
    // Ctrl+E chooses lesson 5 again: it opens afresh.
    program_->main()->activateWindow();
    // Activating the main window is asynchronous, so the key is sent only once some widget has
    // focus.
    QTRY_VERIFY(focused() != nullptr);
    CHECKED(pressKey(Qt::Key_E, Qt::ControlModifier));
    LessonWindow* again = program_->lessonWindow(5);
    QVERIFY(again);
    QVERIFY(!program_->form(forms::frmQuorLektionen));
    QCOMPARE(again->caption(), QStringLiteral(" Quorvel - Lektion 5 - Zeile 1"));
    QCOMPARE(again->backColor(), lesson::DefaultLessonColor());
    QVERIFY(again->Command1(1)->isHidden());
    QCOMPARE(again->Text1(0)->text(), QString());
    QTRY_COMPARE(focused(), again->Text1(0)->widget());
}

void TestLessonFrame::closeLessonShowsMainMenus()
{
    LessonWindow* w = program_->openLesson(16);
    QCOMPARE(w->mnuBeenden->text(), QStringLiteral("&Lektion 16 schliessen"));
    w->mnuBeenden->trigger();
    QVERIFY(!program_->lessonWindow(16));
    // The main window gets its own menus back after events run, hence QTRY_COMPARE.
    QTRY_COMPARE(program_->main()->currentMenus(), program_->main()->ownMenus());
}

void TestLessonFrame::startOpensLessonOne()
{
    // The old program is destroyed first. Assigning the new unique_ptr alone would build the
    // second program while the first still exists.
    program_.reset();
    // Built with true, the program opens lesson 1 by itself as the single, active and focused
    // subwindow, which the checks below verify.
    program_ = std::make_unique<TestProgram>(true);
    app::MDIQuorForm1* main = program_->main();
    QCOMPARE(main->windowTitle(), QStringLiteral("QUORVEL"));
    QCOMPARE(main->BackColor(), ui::sysColor(ui::kAppWorkspace));
    QCOMPARE(testsupport::workspace(main)->subWindowList().size(), 1);
    LessonWindow* w = program_->lessonWindow(1);
    QVERIFY(w);
    QCOMPARE(main->activeForm(), w);
    QCOMPARE(focused(), w->Text1(0)->widget());
    QCOMPARE(w->caption(), QStringLiteral(" Quorvel - Lektion 1 - Zeile 1"));
    CHECKED(typeText(lineToType(*w)));
    QCOMPARE(w->caption(), QStringLiteral(" Quorvel - Lektion 1 - Zeile 2"));
}

// QTEST_MAIN creates a full application object, which the widgets, focus and key presses in these
// tests need.
QTEST_MAIN(TestLessonFrame)
#include "tst_lessonframe.moc"
