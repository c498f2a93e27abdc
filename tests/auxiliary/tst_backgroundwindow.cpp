// The background window: its layout, thumbnails and shortcuts, the colour buttons, the learner's
// own picture file, and what it leaves in the main window.
#include "qtwidget.h"
#include "actionscript.h"
#include "testprogram.h"
#include "waysout.h"

#include "auxiliary/backgroundwindow.h"
#include "auxiliary/pictures.h"
#include "ui/commandbutton.h"
#include "ui/formnames.h"
#include "ui/frame.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/registry.h"
#include "ui/textbox.h"
#include "ui/twips.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using auxiliary::FormQuorBilder;
using namespace testsupport;
using ui::px;

namespace {

// The name the program and the registry know this window by: window() looks the open window up
// with it, and close_data builds the ways out from it.
const QString kWindow = forms::FormQuorBilder;

// Each value goes through px on its own, so a twip width of 735 becomes px(735) and is never
// worked out from two converted edges; the expected places below and the thumbnail size check use
// the same conversion.
QRect twipRect(int l, int t, int w, int h) { return {px(l), px(t), px(w), px(h)}; }

// A picture drawn small enough to compare cheaply, big enough to tell the 26 apart.
QImage fingerprint(const pictures::Picture& p)
{
    // A missing picture gives a null image, which builtInPicturesDiffer rejects for every built-in
    // picture.
    if (!p)
        return {};
    // Every picture is squeezed into the same 64 by 48 field whatever its own size, so any two
    // prints can be compared pixel for pixel with QImage's equality.
    QImage img(64, 48, QImage::Format_ARGB32_Premultiplied);
    // The transparent start makes the parts a picture leaves unpainted equal in every print,
    // instead of holding whatever the fresh image contained.
    img.fill(Qt::transparent);
    QPainter painter(&img);
    p->render(painter, QRectF(0, 0, 64, 48));
    return img;
}

// Renders each built-in picture once per test process: the static hash outlives the test
// functions, so the 26 prints are drawn on first use and reused by every later comparison.
QImage builtInPrint(int k)
{
    static QHash<int, QImage> prints;
    if (!prints.contains(k))
        prints.insert(k, fingerprint(auxiliary::builtInBackground(k)));
    return prints.value(k);
}

// The own picture file of these tests: a red field with a blue bar.
QImage ownImage()
{
    // 40 by 30 pixels, with rows 10 to 19 blue, so the bar is the middle third; shown() recognises
    // the own picture by this size at 96 dpi and by its print.
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(QColor(200, 30, 30));
    for (int y = 10; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            img.setPixelColor(x, y, QColor(20, 20, 220));
    return img;
}

}  // namespace

// Each test function gets a fresh program with lesson window 2 open, built in init and torn down
// in cleanup, so no choice carries over from one test to the next.
class TestBackgroundWindow : public QObject {
    Q_OBJECT
private slots:
    // Writes the own picture once for the whole case; "fehlt.png" and "fehlt.bmp" in the same
    // folder are never written, which is what makes them missing files.
    void initTestCase();
    void init();
    void cleanup();

    void builtInPicturesDiffer();
    void windowAsOpened();
    void controls_data();
    void controls();
    void pictureShortcuts_data();
    void pictureShortcuts();
    void colourButtons_data();
    void colourButtons();
    void focusOrder_data();
    void focusOrder();
    void choices_data();
    void choices();
    void ownPictureBoxes_data();
    void ownPictureBoxes();
    void close_data();
    void close();
    void openers_data();
    void openers();
    void thumbnailsDrawnOnce();
    void captionsFitUnderTheirThumbnails();

private:
    FormQuorBilder* window() const { return qobject_cast<FormQuorBilder*>(program_->form(kWindow)); }
    // Opens the window with the lesson window's menu item.
    FormQuorBilder* openFromLesson();
    // What the main window shows: "Bild k", "eigenes", "kein" or "anderes".
    QString shown() const;
    ActionScript actions(FormQuorBilder* f);

