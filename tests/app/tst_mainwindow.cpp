// The main window: start, menus, the exit question, the close box, the background.
#include "testprogram.h"

#include "app/program.h"
#include "auxiliary/pictures.h"
#include "backgrounds/backgrounds.h"
#include "ui/formnames.h"
#include "ui/registry.h"
#include "ui/syscolor.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QMessageBox>
#include <QtTest>

using namespace testsupport;

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { program_ = std::make_unique<TestProgram>(); }
    void cleanup() { program_.reset(); }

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

private:
    std::unique_ptr<TestProgram> program_;
};

void TestMainWindow::startsMaximisedWithLessonOne()
{
    app::MDIQuorForm1* main = program_->main();
    app::start(*main);
    QVERIFY(main->windowState() & Qt::WindowMaximized);
    QCOMPARE(main->workspace()->subWindowList().size(), 1);
    QVERIFY(program_->lessonWindow(1));
    QCOMPARE(main->windowTitle(), QStringLiteral("QUORVEL"));
    QCOMPARE(main->BackColor(), ui::sysColor(ui::kAppWorkspace));
    QVERIFY(!main->windowIcon().isNull());
    // Picture 6 at its own size, over the workspace colour.
    QVERIFY(main->Picture());
    const QSizeF inches = backgrounds::builtInPicture(6).sizeInInches();
    QCOMPARE(main->Picture()->logicalSize(96), inches * 96);
    QCOMPARE(main->workspace()->pictureRect().size(), inches * main->workspace()->logicalDpiX());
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
    QCOMPARE(boxesWhenQuit, ends ? 2 : -1);  // only after the farewell box is closed
}

void TestMainWindow::enterAtRealQuestionAnswersNo()
{
    QStringList seen;
    QTimer poll;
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
    dialogs.answers = {ui::vbNo, ui::vbOK, ui::vbNo, ui::vbOK};
    program_->openLesson(2);
    program_->openLesson(3);
    CHECKED(pressKey(Qt::Key_F6, Qt::ControlModifier));
    QCOMPARE(dialogs.shown.size(), size_t(0));
    QTRY_COMPARE(program_->main()->activeForm(), program_->lessonWindow(2));
    program_->lessonWindow(2)->mnuBeenden->trigger();
    program_->lessonWindow(3)->mnuBeenden->trigger();
    QTRY_COMPARE(program_->main()->currentMenus(), program_->main()->ownMenus());
    QTest::keyClick(program_->main(), Qt::Key_F6, Qt::ControlModifier);
    QCOMPARE(dialogs.shown.size(), size_t(2));
}

void TestMainWindow::closeBoxEndsWithoutQuestion()
{
    ScriptedDialogs dialogs;
    program_->openLesson(4);
    QVERIFY(QApplication::quitOnLastWindowClosed());
    QVERIFY(program_->main()->close());
    QCOMPARE(dialogs.shown.size(), size_t(0));
    QVERIFY(!program_->main()->isVisible());
}

void TestMainWindow::lessonsItemOpensChooserOnly()
{
    program_->main()->mnuLektionenEin->trigger();
    QVERIFY(program_->form(forms::frmQuorLektionen));
    QCOMPARE(program_->main()->workspace()->subWindowList().size(), 1);
}

void TestMainWindow::pictureOnceOverColour()
{
    app::MDIQuorForm1* main = program_->main();
    QImage img(60, 40, QImage::Format_RGB32);
    img.fill(Qt::red);
    main->setBackColor(Qt::blue);
    main->setPicture(pictures::rasterPicture(img));
    QWidget* vp = main->workspace()->viewport();
    const QImage shot = vp->grab().toImage();
    const QPoint c = vp->rect().center();
    QCOMPARE(QColor(shot.pixel(c)), QColor(Qt::red));
    QCOMPARE(QColor(shot.pixel(c + QPoint(40, 0))), QColor(Qt::blue));  // not tiled, not stretched
    QCOMPARE(QColor(shot.pixel(2, 2)), QColor(Qt::blue));
    QCOMPARE(main->workspace()->pictureRect().size(), QSizeF(60, 40));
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
    app::MDIQuorForm1 main;
    main.setPicture(auxiliary::builtInBackground(picture));
    if (screenSized)
        main.resize(main.screen()->size());
    QWidget* vp = main.workspace()->viewport();
    const QImage first = vp->grab().toImage();
    const QImage later = vp->grab().toImage();
    QVERIFY(!first.isNull());
    QCOMPARE(first.size(), later.size());
    QVERIFY(first.pixelColor(main.workspace()->pictureRect().center().toPoint() * first.devicePixelRatio())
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
    // As main() builds it, not resized by the test program.
    program_.reset();
    {
        const auto main = app::createProgram();
        app::start(*main);
        QVERIFY(program_ == nullptr);
        QTRY_VERIFY(main->isMaximized());
        QTRY_COMPARE(main->frameGeometry(), main->screen()->availableGeometry());
        main->showNormal();
        QTRY_VERIFY(!main->isMaximized());
        // 10305 x 7875 twips below the menu bar, which carries lesson 1's menus now.
        QTRY_COMPARE(main->workspace()->size(), QSize(687, 525));
        QCOMPARE(main->currentMenus(), ui::Registry::instance().find(forms::Form_Lektion(1))->menus());
        QCOMPARE(main->menuBar()->geometry().bottom() + 1, main->workspace()->geometry().top());
    }
    ui::Registry::instance().setFrame(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
