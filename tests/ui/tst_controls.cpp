// The control layer: change events, key order, option buttons, Enter, tab order, boxes.
#include "qtwidget.h"
#include "actionscript.h"
#include "ui/commandbutton.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/frame.h"
#include "ui/image.h"
#include "ui/keycodes.h"
#include "ui/label.h"
#include "ui/optionbutton.h"
#include "ui/syscolor.h"
#include "ui/textbox.h"
#include "ui/textfield.h"
#include "ui/twips.h"
#include "ui/uifont.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <type_traits>

// Every slot builds its own controls, so tests share no state. Each _data slot feeds rows to the
// slot of the same name.
class TestControls : public QObject {
    Q_OBJECT
private slots:
    void labelChangeFiresOnlyOnDifference();
    void labelChangeIsReentrant();
    void textBoxChangeOnWrites();
    void textBoxGettingItsTextIsNoChange_data();
    void textBoxGettingItsTextIsNoChange();
    void keyDownComesBeforeChange_data();
    void keyDownComesBeforeChange();
    void composedCharacterReportsKeyDown();
    void tabIntoFilledBoxAddsToIt();
    void optionButtonClickOnlyWhenNewlySelected();
    void initialValueSelectsWithoutClick();
    void onlySelectedOptionIsTabStop_data();
    void onlySelectedOptionIsTabStop();
    void arrowKeysSelectRoundTheGroup_data();
    void arrowKeysSelectRoundTheGroup();
    void enterPressesFocusedElseDefault();
    void enterClicksAtOnce_data();
    void enterClicksAtOnce();
    void accessKeyPressesButton();
    void tabIndexMovesControl();
    void disablingFocusedControlHandsFocusOn_data();
    void disablingFocusedControlHandsFocusOn();
    void controlsKeepTheirWidgetToThemselves();
    void messageBoxes_data();
    void messageBoxes();
    void inputBoxCancelGivesEmpty();
    void twipsAndSystemColours();
    void interfaceFontIsCarried_data();
    void interfaceFontIsCarried();
};

void TestControls::labelChangeFiresOnlyOnDifference()
{
    // Three changes from four writes. The first "0" fires, the repeated "0" does not, and "1" and
    // the empty caption each fire.
    ui::Label l;
    QSignalSpy spy(&l, &ui::Label::changed);
    l.setCaption(QStringLiteral("0"));
    l.setCaption(QStringLiteral("0"));
    l.setCaption(QStringLiteral("1"));
    l.setCaption(QString());
    QCOMPARE(spy.count(), 3);
    // The Qt label follows the caption all the way down to the empty text.
    QCOMPARE(testsupport::qtWidget<QLabel>(&l)->text(), QString());
}

