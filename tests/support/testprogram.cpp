/*
 * Builds the real program for window tests and gives them ways to drive it. TestProgram does the
 * process-wide setup once, then creates, shows and activates a fresh main window for each
 * instance. Its destructor clears what that window left in the registry and delivers pending
 * deferred deletions. ScriptedDialogs answers message and input boxes from its queues and records
 * every box. The free functions check a frame, send keys to the focused widget, and render menus
 * or a lesson line as text for comparison.
 */
#include "testprogram.h"

#include "readertesting.h"

#include "app/program.h"
#include "pictureloader/picturereading.h"
#include "ui/formnames.h"
#include "ui/label.h"
#include "ui/registry.h"
#include "ui/twips.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QtTest>

namespace testsupport {

namespace {

// The handler that was installed before quietHandler; every message quietHandler does not drop is
// passed on to it.
QtMessageHandler g_previousHandler = nullptr;

// The offscreen platform warns about every fixed-size window; that says nothing about the program.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

}  // namespace

TestProgram::TestProgram(bool runLoad)
{
    // This runs once per process: a second qInstallMessageHandler would return quietHandler itself
    // as the previous handler, and each passed-on message would then call itself without end.
    static bool setUp = false;
    if (!setUp) {
        app::setUpApplication(*qApp);
        g_previousHandler = qInstallMessageHandler(quietHandler);
        // The tests are not beside the reader, as the program is.
        pictureloader::PictureReading::useReaderForTesting(realPictureReader());
        setUp = true;
    }
    main_ = app::createProgram();
    main_->resize(1280, 900);
    main_->show();
    activate();
    if (runLoad)
        main_->MDIForm_Load();
}

void TestProgram::activate() const
{
    main_->activateWindow();
    // QFAIL records the failure but returns from activate only, so the caller carries on unless it
    // checks, as CHECKED does.
    if (!QTest::qWaitForWindowActive(main_.get()))
        QFAIL("the main window did not become active");
}

TestProgram::~TestProgram()
{
    // The window goes first, then the registry's pointer to it. Posted deferred deletions are then
    // delivered, so nothing this program scheduled for deletion survives into the next test.
    main_.reset();
    ui::Registry::instance().setFrame(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

lesson::LessonWindow* TestProgram::openLesson(int lesson)
{
    // qobject_cast yields null when the form shown under that name is no LessonWindow.
    auto* w = qobject_cast<lesson::LessonWindow*>(ui::Registry::instance().Show(forms::Form_Lektion(lesson)));
    activate();
    return w;
}

lesson::LessonWindow* TestProgram::lessonWindow(int lesson) const
{
    return qobject_cast<lesson::LessonWindow*>(form(forms::Form_Lektion(lesson)));
}

ui::Form* TestProgram::form(const QString& name) const { return ui::Registry::instance().find(name); }

int ScriptedDialogs::msgBox(const QString& text, ui::MsgBoxStyles style, const QString& title)
{
    // Every box is recorded before it is answered, even when no scripted answer is left.
    shown.push_back({text, style, title, {}});
    if (answers.empty())
        return ui::vbOK;
    const int a = answers.front();
    answers.erase(answers.begin());
    return a;
}

QString ScriptedDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    shown.push_back({prompt, std::nullopt, title, defaultText});
    return inputs.isEmpty() ? QString() : inputs.takeFirst();
}

void checkFrame(const TestProgram& program, const ui::Form& form, const QString& caption, QSize clientTwips,
                WindowIcon icon)
{
    const QMdiSubWindow* frame = form.subWindow();
    QVERIFY(frame);
    QCOMPARE(form.caption(), caption);
    QCOMPARE(frame->windowTitle(), caption);
    // The client area is compared in pixels, converted from twips by ui::px. A frame whose minimum
    // and maximum sizes match cannot be resized.
    QCOMPARE(form.size(), QSize(ui::px(clientTwips.width()), ui::px(clientTwips.height())));
    QCOMPARE(frame->minimumSize(), frame->maximumSize());
    QVERIFY(!(frame->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(frame->windowFlags() & Qt::WindowCloseButtonHint);
    const QIcon programs = program.main()->windowIcon();
    if (icon == WindowIcon::Program) {
        // The program's icon must be the very same QIcon, compared by cache key; an own icon only
        // has to render differently at 32 pixels.
        QCOMPARE(frame->windowIcon().cacheKey(), programs.cacheKey());
    } else {
        QVERIFY(frame->windowIcon().pixmap(32).toImage() != programs.pixmap(32).toImage());
    }
}

QWidget* focused() { return QApplication::focusWidget(); }

void typeChar(QChar c, Qt::KeyboardModifiers mods)
{
    QWidget* w = focused();
    if (!w)
        QFAIL("nothing has the focus");
    // The key code comes from the upper-case character while the text carries the character as
    // typed, and capitals also get Shift, so 'C' arrives as Key_C with Shift and the text "C".
    const Qt::Key key = c == u' ' ? Qt::Key_Space : Qt::Key(c.toUpper().unicode());
    if (c.isUpper())
        mods |= Qt::ShiftModifier;
    QTest::sendKeyEvent(QTest::Click, w, key, QString(c), mods);
}

void typeText(const QString& text)
{
    for (const QChar c : text)
        CHECKED(typeChar(c));
}

void pressKey(Qt::Key key, Qt::KeyboardModifiers mods)
{
    QWidget* w = focused();
    if (!w)
        QFAIL("nothing has the focus");
    QTest::keyClick(w, key, mods);
}

QString lineToType(const lesson::LessonWindow& w)
{
    QString s;
    // Empty cells become a blank, so position i of the result always matches cell i.
    for (int i = 0; i < lesson::kCells; ++i) {
        const QString c = w.Label1(i)->caption();
        s += c.isEmpty() ? QStringLiteral(" ") : c;
    }
    return s;
}

}  // namespace testsupport

namespace testsupport {

QStringList menuLayout(const ui::Form& form)
{
    QStringList out;
    for (const QMenu* m : form.menus()) {
        out << m->title();
        // An enabled item "&Neu" with shortcut Ctrl+N becomes "  &Neu [Ctrl+N]"; a disabled item
        // without a shortcut becomes "  &Neu [] off".
        for (const QAction* a : m->actions())
            out << (a->isSeparator() ? QStringLiteral("  -")
                                     : QStringLiteral("  %1 [%2]%3").arg(a->text(), a->shortcut().toString(),
                                                                         a->isEnabled() ? "" : " off"));
    }
    return out;
}

}  // namespace testsupport
