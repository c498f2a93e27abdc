#pragma once

#include "app/mainwindow.h"
#include "checked.h"
#include "frameaccess.h"
#include "installed.h"
#include "lesson/lessonwindow.h"
#include "ui/dialogs.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace testsupport {

// The whole program, as main() builds it, shown and active; MDIForm_Load is up to the test.
// Where the main window does not become active, the test fails.
class TestProgram {
public:
    explicit TestProgram(bool runLoad = false);
    ~TestProgram();

    app::MDIQuorForm1* main() const { return main_.get(); }
    // Makes the main window active again, as a window manager would after a window opens; call
    // it through CHECKED.
    void activate() const;
    // Shows a lesson window the way the chooser does and waits until it has the focus.
    lesson::LessonWindow* openLesson(int lesson);
    lesson::LessonWindow* lessonWindow(int lesson) const;
    ui::Form* form(const QString& name) const;

private:
    std::unique_ptr<app::MDIQuorForm1> main_;
};

// Answers message and input boxes from a script, while it lives, and records what they showed.
class ScriptedDialogs : public ui::Dialogs {
public:
    struct Shown {
        QString text;
        std::optional<ui::MsgBoxStyles> style;  // none for an input box
        QString title;
        QString defaultText;  // of an input box
    };

    std::vector<int> answers;       // msgBox results, front first; vbOK when empty
    QStringList inputs;             // inputBox results, front first; "" when empty
    std::vector<Shown> shown;       // every box, in order
    int msgBox(const QString& text, ui::MsgBoxStyles style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;

private:
    Installed<ui::Dialogs, ui::setDialogs> installed_{this};
};

// An auxiliary window's frame as it opened: the caption in its title bar too, a fixed client
// area of the size given in twips, a close box but no maximise button, and the program's icon
// or one of its own. Call it through CHECKED.
enum class WindowIcon { Program, Own };
void checkFrame(const TestProgram& program, const ui::Form& form, const QString& caption, QSize clientTwips,
                WindowIcon icon);

// The widget that has the keyboard focus now.
QWidget* focused();
// Types one character into whatever has the focus, as the keyboard would. It and pressKey fail
// when nothing has the focus: call them through CHECKED.
void typeChar(QChar c, Qt::KeyboardModifiers mods = Qt::NoModifier);
void typeText(const QString& text);
void pressKey(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
// A form's menus as text: each title, then its items indented, "[shortcut]" and " off" when disabled.
QStringList menuLayout(const ui::Form& form);
// The line as the learner types it: a blank for each empty cell, up to cell 54.
QString lineToType(const lesson::LessonWindow& w);

}  // namespace testsupport
