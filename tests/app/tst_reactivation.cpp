// A child window made active again, by whatever path, takes the keys where they were: the caret
// in the box it had reached, the focus on the button the learner had tabbed to.
#include "actionscript.h"
#include "checked.h"
#include "readertesting.h"
#include "testprogram.h"

#include "auxiliary/backgroundwindow.h"
#include "ui/commandbutton.h"
#include "ui/dialogs.h"

#include "ui/formnames.h"
#include "ui/label.h"
#include "ui/mdiframe.h"
#include "ui/registry.h"
#include "ui/textbox.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QtTest>

#include <optional>

#include <csignal>

using namespace testsupport;

namespace {

// The window under test, what the learner does in it first, and the window opened before it
// that the paths switch to (and close with F3 or Alt+S).
struct Window {
    const char* row;
    QString name;
    const char* steps;
    QString other;
};

const QList<Window>& windows()
{
    static const QList<Window> table{
        {"lesson 1", forms::Form_Lektion(1), "type fff; Space; type jjj; Space", forms::frmQuorFinger},
        {"lesson 1, line button", forms::Form_Lektion(1), "Tab x3", forms::FormQuorBilder},
        {"finger chart", forms::frmQuorFinger, "Tab", forms::FormQuorBilder},
        {"background", forms::FormQuorBilder, "Tab x3", forms::frmQuorFinger},
        {"help", forms::frmQuorHilfe, "Tab x2", forms::frmQuorFinger},
        {"key meanings", forms::frmQuorBedeutung_Tasten, "Tab", forms::frmQuorFinger},
        {"chooser", forms::frmQuorLektionen, "Tab x5", forms::frmQuorFinger},
    };
    return table;
}

// A point of the window's title bar that no other window covers, clear of its buttons.
std::optional<QPoint> titleBarPoint(QMdiSubWindow* sw)
{
    QStyleOptionTitleBar opt;
    opt.initFrom(sw);
    const int y = sw->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sw) / 2;
    for (int x = 40; x < sw->width() - 80; x += 10) {
        if (QApplication::widgetAt(sw->mapToGlobal(QPoint(x, y))) == sw)
            return QPoint(x, y);
    }
    return std::nullopt;
}

// The middle of a part of a child's title bar (its buttons, or the caption), as the style lays
// it out for the window's state. The pointer goes there first: the window takes the part it
// hovers.
QPoint titleBarPart(QMdiSubWindow* sw, QStyle::SubControl part)
{
    QStyleOptionTitleBar opt;
    opt.initFrom(sw);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = sw->windowFlags();
    opt.titleBarState = uint(sw->windowState());
    if (sw->mdiArea() && sw->mdiArea()->activeSubWindow() == sw)
        opt.state |= QStyle::State_Active;
    opt.rect = QRect(0, 0, sw->width(), sw->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sw));
    const QPoint at = sw->style()->subControlRect(QStyle::CC_TitleBar, &opt, part, sw).center();
    QTest::mouseMove(sw, at);
    return at;
}

// The picture reader that answers when told to, and whether it is waiting for that.
bool waitingForSignal(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ull << (SIGUSR1 - 1));
    }
    return false;
}

// Answers the input box with a path and shows the real message boxes, counting them.
class PathThenNotices : public ui::Dialogs {
public:
    explicit PathThenNotices(QString path) : path_(std::move(path)), previous_(ui::setDialogs(this)) {}
    ~PathThenNotices() override { ui::setDialogs(previous_); }
    int msgBox(const QString& text, ui::MsgBoxStyles style, const QString& title) override
    {
        ++notices;
        return ui::realDialogs().msgBox(text, style, title);
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return path_; }
    int notices = 0;

private:
    QString path_;
    ui::Dialogs* previous_;
};

QString boxes(lesson::LessonWindow* lesson, int count)
{
    QString typed;
    for (int i = 0; i < count; ++i)
        typed += lesson->Text1(i)->text().isEmpty() ? QStringLiteral("_") : lesson->Text1(i)->text();
    return typed;
}

}  // namespace

