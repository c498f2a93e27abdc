// The main window: start, menus, the exit question, the close box, the background.
#include "actionscript.h"
#include "testprogram.h"

#include "app/program.h"
#include "auxiliary/pictures.h"
#include "backgrounds/backgrounds.h"
#include "ui/formnames.h"
#include "ui/optionbutton.h"
#include "ui/registry.h"
#include "ui/syscolor.h"
#include "ui/textbox.h"
#include "ui/twips.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

using namespace testsupport;

namespace {

// The program as main() builds and starts it, maximised, not resized by the test program.
class StartedProgram {
public:
    // Starts the program the way main() does. A failed activation is recorded with qFail while the
    // constructor goes on.
    StartedProgram() : main_(app::createProgram())
    {
        app::start(*main_);
        main_->activateWindow();  // without a window manager nobody else does
        if (!QTest::qWaitForWindowActive(main_.get()))
            QTest::qFail("the main window did not become active", __FILE__, __LINE__);
    }
    // The order matters. The window is destroyed first, then the registry stops pointing at it,
    // and then the pending deferred deletes run, so the next test starts with no leftover windows.
    ~StartedProgram()
    {
        main_.reset();
        ui::Registry::instance().setFrame(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    app::MDIQuorForm1* operator->() const { return main_.get(); }
    app::MDIQuorForm1* get() const { return main_.get(); }

private:
    std::unique_ptr<app::MDIQuorForm1> main_;
};

// True when either workspace scroll bar shows.
bool scrollBarShown(const app::MDIQuorForm1* main)
{
    return testsupport::workspace(main)->horizontalScrollBar()->isVisible() || testsupport::workspace(main)->verticalScrollBar()->isVisible();
}

// Where a window stands in the workspace's contents, however far it is scrolled.
QPoint contentsPosition(const ui::Form* f)
{
    const ui::Workspace* area = qobject_cast<ui::Workspace*>(f->subWindow()->mdiArea());
    // The sub-window's pos moves as the view scrolls, and adding the scroll values undoes that.
    // For example, pos (-100, 20) with a horizontal value of 150 gives (50, 20).
    return f->subWindow()->pos() + QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
}

// The form's twips position in pixels. For example, 1500 twips becomes 100 pixels.
QPoint specPosition(const ui::Form* f) { return {ui::px(f->positionTwips().x()), ui::px(f->positionTwips().y())}; }

// Whether all of a widget shows in the workspace, or at least its top-left part as far as the
// workspace reaches.
bool inView(const QWidget* w, const ui::Workspace* area)
{
    // A widget wider or taller than the view still counts when it starts at the view's edge. In a
    // view 687 wide, a widget at x 0 that is 900 wide has its right at 899, beyond 686, yet it
    // counts because its left is 0.
    const QRect view = area->viewport()->rect();
    const QRect r(w->mapTo(area->viewport(), QPoint()), w->size());
    return view.contains(r.topLeft()) && (r.right() <= view.right() || r.left() == 0)
        && (r.bottom() <= view.bottom() || r.top() == 0);
}

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a new program that is not started. The tests that need a started, maximised
    // program reset this one first.
    void init() { program_ = std::make_unique<TestProgram>(); }
    void cleanup() { program_.reset(); }

    // First: an image plugin loaded by any test before stays loaded.
    void startLoadsNoImagePlugin();
    void startsMaximisedWithLessonOne();
    void ownMenus();
    void exitQuestion_data();
    void exitQuestion();
    void enterAtRealQuestionAnswersNo();
    void ctrlF6AsksOnlyWithoutChildren();
    void closeBoxEndsWithoutQuestion();
    void lessonsItemOpensChooserOnly();
    void pictureOnceOverColour();
    void firstPaintLooksLikeEveryLater_data();
    void firstPaintLooksLikeEveryLater();
    void everyNameOpensItsWindow_data();
    void everyNameOpensItsWindow();
    void maximisedFillsScreenRestoredKeepsClientSize();
    void maximisedShowsNoScrollBars_data();
    void maximisedShowsNoScrollBars();
    void restoredScrollsToWhatTheKeysReach();

private:
    std::unique_ptr<TestProgram> program_;
};

// Qt loads every image plugin to ask it about an image it is not told the format of, which
// costs the start-up more than the rest of the window; the program has no such image to show.
void TestMainWindow::startLoadsNoImagePlugin()
{
    app::MDIQuorForm1* main = program_->main();
    app::start(*main);
    QVERIFY(QTest::qWaitForWindowExposed(main));
    lesson::LessonWindow* lesson = program_->lessonWindow(1);
    QVERIFY(lesson);
    QTRY_VERIFY(lesson->Text1(0)->widget()->hasFocus());
    // Lets the work queued after the focus change run before the icons and the mapped files are
    // checked.
    QCoreApplication::processEvents();
    QVERIFY(!main->windowIcon().isNull());
    // The same cache key shows that the lesson window shares the main window's icon rather than
    // loading one of its own.
    QCOMPARE(lesson->subWindow()->windowIcon().cacheKey(), main->windowIcon().cacheKey());
    // Every shared object the process has mapped is listed in /proc/self/maps, on Linux only. A
    // path containing an imageformats directory means a plugin was loaded, and the failure message
    // lists each such line.
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QByteArrayList plugins;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains("/imageformats/"))
            plugins.append(line);
    QVERIFY2(plugins.isEmpty(), plugins.join('\n').constData());
}

void TestMainWindow::startsMaximisedWithLessonOne()
{
    app::MDIQuorForm1* main = program_->main();
    app::start(*main);
    QVERIFY(main->windowState() & Qt::WindowMaximized);
    QCOMPARE(testsupport::workspace(main)->subWindowList().size(), 1);
    QVERIFY(program_->lessonWindow(1));
    QCOMPARE(main->windowTitle(), QStringLiteral("QUORVEL"));
    QCOMPARE(main->BackColor(), ui::sysColor(ui::kAppWorkspace));
    QVERIFY(!main->windowIcon().isNull());
    // Picture 6 at its own size, over the workspace colour.
    QVERIFY(main->Picture());
    const QSizeF inches = backgrounds::builtInPicture(6).sizeInInches();
    // At 96 dpi the picture's logical size is its size in inches times 96. The workspace draws it
    // at its own DPI, so it is drawn at its own size and not scaled to the window.
    QCOMPARE(main->Picture()->logicalSize(96), inches * 96);
    QCOMPARE(testsupport::workspace(main)->pictureRect().size(), inches * testsupport::workspace(main)->logicalDpiX());
}

void TestMainWindow::ownMenus()
{
    app::MDIQuorForm1* main = program_->main();
    QCOMPARE(main->currentMenus(), main->ownMenus());
    QStringList layout;
    for (QMenu* m : main->ownMenus()) {
        layout << m->title();
        for (QAction* a : m->actions())
            layout << a->text() + u'|' + a->shortcut().toString();
    }
    // Menu titles are followed by entries of the form "text|shortcut". Nothing after the bar means
    // the item has no shortcut.
    QCOMPARE(layout, (QStringList{"&Datei", "&Beenden|Ctrl+F6", "&Lektionen", "&Lektionen 1 - 16|",
                                  "Hinter&grund", "Hinter&grundbilder|"}));
}

void TestMainWindow::exitQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("farewell");
    QTest::addColumn<bool>("ends");
    QTest::addRow("yes") << int(ui::vbYes) << QStringLiteral("bis zum n\u00e4chsten Mal, bye") << true;
    QTest::addRow("no") << int(ui::vbNo) << QStringLiteral(" weiterhin viel Spass mit Quorvel") << false;
}