void TestControls::labelChangeIsReentrant()
{
    ui::Label l;
    QStringList seen;
    // The handler writes the caption again, so the second change fires while the first is still
    // being handled.
    QObject::connect(&l, &ui::Label::changed, &l, [&] {
        seen << l.caption();
        if (l.caption() == QLatin1String("a"))
            l.setCaption(QStringLiteral("b"));  // a handler writing the caption runs again at once
    });
    l.setCaption(QStringLiteral("a"));
    // The order a then b shows that the nested change ran inside the first handler, not after it.
    QCOMPARE(seen, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(l.caption(), QStringLiteral("b"));
}

void TestControls::textBoxChangeOnWrites()
{
    ui::TextBox t;
    QSignalSpy spy(&t, &ui::TextBox::changed);
    // Two changes from four writes: "a" is new, the second "a" is not, the empty text is new after
    // "a", and writing it again is not.
    t.setText(QStringLiteral("a"));
    t.setText(QStringLiteral("a"));  // the text it holds: no change
    t.setText(QString());
    t.setText(QString());
    QCOMPARE(spy.count(), 2);
}

namespace {

// A shown, active form, as the learner finds it.
bool showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

}  // namespace

void TestControls::textBoxGettingItsTextIsNoChange_data()
{
    // Steps after a click into the box, which holds "x".
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("changes");
    // Replacing a selection with the text it already holds is no change, whether typed, pasted or
    // committed. Erasing and retyping changes twice, once for each step.
    QTest::addRow("Shift+Home, same letter") << "End; Shift+Home; type x" << 0;
    QTest::addRow("select all, same letter") << "Ctrl+A; type x" << 0;
    QTest::addRow("Shift+End, same letter") << "Home; Shift+End; type x" << 0;
    QTest::addRow("Shift+Right, same letter") << "Home; Shift+Right; type x" << 0;
    QTest::addRow("select all, paste the same") << "Ctrl+A; paste x" << 0;
    QTest::addRow("select all, input method commits the same") << "Ctrl+A; commit x" << 0;
    QTest::addRow("Shift+Home, another letter") << "End; Shift+Home; type y" << 1;
    QTest::addRow("select all, paste another") << "Ctrl+A; paste y" << 1;
    QTest::addRow("erased and typed again: two changes") << "End; Backspace; type x" << 2;
}

void TestControls::textBoxGettingItsTextIsNoChange()
{
    QFETCH(QString, steps);
    QFETCH(int, changes);
    QWidget w;
    auto* box = new ui::TextBox(&w);
    box->setText(QStringLiteral("x"));
    QVERIFY(showActive(w));
    // The click gives the box the focus, so the script's keys land in it.
    QTest::mouseClick(box->widget(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), box->widget());
    QSignalSpy changed(box, &ui::TextBox::changed);
    QSignalSpy down(box, &ui::TextBox::keyDown);
    // Runs the row's steps as keys, pastes or commits on the focused box.
    ACT(testsupport::ActionScript(), steps);
    QCOMPARE(changed.count(), changes);
    QVERIFY(down.count() > 0);  // the key-down still comes, as for any key
    // The rule holds on: a real change after it still fires.
    box->setText(QStringLiteral("z"));
    QCOMPARE(changed.count(), changes + 1);
}

void TestControls::keyDownComesBeforeChange_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("shift");
    // The reported code comes with a flag for Shift held. A letter is reported by its capital
    // whatever case was typed.
    QTest::addRow("space") << Qt::Key_Space << QStringLiteral(" ") << Qt::KeyboardModifiers() << 32 << 0;
    QTest::addRow("shift space") << Qt::Key_Space << QStringLiteral(" ") << Qt::KeyboardModifiers(Qt::ShiftModifier) << 32 << 1;
    QTest::addRow("letter") << Qt::Key_F << QStringLiteral("f") << Qt::KeyboardModifiers() << int('F') << 0;
    QTest::addRow("capital") << Qt::Key_F << QStringLiteral("F") << Qt::KeyboardModifiers(Qt::ShiftModifier) << int('F') << 1;
    QTest::addRow("comma") << Qt::Key_Comma << QStringLiteral(",") << Qt::KeyboardModifiers() << 188 << 0;
}

void TestControls::keyDownComesBeforeChange()
{
    QFETCH(Qt::Key, key);
    QFETCH(QString, text);
    QFETCH(Qt::KeyboardModifiers, mods);
    QFETCH(int, code);
    QFETCH(int, shift);
    ui::TextBox t;
    QStringList log;
    QObject::connect(&t, &ui::TextBox::keyDown, &t, [&](int c, int s) {
        // The box text is logged at each key-down. An empty text there shows the key-down came
        // before the character went in.
        log << QStringLiteral("down %1 %2 '%3'").arg(c).arg(s).arg(t.text());
    });
    QObject::connect(&t, &ui::TextBox::changed, &t, [&] { log << QStringLiteral("change '%1'").arg(t.text()); });
    // One press and release goes to the box's widget with the row's text and modifiers.
    QTest::sendKeyEvent(QTest::Click, t.widget(), key, text, mods);
    QStringList expected;
    if (shift)
        expected << QStringLiteral("down 16 1 ''");  // the Shift key itself comes down first
    expected << QStringLiteral("down %1 %2 ''").arg(code).arg(shift) << QStringLiteral("change '%1'").arg(text);
    QCOMPARE(log, expected);
}