class TestReactivation : public QObject {
    Q_OBJECT
private slots:
    void init() { program_ = std::make_unique<TestProgram>(); }
    void cleanup() { program_.reset(); }

    void focusComesBack_data();
    void focusComesBack();
    void minimisingHandsKeysOn_data();
    void minimisingHandsKeysOn();
    void clickIntoInactiveChild_data();
    void clickIntoInactiveChild();
    void readingHoldsOtherWindows_data();
    void readingHoldsOtherWindows();
    void placesKeptWhileScrolled_data();
    void placesKeptWhileScrolled();

private:
    ui::Form* open(const QString& name);
    ActionScript actions(ui::Form* window);

    std::unique_ptr<TestProgram> program_;
};

ui::Form* TestReactivation::open(const QString& name)
{
    ui::Form* f = ui::Registry::instance().Show(name);
    program_->activate();
    if (QTest::currentTestFailed())
        return nullptr;
    if (!QTest::qWaitFor([f] { return f && f->isAncestorOf(QApplication::focusWidget()); })) {
        QTest::qFail(qPrintable(QStringLiteral("%1 did not take the focus").arg(name)), __FILE__, __LINE__);
        return nullptr;
    }
    return f;
}

ActionScript TestReactivation::actions(ui::Form* window)
{
    ActionScript script;
    script.define(QStringLiteral("minimise"), QStringLiteral("Alt+-; N"))
        .define(QStringLiteral("restore"), QStringLiteral("Alt+-; W"))
        // The window's own title-bar buttons, and a click or double click on its caption.
        .define(QStringLiteral("minimise button"), [window](const QString&) -> QString {
            QMdiSubWindow* sw = window->subWindow();
            QTest::mouseClick(sw, Qt::LeftButton, {}, titleBarPart(sw, QStyle::SC_TitleBarMinButton));
            return QTest::qWaitFor([sw] { return sw->isMinimized(); }) ? QString()
                                                                        : QStringLiteral("the window stayed");
        })
        .define(QStringLiteral("restore button"), [window](const QString&) -> QString {
            QMdiSubWindow* sw = window->subWindow();
            QTest::mouseClick(sw, Qt::LeftButton, {}, titleBarPart(sw, QStyle::SC_TitleBarNormalButton));
            return QTest::qWaitFor([sw] { return !sw->isMinimized(); }) ? QString()
                                                                         : QStringLiteral("the window stayed minimised");
        })
        .define(QStringLiteral("click caption"), [window](const QString&) -> QString {
            QMdiSubWindow* sw = window->subWindow();
            QTest::mouseClick(sw, Qt::LeftButton, {}, titleBarPart(sw, QStyle::SC_TitleBarLabel));
            return {};
        })
        .define(QStringLiteral("double click caption"), [window](const QString&) -> QString {
            QMdiSubWindow* sw = window->subWindow();
            QTest::mouseDClick(sw, Qt::LeftButton, {}, titleBarPart(sw, QStyle::SC_TitleBarLabel));
            return QTest::qWaitFor([sw] { return !sw->isMinimized(); }) ? QString()
                                                                         : QStringLiteral("the window stayed minimised");
        })
        // Ctrl+Tab chooses while Ctrl is held and takes the window when it is let go.
        .define(QStringLiteral("Ctrl+Tab"), [](const QString&) -> QString {
            QWidget* target = keyboardTarget();
            if (!target)
                return QStringLiteral("nothing has the focus");
            QTest::keyPress(target, Qt::Key_Control);
            QTest::keyClick(target, Qt::Key_Tab, Qt::ControlModifier);
            QTest::keyRelease(keyboardTarget() ? keyboardTarget() : target, Qt::Key_Control);
            return {};
        })
        .define(QStringLiteral("click title bar"), [window](const QString&) -> QString {
            QMdiSubWindow* sw = window->subWindow();
            const std::optional<QPoint> p = titleBarPoint(sw);
            if (!p)
                return QStringLiteral("the title bar is covered");
            QTest::mouseMove(sw, *p);
            if (!QTest::qWaitFor([sw] { return sw->underMouse(); }))
                return QStringLiteral("the pointer did not reach the title bar");
            QTest::mouseClick(sw, Qt::LeftButton, {}, *p);
            return {};
        })
        // A modal box over the program, answered with Enter.
        .define(QStringLiteral("modal box"), [](const QString&) -> QString {
            bool shown = false;
            QTimer answer;
            QObject::connect(&answer, &QTimer::timeout, [&] {
                QWidget* box = QApplication::activeModalWidget();
                if (!box || shown)
                    return;
                shown = true;
                box->activateWindow();
                QTest::keyClick(box, Qt::Key_Return);
            });
            answer.start(20);
            ui::MsgBox(QStringLiteral("Hinweis"));
            return shown ? QString() : QStringLiteral("no box showed");
        })
        // Another program's window takes the activation, then the learner comes back.
        .define(QStringLiteral("elsewhere and back"), [this](const QString&) -> QString {
            QWidget elsewhere;
            elsewhere.setWindowTitle(QStringLiteral("anderswo"));
            elsewhere.resize(200, 100);
            elsewhere.show();
            elsewhere.activateWindow();
            if (!QTest::qWaitForWindowActive(&elsewhere))
                return QStringLiteral("the other window did not become active");
            program_->activate();
            return QApplication::activeWindow() == program_->main() ? QString()
                                                                    : QStringLiteral("the main window stayed inactive");
        });
    return script;
}