void TestMainWindow::exitQuestion()
{
    QFETCH(int, answer);
    QFETCH(QString, farewell);
    QFETCH(bool, ends);
    ScriptedDialogs dialogs;
    // ScriptedDialogs hands the answers out in order: the chosen answer to the exit question, then
    // OK to the farewell box.
    dialogs.answers = {answer, ui::vbOK};
    int boxesWhenQuit = -1;
    connect(program_->main(), &app::MDIQuorForm1::quitRequested, this,
            [&] { boxesWhenQuit = int(dialogs.shown.size()); });
    program_->main()->mnuBeenden->trigger();
    QCOMPARE(dialogs.shown.size(), size_t(2));
    QCOMPARE(dialogs.shown[0].text, QStringLiteral("Wollen Sie dieses Programm wirklich beenden ?"));
    QCOMPARE(dialogs.shown[0].style->toInt(), 292);
    QCOMPARE(dialogs.shown[0].title, QStringLiteral("  Quorvel"));
    QCOMPARE(dialogs.shown[1].text, farewell);
    QCOMPARE(dialogs.shown[1].style->toInt(), 64);
    QCOMPARE(dialogs.shown[1].title, QString());
    // The value stays -1 when quitRequested never fires. A value of 2 proves that it fired only
    // after both boxes had been shown.
    QCOMPARE(boxesWhenQuit, ends ? 2 : -1);  // only after the farewell box is closed
}

