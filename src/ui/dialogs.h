#pragma once

#include <QFlags>
#include <QString>

namespace ui {

// Classic message-box styles (their classic values) and answers.
enum class MsgBoxStyle {
    OKOnly = 0,
    YesNo = 4,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton2 = 256,
};
Q_DECLARE_FLAGS(MsgBoxStyles, MsgBoxStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(MsgBoxStyles)
enum MsgBoxResult { vbOK = 1, vbYes = 6, vbNo = 7 };

// The modal boxes, behind an interface so tests can answer them.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual int msgBox(const QString& text, MsgBoxStyles style, const QString& title) = 0;
    // The empty string when the learner cancels.
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
};

// The title a box without one of its own shows.
QString programTitle();

int MsgBox(const QString& text, MsgBoxStyles style = MsgBoxStyle::OKOnly, const QString& title = QString());
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());

// Install answers for tests; nullptr restores the real boxes. Not owned. Returns the answers
// installed before, nullptr for the real boxes.
Dialogs* setDialogs(Dialogs* dialogs);
Dialogs& realDialogs();

}  // namespace ui