    std::unique_ptr<TestProgram> program_;
    lesson::LessonWindow* lesson_ = nullptr;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    QTemporaryDir dir_;
    QString ownFile_;
};

void TestBackgroundWindow::initTestCase()
{
    QVERIFY(dir_.isValid());
    ownFile_ = dir_.filePath(QStringLiteral("eigenes.png"));
    QVERIFY(ownImage().save(ownFile_));
}

void TestBackgroundWindow::init()
{
    // The scripted dialogs are made before the program and destroyed after it in cleanup, so they
    // exist for the program's whole life.
    dialogs_ = std::make_unique<ScriptedDialogs>();
    program_ = std::make_unique<TestProgram>();
    // Lesson 2 is the window whose menu opens the background window in openFromLesson and openers.
    lesson_ = program_->openLesson(2);
    QVERIFY(lesson_);
}

void TestBackgroundWindow::cleanup()
{
    // The program goes first, then the dialogs; lesson_ pointed into the program and is cleared so
    // nothing can use it afterwards.
    program_.reset();
    dialogs_.reset();
    lesson_ = nullptr;
}

FormQuorBilder* TestBackgroundWindow::openFromLesson()
{
    // If triggering opened nothing, f is null and the function returns null without failing here;
    // the callers' QVERIFY(f) stops the test then.
    lesson_->mnuBilderHintergrund->trigger();
    FormQuorBilder* f = window();
    // qWaitFor gives up after its default five seconds. qFail cannot leave the calling test
    // function, so the null return is what makes the caller's QVERIFY end it.
    if (f && !QTest::qWaitFor([&] { return program_->main()->activeForm() == f; })) {
        QTest::qFail("the background window did not become active", __FILE__, __LINE__);
        return nullptr;
    }
    return f;
}

QString TestBackgroundWindow::shown() const
{
    // The order of checks matters: no picture is "kein", then the 26 exact built-in prints, then
    // the own picture, and anything else is "anderes".
    const pictures::Picture p = program_->main()->Picture();
    if (!p)
        return QStringLiteral("kein");
    // Built-in pictures are drawn whole, whatever the machine's load: a print matches exactly.
    const QImage print = fingerprint(p);
    for (int k = 1; k <= FormQuorBilder::kPictures; ++k)
        if (print == builtInPrint(k))
            return QStringLiteral("Bild %1").arg(k);
    // The size must match before the print is compared: the own picture is 40 by 30, so a picture
    // whose 64 by 48 print happened to look the same but had another size still counts as
    // "anderes".
    if (p->logicalSize(96) == QSizeF(ownImage().size()) && print == fingerprint(pictures::rasterPicture(ownImage())))
        return QStringLiteral("eigenes");
    return QStringLiteral("anderes");
}

// The learner's actions in the window: "click Bild 3" (thumbnail), "menu Bild 3", "click Farbe 5",
// "own" / "own missing" / "own cancel" (the own-picture button, answered with the test file, a
// path to nothing, or Cancel, until its notice).
ActionScript TestBackgroundWindow::actions(FormQuorBilder* f)
{
    ActionScript script;
    // Each "Bild k" names both the thumbnail and the menu item, so a script reaches the same
    // picture as "click Bild k" or as "menu Bild k".
    for (int k = 1; k <= FormQuorBilder::kPictures; ++k)
        script.name(QStringLiteral("Bild %1").arg(k), f->Image1(k), f->mnuBild(k));
    // The 20 colour buttons, numbered 0 to 19 like Command1 and like the presets in
    // colourButtons_data.
    for (int i = 0; i < 20; ++i)
        script.name(QStringLiteral("Farbe %1").arg(i), f->Command1(i));
    script.name(QStringLiteral("Schliessen"), f->cmdSchliessen, f->mnuBild(FormQuorBilder::kMenuClose))
        .name(QStringLiteral("Menu"), f->mnuHintergrund);
    // An empty result lets the script go on; any text is taken as the reason the step failed, as
    // "own what?" for an unknown word.
    script.define(QStringLiteral("own"), [this, f](const QString& how) -> QString {
        if (!how.isEmpty() && how != QLatin1String("missing") && how != QLatin1String("cancel"))
            return QStringLiteral("own what?");
        // Only "missing" names a file that does not exist; a null QString is what answers the
        // input box with Cancel.
        dialogs_->inputs << (how.isEmpty()                     ? ownFile_
                             : how == QLatin1String("missing") ? dir_.filePath(QStringLiteral("fehlt.png"))
                                                               : QString());
        // Counting from the boxes already shown lets one script use "own" more than once: in "own;
        // own missing" the first step waits for 2 boxes and the second for 4.
        const size_t before = dialogs_->shown.size();
        QTest::mouseClick(f->cmdEigenesBild->widget(), Qt::LeftButton);
        // The file is read beside the window; the command ends with its notice.
        if (!QTest::qWaitFor([&] { return dialogs_->shown.size() == before + 2; }, 10000))
            return QStringLiteral("own: no notice");
        return {};
    });
    return script;
}

// The checks below tell pictures apart by their fingerprints.
void TestBackgroundWindow::builtInPicturesDiffer()
{
    for (int a = 1; a <= FormQuorBilder::kPictures; ++a) {
        // A null print would make every comparison pass between two missing pictures, so each must
        // exist; the inner loop then checks each of the 325 pairs once.
        QVERIFY(!builtInPrint(a).isNull());
        for (int b = a + 1; b <= FormQuorBilder::kPictures; ++b)
            QVERIFY2(builtInPrint(a) != builtInPrint(b), qPrintable(QStringLiteral("%1 %2").arg(a).arg(b)));
    }
    // The program starts with picture 6 in the main window, which the other tests take as the
    // state before any choice.
    QCOMPARE(shown(), QStringLiteral("Bild 6"));
}

void TestBackgroundWindow::windowAsOpened()
{
    // Taken before opening, to show that opening the background window leaves the lesson window's
    // caption as it was.
    const QString caption = lesson_->caption();
    FormQuorBilder* f = openFromLesson();
    QVERIFY(f);
    CHECKED(checkFrame(*program_, *f, QStringLiteral("Hintergrundbilder und Hintergrundfarben"), {5445, 7305},
                       WindowIcon::Program));
    QCOMPARE(f->backColor(), QApplication::palette().color(QPalette::Window));
    // Where the workspace puts a new window, not centred, and beside the lesson window.
    QCOMPARE(f->positionTwips(), QPointF());
    QCOMPARE(testsupport::workspace(program_->main())->subWindowList().size(), 2);
    QCOMPARE(program_->lessonWindow(2), lesson_);
    QCOMPARE(lesson_->caption(), caption);

    QCOMPARE(f->defaultButton(), nullptr);
    QTRY_COMPARE(focused(), f->Command1(0)->widget());
    QCOMPARE(program_->main()->currentMenus(), f->menus());
    QStringList menu{QStringLiteral("&Hintergrundbilder")};
    // Item k has Ctrl and the k-th letter: k = 1 gives Ctrl+A, k = 26 gives Ctrl+Z.
    for (int k = 1; k <= 26; ++k)
        menu << QStringLiteral("  Bild %1 [Ctrl+%2]").arg(k).arg(QChar(u'A' + k - 1));
    menu << QStringLiteral("  -") << QStringLiteral("  &Schliessen [F3]");
    QCOMPARE(menuLayout(*f), menu);
    QVERIFY(f->mnuBild(FormQuorBilder::kMenuSeparator)->isSeparator());
    QCOMPARE(f->mnuBild(FormQuorBilder::kMenuClose)->text(), QStringLiteral("&Schliessen"));
    // Opening changes nothing in the main window.
    QCOMPARE(shown(), QStringLiteral("Bild 6"));
}

void TestBackgroundWindow::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("bold");

