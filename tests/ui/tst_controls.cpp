// The control layer: change events, key order, option buttons, Enter, tab order, boxes.
#include "ui/commandbutton.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/keycodes.h"
#include "ui/label.h"
#include "ui/optionbutton.h"
#include "ui/syscolor.h"
#include "ui/textbox.h"
#include "ui/twips.h"
#include "ui/uifont.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class TestControls : public QObject {
    Q_OBJECT
private slots:
    void labelChangeFiresOnlyOnDifference();
    void labelChangeIsReentrant();
    void textBoxChangeOnWrites();
    void keyDownComesBeforeChange_data();
    void keyDownComesBeforeChange();
    void composedCharacterReportsKeyDown();
    void tabIntoFilledBoxAddsToIt();
    void optionButtonClickOnlyWhenNewlySelected();
    void enterPressesFocusedElseDefault();
    void accessKeyPressesButton();
    void tabIndexMovesControl();
    void messageBoxes_data();
    void messageBoxes();
    void inputBoxCancelGivesEmpty();
    void twipsAndSystemColours();
    void interfaceFontIsCarried_data();
    void interfaceFontIsCarried();
};

void TestControls::labelChangeFiresOnlyOnDifference()
{
    ui::Label l;
    QSignalSpy spy(&l, &ui::Label::changed);
    l.setCaption(QStringLiteral("0"));
    l.setCaption(QStringLiteral("0"));
    l.setCaption(QStringLiteral("1"));
    l.setCaption(QString());
    QCOMPARE(spy.count(), 3);
    QCOMPARE(l.text(), QString());
}

void TestControls::labelChangeIsReentrant()
{
    ui::Label l;
    QStringList seen;
    QObject::connect(&l, &ui::Label::changed, &l, [&] {
        seen << l.caption();
        if (l.caption() == QLatin1String("a"))
            l.setCaption(QStringLiteral("b"));  // a handler writing the caption runs again at once
    });
    l.setCaption(QStringLiteral("a"));
    QCOMPARE(seen, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(l.caption(), QStringLiteral("b"));
}

void TestControls::textBoxChangeOnWrites()
{
    ui::TextBox t;
    QSignalSpy spy(&t, &ui::TextBox::changed);
    t.setText(QStringLiteral("a"));
    t.setText(QStringLiteral("a"));  // the text it holds: no change
    t.setText(QString());
    t.setText(QString());
    QCOMPARE(spy.count(), 2);
}

void TestControls::keyDownComesBeforeChange_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("shift");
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
        log << QStringLiteral("down %1 %2 '%3'").arg(c).arg(s).arg(t.text());
    });
    QObject::connect(&t, &ui::TextBox::changed, &t, [&] { log << QStringLiteral("change '%1'").arg(t.text()); });
    QTest::sendKeyEvent(QTest::Click, &t, key, text, mods);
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
    QInputMethodEvent e;
    e.setCommitString(QStringLiteral("\u00e9"));
    QApplication::sendEvent(&t, &e);
    QCOMPARE(log, (QStringList{QString::number(0xc9), QStringLiteral("\u00e9")}));
}

void TestControls::tabIntoFilledBoxAddsToIt()
{
    QWidget w;
    auto* before = new ui::CommandButton(&w);
    auto* box = new ui::TextBox(&w);
    box->setText(QStringLiteral("f"));
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), box);
    QTest::keyClick(box, Qt::Key_F);
    QCOMPARE(box->text(), QStringLiteral("ff"));
    QSignalSpy down(box, &ui::TextBox::keyDown);
    QTest::keyClick(box, Qt::Key_Q, Qt::AltModifier);  // an access key nobody carries types nothing
    QCOMPARE(box->text(), QStringLiteral("ff"));
    QVERIFY(down.count() >= 1);
}

void TestControls::optionButtonClickOnlyWhenNewlySelected()
{
    QWidget parent;
    ui::OptionButton a(&parent), b(&parent), c(&parent);
    a.setValue(true);
    QSignalSpy clickA(&a, &ui::OptionButton::click), clickB(&b, &ui::OptionButton::click);
    a.setValue(true);
    QCOMPARE(clickA.count(), 0);
    b.setValue(true);
    QCOMPARE(clickB.count(), 1);
    QVERIFY(!a.value());
    QVERIFY(!c.value());
    b.setValue(true);
    QCOMPARE(clickB.count(), 1);
}

