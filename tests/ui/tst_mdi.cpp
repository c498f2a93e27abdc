// The main window and its children: registry, menus in the bar, shortcuts, frame keys.
#include "frameaccess.h"
#include "ui/form.h"
#include "ui/mdiframe.h"
#include "ui/registry.h"
#include "ui/style.h"
#include "ui/textbox.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionTitleBar>
#include <QThread>
#include <QtTest>

namespace {

// Counts Form_Load calls across every Child, whichever factory made it. init sets it back to zero,
// so a test can tell a new form from one that was only brought forward.
int g_loads = 0;

// A picture that counts how often it is drawn.
class CountingPicture : public pictures::PictureData {
public:
    // Keeps the size that logicalSize reports. Nothing else about the picture varies.
    explicit CountingPicture(QSizeF size) : size_(size) {}
    // Ignores its argument and always returns the size given at construction.
    QSizeF logicalSize(double) const override { return size_; }
    // Each call counts once and fills the whole target red. Tests find the picture by looking for
    // red at the centre of its rectangle.
    void render(QPainter& painter, const QRectF& target) const override
    {
        ++renders;
        // A render on any thread other than the application object's thread also counts here.
        // pictureBeforeShowRenderedBesideForFirstPaint expects exactly one such render.
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++offThread;
        painter.fillRect(target, Qt::red);
    }
    // These are mutable because render is const. Tests read them after grabbing or showing the
    // window.
    mutable int renders = 0;
    mutable int offThread = 0;  // renders beside the user-interface thread

private:
    QSizeF size_;
};

// A form with one text box and one menu named after the form. Each menu item appends its own
// caption to fired when triggered, so tests see which child ran which item.
class Child : public ui::Form {
public:
    explicit Child(const QString& name) : ui::Form(name)
    {
        setClientSizeTwips(3000, 1500);
        box = new ui::TextBox(this);
        // The box is in the tab order, and showCreatesOnceUnloadDestroys expects keyboard focus on
        // it once the form shows.
        addToTabOrder(box);
        QMenu* m = addMenu(name);
        // Each slot captures its caption by value, so fired records it exactly, ampersand
        // included. For example, F1 adds "&ein".
        const auto item = [this, m](const QString& caption, const QKeySequence& shortcut) {
            return ui::addItem(m, caption, shortcut, [this, caption] { fired << caption; });
        };
        help = item(QStringLiteral("&ein"), Qt::Key_F1);
        // Ctrl+A is also a text box's own select-all key. menuShortcutBeatsTextBox expects this
        // menu item to win.
        all = item(QStringLiteral("&Alle"), QKeySequence(Qt::CTRL | Qt::Key_A));
        off = item(QStringLiteral("&aus"), Qt::Key_F6);
        // A disabled item. Tests press F6 and expect fired to stay unchanged.
        off->setEnabled(false);
    }
    void Form_Load() override { ++g_loads; }
    ui::TextBox* box;
    QAction *help, *all, *off;
    QStringList fired;
};

}  // namespace

// Every test gets a fresh frame from init, with its own "&Datei" menu and three registered child
// factories. cleanup destroys the frame again.
class TestMdi : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showCreatesOnceUnloadDestroys();
    void activeChildMenusReplaceOwn();
    void shortcutsReachActiveChildOnly();
    void menuShortcutBeatsTextBox();
    void childGoneWhileItsMenusShow_data();
    void childGoneWhileItsMenusShow();
    void ctrlF4ClosesWithoutHandler();
    void ctrlF6ActivatesNext();
    void closeBoxRunsNoHandler();
    void bareTitleBarHasNoButtons();
    void workspaceShowsPartOfPictureWhileResized_data();
    void workspaceShowsPartOfPictureWhileResized();
    void workspaceDrawsPictureStraightIntoWindow();
    void pictureBeforeShowRenderedBesideForFirstPaint();
    void windowMenuFollowsState_data();
    void windowMenuFollowsState();
    void windowMenuFromKeyboard_data();
    void windowMenuFromKeyboard();
    void keyboardActivationRestoresMinimised();
    void workspaceScrollsWindowsPastStillPicture();
    void pictureDrawnOnceWhileStartingMaximised();
    void styleIconsAreFusionsWhenDrawn_data();
    void styleIconsAreFusionsWhenDrawn();