void TestReactivation::focusComesBack_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("path");
    // Paths that minimise need the window menu and buttons, which the chooser has not. A
    // minimised window hands the activation to the other one.
    static const QList<QPair<const char*, const char*>> paths{
        {"Ctrl+F6 there and back", "Ctrl+F6; Ctrl+F6"},
        {"Ctrl+Tab there and back", "Ctrl+Tab; Ctrl+Tab"},
        {"minimised, caption double-clicked", "minimise; double click caption"},
        {"minimised, its restore button", "minimise; restore button"},
        {"minimised by its button, its restore button", "minimise button; restore button"},
        {"minimised by its button, Ctrl+F6 back", "minimise button; Ctrl+F6"},
        {"minimised, Ctrl+F6 back", "minimise; Ctrl+F6"},
        {"minimised, Ctrl+Tab back", "minimise; Ctrl+Tab"},
        {"minimised, Ctrl+F6 round twice", "minimise; Ctrl+F6; Ctrl+F6; Ctrl+F6"},
        {"minimised, other closed with Ctrl+F4", "minimise; Ctrl+F4"},
        {"minimised, other closed with F3", "minimise; F3"},
        {"other closed with Ctrl+F4", "Ctrl+F6; Ctrl+F4"},
        {"other closed with F3", "Ctrl+F6; F3"},
        {"other closed with its own button", "Ctrl+F6; Alt+S"},
        {"title bar clicked", "Ctrl+F6; click title bar"},
        {"modal box closed", "modal box"},
        {"main window deactivated", "elsewhere and back"},
    };
    for (const Window& w : windows()) {
        for (const auto& [name, path] : paths) {
            if (w.name == forms::frmQuorLektionen && QByteArray(path).contains("minimise"))
                continue;
            QTest::addRow("%s, %s", w.row, name) << w.name << QString::fromLatin1(w.steps) << w.other
                                                 << QString::fromLatin1(path);
        }
    }
}

void TestReactivation::focusComesBack()
{
    QFETCH(QString, window);
    QFETCH(QString, steps);
    QFETCH(QString, other);
    QFETCH(QString, path);
    ui::Form* o = open(other);
    QVERIFY(o);
    o->subWindow()->move(0, 0);  // clear of the window under test's title bar
    ui::Form* w = open(window);
    QVERIFY(w);
    const ActionScript script = actions(w);
    ACT(script, steps);
    QPointer<QWidget> had = QApplication::focusWidget();
    QVERIFY(w->isAncestorOf(had));
    // The control a window takes first when nothing brings its focus back.
    const auto first = std::find_if(w->tabOrder().begin(), w->tabOrder().end(), [w](QWidget* c) {
        return c->isVisibleTo(w) && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus);
    });
    QVERIFY(first != w->tabOrder().end());
    QVERIFY2(*first != had, "the steps must move the focus off the first control");

    ACT(script, path);
    QTRY_COMPARE(program_->main()->activeForm(), w);
    QVERIFY(!w->subWindow()->isMinimized());
    QTRY_COMPARE(QApplication::focusWidget(), had.data());
    QCOMPARE(QApplication::activeWindow(), program_->main());

    auto* lesson = qobject_cast<lesson::LessonWindow*>(w);
    if (lesson && had == lesson->Text1(8)->widget()) {
        // The line goes on where it was: no box typed twice, no error counted.
        ACT(script, QStringLiteral("type fff"));
        QCOMPARE(boxes(lesson, 12), QStringLiteral("fff jjj fff_"));
        QCOMPARE(lesson->lblFehler->caption(), QStringLiteral("0"));
        QCOMPARE(QApplication::focusWidget(), lesson->Text1(11)->widget());
    }
}