void TestMainWindow::enterAtRealQuestionAnswersNo()
{
    QStringList seen;
    QTimer poll;
    // Polls every 10 ms for a real modal message box. The seen list keeps the same box from being
    // answered twice and records the order. Return takes the box's default button, which the
    // expected farewell shows to be No.
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || seen.contains(box->text()))
            return;
        seen << box->text();
        box->activateWindow();
        QTest::keyClick(box, Qt::Key_Return);
    });
    poll.start(10);
    bool quit = false;
    connect(program_->main(), &app::MDIQuorForm1::quitRequested, this, [&] { quit = true; });
    program_->main()->mnuBeenden->trigger();
    QCOMPARE(seen, (QStringList{QStringLiteral("Wollen Sie dieses Programm wirklich beenden ?"),
                                QStringLiteral(" weiterhin viel Spass mit Quorvel")}));
    QVERIFY(!quit);
}

void TestMainWindow::ctrlF6AsksOnlyWithoutChildren()
{
    ScriptedDialogs dialogs;
    // Enough answers for two rounds of question and farewell. The first Ctrl+F6 must use none of
    // them.
    dialogs.answers = {ui::vbNo, ui::vbOK, ui::vbNo, ui::vbOK};
    program_->openLesson(2);
    program_->openLesson(3);
    // With child windows open, Ctrl+F6 switches from lesson 3 to lesson 2 instead of asking.
    CHECKED(pressKey(Qt::Key_F6, Qt::ControlModifier));
    QCOMPARE(dialogs.shown.size(), size_t(0));
    QTRY_COMPARE(program_->main()->activeForm(), program_->lessonWindow(2));
    program_->lessonWindow(2)->mnuBeenden->trigger();
    program_->lessonWindow(3)->mnuBeenden->trigger();
    // Waits until the last child has closed and the main window's own menus are back. Only then
    // does Ctrl+F6 reach the exit question.
    QTRY_COMPARE(program_->main()->currentMenus(), program_->main()->ownMenus());
    QTest::keyClick(program_->main(), Qt::Key_F6, Qt::ControlModifier);
    QCOMPARE(dialogs.shown.size(), size_t(2));
}

void TestMainWindow::closeBoxEndsWithoutQuestion()
{
    ScriptedDialogs dialogs;
    program_->openLesson(4);
    // The close box ends the program through the last-window rule, with no question and no
    // farewell box.
    QVERIFY(QApplication::quitOnLastWindowClosed());
    QVERIFY(program_->main()->close());
    QCOMPARE(dialogs.shown.size(), size_t(0));
    QVERIFY(!program_->main()->isVisible());
}

void TestMainWindow::lessonsItemOpensChooserOnly()
{
    program_->main()->mnuLektionenEin->trigger();
    QVERIFY(program_->form(forms::frmQuorLektionen));
    // Exactly one sub-window shows that the menu item opened the chooser and nothing else.
    QCOMPARE(testsupport::workspace(program_->main())->subWindowList().size(), 1);
}

