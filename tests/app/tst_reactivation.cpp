// A child window made active again, by whatever path, takes the keys where they were: the caret
// in the box it had reached, the focus on the button the learner had tabbed to.
#include "actionscript.h"
#include "checked.h"
#include "testprogram.h"

#include "ui/formnames.h"
#include "ui/label.h"
#include "ui/mdiframe.h"
#include "ui/registry.h"
#include "ui/textbox.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QtTest>

#include <optional>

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

}  // namespace

class TestReactivation : public QObject {
    Q_OBJECT
private slots:
    void init() { program_ = std::make_unique<TestProgram>(); }
    void cleanup() { program_.reset(); }

    void focusComesBack_data();
    void focusComesBack();
    void clickIntoInactiveLesson_data();
    void clickIntoInactiveLesson();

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
    // Paths that minimise need the window menu, which the chooser has not.
    static const QList<QPair<const char*, const char*>> paths{
        {"Ctrl+F6 there and back", "Ctrl+F6; Ctrl+F6"},
        {"Ctrl+Tab there and back", "Ctrl+Tab; Ctrl+Tab"},
        {"minimised, Wiederherstellen", "minimise; restore"},
        {"minimised, Ctrl+F6 there and back", "minimise; Ctrl+F6; Ctrl+F6"},
        {"minimised, Ctrl+Tab there and back", "minimise; Ctrl+Tab; Ctrl+Tab"},
        {"minimised, other closed with Ctrl+F4", "minimise; Ctrl+F6; Ctrl+F4"},
        {"minimised, other closed with F3", "minimise; Ctrl+F6; F3"},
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

    if (auto* lesson = qobject_cast<lesson::LessonWindow*>(w)) {
        // The line goes on where it was: no box typed twice, no error counted.
        ACT(script, QStringLiteral("type fff"));
        QString typed;
        for (int i = 0; i < 12; ++i)
            typed += lesson->Text1(i)->text().isEmpty() ? QStringLiteral("_") : lesson->Text1(i)->text();
        QCOMPARE(typed, QStringLiteral("fff jjj fff_"));
        QCOMPARE(lesson->lblFehler->caption(), QStringLiteral("0"));
        QCOMPARE(QApplication::focusWidget(), lesson->Text1(11)->widget());
    }
}

void TestReactivation::clickIntoInactiveLesson_data()
{
    QTest::addColumn<bool>("onBox");
    QTest::addColumn<QString>("typed");
    QTest::newRow("typing box 20: the caret goes there") << true << QStringLiteral("fff jjj ____________f");
    QTest::newRow("model character 20: the caret comes back") << false << QStringLiteral("fff jjj f____________");
}

// A click that activates the window puts the caret where it clicked if that is a box, and
// anywhere else leaves it where it was.
void TestReactivation::clickIntoInactiveLesson()
{
    QFETCH(bool, onBox);
    QFETCH(QString, typed);
    ui::Form* chart = open(forms::frmQuorFinger);
    QVERIFY(chart);
    chart->subWindow()->move(0, 0);
    auto* lesson = qobject_cast<lesson::LessonWindow*>(open(forms::Form_Lektion(1)));
    QVERIFY(lesson);
    const ActionScript script = actions(lesson);
    ACT(script, QStringLiteral("type fff; Space; type jjj; Space; Ctrl+F6"));
    QTRY_COMPARE(program_->main()->activeForm(), chart);

    QWidget* target = onBox ? lesson->Text1(20)->widget() : lesson->Label1(20)->widget();
    QVERIFY(QApplication::widgetAt(target->mapToGlobal(target->rect().center())) == target);
    QTest::mouseClick(target, Qt::LeftButton);
    QTRY_COMPARE(program_->main()->activeForm(), lesson);
    QTRY_COMPARE(QApplication::focusWidget(), onBox ? lesson->Text1(20)->widget() : lesson->Text1(8)->widget());
    ACT(script, QStringLiteral("type f"));
    QString boxes;
    for (int i = 0; i < 21; ++i)
        boxes += lesson->Text1(i)->text().isEmpty() ? QStringLiteral("_") : lesson->Text1(i)->text();
    QCOMPARE(boxes, typed);
}

QTEST_MAIN(TestReactivation)
#include "tst_reactivation.moc"