    // Thumbnails sit in six columns 840 twips apart and rows 960 apart; each shortcut line
    // Label1(r) starts at 975 + 960 r, which is the bottom of its thumbnail row, 480 + 960 r +
    // 495.
    QTest::addRow("Label2(1)") << "Label2(1)" << twipRect(240, 120, 1575, 255)
                               << QStringLiteral("Hintergrundbilder:") << false;
    QTest::addRow("Label2(0)") << "Label2(0)" << twipRect(240, 5520, 5055, 255)
                               << QStringLiteral("Hintergrundfarben: Tabulator- oder Pfeiltasten  >  Entertaste")
                               << false;
    const char* const shortcuts[] = {
        "Ctrl+A          Ctrl+B          Ctrl+C         Ctrl+D         Ctrl+E         Ctrl+F",
        "Ctrl+G          Ctrl+H          Ctrl+I         Ctrl+J         Ctrl+K         Ctrl+L",
        "Ctrl+M          Ctrl+N         Ctrl+O         Ctrl+P         Ctrl+Q         Ctrl+R",
        "Ctrl+S          Ctrl+T          Ctrl+U         Ctrl+V         Ctrl+W         Ctrl+X",
        "Ctrl+Y          Ctrl+Z        ",
    };
    // The last row holds only Ctrl+Y and Ctrl+Z, so its label is 1695 twips wide instead of 5055.
    for (int r = 0; r <= 4; ++r)
        QTest::addRow("Label1(%d)", r) << QStringLiteral("Label1(%1)").arg(r)
                                       << twipRect(360, 975 + 960 * r, r == 4 ? 1695 : 5055, 255)
                                       << QString::fromLatin1(shortcuts[r]) << false;
    // Four lines of our font need a little more room than the three the layout planned for.
    QTest::addRow("Label3") << "Label3" << twipRect(2400, 5790, 3015, 780)
                            << QStringLiteral("W\u00e4hlen Sie zuerst die Hintergrundfarben, dann die "
                                              "Hintergrundbilder oder nur die Hintergrundfarben.")
                            << false;
    QTest::addRow("cmdEigenesBild") << "cmdEigenesBild" << twipRect(2280, 4320, 2775, 615)
                                    << QStringLiteral("Eigenes Hintergr&undbild") << true;
    QTest::addRow("cmdSchliessen") << "cmdSchliessen" << twipRect(3480, 6600, 1695, 495)
                                   << QStringLiteral("&Schliessen (F3)") << true;
    // Worked example: k = 26 gives (k - 1) % 6 = 1 and (k - 1) / 6 = 4, so the thumbnail stands at
    // 1080, 4320 twips.
    for (int k = 1; k <= 26; ++k)
        QTest::addRow("Image1(%d)", k) << QStringLiteral("Image1(%1)").arg(k)
                                       << twipRect(240 + 840 * ((k - 1) % 6), 480 + 960 * ((k - 1) / 6), 735, 495)
                                       << QString() << false;
    // Five colour buttons to a row: i = 19 gives column 4 and row 3, so the button stands at 1770,
    // 6960 twips.
    for (int i = 0; i < 20; ++i)
        QTest::addRow("Command1(%d)", i) << QStringLiteral("Command1(%1)").arg(i)
                                         << twipRect(270 + 375 * (i % 5), 5880 + 360 * (i / 5), 375, 195)
                                         << QString() << false;
    // The line is one pixel high whatever the conversion, so only its top and width go through px.
    QTest::addRow("Line1") << "Line1" << QRect(0, px(5280), px(5760), 1) << QString() << false;
}

void TestBackgroundWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    QFETCH(bool, bold);
    FormQuorBilder* f = openFromLesson();
    QVERIFY(f);
    // "Label1(3)" gives "3)", chopped to "3" and read as 3; a name without parentheses gives index
    // 0.
    const QString inParens = name.section(u'(', 1);
    const int index = inParens.isEmpty() ? 0 : inParens.chopped(1).toInt();
    // Any name not matched earlier falls through to Line1, so every row of controls_data must
    // spell its control as written here.
    QWidget* w = name.startsWith(QLatin1String("Label1(")) ? f->Label1(index)->widget()
        : name.startsWith(QLatin1String("Label2(")) ? f->Label2(index)->widget()
        : name.startsWith(QLatin1String("Image1(")) ? f->Image1(index)->widget()
        : name.startsWith(QLatin1String("Command1(")) ? f->Command1(index)->widget()
        : name == QLatin1String("Label3") ? f->Label3->widget()
        : name == QLatin1String("cmdEigenesBild") ? f->cmdEigenesBild->widget()
        : name == QLatin1String("cmdSchliessen") ? f->cmdSchliessen->widget()
                                                 : f->Line1->widget();
    QCOMPARE(w->geometry(), place);
    QVERIFY(w->isVisible());
    // Labels are checked by caption, both on the control and on the Qt label it draws with, and
    // must take no focus; buttons are checked by caption, weight and the 8.25 point size.
    if (auto* l = ui::controlOf<ui::Label>(w)) {
        QCOMPARE(l->caption(), caption);
        QCOMPARE(qtWidget<QLabel>(l)->text(), caption);
        QCOMPARE(w->focusPolicy(), Qt::NoFocus);
    } else if (auto* b = ui::controlOf<ui::CommandButton>(w)) {
        QCOMPARE(b->caption(), caption);
        QCOMPARE(b->font().bold(), bold);
        QCOMPARE(b->font().pointSizeF(), 8.25);
    } else {
        QCOMPARE(w->focusPolicy(), Qt::NoFocus);
    }
    // Each thumbnail must show the same picture that its number puts in the main window.
    if (name.startsWith(QLatin1String("Image1(")))
        QCOMPARE(fingerprint(f->Image1(index)->picture()), builtInPrint(index));
}

void TestBackgroundWindow::pictureShortcuts_data()
{
    QTest::addColumn<int>("k");
    for (int k = 1; k <= 26; ++k)
        QTest::addRow("Ctrl+%c is Bild %d", char('A' + k - 1), k) << k;
}

// Every letter reaches its picture with a real key press: Ctrl+W included, which the frame's
// window menu would otherwise claim for closing.
void TestBackgroundWindow::pictureShortcuts()
{
    QFETCH(int, k);
    // Qt warns about an ambiguous shortcut when one key sequence is bound twice, as Ctrl+W would
    // be with the frame's window menu; any such warning fails the row.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("[Aa]mbiguous")));
    // An unusual colour set before the key shows that choosing a picture leaves the main window's
    // colour alone.
    program_->main()->setBackColor(QColor(1, 2, 3));
    FormQuorBilder* f = openFromLesson();
    QVERIFY(f);
    QSignalSpy triggered(f->mnuBild(k), &QAction::triggered);
    CHECKED(pressKey(Qt::Key(Qt::Key_A + k - 1), Qt::ControlModifier));
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(f->mnuBild(k)->text(), QStringLiteral("Bild %1").arg(k));
    QCOMPARE(shown(), QStringLiteral("Bild %1").arg(k));
    QCOMPARE(program_->main()->BackColor(), QColor(1, 2, 3));
    // The chosen picture's item is disabled and every other item stays enabled, along with the
    // close item checked next.
    for (int j = 1; j <= 26; ++j)
        QCOMPARE(f->mnuBild(j)->isEnabled(), j != k);
    QVERIFY(f->mnuBild(FormQuorBilder::kMenuClose)->isEnabled());
    QCOMPARE(program_->form(kWindow), f);
    QCOMPARE(focused(), f->Command1(0)->widget());
}

void TestBackgroundWindow::colourButtons_data()
{
    QTest::addColumn<int>("i");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("script");
    // Entry i is the colour of Command1(i); colourButtons checks each button's own colour against
    // it before pressing.
    const QColor presets[20] = {{255, 255, 255}, {255, 255, 236}, {255, 255, 221}, {192, 192, 192},
                                {212, 208, 200}, {205, 205, 205}, {218, 218, 218}, {230, 230, 230},
                                {165, 208, 255}, {128, 255, 255}, {128, 255, 128}, {0, 160, 255},
                                {255, 0, 0},     {0, 255, 0},     {255, 255, 0},   {0, 255, 255},
                                {255, 0, 255},   {0, 150, 0},     {255, 161, 0},   {0, 0, 0}};
    for (int i = 0; i < 20; ++i)
        QTest::addRow("click %d", i) << i << presets[i] << QStringLiteral("click Farbe %1").arg(i);
    QTest::addRow("Enter on the first") << 0 << presets[0] << "focus Farbe 0; Enter";
    // The tab order starts at Command1(0), so seven Tabs from the first button reach button 7;
    // Right and Down move along the same order, as focusOrder shows.
    QTest::addRow("Tab to 7, Enter") << 7 << presets[7] << "Tab x7; focus Farbe 7; Enter";
    QTest::addRow("Tab to 19, Enter") << 19 << presets[19] << "Tab x19; focus Farbe 19; Enter";
    QTest::addRow("Right to 12, Enter") << 12 << presets[12] << "Right x12; focus Farbe 12; Enter";
    QTest::addRow("Down to 16, Enter") << 16 << presets[16] << "Down x16; focus Farbe 16; Enter";
    QTest::addRow("Down to 3, Space") << 3 << presets[3] << "Down x3; focus Farbe 3; Space";
}

