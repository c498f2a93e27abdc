// The action scripts the window tests are written in: what they do with real keys, and that a
// step they do not know stops the script instead of passing unnoticed.
#include "actionscript.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using testsupport::ActionScript;

// Runs scripts against a small window of one line edit and one button, counting the button's
// clicks.
class TestActionScript : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { window_.reset(); }
    void keysAndTyping_data();
    void keysAndTyping();
    void unknownStepsFail_data();
    void unknownStepsFail();

private:
    std::unique_ptr<QWidget> window_;
    QLineEdit* edit_ = nullptr;
    QPushButton* button_ = nullptr;
    int clicks_ = 0;
    ActionScript script_;
};

void TestActionScript::init()
{
    // Each test row gets a new window, shown and active so that keys reach it. The edit has the
    // focus, and a new script's names, condition and definition all refer to this window.
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    edit_ = new QLineEdit(window_.get());
    // The ampersand gives the button the access key Alt+L, which one row presses.
    button_ = new QPushButton(QStringLiteral("&Los"), window_.get());
    layout->addWidget(edit_);
    layout->addWidget(button_);
    clicks_ = 0;
    connect(button_, &QPushButton::clicked, this, [this] { ++clicks_; });
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    edit_->setFocus();
    script_ = ActionScript();
    script_.name(QStringLiteral("Los"), button_).name(QStringLiteral("Feld"), edit_);
    // "start" holds while the cursor stands at the beginning of the edit, which "Left until start"
    // relies on.
    script_.condition(QStringLiteral("start"), [this] { return edit_->cursorPosition() == 0; });
    script_.define(QStringLiteral("wipe"), QStringLiteral("Ctrl+A; Backspace"));
}

void TestActionScript::keysAndTyping_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("clicks");
    QTest::addRow("typed, capitals with Shift") << "type ab C" << "ab C" << 0;
    QTest::addRow("single characters") << "x; Y; ?" << "xY?" << 0;
    // After "abc" the cursor is at 3; two Left presses bring it to 1, so X lands between a and b.
    QTest::addRow("repeated key") << "type abc; Left x2; type X" << "aXbc" << 0;
    QTest::addRow("key until a condition") << "type abc; Left until start; type X" << "Xabc" << 0;
    QTest::addRow("defined step") << "type abc; wipe; type d" << "d" << 0;
    QTest::addRow("paste") << "paste \u00e4\u00f6" << "\u00e4\u00f6" << 0;
    // The edit stays empty: Alt+L clicks the button, and "focus Feld" only moves the focus.
    QTest::addRow("access key clicks once it is done") << "Alt+L; focus Feld" << "" << 1;
    QTest::addRow("click") << "click Los; click Los" << "" << 2;
}

void TestActionScript::keysAndTyping()
{
    QFETCH(QString, script);
    QFETCH(QString, text);
    QFETCH(int, clicks);
    ACT(script_, script);
    QCOMPARE(edit_->text(), text);
    QCOMPARE(clicks_, clicks);  // no waiting here: the script waited for the animated click
}

void TestActionScript::unknownStepsFail_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("bad");  // the step the failure names
    QTest::addRow("unknown word") << "type a; Bogus; type b" << "Bogus";
    QTest::addRow("unknown key") << "F13" << "F13";
    QTest::addRow("modifier alone") << "Ctrl+" << "Ctrl+";
    QTest::addRow("unnamed widget") << "click Weg" << "click Weg";
    QTest::addRow("unnamed menu item") << "menu Weg" << "menu Weg";
    QTest::addRow("unknown condition") << "Left until nie" << "Left until nie";
    // Los is a named widget, yet this step is expected to fail with the step itself named in the
    // outcome.
    QTest::addRow("the keys go elsewhere") << "focus Los" << "focus Los";
}

void TestActionScript::unknownStepsFail()
{
    QFETCH(QString, script);
    QFETCH(QString, bad);
    const QString outcome = script_.run(script);
    // The outcome begins with the failing step in double quotes, so "Bogus" fails as "\"Bogus\""
    // followed by the rest of the message.
    QVERIFY2(outcome.startsWith(QStringLiteral("\"%1\"").arg(bad)), qPrintable(outcome));
    // The steps after the failed one do not run.
    QVERIFY(!edit_->text().contains(u'b'));
}

QTEST_MAIN(TestActionScript)
#include "tst_actionscript.moc"
