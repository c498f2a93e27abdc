// The finger chart: its keyboard and legend in both views, its keys and menu, and how it opens
// beside a lesson window and closes without touching it.
#include "actionscript.h"
#include "checked.h"
#include "testprogram.h"
#include "waysout.h"

#include "auxiliary/fingerchart.h"
#include "ui/commandbutton.h"
#include "ui/formnames.h"
#include "ui/label.h"
#include "ui/optionbutton.h"
#include "ui/registry.h"
#include "ui/syscolor.h"
#include "ui/textbox.h"
#include "ui/twips.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QtTest>

using namespace testsupport;
using auxiliary::frmQuorFinger;
using lesson::LessonWindow;
using ui::px;

namespace {

// Name under which `program_->form` finds the chart; `close_data` also passes it to `addWaysOut`
// to build the closing scripts.
const QString kChart = forms::frmQuorFinger;
// Plain RGB colours compared with `backColor` and `foreColor`; their `rgb()` values also key the
// per-finger count in `labels_data`.
const QColor kGreen(0, 255, 0), kYellow(255, 255, 0), kBlue(0, 0, 255), kRed(255, 0, 0), kWhite(255, 255, 255);
// Read anew on each call, so the expected colour follows the running application's system colours
// rather than a fixed value.
QColor tip() { return ui::sysColor(ui::kTooltipBackground); }
QColor defaultText() { return QApplication::palette().color(QPalette::WindowText); }

// Each of the four values goes through `px` on its own, so width and height are converted directly
// and not derived from converted edges.
QRect twipRect(int l, int t, int w, int h) { return {px(l), px(t), px(w), px(h)}; }

// The fingering as a touch typist learns it, by key caption.
QColor fingerOf(const QString& key)
{
    // With a one-character key, `contains` tests membership in the set. An empty key is contained
    // in every string, so it would match here first and come back green.
    static const QString little = QStringLiteral("\u00a712QA<Y'^P\u00dc!\u00d6\u00c4$-");
    static const QString ring = QStringLiteral("3WSX0OL.");
    static const QString middle = QStringLiteral("4EDC9IK,");
    static const QString index = QStringLiteral("56RTFGVB78ZUHJNM");
    // Tested in this order, so a caption found in more than one string takes the first finger that
    // lists it.
    if (little.contains(key))
        return kGreen;
    if (ring.contains(key))
        return kYellow;
    if (middle.contains(key))
        return kBlue;
    if (index.contains(key))
        return kRed;
    // A caption in none of the four strings yields an invalid `QColor`, which equals none of the
    // finger colours.
    return {};
}

// The learner's actions on the chart: its buttons and menu items go by their captions.
ActionScript chartActions(frmQuorFinger* f)
{
    // The registered names are the words that follow "click" and "menu" in the scripts of
    // `views_data`. "Schliessen" pairs `Command1` with `mnuSchliessen`.
    ActionScript script;
    script.name(QStringLiteral("Grundstellung"), f->cmdGrundstellung, f->mnuGrundstellung)
        .name(QStringLiteral("Fingersatz"), f->cmdFingersatz, f->mnuFingersatz)
        .name(QStringLiteral("Schliessen"), f->Command1, f->mnuSchliessen)
        .define(QStringLiteral("cmdFingersatz_Click"), [f](const QString&) -> QString {
            f->cmdFingersatz_Click();
            return {};
        });
    return script;
}

// Any array name other than the first three falls through to `Label5`, so a misspelt name in the
// table reads a `Label5` label instead of failing.
ui::Label* labelOf(frmQuorFinger* f, const QString& array, int index)
{
    if (array == QLatin1String("Label1"))
        return f->Label1(index);
    if (array == QLatin1String("Label2"))
        return f->Label2(index);
    if (array == QLatin1String("Label3"))
        return f->Label3(index);
    return f->Label5(index);
}

}  // namespace

// `init` gives each test row a fresh `TestProgram` with lesson 2 open, and `cleanup` destroys it.
// No chart, view or typed text carries over from one row to the next.
class TestFingerChart : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void labels_data();
    void labels();
    void windowAsOpened();
    void views_data();
    void views();
    void close_data();
    void close();
    void accessKeyFOpensMenuOnceButtonIsOff();
    void showWhileOpenKeepsViewReopenStartsAfresh();
    void besideLessonWithoutChangingIt();
    void lessonNineOpensWithCtrlF3();
    void captionsFitAndKeysStayMarked();