void TestControls::composedCharacterReportsKeyDown()
{
    ui::TextBox t;
    QStringList log;
    QObject::connect(&t, &ui::TextBox::keyDown, &t, [&](int c, int) { log << QString::number(c); });
    QObject::connect(&t, &ui::TextBox::changed, &t, [&] { log << t.text(); });
    // An input method commit comes with no key event, yet the box still reports one key-down
    // before the change.
    QInputMethodEvent e;
    e.setCommitString(QStringLiteral("\u00e9"));
    QApplication::sendEvent(t.widget(), &e);
    QCOMPARE(log, (QStringList{QString::number(0xc9), QStringLiteral("\u00e9")}));
}

void TestControls::tabIntoFilledBoxAddsToIt()
{
    QWidget w;
    // The button is made first, so Tab from it moves straight into the box.
    auto* before = new ui::CommandButton(&w);
    auto* box = new ui::TextBox(&w);
    box->setText(QStringLiteral("f"));
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    before->setFocus();
    QTest::keyClick(before->widget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), box->widget());
    // Tabbing in selected nothing, so the typed letter is added: "f" becomes "ff".
    QTest::keyClick(box->widget(), Qt::Key_F);
    QCOMPARE(box->text(), QStringLiteral("ff"));
    QSignalSpy down(box, &ui::TextBox::keyDown);
    QTest::keyClick(box->widget(), Qt::Key_Q, Qt::AltModifier);  // an access key nobody carries types nothing
    QCOMPARE(box->text(), QStringLiteral("ff"));
    // Alt+Q still reports at least one key-down.
    QVERIFY(down.count() >= 1);
}

void TestControls::optionButtonClickOnlyWhenNewlySelected()
{
    QWidget parent;
    // Buttons sharing a parent form one group, so selecting one clears the others.
    ui::OptionButton a(&parent), b(&parent), c(&parent);
    a.setValue(true);
    QSignalSpy clickA(&a, &ui::OptionButton::click), clickB(&b, &ui::OptionButton::click);
    // Setting the selected button again clicks nothing.
    a.setValue(true);
    QCOMPARE(clickA.count(), 0);
    b.setValue(true);
    QCOMPARE(clickB.count(), 1);
    QVERIFY(!a.value());
    QVERIFY(!c.value());
    // Selecting b a second time does not click again.
    b.setValue(true);
    QCOMPARE(clickB.count(), 1);
}

void TestControls::initialValueSelectsWithoutClick()
{
    QWidget parent;
    ui::OptionButton a(&parent), b(&parent);
    QSignalSpy clickA(&a, &ui::OptionButton::click), clickB(&b, &ui::OptionButton::click);
    // setInitialValue selects the button without its click event.
    a.setInitialValue(true);
    QVERIFY(a.value());
    QCOMPARE(clickA.count(), 0);
    QCOMPARE(a.widget()->focusPolicy(), Qt::StrongFocus);  // the selected button is the tab stop
    QCOMPARE(b.widget()->focusPolicy(), Qt::NoFocus);
    // Afterwards the button clicks as ever.
    b.setValue(true);
    QCOMPARE(clickB.count(), 1);
    a.setValue(true);
    QCOMPARE(clickA.count(), 1);
}

namespace {

// A box, five option buttons in one group and a button, in this tab order.
struct OptionForm {
    // Every control is made with the form as parent, so they all go with the OptionForm.
    ui::Form form{QStringLiteral("f")};
    ui::TextBox* box = new ui::TextBox(&form);
    QList<ui::OptionButton*> options;
    ui::CommandButton* button = nullptr;
    QStringList clicks;  // "click n" per newly selected option, in order