private:
    // Shows a child through the registry and lets pending events run before returning it.
    Child* show(const QString& name);
    std::unique_ptr<ui::MdiFrame> frame_;
    // The frame's own item on Ctrl+F6, the same key that switches between children. Tests count
    // ownFired_ to see which of the two the key reached.
    QAction* ownAction_ = nullptr;
    int ownFired_ = 0;
};

void TestMdi::init()
{
    g_loads = 0;
    ownFired_ = 0;
    // The previous test's frame was destroyed in cleanup, so this one starts with no children.
    frame_ = std::make_unique<ui::MdiFrame>();
    QMenu* own = frame_->addOwnMenu(QStringLiteral("&Datei"));
    ownAction_ =
        ui::addItem(own, QStringLiteral("&Beenden"), QKeySequence(Qt::CTRL | Qt::Key_F6), [this] { ++ownFired_; });
    auto& reg = ui::Registry::instance();
    // The registry must know the frame before any Show, or it has nowhere to place children.
    reg.setFrame(frame_.get());
    // Each factory captures a pointer to a string literal, which lives for the whole program.
    // Every call makes a new Child.
    for (const char* n : {"eins", "zwei", "drei"})
        reg.registerFactory(QString::fromLatin1(n), [n] { return new Child(QString::fromLatin1(n)); });
    frame_->resize(1000, 700);
    frame_->show();
    frame_->activateWindow();
    // A frame that never becomes active fails here, before the test body runs.
    QVERIFY(QTest::qWaitForWindowActive(frame_.get()));
}