// A colour button removes the picture and fills the main window with its colour, whichever
// picture item was disabled before.
void TestBackgroundWindow::colourButtons()
{
    QFETCH(int, i);
    QFETCH(QColor, colour);
    QFETCH(QString, script);
    FormQuorBilder* f = openFromLesson();
    QVERIFY(f);
    QCOMPARE(f->Command1(i)->backColor(), colour);
    QCOMPARE(f->Command1(i)->caption(), QString());
    // Ctrl+B first chooses picture 2 and disables its item, so the colour step has a disabled item
    // to enable again.
    CHECKED(pressKey(Qt::Key_B, Qt::ControlModifier));
    QVERIFY(!f->mnuBild(2)->isEnabled());
    QCOMPARE(focused(), f->Command1(0)->widget());

    ACT(actions(f), script);
    // QTRY because the main window may take a moment to drop the picture after the colour button.
    QTRY_COMPARE(shown(), QStringLiteral("kein"));
    QCOMPARE(program_->main()->BackColor(), colour);
    for (int k = 1; k <= 26; ++k)
        QVERIFY(f->mnuBild(k)->isEnabled());
    QCOMPARE(program_->form(kWindow), f);
}

void TestBackgroundWindow::focusOrder_data()
{
    QTest::addColumn<Qt::Key>("forward");
    QTest::addColumn<Qt::Key>("backward");
    QTest::addRow("Tab") << Qt::Key_Tab << Qt::Key_Backtab;
    QTest::addRow("Right, Left") << Qt::Key_Right << Qt::Key_Left;
    QTest::addRow("Down, Up") << Qt::Key_Down << Qt::Key_Up;
}

// The colour buttons, then "Schliessen", then "Eigenes Hintergrundbild", and round again.
void TestBackgroundWindow::focusOrder()
{
    QFETCH(Qt::Key, forward);
    QFETCH(Qt::Key, backward);
    FormQuorBilder* f = openFromLesson();
    QVERIFY(f);
    QList<QWidget*> order;
    for (int i = 0; i < 20; ++i)
        order << f->Command1(i)->widget();
    order << f->cmdSchliessen->widget() << f->cmdEigenesBild->widget();
    QCOMPARE(f->tabOrder(), order);
    QTRY_COMPARE(focused(), order[0]);
    // Presses 1 to 21 reach the buttons in turn, and the 22nd wraps to order[0] through n %
    // order.size().
    for (int n = 1; n <= order.size(); ++n) {
        CHECKED(pressKey(forward));
        QCOMPARE(focused(), order[n % order.size()]);
    }
    // Going back from Command1(0), the first backward key reaches cmdEigenesBild at index 21 and
    // the last lands on order[0] again.
    for (qsizetype n = order.size() - 1; n >= 0; --n) {
        CHECKED(pressKey(backward));
        QCOMPARE(focused(), order[n]);
    }
    // Moving focus alone chooses nothing: the start picture and the open window remain.
    QCOMPARE(shown(), QStringLiteral("Bild 6"));
    QCOMPARE(program_->form(kWindow), f);
}

void TestBackgroundWindow::choices_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QColor>("back");  // invalid: the workspace colour the program starts with
    QTest::addColumn<int>("disabled");  // the one disabled item, 0 for none

    // An invalid colour stands for "unchanged": choices then expects the colour the main window
    // had before the window opened.
    const QColor none;
    // Ctrl+C picks picture 3 and Ctrl+F picture 6, the one already shown at the start, which still
    // counts as a choice and disables item 6.
    QTest::addRow("picture 6 is the start picture") << "Ctrl+C; Ctrl+F" << "Bild 6" << none << 6;
    QTest::addRow("thumbnail") << "click Bild 14" << "Bild 14" << none << 14;
    QTest::addRow("menu item") << "menu Bild 25" << "Bild 25" << none << 25;
    // Ctrl+G disables item 7; Farbe 11 then shows no picture with the colour 0, 160, 255 and
    // enables every item.
    QTest::addRow("colour after picture") << "Ctrl+G; click Farbe 11" << "kein" << QColor(0, 160, 255)
                                          << 0;
    QTest::addRow("picture after colour keeps it") << "click Farbe 14; click Bild 9" << "Bild 9"
                                                   << QColor(255, 255, 0) << 9;
    QTest::addRow("disabled item's thumbnail applies again")
        << "Ctrl+E; own; click Bild 5" << "Bild 5" << none << 5;
    // Ctrl+E chooses picture 5 and disables its item; the own picture keeps item 5 disabled, so
    // the second Ctrl+E finds it disabled and the own picture stays.
    QTest::addRow("Ctrl of the disabled item does nothing")
        << "Ctrl+E; own; Ctrl+E" << "eigenes" << none << 5;
    QTest::addRow("own picture keeps the disabled item") << "click Farbe 2; Ctrl+X; own" << "eigenes"
                                                         << QColor(255, 255, 221) << 24;
    QTest::addRow("colour after own picture enables all")
        << "Ctrl+X; own; click Farbe 19" << "kein" << QColor(0, 0, 0) << 0;
    QTest::addRow("picture after own picture") << "Ctrl+X; own; Ctrl+Y" << "Bild 25" << none << 25;
    // Cancel takes the picture away but leaves Farbe 9's colour and item 1 still disabled.
    QTest::addRow("Cancel removes the picture, keeps the colour")
        << "click Farbe 9; Ctrl+A; own cancel" << "kein" << QColor(128, 255, 255) << 1;
    QTest::addRow("missing file changes nothing")
        << "Ctrl+Z; own missing" << "Bild 26" << none << 26;
    // Without an earlier picture choice no item is disabled; the missing file then leaves the own
    // picture in place.
    QTest::addRow("missing file after own picture") << "own; own missing" << "eigenes" << none << 0;
    QTest::addRow("two pictures, the last disabled") << "Ctrl+A; Ctrl+B" << "Bild 2" << none << 2;
}