    // The tab order is box, options 1 to 5, then button. The object names let walk report where
    // the focus went.
    OptionForm()
    {
        form.addToTabOrder(box);
        for (int i = 1; i <= 5; ++i) {
            auto* o = new ui::OptionButton(&form);
            o->widget()->setObjectName(QStringLiteral("option %1").arg(i));
            form.addToTabOrder(o);
            QObject::connect(o, &ui::OptionButton::click, &form, [this, i] { clicks << QStringLiteral("click %1").arg(i); });
            options << o;
        }
        button = new ui::CommandButton(&form);
        button->widget()->setObjectName(QStringLiteral("button"));
        form.addToTabOrder(button);
        box->widget()->setObjectName(QStringLiteral("box"));
    }
    // Presses the key steps times, each time at whatever has the focus, and returns the names
    // visited, e.g. "option 3, button, box".
    QString walk(Qt::Key key, int steps)
    {
        QStringList seen;
        for (int i = 0; i < steps; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key);
            seen << QApplication::focusWidget()->objectName();
        }
        return seen.join(QStringLiteral(", "));
    }
};

}  // namespace

void TestControls::onlySelectedOptionIsTabStop_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("byKeys");  // selected with the arrow keys, else by the program
    // The selection sits on the first, a middle and the last option, each once set in code and
    // once reached with arrow keys.
    for (int n : {1, 3, 5}) {
        QTest::addRow("option %d set by the program", n) << n << false;
        QTest::addRow("option %d chosen with the arrow keys", n) << n << true;
    }
}

void TestControls::onlySelectedOptionIsTabStop()
{
    QFETCH(int, selected);
    QFETCH(bool, byKeys);
    OptionForm f;
    // Option 1 is selected first, so the arrow keys start from a selected button.
    f.options[0]->setValue(true);
    QVERIFY(showActive(f.form));
    if (byKeys) {
        f.options[0]->setFocus(Qt::TabFocusReason);
        // Each Right moves the selection on by one, so selected - 1 presses reach the wanted
        // option.
        for (int i = 1; i < selected; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    } else {
        f.options[selected - 1]->setValue(true);
    }
    QVERIFY(f.options[selected - 1]->value());
    const QString option = QStringLiteral("option %1").arg(selected);
    f.box->setFocus(Qt::TabFocusReason);
    // Tab from the box reaches only the selected option before the button, then wraps to the box.
    // Backtab walks the same path back.
    QCOMPARE(f.walk(Qt::Key_Tab, 3), option + ", button, box");
    QCOMPARE(f.walk(Qt::Key_Backtab, 3), "button, " + option + ", box");
}

void TestControls::arrowKeysSelectRoundTheGroup_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("to");
    QTest::addRow("right") << 2 << Qt::Key_Right << 3;
    QTest::addRow("down") << 2 << Qt::Key_Down << 3;
    QTest::addRow("left") << 2 << Qt::Key_Left << 1;
    QTest::addRow("up") << 2 << Qt::Key_Up << 1;
    QTest::addRow("right from the last wraps round") << 5 << Qt::Key_Right << 1;
    QTest::addRow("left from the first wraps round") << 1 << Qt::Key_Left << 5;
}

void TestControls::arrowKeysSelectRoundTheGroup()
{
    QFETCH(int, from);
    QFETCH(Qt::Key, key);
    QFETCH(int, to);
    OptionForm f;
    f.options[from - 1]->setValue(true);
    // The initial setValue clicked too, so it is cleared, leaving only the arrow key's click.
    f.clicks.clear();
    // The handler of the new selection sends the caret to the box, as a line load does.
    QObject::connect(f.options[to - 1], &ui::OptionButton::click, &f.form, [&f] { f.box->setFocus(); });
    QVERIFY(showActive(f.form));
    f.options[from - 1]->setFocus(Qt::TabFocusReason);
    // From option 5 Right wraps to option 1, and from option 1 Left wraps to option 5.
    QTest::keyClick(f.options[from - 1]->widget(), key);
    // Exactly one click, for the new selection only.
    QCOMPARE(f.clicks, QStringList{QStringLiteral("click %1").arg(to)});
    for (int i = 1; i <= 5; ++i)
        QCOMPARE(f.options[i - 1]->value(), i == to);
    QCOMPARE(QApplication::focusWidget(), f.box->widget());  // the handler's focus stands
    // Backtab from the box reaches the button, then the newly selected option as the group's only
    // tab stop.
    QCOMPARE(f.walk(Qt::Key_Backtab, 1), QStringLiteral("button"));
    QCOMPARE(f.walk(Qt::Key_Backtab, 1), QStringLiteral("option %1").arg(to));
}

