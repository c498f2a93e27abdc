// Learner actions written as text, so that one _data() row can hold a whole sequence of them.
//
// Steps are separated by ";". Each step is one of:
//   KEY            a key as the keyboard sends it, with modifiers: "F1", "Alt+S", "Ctrl+End",
//                  "Shift+Tab", "Enter", "Space", "x" (a character is typed with its text)
//   KEY xN         the key N times
//   KEY until C    the key until the test's condition C holds, at most 200 times
//   type TEXT      the characters of TEXT typed one by one
//   paste TEXT     TEXT put on the clipboard, then Ctrl+V
//   commit TEXT    TEXT committed by an input method
//   click NAME     a mouse click on the widget the test named NAME
//   menu NAME      the menu item the test named NAME triggered
//   focus NAME     no action: the keys must go to the widget (or menu) the test named NAME
//   close box      the close box of the child window that holds the focus
// and the steps the test defines itself. A step nobody knows fails the script.
//
// Keys go where the keyboard sends them: into an open menu, else to the focused widget. After
// each step the script waits until no button is half-way through an animated click, so the
// next step sees what an access key or Enter did.
#pragma once

#include <QHash>
#include <QKeyCombination>
#include <QList>
#include <QPointer>
#include <QString>
#include <QtTest>

#include <functional>
#include <optional>

class QAction;
class QObject;
class QWidget;

namespace ui {
class Control;
}

namespace testsupport {

class ActionScript {
public:
    // What went wrong in a step, or an empty string.
    using Outcome = QString;

    // Names a widget for "click NAME" or a menu item for "menu NAME".
    ActionScript& name(const QString& name, QWidget* widget);
    ActionScript& name(const QString& name, QAction* action);
    // A button and the menu item that does the same, by one name.
    ActionScript& name(const QString& name, QWidget* button, QAction* item) { return this->name(name, button).name(name, item); }
    ActionScript& name(const QString& name, const ui::Control* control);
    ActionScript& name(const QString& name, const ui::Control* button, QAction* item)
    {
        return this->name(name, button).name(name, item);
    }
    // A step that stands for other steps, e.g. "hint" for "Alt+?".
    ActionScript& define(const QString& step, const QString& steps);
    // A step done by the test's own code: "VERB" or "VERB ARGUMENT".
    ActionScript& define(const QString& verb, std::function<Outcome(const QString& argument)> run);
    // A condition for "KEY until NAME".
    ActionScript& condition(const QString& name, std::function<bool()> holds);
    // A check after every step (each press of a repeated key counts as one).
    ActionScript& afterEachStep(std::function<Outcome()> check);

    // Runs the steps in order and stops at the first one that goes wrong.
    [[nodiscard]] Outcome run(const QString& script) const;

private:
    Outcome step(const QString& step) const;
    Outcome key(QKeyCombination key, const QString& text) const;
    Outcome done(const QString& step) const;

    QHash<QString, QPointer<QWidget>> widgets_;
    QHash<QString, QPointer<QAction>> actions_;
    QHash<QString, QString> macros_;
    QHash<QString, std::function<Outcome(const QString&)>> verbs_;
    QHash<QString, std::function<bool()>> conditions_;
    std::function<Outcome()> afterEach_;
};

// A key by its name: "F3", "Ctrl+End", "Alt+?", "Enter" (the main Return key), "x"; none for
// a name it does not know. A single character carries its text, an upper-case letter Shift.
struct NamedKey {
    QKeyCombination key;
    QString text;
};
std::optional<NamedKey> namedKey(const QString& name);

// The widget the keyboard writes to now: an open menu, else the widget with the focus.
QWidget* keyboardTarget();

}  // namespace testsupport

// Runs the steps of an action script in a test function; a step that goes wrong fails the test
// there, with the step and the reason.
#define ACT(script, steps)                                                                          \
    do {                                                                                            \
        const QString actOutcome_ = (script).run(steps);                                            \
        QVERIFY2(actOutcome_.isEmpty(), qPrintable(actOutcome_));                                   \
    } while (false)