private:
    // Opens the chart from the active lesson window with its own menu key.
    frmQuorFinger* openChart(Qt::KeyboardModifiers mods = Qt::NoModifier);
    // Null when no form is registered under `kChart`, or when that form is not a `frmQuorFinger`.
    // The tests use this to tell whether the chart is open.
    frmQuorFinger* chart() const { return qobject_cast<frmQuorFinger*>(program_->form(kChart)); }
    LessonWindow* openLesson(int n);

    // Owns every window of the run; resetting it in `cleanup` tears them all down.
    std::unique_ptr<TestProgram> program_;
    // Not owned: points at a window held by `program_` and is cleared together with it.
    LessonWindow* lesson_ = nullptr;
};

LessonWindow* TestFingerChart::openLesson(int n)
{
    // Passes on whatever `program_` returns, which the callers check for null.
    return program_->openLesson(n);
}

void TestFingerChart::init()
{
    program_ = std::make_unique<TestProgram>();
    // Lesson 2 is the window from which `openChart` presses F3 in most tests;
    // `lessonNineOpensWithCtrlF3` closes it first.
    lesson_ = openLesson(2);
    QVERIFY(lesson_);
}

void TestFingerChart::cleanup()
{
    // Destroying the program ends the lesson window too, so `lesson_` dangles until the next line
    // clears it.
    program_.reset();
    lesson_ = nullptr;
}

frmQuorFinger* TestFingerChart::openChart(Qt::KeyboardModifiers mods)
{
    // The key goes to whichever window is active, so the caller must have the lesson window or the
    // chart active. Lesson 9 needs Ctrl here.
    pressKey(Qt::Key_F3, mods);
    // A failed keypress returns null at once instead of also waiting for the chart to become
    // active.
    if (QTest::currentTestFailed())
        return nullptr;
    frmQuorFinger* f = chart();
    // `qWaitFor` processes events until the chart is the active form or its timeout runs out. A
    // null chart skips the wait and is returned as null, so the caller's `QVERIFY` fails.
    if (f && !QTest::qWaitFor([&] { return program_->main()->activeForm() == f; })) {
        // Records the failure here; returning null then stops the caller at its own `QVERIFY`.
        QTest::qFail("the chart did not become the active window", __FILE__, __LINE__);
        return nullptr;
    }
    return f;
}