void TestReactivation::minimisingHandsKeysOn_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("minimise");
    for (const Window& w : windows()) {
        for (const char* way : {"minimise"})
            QTest::addRow("%s, other minimised by %s", w.row, way)
                << w.name << QString::fromLatin1(w.steps) << w.other << QString::fromLatin1(way);
    }
}

// Minimising the active window makes the one active before it active again, with its focus
// where it was: the keys go on there.
void TestReactivation::minimisingHandsKeysOn()
{
    QFETCH(QString, window);
    QFETCH(QString, steps);
    QFETCH(QString, other);
    QFETCH(QString, minimise);
    ui::Form* w = open(window);
    QVERIFY(w);
    ACT(actions(w), steps);
    QPointer<QWidget> had = QApplication::focusWidget();
    QVERIFY(w->isAncestorOf(had));
    ui::Form* o = open(other);
    QVERIFY(o);
    ACT(actions(o), minimise);
    QTRY_VERIFY(o->subWindow()->isMinimized());
    QTRY_COMPARE(program_->main()->activeForm(), w);
    QTRY_COMPARE(QApplication::focusWidget(), had.data());
    QCOMPARE(program_->main()->currentMenus(), w->menus());
    auto* lesson = qobject_cast<lesson::LessonWindow*>(w);
    if (lesson && had == lesson->Text1(8)->widget()) {
        ACT(actions(w), QStringLiteral("type fff"));
        QCOMPARE(boxes(lesson, 12), QStringLiteral("fff jjj fff_"));
        QCOMPARE(lesson->lblFehler->caption(), QStringLiteral("0"));
    }
}

void TestReactivation::clickIntoInactiveChild_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("other");
    QTest::addColumn<int>("clicked");  // the control clicked; the index in the lesson, or the colour
    QTest::addColumn<bool>("onBox");   // the lesson's typing box, not its model character
    QTest::addColumn<int>("focus");    // the control with the focus after; likewise
    QTest::addColumn<QString>("typed");
    const QString lesson = forms::Form_Lektion(1), steps = QStringLiteral("type fff; Space; type jjj; Space");
    QTest::newRow("typing box 20: the caret goes there")
        << lesson << steps << forms::frmQuorFinger << 20 << true << 20 << QStringLiteral("fff jjj ____________f");
    QTest::newRow("model character 20: the caret comes back")
        << lesson << steps << forms::frmQuorFinger << 20 << false << 8 << QStringLiteral("fff jjj f____________");
    QTest::newRow("typing box 20 beside the background window")
        << lesson << steps << forms::FormQuorBilder << 20 << true << 20 << QStringLiteral("fff jjj ____________f");
    QTest::newRow("colour 8 of the background window")
        << forms::FormQuorBilder << QStringLiteral("Tab x3") << forms::Form_Lektion(1) << 8 << true << 8 << QString();
}

