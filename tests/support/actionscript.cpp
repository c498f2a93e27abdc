/*
 * Turns a text script into key presses, clicks, menu triggers and input-method commits against the
 * live Qt widgets. run splits the script on ";" and passes each step to step, which tries macros
 * first (these recurse through run), then the test's verbs, the built-in verbs, "close box", and
 * last a key name with an optional repeat. Each key goes through key, aimed at keyboardTarget.
 * Each finished step goes through done, which waits for half-clicked buttons and runs the
 * afterEachStep check. The first non-empty Outcome ends the whole script.
 */
#include "actionscript.h"

#include "ui/control.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QWidget>

namespace testsupport {

namespace {

// Presses of "KEY until C" before the script gives up waiting for C.
constexpr int kMostPresses = 200;

// True while any visible button is down; done waits for this to turn false before the next step.
bool buttonHalfClicked()
{
    const QWidgetList all = QApplication::allWidgets();
    return std::any_of(all.begin(), all.end(), [](QWidget* w) {
        auto* b = qobject_cast<QAbstractButton*>(w);
        return b && b->isDown() && b->isVisible();
    });
}

// Keys that close an open menu: its items' letters, Enter, Space and Escape.
bool endsMenu(QKeyCombination key)
{
    // Only Key_A to Key_Z count as item letters, so a digit pressed in an open menu does not make
    // key wait for it to close.
    const Qt::Key k = key.key();
    return (k >= Qt::Key_A && k <= Qt::Key_Z) || k == Qt::Key_Return || k == Qt::Key_Enter
        || k == Qt::Key_Space || k == Qt::Key_Escape;
}

}  // namespace

// Strips modifier prefixes, then looks the rest up as a named key, as F1 to F12, or as one
// character. For example "Ctrl+Shift+Home" gives Ctrl|Shift with Key_Home and no text.
std::optional<NamedKey> namedKey(const QString& name)
{
    static const QHash<QString, Qt::Key> keys{
        {"Tab", Qt::Key_Tab},          {"Backtab", Qt::Key_Backtab},   {"Enter", Qt::Key_Return},
        {"Space", Qt::Key_Space},      {"Escape", Qt::Key_Escape},     {"Backspace", Qt::Key_Backspace},
        {"Delete", Qt::Key_Delete},    {"Insert", Qt::Key_Insert},     {"Home", Qt::Key_Home},
        {"End", Qt::Key_End},          {"PgUp", Qt::Key_PageUp},       {"PgDown", Qt::Key_PageDown},
        {"Left", Qt::Key_Left},        {"Right", Qt::Key_Right},       {"Up", Qt::Key_Up},
        {"Down", Qt::Key_Down},
    };
    static const QList<QPair<QString, Qt::KeyboardModifier>> modifiers{
        {"Ctrl+", Qt::ControlModifier}, {"Shift+", Qt::ShiftModifier}, {"Alt+", Qt::AltModifier}};
    Qt::KeyboardModifiers mods;
    QString rest = name;
    // Repeats until a pass strips nothing, so the prefixes may come in any order, as in
    // "Shift+Ctrl+X".
    for (bool more = true; more;) {
        more = false;
        for (const auto& [prefix, mod] : modifiers) {
            // The size test keeps a bare prefix from being stripped: "Alt++" leaves "+", while
            // "Shift+" stays whole and later fails as more than one character.
            if (rest.size() > prefix.size() && rest.startsWith(prefix)) {
                mods |= mod;
                rest = rest.mid(prefix.size());
                more = true;
            }
        }
    }
    if (keys.contains(rest))
        return NamedKey{QKeyCombination(mods, keys.value(rest)), {}};
    static const QRegularExpression function(QStringLiteral("^F([1-9]|1[0-2])$"));
    // "F10" captures 10 and gives Key_F1 + 9.
    if (const auto m = function.match(rest); m.hasMatch())
        return NamedKey{QKeyCombination(mods, Qt::Key(Qt::Key_F1 + m.captured(1).toInt() - 1)), {}};
    if (rest.size() != 1)
        return std::nullopt;
    const QChar c = rest.at(0);
    // "A" alone becomes Shift+Key_A with text "A"; "Ctrl+a" and "Ctrl+A" both become Ctrl+Key_A
    // with no text and no Shift.
    if (c.isUpper() && !(mods & (Qt::ControlModifier | Qt::AltModifier)))
        mods |= Qt::ShiftModifier;
    // A letter with Ctrl or Alt names the key, as "Ctrl+A" does; alone it is the character.
    const bool chord = mods & (Qt::ControlModifier | Qt::AltModifier);
    // The key code is the upper-cased character's code, so "?" gives Qt::Key_Question and "a"
    // gives Qt::Key_A.
    return NamedKey{QKeyCombination(mods, Qt::Key(c.toUpper().unicode())), chord ? QString() : QString(c)};
}

QWidget* keyboardTarget()
{
    // An open popup takes the keys before the focus widget, as it does for a real keyboard.
    if (QWidget* menu = QApplication::activePopupWidget())
        return menu;
    return QApplication::focusWidget();
}

ActionScript& ActionScript::name(const QString& name, QWidget* widget)
{
    // A second name of the same text replaces the first.
    widgets_.insert(name, widget);
    return *this;
}

ActionScript& ActionScript::name(const QString& name, const ui::Control* control)
{
    // control must not be null; its widget is registered like any other.
    return this->name(name, control->widget());
}

ActionScript& ActionScript::name(const QString& name, QAction* action)
{
    actions_.insert(name, action);
    return *this;
}

ActionScript& ActionScript::define(const QString& step, const QString& steps)
{
    macros_.insert(step, steps);
    return *this;
}

ActionScript& ActionScript::define(const QString& verb, std::function<Outcome(const QString&)> run)
{
    verbs_.insert(verb, std::move(run));
    return *this;
}

ActionScript& ActionScript::condition(const QString& name, std::function<bool()> holds)
{
    conditions_.insert(name, std::move(holds));
    return *this;
}

ActionScript& ActionScript::afterEachStep(std::function<Outcome()> check)
{
    // Only one check is kept; a later call replaces it.
    afterEach_ = std::move(check);
    return *this;
}

ActionScript::Outcome ActionScript::run(const QString& script) const
{
    // An error from a macro is wrapped again at each level, so the message shows the whole chain
    // of steps that led to it.
    for (const QString& part : script.split(u';', Qt::SkipEmptyParts)) {
        const QString s = part.trimmed();
        if (s.isEmpty())
            continue;
        const Outcome outcome = step(s);
        if (!outcome.isEmpty())
            return QStringLiteral("\"%1\" in \"%2\": %3").arg(s, script, outcome);
    }
    return {};
}

ActionScript::Outcome ActionScript::step(const QString& s) const
{
    // Macros are tried first, so a macro named like a key or a verb hides it.
    if (macros_.contains(s))
        return run(macros_.value(s));
    const QString verb = s.section(u' ', 0, 0), argument = s.section(u' ', 1);
    // A whole-step match comes before a first-word match and gets an empty argument, so a verb's
    // name may contain spaces.
    if (verbs_.contains(s)) {
        if (Outcome o = verbs_.value(s)(QString()); !o.isEmpty())
            return o;
        return done(s);
    }
    if (verbs_.contains(verb)) {
        if (Outcome o = verbs_.value(verb)(argument); !o.isEmpty())
            return o;
        return done(s);
    }
    if (verb == QLatin1String("type") && !argument.isEmpty()) {
        // Each character goes through namedKey, so "type Ab" sends Shift+A with text "A", then b.
        for (const QChar c : argument) {
            const std::optional<NamedKey> k = namedKey(QString(c));
            if (!k)
                return QStringLiteral("no key types '%1'").arg(c);
            if (Outcome o = key(k->key, k->text); !o.isEmpty())
                return o;
        }
        return done(s);
    }
    if (verb == QLatin1String("paste") && !argument.isEmpty()) {
        QApplication::clipboard()->setText(argument);
        // The key carries no text, so namedKey's Ctrl chord rule holds for it too.
        if (Outcome o = key(Qt::CTRL | Qt::Key_V, {}); !o.isEmpty())
            return o;
        return done(s);
    }
    if (verb == QLatin1String("commit") && !argument.isEmpty()) {
        QWidget* target = keyboardTarget();
        if (!target)
            return QStringLiteral("nothing has the focus");
        QInputMethodEvent commit;
        commit.setCommitString(argument);
        // The event carries only a commit string and no preedit text.
        QApplication::sendEvent(target, &commit);
        return done(s);
    }
    if (verb == QLatin1String("click") && !argument.isEmpty()) {
        QWidget* w = widgets_.value(argument);
        if (!w)
            return QStringLiteral("no widget named \"%1\"").arg(argument);
        // QTest clicks at the widget's centre when no position is given.
        QTest::mouseClick(w, Qt::LeftButton);
        return done(s);
    }
    if (verb == QLatin1String("menu") && !argument.isEmpty()) {
        QAction* a = actions_.value(argument);
        if (!a)
            return QStringLiteral("no menu item named \"%1\"").arg(argument);
        a->trigger();
        return done(s);
    }
    if (verb == QLatin1String("focus") && !argument.isEmpty()) {
        QWidget* w = widgets_.value(argument);
        if (!w)
            return QStringLiteral("no widget named \"%1\"").arg(argument);
        // Waits up to two seconds; on failure the message names whatever has the keys instead.
        if (!QTest::qWaitFor([w] { return keyboardTarget() == w; }, 2000))
            return QStringLiteral("the keys go to %1").arg(QDebug::toString(keyboardTarget()));
        return done(s);
    }
    if (s == QLatin1String("close box")) {
        // Walks up from the focus widget to the nearest enclosing QMdiSubWindow.
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
                sub->close();
                return done(s);
            }
        }
        return QStringLiteral("the focus is in no child window");
    }

    // A key, once, N times, or until a condition holds.
    static const QRegularExpression repeated(QStringLiteral("^(\\S+) (?:x(\\d+)|until (.+))$"));
    // "Tab x3" captures Tab and 3; "Down until last" captures Down and the condition "last"; any
    // other step is taken whole as a key name.
    const QRegularExpressionMatch m = repeated.match(s);
    const QString keyName = m.hasMatch() ? m.captured(1) : s;
    const std::optional<NamedKey> k = namedKey(keyName);
    if (!k)
        return QStringLiteral("unknown step");
    if (!m.hasMatch()) {
        if (Outcome o = key(k->key, k->text); !o.isEmpty())
            return o;
        return done(s);
    }
    const QString until = m.captured(3);
    if (!until.isEmpty() && !conditions_.contains(until))
        return QStringLiteral("no condition named \"%1\"").arg(until);
    // "x0" presses nothing. With "until", the condition is checked before each press, so a
    // condition that already holds gives no press, and at most kMostPresses presses follow.
    const int times = until.isEmpty() ? m.captured(2).toInt() : kMostPresses;
    for (int i = 0; i < times; ++i) {
        if (!until.isEmpty() && conditions_.value(until)())
            break;
        if (Outcome o = key(k->key, k->text); !o.isEmpty())
            return o;
        // Each press is checked on its own, labelled "STEP, press N", so no done call follows the
        // loop.
        if (Outcome o = done(QStringLiteral("%1, press %2").arg(s).arg(i + 1)); !o.isEmpty())
            return o;
    }
    return {};
}