void TestControls::enterPressesFocusedElseDefault()
{
    ui::Form form(QStringLiteral("f"));
    auto* box = new ui::TextBox(&form);
    auto* def = new ui::CommandButton(&form);
    auto* other = new ui::CommandButton(&form);
    form.setDefaultButton(def);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QSignalSpy defSpy(def, &QPushButton::clicked), otherSpy(other, &QPushButton::clicked);

    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(defSpy.count(), 1);
    QCOMPARE(box->text(), QString());  // a text box takes no Enter itself

    other->setFocus();
    QTest::keyClick(other, Qt::Key_Return);
    QTRY_COMPARE(otherSpy.count(), 1);
    QCOMPARE(defSpy.count(), 1);
}

void TestControls::accessKeyPressesButton()
{
    ui::Form form(QStringLiteral("f"));
    auto* box = new ui::TextBox(&form);
    auto* neu = new ui::CommandButton(&form);
    neu->setCaption(QStringLiteral("&neu"));
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    box->setFocus();
    QSignalSpy spy(neu, &QPushButton::clicked);
    QTest::keyClick(box, Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(spy.count(), 1);
}

void TestControls::tabIndexMovesControl()
{
    ui::Form form(QStringLiteral("f"));
    QList<ui::CommandButton*> b;
    for (int i = 0; i < 5; ++i) {
        b << new ui::CommandButton(&form);
        b.last()->setObjectName(QString::number(i));
        form.addToTabOrder(b.last());
    }
    // Place 1 for the last: the ones between move up one place.
    form.setTabIndex(b[4], 1);
    QCOMPARE(form.tabOrder(), (QList<QWidget*>{b[0], b[4], b[1], b[2], b[3]}));
    form.setTabIndex(b[0], 4);
    QCOMPARE(form.tabOrder(), (QList<QWidget*>{b[4], b[1], b[2], b[3], b[0]}));
    form.setTabIndex(b[2], 99);  // beyond the end: last
    QCOMPARE(form.tabOrder().last(), b[2]);

    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.focusFirst();
    QCOMPARE(QApplication::focusWidget(), b[4]);
    QStringList visited;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, (QStringList{"1", "3", "0", "2", "4"}));
}

void TestControls::messageBoxes_data()
{
    QTest::addColumn<ui::MsgBoxStyles>("style");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expectedTitle");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("enterGives");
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
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        seenTitle = box->windowTitle();
        seenIcon = box->icon();
        seenButtons = int(box->buttons().size());
        box->activateWindow();
        QTest::keyClick(box, Qt::Key_Return);
    });
    poll.start(10);
    const int result = ui::MsgBox(QStringLiteral("Text"), style, title);
    QCOMPARE(seenTitle, expectedTitle);
    QCOMPARE(seenIcon, icon);
    QCOMPARE(seenButtons, buttons);
    QCOMPARE(result, enterGives);
}

void TestControls::inputBoxCancelGivesEmpty()
{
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
    QCOMPARE(ui::px(15), 1);
    QCOMPARE(ui::px(10335), 689);
    QCOMPARE(ui::px(240 + 180 * 54), 664);
    QCOMPARE(ui::toTwips(100), 1500.0);
    QCOMPARE(ui::sysColor(ui::kTooltipBackground), QApplication::palette("QToolTip").color(QPalette::ToolTipBase));
    QCOMPARE(ui::sysColor(ui::kAppWorkspace), QColor(171, 171, 171));
    QVERIFY(ui::sysColor(ui::kMenuBackground).isValid());
}

void TestControls::interfaceFontIsCarried_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::newRow("caption") << 8.25 << false;
    QTest::newRow("button") << 8.25 << true;
    QTest::newRow("finger chart key") << 13.5 << true;
}

// Whatever the machine has installed, the windows get the font they were laid out for.
void TestControls::interfaceFontIsCarried()
{
    QFETCH(double, points);
    QFETCH(bool, bold);
    const QFontInfo info(ui::uiFont(points, bold));
    QCOMPARE(info.family(), ui::uiFontFamily());
    QCOMPARE(info.bold(), bold);
    QVERIFY(info.exactMatch());
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