// A click that activates the window puts the focus where it clicked if that takes it, and
// anywhere else leaves it where it was; the window keeps it when it is active again.
void TestReactivation::clickIntoInactiveChild()
{
    QFETCH(QString, window);
    QFETCH(QString, steps);
    QFETCH(QString, other);
    QFETCH(int, clicked);
    QFETCH(bool, onBox);
    QFETCH(int, focus);
    QFETCH(QString, typed);
    ui::Form* w = open(window);
    QVERIFY(w);
    ACT(actions(w), steps);
    ui::Form* o = open(other);
    QVERIFY(o);
    QTRY_COMPARE(program_->main()->activeForm(), o);
    // Clear of the window under test.
    o->subWindow()->move(w->subWindow()->x() > o->subWindow()->width() ? 0 : w->subWindow()->geometry().right() + 1, 0);

    auto* lesson = qobject_cast<lesson::LessonWindow*>(w);
    auto* background = qobject_cast<auxiliary::FormQuorBilder*>(w);
    QVERIFY(lesson || background);
    QWidget* target = lesson ? (onBox ? lesson->Text1(clicked)->widget() : lesson->Label1(clicked)->widget())
                             : background->Command1(clicked)->widget();
    QWidget* expected = lesson ? lesson->Text1(focus)->widget() : background->Command1(focus)->widget();
    QVERIFY(QApplication::widgetAt(target->mapToGlobal(target->rect().center())) == target);
    QTest::mouseClick(target, Qt::LeftButton);
    QTRY_COMPARE(program_->main()->activeForm(), w);
    QTRY_COMPARE(QApplication::focusWidget(), expected);

    ACT(actions(w), QStringLiteral("Ctrl+F6; Ctrl+F6"));
    QTRY_COMPARE(program_->main()->activeForm(), w);
    QTRY_COMPARE(QApplication::focusWidget(), expected);
    if (lesson) {
        ACT(actions(w), QStringLiteral("type f"));
        QCOMPARE(boxes(lesson, 21), typed);
    }
}

void TestReactivation::readingHoldsOtherWindows_data()
{
    QTest::addColumn<QString>("attempt");
    QTest::newRow("Ctrl+F6") << QStringLiteral("Ctrl+F6; type jjj");
    QTest::newRow("Ctrl+Tab") << QStringLiteral("Ctrl+Tab; type jjj");
    QTest::newRow("click into the lesson") << QStringLiteral("click box 20; type jjj");
    QTest::newRow("click on its caption") << QStringLiteral("click lesson caption; type jjj");
}

// While the background window reads the learner's picture, the lesson beside it takes no key
// and no click, and cannot be made active: the notice at the end comes over the background
// window, and the keys typed into the lesson afterwards all land in it.
void TestReactivation::readingHoldsOtherWindows()
{
    QFETCH(QString, attempt);
    auto* lesson = qobject_cast<lesson::LessonWindow*>(open(forms::Form_Lektion(1)));
    QVERIFY(lesson);
    ACT(actions(lesson), QStringLiteral("type fff; Space; type jjj; Space"));
    auto* background = qobject_cast<auxiliary::FormQuorBilder*>(open(forms::FormQuorBilder));
    QVERIFY(background);
    background->subWindow()->move(0, 0);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bild.png"));
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QVERIFY(picture.save(path));
    ReaderForTest reader(fakePictureReader(), {QStringLiteral("onsignal")});
    PathThenNotices dialogs(path);

    ActionScript script = actions(background);
    script.define(QStringLiteral("click box 20"), [lesson](const QString&) -> QString {
        QTest::mouseClick(lesson->Text1(20)->widget(), Qt::LeftButton);
        return {};
    });
    script.define(QStringLiteral("click lesson caption"), [lesson](const QString&) -> QString {
        QMdiSubWindow* sw = lesson->subWindow();
        QTest::mouseClick(sw, Qt::LeftButton, {}, titleBarPart(sw, QStyle::SC_TitleBarLabel));
        return {};
    });
    // Whenever the notice comes, it is answered with Enter there.
    ui::Form* activeUnderNotice = nullptr;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || activeUnderNotice)
            return;
        activeUnderNotice = program_->main()->activeForm();
        box->activateWindow();
        QTest::keyClick(box, Qt::Key_Return);
    });
    answer.start(20);
    ACT(script, QStringLiteral("Alt+U"));
    qint64 pid = -1;
    QTRY_VERIFY((pid = runningChildren().value(0, -1)) > 0 && waitingForSignal(pid));

    ACT(script, attempt);
    QCOMPARE(program_->main()->activeForm(), background);
    QVERIFY(!lesson->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(boxes(lesson, 12), QStringLiteral("fff jjj ____"));
    QCOMPARE(dialogs.notices, 0);
    // The pointer waits over the window that takes nothing now.
    QTest::mouseMove(lesson->Text1(30)->widget());
    QTRY_COMPARE(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
                 Qt::WaitCursor);

    // The notice comes over the background window, and Enter answers it there.
    QVERIFY(::kill(pid_t(pid), SIGUSR1) == 0);
    QTRY_COMPARE(dialogs.notices, 1);
    QTRY_VERIFY(activeUnderNotice && !QApplication::activeModalWidget());
    QCOMPARE(activeUnderNotice, background);
    QVERIFY(!QApplication::overrideCursor());
    CHECKED(program_->activate());

    // Then the lesson takes the keys again, where its line stood.
    ACT(actions(lesson), QStringLiteral("Ctrl+F6"));
    QTRY_COMPARE(program_->main()->activeForm(), lesson);
    QTRY_COMPARE(QApplication::focusWidget(), lesson->Text1(8)->widget());
    ACT(actions(lesson), QStringLiteral("type fff"));
    QCOMPARE(boxes(lesson, 12), QStringLiteral("fff jjj fff_"));
    QCOMPARE(lesson->lblFehler->caption(), QStringLiteral("0"));
    QCOMPARE(dialogs.notices, 1);
}