// Every label of the window: place, caption, font, and colours in both views.
void TestFingerChart::labels_data()
{
    // One row per label: which label, its geometry, caption, font size and boldness, text colour,
    // and back colour in the home-row and fingering views.
    QTest::addColumn<QString>("array");
    QTest::addColumn<int>("index");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("homeRow");
    QTest::addColumn<QColor>("fingering");

    // A run of keys sharing one top edge and starting at `left`. The indices are the label array's
    // own numbering, which does not follow keyboard order.
    struct Run {
        int top, left;
        QList<QPair<int, QString>> keys;
    };
    // Eight runs, two for each of the four key rows, with tops at 840, 1440, 2040 and 2640.
    const QList<Run> rows{
        {840, 1080, {{33, "\u00a7"}, {34, "1"}, {35, "2"}, {36, "3"}, {37, "4"}, {38, "5"}, {39, "6"}}},
        {840, 4560, {{40, "7"}, {41, "8"}, {42, "9"}, {43, "0"}, {44, "'"}, {45, "^"}}},
        {1440, 1800, {{22, "Q"}, {23, "W"}, {24, "E"}, {25, "R"}, {26, "T"}}},
        {1440, 4320, {{27, "Z"}, {28, "U"}, {29, "I"}, {30, "O"}, {31, "P"}, {32, "\u00dc"}, {46, "!"}}},
        {2040, 2040, {{0, "A"}, {1, "S"}, {2, "D"}, {3, "F"}, {4, "G"}}},
        {2040, 4560, {{5, "H"}, {6, "J"}, {7, "K"}, {8, "L"}, {9, "\u00d6"}, {10, "\u00c4"}, {47, "$"}}},
        {2640, 1800, {{11, "<"}, {12, "Y"}, {13, "X"}, {14, "C"}, {15, "V"}, {16, "B"}}},
        {2640, 4800, {{17, "N"}, {18, "M"}, {19, ","}, {20, "."}, {21, "-"}}},
    };
    const QString homeRow = QStringLiteral("ASDFJKL\u00d6");
    QSet<int> seen;
    QMap<QRgb, int> perFinger;
    for (const Run& run : rows) {
        // Keys sit 480 apart but are 495 wide, so neighbours overlap by 15. In the first run, "1"
        // starts at 1080 + 480 = 1560 and "2" at 2040.
        int left = run.left;
        for (const auto& [i, key] : run.keys) {
            // Home keys are bold and have tooltip-coloured text, and their finger colour is
            // already shown on open. Every other key is white until the fingering view.
            const bool home = homeRow.contains(key);
            QTest::addRow("Label1(%d) %s", i, qPrintable(key))
                << "Label1" << i << twipRect(left, run.top, 495, 495) << key << 13.5 << home
                << (home ? tip() : defaultText()) << (home ? fingerOf(key) : kWhite) << fingerOf(key);
            left += 480;
            seen.insert(i);
            // Counts by `rgb()` so the totals below check `fingerOf` itself.
            ++perFinger[fingerOf(key).rgb()];
        }
    }
    // The table itself: every key once, 16 + 8 + 8 + 16 by finger.
    QCOMPARE(seen.size(), 48);
    // The four totals add to 48, the number of distinct indices, so every caption matched one
    // finger and none fell through to the invalid colour.
    QCOMPARE(perFinger.value(kGreen.rgb()), 16);
    QCOMPARE(perFinger.value(kYellow.rgb()), 8);
    QCOMPARE(perFinger.value(kBlue.rgb()), 8);
    QCOMPARE(perFinger.value(kRed.rgb()), 16);

    // The only `Label2` with a caption: 13.5 points, not bold, with a tooltip-coloured back in
    // both views.
    QTest::addRow("Label2(0) space bar") << "Label2" << 0 << twipRect(3165, 3240, 2820, 495) << "SPACE" << 13.5
                                         << false << defaultText() << tip() << tip();
    // The other `Label2` labels have no caption and no font size to check (-1.0). They are white
    // on open and green in the fingering view. Index 9 comes before 8 because its left edge, 1695,
    // is the smaller.
    const QList<QPair<int, QRect>> special{
        {1, twipRect(7590, 840, 1335, 495)},  {2, twipRect(8190, 1440, 735, 1095)},
        {3, twipRect(7350, 2640, 1575, 495)}, {4, twipRect(360, 1440, 1335, 495)},
        {5, twipRect(360, 2640, 1335, 495)},  {6, twipRect(360, 2040, 1575, 495)},
        {7, twipRect(360, 3240, 1335, 495)},  {9, twipRect(1695, 3240, 735, 495)},
        {8, twipRect(2430, 3240, 735, 495)},  {10, twipRect(5985, 3240, 735, 495)},
        {11, twipRect(6720, 3240, 735, 495)}, {12, twipRect(7455, 3240, 735, 495)},
        {13, twipRect(8190, 3240, 735, 495)},
    };
    for (const auto& [i, r] : special)
        QTest::addRow("Label2(%d)", i) << "Label2" << i << r << QString() << -1.0 << false << defaultText() << kWhite
                                       << kGreen;

    // The heading keeps green text on blue in both views; that blue is the window's own
    // background, as `windowAsOpened` checks.
    QTest::addRow("Label3(0) heading") << "Label3" << 0 << twipRect(3000, 240, 4215, 375)
                                       << "linke Hand            rechte Hand" << 12.0 << false << kGreen << kBlue
                                       << kBlue;
    // Each legend entry pairs a swatch from `Label3` with a name from `Label5` on the same top,
    // 4080. The indices differ: the first swatch is `Label3(4)`, beside `Label5(1)`.
    const struct {
        int swatch, swatchLeft, name, nameLeft;
        const char* caption;
        QColor colour;
    } legend[] = {
        {4, 360, 1, 840, "kleiner Finger", kGreen}, {1, 2175, 2, 2640, "Ringfinger", kYellow},
        {2, 3990, 3, 4440, "Mittelfinger", kBlue},  {3, 5805, 4, 6240, "Zeigfinger", kRed},
        {5, 7620, 5, 8040, "Daumen", tip()},
    };
    for (const auto& e : legend) {
        // A swatch shows its finger's colour in both views; only swatch 5 also has
        // tooltip-coloured text.
        QTest::addRow("Label3(%d) swatch", e.swatch)
            << "Label3" << e.swatch << twipRect(e.swatchLeft, 4080, 255, 255) << QString() << -1.0 << false
            << (e.swatch == 5 ? tip() : defaultText()) << e.colour << e.colour;
        // The names are 8.25 points with green text on blue, and `labels` also checks their
        // tooltip.
        QTest::addRow("Label5(%d) %s", e.name, e.caption)
            << "Label5" << e.name << twipRect(e.nameLeft, 4080, 1095, 255) << e.caption << 8.25 << false << kGreen
            << kBlue << kBlue;
    }
}