void TestControls::enterPressesFocusedElseDefault()
{
    ui::Form form(QStringLiteral("f"));
    auto* box = new ui::TextBox(&form);
    auto* def = new ui::CommandButton(&form);
    auto* other = new ui::CommandButton(&form);
    // The default button takes Enter from controls that do not use it themselves.
    form.setDefaultButton(def);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QSignalSpy defSpy(def, &ui::CommandButton::clicked), otherSpy(other, &ui::CommandButton::clicked);

    box->setFocus();
    // Enter in the box clicks the default button.
    QTest::keyClick(box->widget(), Qt::Key_Return);
    QCOMPARE(defSpy.count(), 1);
    QCOMPARE(box->text(), QString());  // a text box takes no Enter itself

    other->setFocus();
    QTest::keyClick(other->widget(), Qt::Key_Return);
    // QTRY_COMPARE runs the event loop until the focused button's click arrives or time runs out.
    // The default button must not be clicked a second time.
    QTRY_COMPARE(otherSpy.count(), 1);
    QCOMPARE(defSpy.count(), 1);
}

void TestControls::enterClicksAtOnce_data()
{
    QTest::addColumn<QString>("focus");  // "box", "default" or "other"
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::addColumn<QString>("pressed");
    // Return and keypad Enter act alike: in the box they click the default button, and on a button
    // they click that button.
    QTest::addRow("Return in the box: the default button") << "box" << Qt::Key_Return << Qt::KeyboardModifiers() << "default";
    QTest::addRow("Return on the default button") << "default" << Qt::Key_Return << Qt::KeyboardModifiers() << "default";
    QTest::addRow("Return on another button") << "other" << Qt::Key_Return << Qt::KeyboardModifiers() << "other";
    QTest::addRow("keypad Enter on another button")
        << "other" << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier) << "other";
    QTest::addRow("keypad Enter in the box") << "box" << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier) << "default";
}

// Keys typed right after Enter go where the click put the focus, with no event loop between.
void TestControls::enterClicksAtOnce()
{
    QFETCH(QString, focus);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, mods);
    QFETCH(QString, pressed);
    ui::Form form(QStringLiteral("f"));
    auto* box = new ui::TextBox(&form);
    auto* target = new ui::TextBox(&form);
    auto* def = new ui::CommandButton(&form);
    auto* other = new ui::CommandButton(&form);
    def->widget()->setObjectName(QStringLiteral("default"));
    other->widget()->setObjectName(QStringLiteral("other"));
    form.setDefaultButton(def);
    QStringList clicked;
    // Each button's handler logs its name and moves the focus to target.
    for (ui::CommandButton* b : {def, other})
        QObject::connect(b, &ui::CommandButton::clicked, &form, [&clicked, b, target] {
            clicked << b->widget()->objectName();
            target->setFocus();
        });
    QVERIFY(showActive(form));
    (focus == QLatin1String("box") ? box->widget() : form.findChild<QWidget*>(focus))->setFocus();
    // The focus goes to the box itself for "box", otherwise to the button found by its object
    // name. The key then goes to whatever holds the focus.
    QTest::keyClick(QApplication::focusWidget(), key, mods);
    QCOMPARE(clicked, QStringList{pressed});
    // Each letter goes to the current focus with its capital as key code and Shift for capitals,
    // so all three reach target only if the click already moved the focus.
    for (QChar c : QStringLiteral("gGg"))
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(c.toUpper().unicode()), QString(c),
                            c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(target->text(), QStringLiteral("gGg"));
    // Nothing went into the first box.
    QCOMPARE(box->text(), QString());
    QCOMPARE(clicked, QStringList{pressed});
    // Nor later: only a fixed wait, longer than an animated click, can show that nothing comes.
    QTest::qWait(150);
    QCOMPARE(clicked, QStringList{pressed});
}