void TestMdi::cleanup()
{
    // The frame goes first, then the registry forgets it. Posted deferred deletions are then
    // delivered, so objects queued with deleteLater are gone before the next init.
    frame_.reset();
    ui::Registry::instance().setFrame(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Child* TestMdi::show(const QString& name)
{
    // The cast holds only for names whose factory returns a Child: the three from init, plus
    // "bare".
    auto* c = static_cast<Child*>(ui::Registry::instance().Show(name));
    frame_->activateWindow();
    // Activation and any menu update it queues have run before the caller checks anything.
    QCoreApplication::processEvents();
    return c;
}

void TestMdi::showCreatesOnceUnloadDestroys()
{
    Child* a = show(QStringLiteral("eins"));
    QVERIFY(a);
    QCOMPARE(g_loads, 1);
    // A second Show of an open form returns the same object and does not load it again.
    QCOMPARE(show(QStringLiteral("eins")), a);  // open: only brought forward
    QCOMPARE(g_loads, 1);
    // A QPointer notices the deletion, which may come only later; hence QTRY_VERIFY below.
    QPointer<Child> gone = a;
    ui::Registry::instance().Unload(QStringLiteral("eins"));
    // The name is no longer open right after Unload, even if the object still exists. So the next
    // Show creates a second form, and g_loads becomes 2.
    QVERIFY(!ui::Registry::instance().isOpen(QStringLiteral("eins")));  // forgotten at once
    Child* b = show(QStringLiteral("eins"));
    QCOMPARE(g_loads, 2);
    QTRY_VERIFY(gone.isNull());
    QVERIFY(b != nullptr);
    QCOMPARE(QApplication::focusWidget(), b->box->widget());
}

void TestMdi::activeChildMenusReplaceOwn()
{
    QCOMPARE(frame_->currentMenus(), frame_->ownMenus());
    Child* a = show(QStringLiteral("eins"));
    QCOMPARE(frame_->currentMenus(), a->menus());
    // A single action in the bar shows that the child's menu replaces the frame's own menus rather
    // than joining them.
    QCOMPARE(frame_->menuBar()->actions().size(), 1);
    QCOMPARE(frame_->menuBar()->actions().first()->text(), QStringLiteral("eins"));
    a->Unload();
    // The frame's menus come back only after events run, so the check retries.
    QTRY_COMPARE(frame_->currentMenus(), frame_->ownMenus());
}

void TestMdi::shortcutsReachActiveChildOnly()
{
    Child* a = show(QStringLiteral("eins"));
    Child* b = show(QStringLiteral("zwei"));
    Child* c = show(QStringLiteral("drei"));
    // The last one shown would be active; activating the middle one proves keys follow the active
    // child, not the newest.
    frame_->activate(b->subWindow());
    QTRY_COMPARE(frame_->activeForm(), b);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QCOMPARE(a->fired.size() + c->fired.size(), 0);
    QCOMPARE(b->fired, QStringList{QStringLiteral("&ein")});
    // F6 belongs to the disabled item, so nothing is added.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);  // disabled item
    QCOMPARE(b->fired.size(), 1);
}

void TestMdi::menuShortcutBeatsTextBox()
{
    Child* a = show(QStringLiteral("eins"));
    a->box->setText(QStringLiteral("abc"));
    a->box->setFocus();
    // The key goes to the text box itself, yet the menu item fires instead of the box selecting
    // its text.
    QTest::keyClick(a->box->widget(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(a->fired, QStringList{QStringLiteral("&Alle")});
}

void TestMdi::childGoneWhileItsMenusShow_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("otherOpen");
    QTest::addColumn<bool>("otherTakesKeys");  // the other child becomes active at once
    // Six rows in all. For example, "window closed, another open" gives how "window closed",
    // otherOpen true and otherTakesKeys true. A deleted form leaves its empty sub-window active,
    // so the other child takes no keys in that row.
    for (const bool other : {false, true}) {
        const char* rest = other ? ", another open" : ", last child";
        QTest::addRow("window deleted%s", rest) << "window deleted" << other << other;
        QTest::addRow("window closed%s", rest) << "window closed" << other << other;
        QTest::addRow("form deleted%s", rest) << "form deleted" << other << false;
    }
}

// A child can be gone while the bar still holds its menus, until the queued update: keys in
// between must run nothing of it (nor touch its freed menus), and the update must bring the
// right menus after.
void TestMdi::childGoneWhileItsMenusShow()
{
    QFETCH(QString, how);
    QFETCH(bool, otherOpen);
    QFETCH(bool, otherTakesKeys);
    // The other child is shown first, so the doomed one is active when it goes.
    Child* other = otherOpen ? show(QStringLiteral("eins")) : nullptr;
    Child* gone = show(QStringLiteral("zwei"));
    QTRY_COMPARE(frame_->currentMenus(), gone->menus());
    // Guarded pointers, because deleting or closing may destroy these objects.
    QPointer<QMdiSubWindow> sw = gone->subWindow();
    QPointer<QMenu> menu = gone->menus().first();
    // The spies keep their own counts, so they can be read after gone and its actions are freed,
    // unlike gone->fired.
    QSignalSpy goneAll(gone->all, &QAction::triggered);
    QSignalSpy goneHelp(gone->help, &QAction::triggered);
    if (how == QLatin1String("window deleted"))
        delete sw;
    else if (how == QLatin1String("window closed"))
        sw->close();
    else
        delete gone;
    // Keys are sent at once, before events run, while the bar may still hold the gone child's
    // menus.
    QTest::keyClick(frame_.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(frame_.get(), Qt::Key_F1);
    QCOMPARE(goneAll.count() + goneHelp.count(), 0);
    QCOMPARE(ownFired_, 0);
    if (other)
        QCOMPARE(other->fired.size(), otherTakesKeys ? 2 : 0);

    // Waits until the gone child's menu is destroyed, then runs events once more so any later
    // update has happened.
    QTRY_VERIFY(menu.isNull());
    QCoreApplication::processEvents();
    // sw is still alive when the form went but its window did not. It is closed here so the checks
    // below see the frame without it.
    if (sw) {
        // Only the form went: its empty window stays until closed, with nothing of it in the bar.
        QVERIFY(frame_->menuBar()->actions().isEmpty());
        sw->close();
        QTRY_VERIFY(sw.isNull());
        QCoreApplication::processEvents();
    }
    if (other) {
        QCOMPARE(frame_->currentMenus(), other->menus());
        // The bar holds exactly one action, the other child's single menu, and F1 reaches that
        // menu's item.
        QCOMPARE(frame_->menuBar()->actions(), QList<QAction*>{other->menus().first()->menuAction()});
        const qsizetype before = other->fired.size();
        QTest::keyClick(frame_.get(), Qt::Key_F1);
        QCOMPARE(other->fired.size(), before + 1);
    } else {
        QCOMPARE(frame_->currentMenus(), frame_->ownMenus());
        QCOMPARE(frame_->menuBar()->actions().size(), frame_->ownMenus().size());
        // With no child left, Ctrl+F6 belongs to the frame's own item again and fires it once.
        QTest::keyClick(frame_.get(), Qt::Key_F6, Qt::ControlModifier);
        QCOMPARE(ownFired_, 1);
    }
}

void TestMdi::ctrlF4ClosesWithoutHandler()
{
    Child* a = show(QStringLiteral("eins"));
    Child* b = show(QStringLiteral("zwei"));
    QTRY_COMPARE(frame_->activeForm(), b);
    // Ctrl+F4 is the key shown beside the window menu's close item. It closes only the active
    // child, "zwei".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
    QVERIFY(!ui::Registry::instance().isOpen(QStringLiteral("zwei")));
    QVERIFY(ui::Registry::instance().isOpen(QStringLiteral("eins")));
    // Neither the remaining child's items nor the frame's own item ran.
    QCOMPARE(a->fired.size(), 0);
    QCOMPARE(ownFired_, 0);
}

void TestMdi::ctrlF6ActivatesNext()
{
    Child* a = show(QStringLiteral("eins"));
    Child* b = show(QStringLiteral("zwei"));
    QTRY_COMPARE(frame_->activeForm(), b);
    // With two children, Ctrl+F6 moves from the active one to the other.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ControlModifier);
    QTRY_COMPARE(frame_->activeForm(), a);
    QCOMPARE(ownFired_, 0);  // the frame's own Ctrl+F6 waits until no child is open
    a->Unload();
    b->Unload();
    // Waits for the frame's own menus before pressing, so the key is not taken by window
    // switching.
    QTRY_COMPARE(frame_->currentMenus(), frame_->ownMenus());
    QTest::keyClick(frame_.get(), Qt::Key_F6, Qt::ControlModifier);
    QCOMPARE(ownFired_, 1);
}

void TestMdi::closeBoxRunsNoHandler()
{
    Child* a = show(QStringLiteral("eins"));
    QMdiSubWindow* sw = a->subWindow();
    // Builds a title-bar option like the sub-window's own, so the style reports where it draws the
    // close button. The rect spans the window's width and the style's title-bar height.
    QStyleOptionTitleBar opt;
    opt.initFrom(sw);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = sw->windowFlags();
    opt.titleBarState = Qt::WindowActive;
    opt.rect = QRect(0, 0, sw->width(), sw->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sw));
    const QRect close = sw->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, sw);
    // An invalid rectangle would mean the style draws no close button for these flags.
    QVERIFY(close.isValid());
    QTest::mouseMove(sw, close.center());
    QTRY_VERIFY(sw->underMouse());  // under X11 the pointer warp arrives as its own event
    QTest::mouseClick(sw, Qt::LeftButton, {}, close.center());
    // The close button closes the form as the registry sees it, and no menu item runs.
    QTRY_VERIFY(!ui::Registry::instance().isOpen(QStringLiteral("eins")));
    QCOMPARE(ownFired_, 0);
}

void TestMdi::bareTitleBarHasNoButtons()
{
    auto& reg = ui::Registry::instance();
    // A child whose factory asks for a bare title bar before the form is shown.
    reg.registerFactory(QStringLiteral("bare"), [] {
        auto* f = new Child(QStringLiteral("bare"));
        f->setBareTitleBar(true);
        return f;
    });
    Child* c = show(QStringLiteral("bare"));
    const Qt::WindowFlags flags = c->subWindow()->windowFlags();
    // None of the four hints that would give the title bar a button or a window menu is set.
    QVERIFY(!(flags & Qt::WindowSystemMenuHint));
    QVERIFY(!(flags & Qt::WindowCloseButtonHint));
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
}

void TestMdi::workspaceShowsPartOfPictureWhileResized_data()
{
    QTest::addColumn<QSizeF>("size");
    // The width 200.5 is below 300, so this picture is narrower than every window size below. The
    // other covers them all.
    QTest::newRow("smaller than the window") << QSizeF(200.5, 100.5);
    QTest::newRow("larger than the screen") << QSizeF(30000, 20000);
}

// An outside picture arrives as the part of it that a window as large as the screen shows
// (here: as the largest window below); every smaller window shows it centred, with the back
// colour around a small one.
void TestMdi::workspaceShowsPartOfPictureWhileResized()
{
    QFETCH(QSizeF, size);
    ui::Workspace* area = testsupport::workspace(*frame_);
    // Takes the part of the picture that a 1000×700 workspace shows, the largest size in the loop.
    const QRect part = pictures::screenPart(size, QSize(1000, 700));
    const qreal dpr = area->devicePixelRatioF();
    // The image has as many device pixels as the part needs at this ratio, so it maps onto the
    // part one to one.
    QImage image(pictures::devicePixels(part.size(), dpr), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    image.setDevicePixelRatio(dpr);
    area->setPicture(pictures::partPicture(size, part, image));
    QVERIFY(area->picture());
    for (const QSize& s : {QSize(1000, 700), QSize(600, 400), QSize(420, 333), QSize(700, 500), QSize(301, 251)}) {
        frame_->resize(s);
        QCoreApplication::processEvents();
        const QImage shown = area->viewport()->grab().toImage();
        const QPoint middle = area->pictureRect().center().toPoint();
        // pictureRect is in logical pixels, but the grab is in device pixels, hence the scaling by
        // the image's ratio.
        QCOMPARE(shown.pixelColor(middle * shown.devicePixelRatio()), QColor(Qt::red));
        // The narrow picture leaves the back colour at the corner. The wide one fills the corner
        // red at every size.
        QCOMPARE(shown.pixelColor(QPoint(0, 0)), size.width() < 300 ? area->backColor() : QColor(Qt::red));
    }
}

// No picture keeps a copy beside the window's buffer: each paint draws it again.
void TestMdi::workspaceDrawsPictureStraightIntoWindow()
{
    auto picture = std::make_shared<CountingPicture>(QSizeF(200, 100));
    ui::Workspace* area = testsupport::workspace(*frame_);
    area->setPicture(picture);
    for (const QSize& s : {QSize(1000, 700), QSize(600, 400)}) {
        frame_->resize(s);
        QCoreApplication::processEvents();
        const QImage shown = area->viewport()->grab().toImage();
        QCOMPARE(shown.pixelColor(area->pictureRect().center().toPoint() * shown.devicePixelRatio()), QColor(Qt::red));
        // A 200×100 picture never reaches the corner, so it shows the back colour at both sizes.
        QCOMPARE(shown.pixelColor(QPoint(0, 0)), area->backColor());
    }
    // At least two renders for two sizes shows that nothing was reused from the first. More paints
    // may come, so it is not an exact count.
    QVERIFY(picture->renders >= 2);
}

// A picture set before the window first shows is rendered beside the creation of the
// windows, for the first paint only; every later paint draws it again, the same.
void TestMdi::pictureBeforeShowRenderedBesideForFirstPaint()
{
    // A local frame that is never shown. Grabbing its viewport makes it paint.
    ui::MdiFrame frame;
    frame.resize(600, 400);
    auto picture = std::make_shared<CountingPicture>(QSizeF(200, 100));
    frame.setPicture(picture);
    QWidget* vp = testsupport::workspace(frame)->viewport();
    const QImage first = vp->grab().toImage();
    QCOMPARE(picture->renders, 1);
    // The first grab uses the one render made on another thread.
    QCOMPARE(picture->offThread, 1);
    const QImage later = vp->grab().toImage();
    QCOMPARE(picture->renders, 2);
    // The second grab renders again on the user-interface thread, so offThread stays at one.
    QCOMPARE(picture->offThread, 1);
    // Both ways give the same pixels.
    QCOMPARE(first, later);
    QCOMPARE(first.pixelColor(testsupport::workspace(frame)->pictureRect().center().toPoint() * first.devicePixelRatio()),
             QColor(Qt::red));
}

// The window menu as text: each item, " off" when disabled; separators as "-".
static QStringList windowMenuLayout(QMdiSubWindow* sw)
{
    QStringList layout;
    for (QAction* a : sw->systemMenu()->actions())
        layout << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : " off"));
    return layout;
}

void TestMdi::windowMenuFollowsState_data()
{
    QTest::addColumn<bool>("minimised");
    QTest::addColumn<QStringList>("layout");
    // Normally restore is disabled. When minimised, minimise is disabled instead. The close item
    // carries its Ctrl+F4 shortcut after a tab.
    QTest::addRow("normal") << false
                            << QStringList{"&Wiederherstellen off", "&Verschieben", "Mi&nimieren", "-",
                                           "&Schliessen\tCtrl+F4"};
    QTest::addRow("minimised") << true
                               << QStringList{"&Wiederherstellen", "&Verschieben", "Mi&nimieren off", "-",
                                              "&Schliessen\tCtrl+F4"};
}

void TestMdi::windowMenuFollowsState()
{
    QFETCH(bool, minimised);
    QFETCH(QStringList, layout);
    QMdiSubWindow* sw = show(QStringLiteral("eins"))->subWindow();
    if (minimised)
        sw->showMinimized();
    QTRY_COMPARE(sw->isMinimized(), minimised);
    sw->showSystemMenu();
    QTRY_VERIFY(sw->systemMenu()->isVisible());
    QCOMPARE(windowMenuLayout(sw), layout);
    // Closed so the popup does not outlive the test.
    sw->systemMenu()->close();
}

void TestMdi::windowMenuFromKeyboard_data()
{
    QTest::addColumn<bool>("minimised");
    QTest::addColumn<QList<Qt::Key>>("keys");  // typed into the window menu after Alt+Minus
    QTest::addColumn<bool>("minimisedAfter");
    QTest::addColumn<QPoint>("moved");
    QTest::addColumn<bool>("open");
    const QList<Qt::Key> none;
    // Each letter is the mnemonic of one window-menu item: N minimises, W restores, S closes and V
    // moves.
    QTest::addRow("minimise") << false << QList{Qt::Key_N} << true << QPoint() << true;
    QTest::addRow("restore") << true << QList{Qt::Key_W} << false << QPoint() << true;
    QTest::addRow("close") << false << QList{Qt::Key_S} << false << QPoint() << false;
    QTest::addRow("move and keep")
        << false << QList{Qt::Key_V, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return} << false
        << QPoint(10, 5) << true;
    QTest::addRow("move and go back")
        << false << QList{Qt::Key_V, Qt::Key_Left, Qt::Key_Up, Qt::Key_Escape} << false << QPoint() << true;
    QTest::addRow("escape") << false << QList{Qt::Key_Escape} << false << QPoint() << true;
}

void TestMdi::windowMenuFromKeyboard()
{
    QFETCH(bool, minimised);
    QFETCH(QList<Qt::Key>, keys);
    QFETCH(bool, minimisedAfter);
    QFETCH(QPoint, moved);
    QFETCH(bool, open);
    show(QStringLiteral("eins"));
    Child* b = show(QStringLiteral("zwei"));
    // Guarded, because the close row destroys the sub-window.
    QPointer<QMdiSubWindow> sw = b->subWindow();
    // A known starting place, far enough from the corner for the Left and Up steps.
    sw->move(100, 100);
    if (minimised)
        sw->showMinimized();
    QTRY_COMPARE(sw->isMinimized(), minimised);
    frame_->activate(sw);
    QTRY_COMPARE(frame_->activeForm(), b);
    const QPoint start = sw->pos();

    // A minimised active window may leave no widget with focus; then the key goes to the frame.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : frame_.get(), Qt::Key_Minus,
                    Qt::AltModifier);
    // Alt+Minus must open the active sub-window's menu as the active popup.
    QTRY_COMPARE(QApplication::activePopupWidget(), sw->systemMenu());
    for (Qt::Key k : keys) {
        // While the menu or a move is under way, keys go to the popup. Once it is gone, they go to
        // the focus widget.
        QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                            : QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, k);
    }
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // The registry forgets "zwei" only in the close row.
    QTRY_COMPARE(ui::Registry::instance().isOpen(QStringLiteral("zwei")), open);
    QCOMPARE(b->fired, QStringList());  // no menu item of the window ran
    if (!open)
        return;
    QTRY_COMPARE(sw->isMinimized(), minimisedAfter);
    // Positions are compared only between two normal states, as a minimised window is placed
    // elsewhere.
    if (!minimised && !minimisedAfter)
        QCOMPARE(sw->pos() - start, moved);
    // Keys go to the window again.
    b->box->setFocus();
    QTest::keyClick(b->box->widget(), Qt::Key_F1);
    QCOMPARE(b->fired, QStringList{QStringLiteral("&ein")});
}