void TestFingerChart::labels()
{
    QFETCH(QString, array);
    QFETCH(int, index);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(QColor, text);
    QFETCH(QColor, homeRow);
    QFETCH(QColor, fingering);

    // Each row opens the chart anew, since `init` built a new program for it.
    frmQuorFinger* f = openChart();
    QVERIFY(f);
    ui::Label* l = labelOf(f, array, index);
    QVERIFY(l);
    QCOMPARE(l->geometry(), place);
    QCOMPARE(l->caption(), caption);
    // A size of -1.0 marks labels whose font size is not checked.
    if (points > 0)
        QCOMPARE(l->font().pointSizeF(), points);
    QCOMPARE(l->font().bold(), bold);
    // Only the legend names carry this tooltip.
    if (array == QLatin1String("Label5"))
        QCOMPARE(l->toolTip(), QStringLiteral("zeigt den Fingersatz an"));
    // The caption's advance must leave at least 2 pixels of the label's width free.
    if (!caption.isEmpty())
        QVERIFY2(QFontMetrics(l->font()).horizontalAdvance(caption) <= l->width() - 2, "caption clipped");

    // The back colour must match the view's expected value, while the text colour must be the same
    // `text` in both views. `view` names which step failed.
    const auto check = [&](const QColor& back, const char* view) {
        QVERIFY2(l->backColor() == back, view);
        QVERIFY2(l->foreColor() == text, view);  // views change only back colours
    };
    // Home row on open, then F2 for the fingering view, then F1 back, so the last check shows that
    // returning restores every colour.
    CHECKED(check(homeRow, "home row on open"));
    CHECKED(pressKey(Qt::Key_F2));
    QCOMPARE(f->caption(), QStringLiteral("Fingersatz"));
    CHECKED(check(fingering, "fingering"));
    CHECKED(pressKey(Qt::Key_F1));
    QCOMPARE(f->caption(), QStringLiteral("Grundstellung der Finger"));
    CHECKED(check(homeRow, "home row again"));
}

void TestFingerChart::windowAsOpened()
{
    frmQuorFinger* f = openChart();
    QVERIFY(f);
    // `checkFrame` compares the caption, the size 9285 x 5625 and the kind of icon against the
    // chart's frame.
    CHECKED(checkFrame(*program_, *f, QStringLiteral("Grundstellung der Finger"), {9285, 5625}, WindowIcon::Own));
    QCOMPARE(f->backColor(), kBlue);

    // Its own icon: 32 x 32, drawn in a palette.
    const QIcon icon = f->subWindow()->windowIcon();
    // The window icon must offer 32 x 32. The resource image is checked separately: a `colorCount`
    // from 1 to 256 holds only for an indexed, palette-based image.
    QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
    const QImage drawn(QStringLiteral(":/auxiliary/finger/fingerchart-32.png"));
    QCOMPARE(drawn.size(), QSize(32, 32));
    QVERIFY(drawn.colorCount() > 0 && drawn.colorCount() <= 256);

    // Centred on the screen, counted from the workspace's corner.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QSizeF outer = f->outerSizeTwips();
    // Half the free space on each axis. For example, a screen 1024 pixels wide converted to twips,
    // minus the outer width, divided by two gives the left edge.
    QCOMPARE(f->positionTwips(), QPointF((ui::toTwips(screen.width()) - outer.width()) / 2,
                                         (ui::toTwips(screen.height()) - outer.height()) / 2));
    // The sub-window's pixel position must be the twip position converted with `px`, coordinate by
    // coordinate.
    QCOMPARE(f->subWindow()->pos(), QPoint(px(f->positionTwips().x()), px(f->positionTwips().y())));

    const struct {
        ui::CommandButton* button;
        QRect place;
        QString caption;
        bool bold;
    } buttons[] = {
        {f->cmdGrundstellung, twipRect(360, 4800, 1455, 495), QStringLiteral("&Grundstellung (F1)"), false},
        {f->cmdFingersatz, twipRect(2040, 4800, 1455, 495), QStringLiteral("&Fingersatz (F2)"), false},
        {f->Command1, twipRect(7320, 4800, 1575, 495), QStringLiteral("&Schliessen (F3)"), true},
    };
    // All three buttons are 8.25 points and only `Command1` is bold. Each caption, without its
    // '&', must leave 4 pixels of the button's width free.
    for (const auto& b : buttons) {
        QCOMPARE(b.button->geometry(), b.place);
        QCOMPARE(b.button->caption(), b.caption);
        QCOMPARE(b.button->font().bold(), b.bold);
        QCOMPARE(b.button->font().pointSizeF(), 8.25);
        QVERIFY2(QFontMetrics(b.button->font()).horizontalAdvance(QString(b.caption).remove(u'&'))
                     <= b.button->width() - 4,
                 qPrintable(b.caption));
    }
    // `Command1` is both the default button and first in the tab order, and it holds the focus as
    // the chart opens.
    QCOMPARE(f->defaultButton(), f->Command1);
    QCOMPARE(f->tabOrder(),
             (QList<QWidget*>{f->Command1->widget(), f->cmdGrundstellung->widget(), f->cmdFingersatz->widget()}));
    QCOMPARE(focused(), f->Command1->widget());
    // Only the buttons take the focus: Tab skips the disabled one and comes round again.
    CHECKED(pressKey(Qt::Key_Tab));
    // `cmdGrundstellung` is disabled in the home-row view, so Tab from `Command1` skips it; the
    // next Tab wraps round to `Command1`.
    QCOMPARE(focused(), f->cmdFingersatz->widget());
    CHECKED(pressKey(Qt::Key_Tab));
    QCOMPARE(focused(), f->Command1->widget());

    // The item for the home-row view is marked off, matching its disabled button as opened.
    // Separators show as "-", and keys are in brackets.
    QCOMPARE(menuLayout(*f), (QStringList{QStringLiteral("Grundstellung und &Fingersatz"),
                                          QStringLiteral("  &Grundstellung der Finger [F1] off"),
                                          QStringLiteral("  -"), QStringLiteral("  &Fingersatz [F2]"),
                                          QStringLiteral("  -"), QStringLiteral("  &Schliessen [F3]")}));
    // While the chart is active, the main window shows the chart's menus, headed by `mnuFinger`.
    QCOMPARE(f->mnuFinger, f->menus().first());
    QVERIFY(f->TrennlinieFingersatz->isSeparator() && f->TrennlinieGrundFingersatz->isSeparator());
    QCOMPARE(program_->main()->currentMenus(), f->menus());
}