void TestControls::accessKeyPressesButton()
{
    ui::Form form(QStringLiteral("f"));
    auto* box = new ui::TextBox(&form);
    auto* neu = new ui::CommandButton(&form);
    // The ampersand makes N the access key. Alt+N pressed in the box must click the button.
    neu->setCaption(QStringLiteral("&neu"));
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    box->setFocus();
    QSignalSpy spy(neu, &ui::CommandButton::clicked);
    QTest::keyClick(box->widget(), Qt::Key_N, Qt::AltModifier);
    // QTRY_COMPARE waits for the click to arrive.
    QTRY_COMPARE(spy.count(), 1);
}

void TestControls::tabIndexMovesControl()
{
    ui::Form form(QStringLiteral("f"));
    QList<ui::CommandButton*> b;
    for (int i = 0; i < 5; ++i) {
        b << new ui::CommandButton(&form);
        b.last()->widget()->setObjectName(QString::number(i));
        form.addToTabOrder(b.last());
    }
    // Place 1 for the last: the ones between move up one place.
    form.setTabIndex(b[4], 1);
    // Builds the expected widget list from button numbers.
    const auto widgets = [&](std::initializer_list<int> order) {
        QList<QWidget*> list;
        for (int i : order)
            list << b[i]->widget();
        return list;
    };
    // Tab indices count from 0, so index 1 is the second place and button 4 lands right after
    // button 0.
    QCOMPARE(form.tabOrder(), widgets({0, 4, 1, 2, 3}));
    // From 0,4,1,2,3, button 0 leaves place 0 and goes to index 4, the end, giving 4,1,2,3,0.
    form.setTabIndex(b[0], 4);
    QCOMPARE(form.tabOrder(), widgets({4, 1, 2, 3, 0}));
    form.setTabIndex(b[2], 99);  // beyond the end: last
    // The order is now 4,1,3,0,2.
    QCOMPARE(form.tabOrder().last(), b[2]->widget());

    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // focusFirst gives the focus to the first in tab order, button 4.
    form.focusFirst();
    QCOMPARE(QApplication::focusWidget(), b[4]->widget());
    QStringList visited;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    // Five Tabs from button 4 follow 1,3,0,2 and wrap back round to 4.
    QCOMPARE(visited, (QStringList{"1", "3", "0", "2", "4"}));
}

void TestControls::disablingFocusedControlHandsFocusOn_data()
{
    // Four buttons in this tab order; "d" is the form's default button when there is one.
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<QString>("unavailable");  // disabled or hidden before, none of them focused
    QTest::addColumn<QString>("focused");      // the one that has the focus and is disabled
    QTest::addColumn<QString>("next");         // where the focus goes; empty: nowhere in the form
    QTest::addRow("the next one") << "" << "" << "b" << "c";
    QTest::addRow("past a disabled one") << "" << "c" << "b" << "d";
    QTest::addRow("round from the last") << "" << "" << "d" << "a";
    QTest::addRow("past the default button") << "c" << "" << "b" << "d";
    // From d the walk wraps past a, skipped as the default, and past the disabled b, to reach c.
    QTest::addRow("round past the default button") << "a" << "b" << "d" << "c";
    // "bc" disables b and hides c, so the default a is the only one left.
    QTest::addRow("the default button when no other can") << "a" << "bc" << "d" << "a";
    // "abc" disables a and c and hides b, and d itself is disabled, so nothing in the form keeps
    // the focus.
    QTest::addRow("nowhere when none can") << "" << "abc" << "d" << "";
}