ActionScript::Outcome ActionScript::key(QKeyCombination key, const QString& text) const
{
    QWidget* target = keyboardTarget();
    if (!target)
        return QStringLiteral("nothing has the focus");
    // A QPointer, so the wait below sees a menu that is deleted as it closes.
    const QPointer<QWidget> menu = target == QApplication::activePopupWidget() ? target : nullptr;
    const QPointer<QWidget> activeBefore = QApplication::activeWindow();
    // Without text QTest sends only the key code; with text the character reaches text-editing
    // widgets.
    if (text.isEmpty())
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
    else
        QTest::sendKeyEvent(QTest::Click, target, key.key(), text, key.keyboardModifiers());
    if (menu && endsMenu(key)) {
        if (!QTest::qWaitFor([&] { return !menu || QApplication::activePopupWidget() != menu; }))
            return QStringLiteral("the menu stayed open");
        // Without a window manager nobody hands the activation back after a menu.
        if (!QApplication::activePopupWidget() && activeBefore) {
            activeBefore->activateWindow();
            if (!QTest::qWaitForWindowActive(activeBefore))
                return QStringLiteral("the window did not become active again after the menu");
        }
    }
    return {};
}

// The button wait runs before the test's check, so the check sees the effect of a click that an
// access key or Enter started.
ActionScript::Outcome ActionScript::done(const QString& step) const
{
    // An access key or Enter on a button clicks it a moment later.
    if (!QTest::qWaitFor([] { return !buttonHalfClicked(); }))
        return QStringLiteral("a button stayed pressed");
    if (afterEach_) {
        if (Outcome o = afterEach_(); !o.isEmpty())
            return QStringLiteral("after %1: %2").arg(step, o);
    }
    return {};
}

}  // namespace testsupport