// Keystrokes and clicks on the open chart, and the view they leave it in.
void TestFingerChart::views_data()
{
    // `script` is a semicolon-separated list of steps for `ACT`; `fingering` is the view expected
    // afterwards.
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("fingering");
    QTest::addRow("as opened") << "" << false;
    QTest::addRow("F2") << "F2" << true;
    QTest::addRow("F2 F1") << "F2; F1" << false;
    // In the home-row view, F1 reaches a disabled command, so nothing changes.
    QTest::addRow("F1 while home row does nothing") << "F1" << false;
    QTest::addRow("F2 twice stays") << "F2; F2" << true;
    QTest::addRow("Alt+F button") << "Alt+F" << true;
    QTest::addRow("Alt+F, Alt+G buttons") << "Alt+F; Alt+G" << false;
    // Alt+G names the disabled `cmdGrundstellung` button and changes nothing.
    QTest::addRow("Alt+G while disabled") << "Alt+G" << false;
    // From `Command1`, Tab skips the disabled button and lands on `cmdFingersatz`, so Enter
    // presses it.
    QTest::addRow("Tab Enter") << "Tab; Enter" << true;
    // Space presses `cmdFingersatz`, which then turns off. Enter goes to whichever enabled button
    // now holds the focus, and that brings back the home row.
    QTest::addRow("Tab Space, Enter on the next") << "Tab; Space; Enter" << false;
    QTest::addRow("click Fingersatz") << "click Fingersatz" << true;
    QTest::addRow("click Fingersatz, Grundstellung") << "click Fingersatz; click Grundstellung" << false;
    QTest::addRow("menu items") << "menu Fingersatz; menu Grundstellung; menu Fingersatz" << true;
    QTest::addRow("handlers twice") << "cmdFingersatz_Click; cmdFingersatz_Click" << true;
}