void TestMainWindow::pictureOnceOverColour()
{
    app::MDIQuorForm1* main = program_->main();
    QImage img(60, 40, QImage::Format_RGB32);
    // A 60 by 40 picture over blue. The point 40 pixels right of the centre lies outside its
    // half-width of 30, and the corner lies beyond it too, so both must stay blue if the picture
    // is neither stretched nor tiled.
    img.fill(Qt::red);
    main->setBackColor(Qt::blue);
    main->setPicture(pictures::rasterPicture(img));
    QWidget* vp = testsupport::workspace(main)->viewport();
    const QImage shot = vp->grab().toImage();
    const QPoint c = vp->rect().center();
    QCOMPARE(QColor(shot.pixel(c)), QColor(Qt::red));
    QCOMPARE(QColor(shot.pixel(c + QPoint(40, 0))), QColor(Qt::blue));  // not tiled, not stretched
    QCOMPARE(QColor(shot.pixel(2, 2)), QColor(Qt::blue));
    QCOMPARE(testsupport::workspace(main)->pictureRect().size(), QSizeF(60, 40));
    // Removing the picture leaves the plain colour where the picture was.
    main->setPicture(nullptr);
    QCOMPARE(QColor(vp->grab().toImage().pixel(c)), QColor(Qt::blue));
}

void TestMainWindow::firstPaintLooksLikeEveryLater_data()
{
    QTest::addColumn<int>("picture");
    QTest::addColumn<bool>("screenSized");
    QTest::newRow("picture 6, restored") << 6 << false;
    QTest::newRow("picture 6, as large as the screen") << 6 << true;
    QTest::newRow("picture 7, smaller than the window") << 7 << false;
}

// A drawing set before the window shows is rendered beside the windows' creation for the
// first paint; every later paint draws it again. The two must not differ by a pixel.
void TestMainWindow::firstPaintLooksLikeEveryLater()
{
    QFETCH(int, picture);
    QFETCH(bool, screenSized);
    // A window that is built but neither started nor shown, so the first grab is its very first
    // paint.
    app::MDIQuorForm1 main;
    main.setPicture(auxiliary::builtInBackground(picture));
    if (screenSized)
        main.resize(main.screen()->size());
    QWidget* vp = testsupport::workspace(main)->viewport();
    const QImage first = vp->grab().toImage();
    const QImage later = vp->grab().toImage();
    QVERIFY(!first.isNull());
    QCOMPARE(first.size(), later.size());
    // Scales the point by devicePixelRatio because the grabbed image is in device pixels. The
    // check makes sure the picture was drawn at all before the two paints are compared.
    QVERIFY(first.pixelColor(testsupport::workspace(main)->pictureRect().center().toPoint() * first.devicePixelRatio())
            != main.BackColor());
    QVERIFY(first == later);
}

void TestMainWindow::everyNameOpensItsWindow_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& name : {forms::Form_Lektion(1), forms::Form_Lektion(16), forms::frmQuorLektionen,
                                forms::frmQuorFinger, forms::FormQuorBilder, forms::frmQuorHilfe,
                                forms::frmQuorBedeutung_Tasten})
        QTest::newRow(qPrintable(name)) << name;
}

void TestMainWindow::everyNameOpensItsWindow()
{
    QFETCH(QString, name);
    ui::Form* form = ui::Registry::instance().Show(name);
    QVERIFY(form);
    QCOMPARE(form->formName(), name);
    QCOMPARE(program_->form(name), form);
}

void TestMainWindow::maximisedFillsScreenRestoredKeepsClientSize()
{
    // Dropped so that the started program is the only one. The next check confirms that nothing
    // recreated it.
    program_.reset();
    StartedProgram main;
    QVERIFY(program_ == nullptr);
    QTRY_VERIFY(main->isMaximized());
    QTRY_COMPARE(main->frameGeometry(), main->screen()->availableGeometry());
    main->showNormal();
    QTRY_VERIFY(!main->isMaximized());
    // 10305 x 7875 twips below the menu bar, which carries lesson 1's menus now.
    QTRY_COMPARE(testsupport::workspace(main.get())->size(), QSize(687, 525));
    QCOMPARE(main->currentMenus(), ui::Registry::instance().find(forms::Form_Lektion(1))->menus());
    // The workspace starts on the pixel row just below the menu bar.
    QCOMPARE(main->menuBar()->geometry().bottom() + 1, testsupport::workspace(main.get())->geometry().top());
}

void TestMainWindow::maximisedShowsNoScrollBars_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& name : {forms::Form_Lektion(1), forms::Form_Lektion(16), forms::frmQuorLektionen,
                                forms::frmQuorFinger, forms::FormQuorBilder, forms::frmQuorHilfe,
                                forms::frmQuorBedeutung_Tasten})
        QTest::newRow(qPrintable(name)) << name;
}