void TestBackgroundWindow::choices()
{
    QFETCH(QString, steps);
    QFETCH(QString, picture);
    QFETCH(QColor, back);
    QFETCH(int, disabled);
    // Read before the window opens, as the start colour that an invalid "back" stands for.
    const QColor startColour = program_->main()->BackColor();
    FormQuorBilder* f = openFromLesson();
    QVERIFY(f);
    ActionScript script = actions(f);
    script.afterEachStep([&]() -> QString {
        // A modal box would leave the window inactive; the learner's next key goes to it again.
        program_->main()->activateWindow();
        program_->main()->activate(f->subWindow());
        f->Command1(0)->setFocus();
        return {};
    });
    ACT(script, steps);
    QCOMPARE(shown(), picture);
    // Shown at the end of the script, after every step and the refocusing between them.
    QCOMPARE(program_->main()->BackColor(), back.isValid() ? back : startColour);
    for (int k = 1; k <= 26; ++k)
        QCOMPARE(f->mnuBild(k)->isEnabled(), k != disabled);
    QCOMPARE(program_->form(kWindow), f);
}

void TestBackgroundWindow::ownPictureBoxes_data()
{
    QTest::addColumn<QString>("answer");  // "file", "cancel", "missing", "default", "directory"
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("byKey");
    QTest::addRow("own file, Alt+U") << "file" << "eigenes" << true;
    QTest::addRow("own file, click") << "file" << "eigenes" << false;
    QTest::addRow("Cancel") << "cancel" << "kein" << false;
    QTest::addRow("missing file") << "missing" << "Bild 6" << true;
    QTest::addRow("the default path as offered") << "default" << "Bild 6" << false;
    QTest::addRow("a directory") << "directory" << "Bild 6" << false;
}

// One input box with the exact prompt, title and default, then always the same notice.
void TestBackgroundWindow::ownPictureBoxes()
{
    QFETCH(QString, answer);
    QFETCH(QString, picture);
    QFETCH(bool, byKey);
    const QColor colour = program_->main()->BackColor();
    FormQuorBilder* f = openFromLesson();
    QVERIFY(f);
    // "default" answers with the path the box itself offers, which names no file here, and
    // "directory" gives a folder; both leave the start picture.
    dialogs_->inputs << (answer == QLatin1String("file")      ? ownFile_
                         : answer == QLatin1String("missing")   ? dir_.filePath(QStringLiteral("fehlt.bmp"))
                         : answer == QLatin1String("default")   ? FormQuorBilder::OwnPictureDefault()
                         : answer == QLatin1String("directory") ? dir_.path()
                                                                : QString());
    // Alt+U is the shortcut from the underlined letter of "Eigenes Hintergr&undbild".
    if (byKey)
        CHECKED(pressKey(Qt::Key_U, Qt::AltModifier));
    else
        QTest::mouseClick(f->cmdEigenesBild->widget(), Qt::LeftButton);

    // Exactly two boxes for every answer, Cancel included: the input box, then the notice.
    QTRY_COMPARE(dialogs_->shown.size(), size_t(2));
    // The input box carries no message box style; only the notice after it has one.
    QVERIFY(!dialogs_->shown[0].style);
    QCOMPARE(dialogs_->shown[0].text, QStringLiteral("Geben Sie bitte den genauen Pfad eines Bildes ein,\r\n"
                                                     "mit umgekehrten Schr\u00e4gstrichen und Dateiendung "
                                                     "(bmp, wmf, jpg, ico) usw., wie Beispiel"));
    QCOMPARE(dialogs_->shown[0].title, QStringLiteral("Pfad (Adresse) des Bildes"));
    // The same default is offered on every opening, whatever the machine's own paths.
    QCOMPARE(dialogs_->shown[0].defaultText,
             QStringLiteral("C:\\Programme\\Microsoft Office\\MEDIA\\CAGCAT10\\J0090386.wmf"));
    QCOMPARE(dialogs_->shown[1].text, QStringLiteral("Wenn das Bild nicht angezeigt wird, k\u00f6nnte die\r\n"
                                                     "Adresse falsch sein, sonst ist es ok."));
    QCOMPARE(dialogs_->shown[1].style, ui::MsgBoxStyles(ui::MsgBoxStyle::OKOnly));
    QCOMPARE(dialogs_->shown[1].title, QString());
    // Whatever the answer, the main window's colour stays and no picture item is left disabled.
    QCOMPARE(shown(), picture);
    QCOMPARE(program_->main()->BackColor(), colour);
    for (int k = 1; k <= 26; ++k)
        QVERIFY(f->mnuBild(k)->isEnabled());
}