void TestFingerChart::views()
{
    QFETCH(QString, script);
    QFETCH(bool, fingering);
    frmQuorFinger* f = openChart();
    QVERIFY(f);
    // Runs each step against the names from `chartActions`; the empty script of "as opened" does
    // nothing.
    ACT(chartActions(f), script);
    // Buttons pressed from the keyboard click after a short animation; none of them closes.
    const QString caption = fingering ? QStringLiteral("Fingersatz") : QStringLiteral("Grundstellung der Finger");
    // `QPointer` turns null if the chart is deleted, so a step that wrongly closes it fails the
    // wait instead of reading a freed form.
    const QPointer<frmQuorFinger> open = f;
    QTRY_VERIFY(open && chart() == f && f->caption() == caption);
    QCOMPARE(f->subWindow()->windowTitle(), f->caption());
    // The two view commands are always set opposite each other: the one for the current view is
    // off, on the button and in the menu alike.
    QCOMPARE(f->cmdGrundstellung->isEnabled(), fingering);
    QCOMPARE(f->mnuGrundstellung->isEnabled(), fingering);
    QCOMPARE(f->cmdFingersatz->isEnabled(), !fingering);
    QCOMPARE(f->mnuFingersatz->isEnabled(), !fingering);
    QVERIFY(f->Command1->isEnabled() && f->mnuSchliessen->isEnabled());
    // G is an index-finger key outside the home row, white until the fingering view. F is a home
    // key, so it is red in both views.
    QCOMPARE(f->Label1(4)->backColor(), fingering ? kRed : kWhite);  // G
    QCOMPARE(f->Label1(3)->backColor(), kRed);                       // F
    QCOMPARE(f->Label2(7)->backColor(), fingering ? kGreen : kWhite);
    // The focus is never left on a disabled button, so Enter always does something sensible.
    QVERIFY(focused() && focused()->isEnabled());
    // The focus must stay inside the chart rather than return to the lesson window.
    QCOMPARE(focused()->parentWidget(), f);
}

// Every way of closing: the chart goes, the lesson window stays as it was, nothing else opens.
void TestFingerChart::close_data() { addWaysOut(kChart, LeadsTo::Nothing); }

void TestFingerChart::close()
{
    QFETCH(QString, script);
    // Typing first moves the lesson away from its starting state, so the checks after the close
    // show it was left untouched. The "x" is expected in `Text1(2)`.
    CHECKED(typeText(QStringLiteral("fjx")));
    const QString lessonCaption = lesson_->caption();
    const QString errors = lesson_->lblFehler->caption();
    frmQuorFinger* f = openChart();
    QVERIFY(f);
    QPointer<frmQuorFinger> gone = f;
    ACT(chartActions(f), script);
    // Two waits: `chart()` turns null once the form is no longer registered, and `gone` turns null
    // once the object is deleted, which may come later.
    QTRY_VERIFY(!chart());
    QTRY_VERIFY(gone.isNull());
    // Only the lesson window is left in the workspace, so the close opened nothing in the chart's
    // place.
    QCOMPARE(testsupport::workspace(program_->main())->subWindowList().size(), 1);
    QCOMPARE(program_->lessonWindow(2), lesson_);
    QCOMPARE(lesson_->caption(), lessonCaption);
    QCOMPARE(lesson_->lblFehler->caption(), errors);
    QCOMPARE(lesson_->Text1(2)->text(), QStringLiteral("x"));
    // Polled because the lesson's menus come back only once it is active again.
    QTRY_COMPARE(program_->main()->currentMenus(), lesson_->menus());
}

// Alt+F belongs to the button "&Fingersatz (F2)" and to the menu title; the button wins while it can
// be pressed, and once it is disabled Alt+F opens the menu.
void TestFingerChart::accessKeyFOpensMenuOnceButtonIsOff()
{
    frmQuorFinger* f = openChart();
    QVERIFY(f);
    // Three rounds show that Alt+F goes to the button each time it is enabled again, with no popup
    // opened.
    for (int round = 0; round < 3; ++round) {
        CHECKED(pressKey(Qt::Key_F, Qt::AltModifier));
        QCOMPARE(f->caption(), QStringLiteral("Fingersatz"));
        QVERIFY(!QApplication::activePopupWidget());
        CHECKED(pressKey(Qt::Key_F1));
        QCOMPARE(f->caption(), QStringLiteral("Grundstellung der Finger"));
    }
    // F2 disables `cmdFingersatz`, so the next Alt+F falls to the menu title instead.
    CHECKED(pressKey(Qt::Key_F2));
    CHECKED(pressKey(Qt::Key_F, Qt::AltModifier));
    QTRY_COMPARE(QApplication::activePopupWidget(), f->mnuFinger);
    // Choosing the item by its access key closes the popup and brings back the home row.
    QTest::keyClick(f->mnuFinger, Qt::Key_G);  // "&Grundstellung der Finger"
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(f->caption(), QStringLiteral("Grundstellung der Finger"));
}

