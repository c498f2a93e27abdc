#pragma once

#include <QString>

namespace ui {

// Classic message-box styles and answers.
enum MsgBoxStyle { vbOKOnly = 0, vbYesNo = 4, vbQuestion = 32, vbInformation = 64, vbDefaultButton2 = 256 };
enum MsgBoxResult { vbOK = 1, vbYes = 6, vbNo = 7 };

// The modal boxes, behind an interface so tests can answer them.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual int msgBox(const QString& text, int style, const QString& title) = 0;
    // The empty string when the learner cancels.
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
};

// The title a box without one of its own shows.
QString programTitle();

int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = QString());
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());

// Install answers for tests; nullptr restores the real boxes. Not owned.
void setDialogs(Dialogs* dialogs);
Dialogs& realDialogs();

}  // namespace ui