void TestControls::disablingFocusedControlHandsFocusOn()
{
    QFETCH(QString, defaultButton);
    QFETCH(QString, unavailable);
    QFETCH(QString, focused);
    QFETCH(QString, next);
    ui::Form form(QStringLiteral("f"));
    QHash<QString, ui::CommandButton*> buttons;
    for (const QString name : {"a", "b", "c", "d"}) {
        auto* b = new ui::CommandButton(&form);
        b->widget()->setObjectName(name);
        form.addToTabOrder(b);
        buttons[name] = b;
    }
    if (!defaultButton.isEmpty())
        form.setDefaultButton(buttons[defaultButton]);
    // Characters at even positions are disabled and those at odd positions hidden: "abc" disables
    // a and c and hides b.
    for (int i = 0; i < unavailable.size(); ++i) {
        // Alternately disabled and hidden: neither can take the focus.
        if (i % 2 == 0)
            buttons[unavailable.mid(i, 1)]->setEnabled(false);
        else
            buttons[unavailable.mid(i, 1)]->hide();
    }
    QVERIFY(showActive(form));
    buttons[focused]->setFocus(Qt::TabFocusReason);
    QVERIFY(buttons[focused]->hasFocus());
    // The checks below run with no event loop in between, so disabling must take the focus away at
    // once.
    buttons[focused]->setEnabled(false);
    QVERIFY(!buttons[focused]->isEnabled());
    QVERIFY(!buttons[focused]->hasFocus());
    QWidget* now = QApplication::focusWidget();
    // A focus outside the form, or none at all, compares as the empty name.
    QCOMPARE(now && form.isAncestorOf(now) ? now->objectName() : QString(), next);
}

// A window gets a control's properties and events, never the Qt widget's own setters: a
// caption written past the label would skip its change event.
void TestControls::controlsKeepTheirWidgetToThemselves()
{
    // Checked when compiling: no control converts to a QWidget, so a window cannot reach the
    // widget's setters through it.
    static_assert(!std::is_convertible_v<ui::Label*, QWidget*>);
    static_assert(!std::is_convertible_v<ui::TextBox*, QWidget*>);
    static_assert(!std::is_convertible_v<ui::TextField*, QWidget*>);
    static_assert(!std::is_convertible_v<ui::CommandButton*, QWidget*>);
    static_assert(!std::is_convertible_v<ui::OptionButton*, QWidget*>);
    static_assert(!std::is_convertible_v<ui::Image*, QWidget*>);
    static_assert(!std::is_convertible_v<ui::Frame*, QWidget*>);
    static_assert(!std::is_convertible_v<ui::Line*, QWidget*>);
    // The control goes with its widget, and a control made alone takes its widget with it.
    QWidget parent;
    QPointer<ui::Label> label = new ui::Label(&parent);
    QPointer<QWidget> body = label->widget();
    // Deleting the widget destroys its control too, which the QPointer then shows as null.
    delete body.data();
    QVERIFY(label.isNull());
    {
        // A box made with no parent owns its widget, which ends with the box at the end of the
        // scope.
        ui::TextBox box;
        body = box.widget();
        QVERIFY(body);
    }
    QVERIFY(body.isNull());
}