void TestFingerChart::showWhileOpenKeepsViewReopenStartsAfresh()
{
    frmQuorFinger* f = openChart();
    QVERIFY(f);
    CHECKED(pressKey(Qt::Key_F2));
    // Back to the lesson window; its F3 only brings the chart forward.
    program_->main()->activate(lesson_->subWindow());
    QTRY_COMPARE(program_->main()->activeForm(), lesson_);
    QCOMPARE(program_->main()->currentMenus(), lesson_->menus());
    // With a lesson cell focused, the lesson window receives the F3 that `openChart` sends.
    lesson_->Text1(0)->setFocus();
    // The open chart is brought forward and keeps its fingering view; the workspace still holds
    // only two windows.
    QCOMPARE(openChart(), f);
    QCOMPARE(f->caption(), QStringLiteral("Fingersatz"));
    QVERIFY(!f->cmdFingersatz->isEnabled());
    QCOMPARE(testsupport::workspace(program_->main())->subWindowList().size(), 2);

    // In the chart, F3 closes it.
    CHECKED(pressKey(Qt::Key_F3));
    QTRY_VERIFY(!chart());
    QTRY_COMPARE(program_->main()->activeForm(), lesson_);
    lesson_->Text1(0)->setFocus();
    // Opened after a close, the chart starts in the home-row view with `Command1` focused,
    // whatever view it had before.
    frmQuorFinger* again = openChart();
    QVERIFY(again);
    QCOMPARE(again->caption(), QStringLiteral("Grundstellung der Finger"));
    QVERIFY(!again->cmdGrundstellung->isEnabled() && !again->mnuGrundstellung->isEnabled());
    QCOMPARE(again->Label1(4)->backColor(), kWhite);
    QTRY_COMPARE(focused(), again->Command1->widget());
}

// The chart opens beside the lesson window, leaves it as it was, and outlives it.
void TestFingerChart::besideLessonWithoutChangingIt()
{
    // Changes the lesson's state before the chart opens. The cells, caption, error label and
    // position are then recorded for comparison afterwards.
    lesson_->cmdZeilen(4)->click();
    CHECKED(typeText(QStringLiteral("xy ")));
    QStringList typed;
    for (int i = 0; i < lesson::kCells; ++i)
        typed << lesson_->Text1(i)->text();
    const QString caption = lesson_->caption();
    const QString errors = lesson_->lblFehler->caption();
    const QPoint where = lesson_->subWindow()->pos();
    // Both spies must stay at zero, showing that F1 and F2 never reach the lesson window's own
    // actions while the chart is active.
    QSignalSpy help(lesson_->mnuEin, &QAction::triggered);
    QSignalSpy keys(lesson_->mnuTastenEin, &QAction::triggered);

    frmQuorFinger* f = openChart();
    QVERIFY(f);
    // The lesson window stays registered and visible behind the chart.
    QCOMPARE(program_->lessonWindow(2), lesson_);
    QVERIFY(lesson_->subWindow()->isVisible());
    QCOMPARE(testsupport::workspace(program_->main())->subWindowList().size(), 2);
    QCOMPARE(program_->main()->currentMenus(), f->menus());
    // F1 and F2 belong to the chart now, not to the lesson window's help and key meanings.
    CHECKED(pressKey(Qt::Key_F1));
    CHECKED(pressKey(Qt::Key_F2));
    QCOMPARE(help.count(), 0);
    QCOMPARE(keys.count(), 0);
    QCOMPARE(f->caption(), QStringLiteral("Fingersatz"));

    QCOMPARE(lesson_->caption(), caption);
    QCOMPARE(lesson_->lblFehler->caption(), errors);
    QCOMPARE(lesson_->subWindow()->pos(), where);
    QVERIFY(lesson_->OptLektion_1(4)->value());
    for (int i = 0; i < lesson::kCells; ++i)
        QCOMPARE(lesson_->Text1(i)->text(), typed[i]);

    // Closing the lesson window leaves the chart; another lesson finds the same chart.
    lesson_->mnuBeenden->trigger();
    QTRY_VERIFY(!program_->lessonWindow(2));
    QCOMPARE(chart(), f);
    QCOMPARE(f->caption(), QStringLiteral("Fingersatz"));
    // Opening lesson 5 takes the focus to its first cell without closing the chart.
    LessonWindow* other = openLesson(5);
    QVERIFY(other);
    QCOMPARE(chart(), f);
    QTRY_COMPARE(focused(), other->Text1(0)->widget());
    // F3 from lesson 5 brings forward the same chart rather than a second one.
    QCOMPARE(openChart(), f);
    QCOMPARE(f->caption(), QStringLiteral("Fingersatz"));
    QCOMPARE(testsupport::workspace(program_->main())->subWindowList().size(), 2);
}