void TestReactivation::placesKeptWhileScrolled_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("steps");
    // Where the window stands in the workspace at the end; none: where it stood when it opened.
    QTest::addColumn<std::optional<QPoint>>("place");
    // With another window open, that one takes the keys: the lesson's own button restores it.
    QTest::addRow("lesson minimised and restored") << forms::Form_Lektion(1) << QString()
                                                   << QStringLiteral("minimise; restore") << std::optional<QPoint>();
    QTest::addRow("lesson minimised and restored, finger chart open")
        << forms::Form_Lektion(1) << forms::frmQuorFinger << QStringLiteral("minimise; restore button")
        << std::optional<QPoint>();
    // A window that chooses no place of its own opens at the workspace's top left.
    QTest::addRow("background window opened")
        << forms::FormQuorBilder << forms::Form_Lektion(1) << QString() << std::optional<QPoint>(QPoint(0, 0));
}

// A window keeps its place in the workspace, not in what shows of it: what is done in a small,
// scrolled main window leaves it there once the main window is maximised again.
void TestReactivation::placesKeptWhileScrolled()
{
    QFETCH(QString, window);
    QFETCH(QString, other);
    QFETCH(QString, steps);
    QFETCH(std::optional<QPoint>, place);
    ui::MdiFrame* main = program_->main();
    ui::Workspace* area = workspace(main);
    const auto inWorkspace = [area](const ui::Form* f) {
        return f->subWindow()->pos() + QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
    };
    if (!other.isEmpty())
        QVERIFY(open(other));
    ui::Form* w = steps.isEmpty() ? nullptr : open(window);
    if (w)
        place = inWorkspace(w);

    main->resize(500, 350);
    for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
        QTRY_VERIFY(bar->isVisible() && bar->maximum() > 0);
        bar->setValue(bar->maximum() / 2);
    }
    if (w)
        ACT(actions(w), steps);
    else
        QVERIFY((w = open(window)));
    QTRY_VERIFY(!w->subWindow()->isMinimized());

    main->showMaximized();
    // Maximised by the window manager: as large as the screen allows, and the workspace holds
    // its windows without scrolling again. (Its frame is not compared: Qt may keep the frame's
    // margins from before the window manager took the border away.)
    const QRect screen = main->screen()->availableGeometry();
    QTRY_VERIFY(main->isMaximized() && main->geometry().width() >= screen.width() - 2
                && screen.contains(main->geometry()) && !area->horizontalScrollBar()->isVisible()
                && !area->verticalScrollBar()->isVisible());
    QTRY_COMPARE(inWorkspace(w), *place);
}

QTEST_MAIN(TestReactivation)
#include "tst_reactivation.moc"