void TestMdi::keyboardActivationRestoresMinimised()
{
    Child* a = show(QStringLiteral("eins"));
    Child* b = show(QStringLiteral("zwei"));
    a->subWindow()->showMinimized();
    QTRY_VERIFY(a->subWindow()->isMinimized());
    frame_->activate(b->subWindow());
    QTRY_COMPARE(frame_->activeForm(), b);
    // Ctrl+F6 from b reaches a, which is minimised. Activating it this way must restore it, give
    // its box the focus, and show its menus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ControlModifier);
    QTRY_COMPARE(frame_->activeForm(), a);
    QTRY_VERIFY(!a->subWindow()->isMinimized());
    QTRY_COMPARE(QApplication::focusWidget(), a->box->widget());
    QTest::keyClick(a->box->widget(), Qt::Key_X);
    // The typed key reaches the box as text.
    QCOMPARE(a->box->text(), QStringLiteral("x"));
    QCOMPARE(frame_->currentMenus(), a->menus());
}

// A window beyond the workspace brings scroll bars; scrolling moves the windows, never the
// picture, and leaves no copy of it behind.
void TestMdi::workspaceScrollsWindowsPastStillPicture()
{
    ui::Workspace* area = testsupport::workspace(*frame_);
    // Blue back and a red 60×40 picture, so each screen pixel is clearly one or the other.
    area->setBackColor(Qt::blue);
    area->setPicture(std::make_shared<CountingPicture>(QSizeF(60, 40)));
    frame_->resize(600, 400);
    QMdiSubWindow* sw = show(QStringLiteral("eins"))->subWindow();
    // Placed beyond the 600×400 frame, so both scroll bars appear.
    sw->move(700, 500);
    QTRY_VERIFY(area->horizontalScrollBar()->isVisible() && area->verticalScrollBar()->isVisible());

    // What the screen shows of the viewport, beside the window.
    const auto check = [&]() -> QString {
        QWidget* vp = area->viewport();
        const QPoint at = vp->mapTo(frame_.get(), QPoint());
        const QImage shot = frame_->screen()
                                ->grabWindow(frame_->winId(), at.x(), at.y(), vp->width(), vp->height())
                                .toImage()
                                .scaled(vp->size());
        // The picture's edge may be blended; the window stands where it stands.
        const QRect picture = area->pictureRect().toRect();
        // A one-pixel band on each side of the picture's edge is skipped, as is the window with a
        // pixel around it.
        const QRect inner = picture.adjusted(1, 1, -1, -1), outer = picture.adjusted(-1, -1, 1, 1);
        const QRect window = sw->geometry().adjusted(-1, -1, 1, 1);
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QPoint p(x, y);
                if (window.contains(p) || (outer.contains(p) && !inner.contains(p)))
                    continue;
                const QColor want = inner.contains(p) ? QColor(Qt::red) : QColor(Qt::blue);
                if (shot.pixelColor(p) != want)
                    return QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(shot.pixelColor(p).name());
            }
        }
        return {};
    };
    QTRY_COMPARE(check(), QString());
    // In steps shorter than the picture is wide, as the scroll bars' arrows go: a copy carried
    // along with the windows would still show beside it.
    const QPoint before = sw->pos();
    // Steps of 25 are shorter than the picture's 60-pixel width. The bars go up to their maximum
    // first, then back down to their minimum.
    for (const int step : {25, -25}) {
        for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
            while (bar->value() != (step > 0 ? bar->maximum() : bar->minimum())) {
                bar->setValue(bar->value() + step);
                QTRY_COMPARE(check(), QString());
            }
        }
        if (step > 0)
            QVERIFY(area->viewport()->rect().contains(sw->geometry()));
    }
    // Back at the minimum, the window is where it started, so scrolling left no drift.
    QCOMPARE(sw->pos(), before);
}