void TestFingerChart::lessonNineOpensWithCtrlF3()
{
    // Closes lesson 2 so that lesson 9 is the only lesson window.
    lesson_->mnuBeenden->trigger();
    QTRY_VERIFY(!program_->lessonWindow(2));
    LessonWindow* nine = openLesson(9);
    QVERIFY(nine);
    QTRY_COMPARE(focused(), nine->Text1(0)->widget());
    // Plain F3 in lesson 9 opens no chart; only Ctrl+F3 does.
    CHECKED(pressKey(Qt::Key_F3));
    QVERIFY(!chart());
    frmQuorFinger* f = openChart(Qt::ControlModifier);
    QVERIFY(f);
    // In the chart, F3 is its own close key.
    CHECKED(pressKey(Qt::Key_F3));
    QTRY_VERIFY(!chart());
    // Closing the chart leaves lesson 9 open.
    QVERIFY(program_->lessonWindow(9));
}

// What the learner sees: every caption fits, and each key keeps a black border, even where
// its colour is the window's own blue.
void TestFingerChart::captionsFitAndKeysStayMarked()
{
    frmQuorFinger* f = openChart();
    QVERIFY(f);
    // When the variable names a folder, grabs of the chart and the main window for each view are
    // saved there; otherwise nothing is written.
    const QString shots = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    // The home-row view is checked first, then F2 is pressed once to check the fingering view.
    for (bool fingering : {false, true}) {
        if (fingering)
            CHECKED(pressKey(Qt::Key_F2));
        const QImage img = f->grab().toImage();
        if (!shots.isEmpty()) {
            const char* view = fingering ? "fingering" : "homerow";
            img.save(QStringLiteral("%1/fingerchart-%2.png").arg(shots, view));
            program_->main()->grab().save(QStringLiteral("%1/program-%2.png").arg(shots, view));
        }
        // The grab may be scaled by the device pixel ratio, so widget points are multiplied before
        // reading a pixel. At ratio 2, the point (10, 5) reads pixel (20, 10).
        const qreal dpr = img.devicePixelRatio();
        const auto at = [&](QPoint p) { return img.pixelColor((QPointF(p) * dpr).toPoint()); };
        for (int i : {2, 7, 14, 4}) {  // D and K (blue), C (blue only when fingering), G
            const QRect r = f->Label1(i)->geometry();
            // The middle of the top edge and of the left edge must be border black, while a point
            // 3 in from the corner must show the key's own colour.
            QCOMPARE(at(r.topLeft() + QPoint(r.width() / 2, 0)), QColor(Qt::black));
            QCOMPARE(at(r.topLeft() + QPoint(0, r.height() / 2)), QColor(Qt::black));
            QCOMPARE(at(r.topLeft() + QPoint(3, 3)), f->Label1(i)->backColor());
        }
        // Letters that share their key's shade are outlined: pale S on yellow, black E on blue.
        const auto inkIn = [&](ui::Label* key, auto&& isInk) {
            int n = 0;
            const QRect r = key->geometry().adjusted(2, 2, -2, -2);
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    n += isInk(at({x, y})) ? 1 : 0;
            return n;
        };
        // `Label1(1)` is S, on yellow in both views. More than 20 dark pixels show that its
        // outline stands out.
        QVERIFY(inkIn(f->Label1(1), [](const QColor& c) { return c.lightness() < 80; }) > 20);
        if (fingering)
            QVERIFY(inkIn(f->Label1(24), [](const QColor& c) { return c.lightness() > 200; }) > 20);
        // The thumb swatch has a black border and a tooltip-coloured middle.
        const QRect swatch = f->Label3(5)->geometry();
        QCOMPARE(at(swatch.topLeft()), QColor(Qt::black));
        QCOMPARE(at(swatch.center()), tip());
    }
    // For every key, the caption's ink width and the font's line height must each leave 2 pixels
    // of the label free.
    for (int i = 0; i < frmQuorFinger::kKeys; ++i) {
        const QFontMetrics fm(f->Label1(i)->font());
        const QRect ink = fm.boundingRect(f->Label1(i)->caption());
        QVERIFY(ink.width() <= f->Label1(i)->width() - 2);
        QVERIFY(fm.height() <= f->Label1(i)->height() - 2);
    }
    // SPACE must be strictly narrower than its label.
    QVERIFY(QFontMetrics(f->Label2(0)->font()).horizontalAdvance(QStringLiteral("SPACE")) < f->Label2(0)->width());
}

QTEST_MAIN(TestFingerChart)
#include "tst_fingerchart.moc"