// Every window opens where it belongs and the maximised workspace shows all of it.
void TestMainWindow::maximisedShowsNoScrollBars()
{
    QFETCH(QString, name);
    program_.reset();
    StartedProgram main;
    QTRY_VERIFY(main->isMaximized());
    QTRY_COMPARE(main->frameGeometry(), main->screen()->availableGeometry());
    ui::Form* f = ui::Registry::instance().Show(name);
    QVERIFY(f);
    QCoreApplication::processEvents();
    QVERIFY(!scrollBarShown(main.get()));
    for (QMdiSubWindow* sw : testsupport::workspace(main.get())->subWindowList()) {
        const auto* form = qobject_cast<ui::Form*>(sw->widget());
        // Every sub-window, not only the one just opened, must lie wholly inside the maximised
        // viewport.
        QVERIFY(testsupport::workspace(main.get())->viewport()->rect().contains(sw->geometry()));
        if (form->formName() != forms::FormQuorBilder)  // placed by the workspace
            QCOMPARE(sw->pos(), specPosition(form));
    }
}

// The restored workspace is smaller than lesson 1 and the windows around it: scroll bars reach
// them, the windows keep their places in it, and what the keys act on comes into view.
void TestMainWindow::restoredScrollsToWhatTheKeysReach()
{
    program_.reset();
    StartedProgram main;
    QTRY_VERIFY(main->isMaximized());
    QTRY_VERIFY(!scrollBarShown(main.get()));
    ui::Workspace* area = testsupport::workspace(main.get());
    main->showNormal();
    QTRY_COMPARE(area->size(), QSize(687, 525));
    auto* lesson = qobject_cast<lesson::LessonWindow*>(ui::Registry::instance().find(forms::Form_Lektion(1)));
    QVERIFY(lesson);
    // Wider than the restored workspace wherever it stands.
    QVERIFY(lesson->subWindow()->width() > area->width());
    QTRY_VERIFY(area->horizontalScrollBar()->isVisible());
    QCOMPARE(contentsPosition(lesson), specPosition(lesson));
    QTRY_VERIFY(inView(lesson->subWindow(), area));
    QVERIFY(inView(lesson->Text1(0)->widget(), area));

    ActionScript script;
    script.afterEachStep([area]() -> QString {
        QWidget* f = QApplication::focusWidget();
        return f && inView(f, area) ? QString() : QStringLiteral("the focus is out of view");
    });
    // The whole line, the caret in view at every box and back at box 0 for the next line.
    QStringList keys;
    // A space becomes the key name Space, and the other characters are taken as they stand, one
    // script step each.
    for (const QChar c : lineToType(*lesson))
        keys << (c == u' ' ? QStringLiteral("Space") : QString(c));
    ACT(script, keys.join(u';'));
    QCOMPARE(QApplication::focusWidget(), lesson->Text1(0)->widget());
    // Typing the whole line is expected to leave option 2 set.
    QVERIFY(lesson->OptLektion_1(2)->value());

    // A window opened now keeps its place in the contents; switching brings each into view.
    ACT(script, QStringLiteral("F3"));
    ui::Form* chart = ui::Registry::instance().find(forms::frmQuorFinger);
    QVERIFY(chart);
    QTRY_COMPARE(main->activeForm(), chart);
    // Opened while the view is scrolled, the chart still keeps its specified place in the
    // contents.
    QCOMPARE(contentsPosition(chart), specPosition(chart));
    QTRY_VERIFY(inView(chart->subWindow(), area));
    ACT(script, QStringLiteral("Ctrl+F6"));
    QTRY_COMPARE(main->activeForm(), lesson);
    QTRY_VERIFY(inView(lesson->subWindow(), area));
    QCOMPARE(QApplication::focusWidget(), lesson->Text1(0)->widget());
    ACT(script, QStringLiteral("Ctrl+F6"));
    QTRY_VERIFY(inView(chart->subWindow(), area));

    // Maximised again, the view no longer scrolls, so the plain positions must equal the specified
    // ones again.
    main->showMaximized();
    QTRY_VERIFY(!scrollBarShown(main.get()));
    QCOMPARE(lesson->subWindow()->pos(), specPosition(lesson));
    QCOMPARE(chart->subWindow()->pos(), specPosition(chart));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