// The frame shows at its restored size for a moment before the window manager maximises it:
// a window beyond that size must not make the picture be drawn twice on the way.
void TestMdi::pictureDrawnOnceWhileStartingMaximised()
{
    ui::MdiFrame frame;
    // Show must place the child in this frame, not in the one from init.
    ui::Registry::instance().setFrame(&frame);
    // The other tests' frame comes back also after a failed check, before this one goes.
    const auto back = qScopeGuard([this] { ui::Registry::instance().setFrame(frame_.get()); });
    // The restored size. The child is later moved beyond it, but stays inside the maximised
    // workspace.
    frame.setClientSizeTwips(4500, 3000);
    auto picture = std::make_shared<CountingPicture>(QSizeF(60, 40));
    frame.setPicture(picture);
    frame.showMaximized();
    auto* c = static_cast<Child*>(ui::Registry::instance().Show(QStringLiteral("eins")));
    c->moveTwips(6000, 4500);  // beyond the restored workspace, inside the maximised one
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Waits until the frame fills the screen's available area, that is, until it is maximised.
    QTRY_COMPARE(frame.frameGeometry(), frame.screen()->availableGeometry());
    QTest::qWait(300);  // long enough for a second paint; none comes
    // Exactly one render, and no scroll bars: the restored size never produced a paint of its own.
    QCOMPARE(picture->renders, 1);
    QVERIFY(!testsupport::workspace(frame)->horizontalScrollBar()->isVisible());
    QVERIFY(!testsupport::workspace(frame)->verticalScrollBar()->isVisible());
}