// Each row gives one way of closing the window as a script, for close() to run in turn.
void TestBackgroundWindow::close_data() { addWaysOut(kWindow, LeadsTo::Nothing); }

// Closing keeps what was chosen and shows nothing else; the next opening starts afresh.
void TestBackgroundWindow::close()
{
    QFETCH(QString, script);
    // Typed into the lesson window before opening, so the check on Text1(1) below shows what the
    // lesson's text holds after the close.
    CHECKED(typeText(QStringLiteral("fx")));
    FormQuorBilder* f = openFromLesson();
    QVERIFY(f);
    // Farbe 13 sets the colour 0, 255, 0 and Ctrl+Q, the 17th letter, picture 17: the pair the
    // checks after closing expect to remain.
    ACT(actions(f), QStringLiteral("click Farbe 13; Ctrl+Q"));
    // QPointer becomes null when the window is deleted, which is how the close is seen without
    // touching a deleted object.
    QPointer<FormQuorBilder> gone = f;
    f->Command1(0)->setFocus();  // where the Tab round to Schliessen starts
    ACT(actions(f), script);

    QTRY_VERIFY(gone.isNull());
    QVERIFY(!window());
    QCOMPARE(testsupport::workspace(program_->main())->subWindowList().size(), 1);
    QCOMPARE(program_->lessonWindow(2), lesson_);
    // The lesson text must hold this after closing, so whatever the close script pressed left the
    // lesson's text as checked.
    QCOMPARE(lesson_->Text1(1)->text(), QStringLiteral("x"));
    QCOMPARE(shown(), QStringLiteral("Bild 17"));
    QCOMPARE(program_->main()->BackColor(), QColor(0, 255, 0));

    // The lesson window must be the active form again before the window is opened a second time
    // from its menu.
    QTRY_COMPARE(program_->main()->activeForm(), lesson_);
    // Without a window system a closed menu leaves no window active, and the bar may pop the
    // lesson's menu up again when it gets it back; a window manager does neither.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    program_->main()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(program_->main()));
    // A fresh window: all 26 items enabled and focus on the first colour button, though the main
    // window keeps picture 17 and its colour.
    FormQuorBilder* again = openFromLesson();
    QVERIFY(again);
    for (int k = 1; k <= 26; ++k)
        QVERIFY(again->mnuBild(k)->isEnabled());
    QTRY_COMPARE(focused(), again->Command1(0)->widget());
    QCOMPARE(shown(), QStringLiteral("Bild 17"));
    QCOMPARE(program_->main()->BackColor(), QColor(0, 255, 0));
}

void TestBackgroundWindow::openers_data()
{
    QTest::addColumn<QString>("from");
    QTest::addRow("lesson window 2, menu item") << "lesson";
    QTest::addRow("lesson window 2, Alt+G, G") << "lesson keys";
    QTest::addRow("main window, no child open, Alt+G, G") << "main";
    QTest::addRow("again while open") << "again";
}

void TestBackgroundWindow::openers()
{
    QFETCH(QString, from);
    if (from == QLatin1String("main")) {
        // With the lesson unloaded the main window's own menus return, and its Hintergrund menu
        // opens the background window directly.
        lesson_->Unload();
        QTRY_VERIFY(!program_->lessonWindow(2));
        QTRY_COMPARE(program_->main()->currentMenus(), program_->main()->ownMenus());
        QTest::keyClick(program_->main(), Qt::Key_G, Qt::AltModifier);
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QCOMPARE(menu, program_->main()->mnuHintergrund);
        QTest::keyClick(menu, Qt::Key_G);
        QVERIFY(window());
        // Only the background window is open in the workspace, the lesson having been unloaded.
        QCOMPARE(testsupport::workspace(program_->main())->subWindowList().size(), 1);
        QTRY_COMPARE(focused(), window()->Command1(0)->widget());
        return;
    }
    FormQuorBilder* f = nullptr;
    if (from == QLatin1String("lesson keys")) {
        CHECKED(pressKey(Qt::Key_G, Qt::AltModifier));  // "Hinter&grund"
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QCOMPARE(menu, lesson_->mnuHintergrund);
        QTest::keyClick(menu, Qt::Key_G);  // "Hinter&grundbilder"
        f = window();
        QVERIFY(f);
        QTRY_COMPARE(program_->main()->activeForm(), f);
        QTRY_COMPARE(focused(), f->Command1(0)->widget());
    } else {
        f = openFromLesson();
    }
    QVERIFY(f);
    // Opening again while the window is open returns the same window and keeps its state: item 4
    // stays disabled after Ctrl+D, unlike a close and reopen.
    if (from == QLatin1String("again")) {
        ACT(actions(f), QStringLiteral("Ctrl+D"));
        program_->main()->activate(lesson_->subWindow());
        QTRY_COMPARE(program_->main()->activeForm(), lesson_);
        lesson_->Text1(0)->setFocus();
        QCOMPARE(openFromLesson(), f);
        QVERIFY(!f->mnuBild(4)->isEnabled());
        QCOMPARE(shown(), QStringLiteral("Bild 4"));
    }
    // Two windows in every case except "main": the lesson window stays open and visible beside the
    // background window.
    QCOMPARE(testsupport::workspace(program_->main())->subWindowList().size(), 2);
    QCOMPARE(program_->main()->activeForm(), f);
    QVERIFY(lesson_->subWindow()->isVisible());
}