void TestControls::messageBoxes_data()
{
    QTest::addColumn<ui::MsgBoxStyles>("style");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expectedTitle");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("enterGives");
    // DefaultButton2 makes No, the second button, the one Return presses. A given title is kept as
    // it is, while an empty one becomes "Quorvel".
    QTest::addRow("292 question") << (ui::MsgBoxStyle::YesNo | ui::MsgBoxStyle::Question | ui::MsgBoxStyle::DefaultButton2) << QStringLiteral("  Quorvel") << QStringLiteral("  Quorvel")
                                  << int(QMessageBox::Question) << 2 << int(ui::vbNo);
    QTest::addRow("64 information") << ui::MsgBoxStyles(ui::MsgBoxStyle::Information) << QString() << QStringLiteral("Quorvel")
                                    << int(QMessageBox::Information) << 1 << int(ui::vbOK);
    QTest::addRow("0 plain") << ui::MsgBoxStyles(ui::MsgBoxStyle::OKOnly) << QString() << QStringLiteral("Quorvel") << int(QMessageBox::NoIcon) << 1
                             << int(ui::vbOK);
}

void TestControls::messageBoxes()
{
    QFETCH(ui::MsgBoxStyles, style);
    QFETCH(QString, title);
    QFETCH(QString, expectedTitle);
    QFETCH(int, icon);
    QFETCH(int, buttons);
    QFETCH(int, enterGives);
    QString seenTitle;
    int seenIcon = -1, seenButtons = -1;
    QTimer poll;
    // MsgBox blocks in its own event loop, so a 10 ms timer finds the box as the active modal
    // widget, records title, icon and button count, and presses Return.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The timer stops first, so the box is handled only once.
        poll.stop();
        seenTitle = box->windowTitle();
        seenIcon = box->icon();
        seenButtons = int(box->buttons().size());
        box->activateWindow();
        QTest::keyClick(box, Qt::Key_Return);
    });
    poll.start(10);
    // This returns only after the Return has closed the box.
    const int result = ui::MsgBox(QStringLiteral("Text"), style, title);
    QCOMPARE(seenTitle, expectedTitle);
    QCOMPARE(seenIcon, icon);
    QCOMPARE(seenButtons, buttons);
    QCOMPARE(result, enterGives);
}

void TestControls::inputBoxCancelGivesEmpty()
{
    // Escape cancels the dialog, and the default text it was given must not come back.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            poll.stop();
            box->activateWindow();
            QTest::keyClick(box, Qt::Key_Escape);
        }
    });
    poll.start(10);
    QCOMPARE(ui::InputBox(QStringLiteral("Pfad"), QString(), QStringLiteral("C:\\bild.bmp")), QString());
}

void TestControls::twipsAndSystemColours()
{
    // These values fit 15 twips per pixel: 10335 / 15 = 689, 240 + 180 * 54 = 9960 and 9960 / 15 =
    // 664, and 100 pixels go back to 1500 twips.
    QCOMPARE(ui::px(15), 1);
    QCOMPARE(ui::px(10335), 689);
    QCOMPARE(ui::px(240 + 180 * 54), 664);
    QCOMPARE(ui::toTwips(100), 1500.0);
    // The tooltip background follows the platform palette, the workspace colour is a fixed grey,
    // and the menu background only has to be valid.
    QCOMPARE(ui::sysColor(ui::kTooltipBackground), QApplication::palette("QToolTip").color(QPalette::ToolTipBase));
    QCOMPARE(ui::sysColor(ui::kAppWorkspace), QColor(171, 171, 171));
    QVERIFY(ui::sysColor(ui::kMenuBackground).isValid());
}

void TestControls::interfaceFontIsCarried_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    // Sizes are in points, with and without bold.
    QTest::newRow("caption") << 8.25 << false;
    QTest::newRow("button") << 8.25 << true;
    QTest::newRow("finger chart key") << 13.5 << true;
}

// Whatever the machine has installed, the windows get the font they were laid out for.
void TestControls::interfaceFontIsCarried()
{
    QFETCH(double, points);
    QFETCH(bool, bold);
    // QFontInfo describes the font the system resolved rather than the one asked for, and
    // exactMatch requires that no substitute was used.
    const QFontInfo info(ui::uiFont(points, bold));
    QCOMPARE(info.family(), ui::uiFontFamily());
    QCOMPARE(info.bold(), bold);
    QVERIFY(info.exactMatch());
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