void TestMdi::styleIconsAreFusionsWhenDrawn_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("title bar menu") << int(QStyle::SP_TitleBarMenuButton);
    QTest::newRow("title bar close") << int(QStyle::SP_TitleBarCloseButton);
    QTest::newRow("title bar restore") << int(QStyle::SP_TitleBarNormalButton);
    QTest::newRow("menu bar extension") << int(QStyle::SP_ToolBarHorizontalExtensionButton);
    QTest::newRow("question") << int(QStyle::SP_MessageBoxQuestion);
}

// The program's style makes its standard icons when they are drawn, and they are Fusion's, at
// every size and in every mode, also drawn through a copy of it.
void TestMdi::styleIconsAreFusionsWhenDrawn()
{
    QFETCH(int, which);
    // The data column stores an int, so it is turned back into the enum here.
    const auto sp = QStyle::StandardPixmap(which);
    // Both styles are owned here and deleted when the test ends.
    const std::unique_ptr<QStyle> ours(ui::createStyle());
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QIcon made = ours->standardIcon(sp);
    const QIcon want = fusion->standardIcon(sp);
    QVERIFY(!made.isNull());
    // The same sizes are offered before anything is drawn.
    QCOMPARE(made.availableSizes(), want.availableSizes());
    QIcon copy = made;
    copy.detach();  // a copy of its own, made by the engine
    for (const int size : {16, 32}) {
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            QCOMPARE(made.pixmap(size, mode).toImage(), want.pixmap(size, mode).toImage());
            // The copy is also checked at a device pixel ratio of 2.0.
            QCOMPARE(copy.pixmap(size, 2.0, mode).toImage(), want.pixmap(size, 2.0, mode).toImage());
        }
        // paintedWant is copied from painted before either is filled, so both have the same size
        // and format. Each starts transparent before its icon is painted.
        QImage painted(size, size, QImage::Format_ARGB32_Premultiplied), paintedWant = painted;
        painted.fill(Qt::transparent);
        paintedWant.fill(Qt::transparent);
        {
            QPainter p(&painted);
            made.paint(&p, QRect(0, 0, size, size));
        }
        {
            QPainter p(&paintedWant);
            want.paint(&p, QRect(0, 0, size, size));
        }
        QCOMPARE(painted, paintedWant);
    }
}

// Creates the application and runs each slot in turn, with init before and cleanup after each one.
QTEST_MAIN(TestMdi)
#include "tst_mdi.moc"