// Each thumbnail is drawn into a pixmap once and shows its picture; repainting only copies it.
void TestBackgroundWindow::thumbnailsDrawnOnce()
{
    FormQuorBilder* f = openFromLesson();
    QVERIFY(f);
    // A grab of the whole window, compared after a repaint to show that nothing drawn has changed.
    const QImage first = f->grab().toImage();
    QList<qint64> keys;
    for (int k = 1; k <= 26; ++k) {
        const QPixmap pm = f->Image1(k)->pixmap();
        QVERIFY(!pm.isNull());
        QCOMPARE(pm.deviceIndependentSize(), QSizeF(px(735), px(495)));
        // A QPixmap's cache key changes when the pixmap is replaced or redrawn, so keys kept here
        // and compared after update() show the thumbnails were not drawn again.
        keys << pm.cacheKey();
        // Not an empty field: a picture has many shades.
        const QImage img = pm.toImage();
        QSet<QRgb> shades;
        // Every second pixel in each direction is enough to count shades; more than 8 rules out an
        // empty or single-coloured field.
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2)
                shades.insert(img.pixel(x, y));
        QVERIFY2(shades.size() > 8, qPrintable(QString::number(k)));
    }
    f->update();
    QCOMPARE(f->grab().toImage(), first);
    for (int k = 1; k <= 26; ++k)
        QCOMPARE(f->Image1(k)->pixmap().cacheKey(), keys[k - 1]);
}

// Every caption shows whole, and each shortcut stands under its own thumbnail.
void TestBackgroundWindow::captionsFitUnderTheirThumbnails()
{
    FormQuorBilder* f = openFromLesson();
    QVERIFY(f);
    // Only when the variable names a folder are the two screenshots saved there; without it the
    // test only checks.
    const QString shots = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (!shots.isEmpty()) {
        f->grab().save(QStringLiteral("%1/background-window.png").arg(shots));
        program_->main()->grab().save(QStringLiteral("%1/background-window-program.png").arg(shots));
    }
    for (int r = 0; r <= 4; ++r) {
        const ui::Label* l = f->Label1(r);
        const QFontMetricsF fm(l->font());
        const QString caption = l->caption();
        // Trimmed because the last row's caption ends in spaces, which would count towards the
        // width though nothing shows.
        QVERIFY(fm.horizontalAdvance(caption.trimmed()) <= l->width());
        QVERIFY(fm.height() <= l->height());
        for (int j = 0; j < (r == 4 ? 2 : 6); ++j) {
            // Entry j of row r is the letter 6 r + j: r = 4 and j = 1 give Ctrl+Z, over thumbnail
            // 26.
            const QString entry = QStringLiteral("Ctrl+%1").arg(QChar(u'A' + 6 * r + j));
            const qsizetype at = caption.indexOf(entry);
            // The entry's middle is the label's left edge plus the width of the text before it
            // plus half its own width, measured in the label's font.
            const double middle = l->x() + fm.horizontalAdvance(caption.left(at)) + fm.horizontalAdvance(entry) / 2;
            const double thumb = QRectF(f->Image1(6 * r + j + 1)->geometry()).center().x();
            // Six pixels either side of the thumbnail's centre still counts as under it.
            QVERIFY2(qAbs(middle - thumb) <= 6, qPrintable(QStringLiteral("%1 at %2, thumbnail at %3")
                                                                .arg(entry).arg(middle).arg(thumb)));
        }
    }
    for (const ui::Label* l : {f->Label2(0), f->Label2(1)})
        QVERIFY(QFontMetricsF(l->font()).horizontalAdvance(l->caption()) <= l->width());
    // A tall rectangle of 1000 lets the wrapped text take the height it needs; only then is that
    // height checked against the label's.
    const QRectF hint = QFontMetricsF(f->Label3->font())
                            .boundingRect(QRectF(0, 0, f->Label3->width(), 1000), Qt::TextWordWrap, f->Label3->caption());
    QVERIFY(hint.height() <= f->Label3->height());
    QVERIFY(f->Label3->geometry().bottom() < f->cmdSchliessen->geometry().top());
    QVERIFY(f->Label3->geometry().top() > f->Label2(0)->geometry().bottom());
    for (const ui::CommandButton* b : {f->cmdEigenesBild, f->cmdSchliessen})
        QVERIFY(QFontMetricsF(b->font()).horizontalAdvance(b->caption().remove(u'&')) <= b->width() - 6);
}

QTEST_MAIN(TestBackgroundWindow)
#include "tst_backgroundwindow.moc"
