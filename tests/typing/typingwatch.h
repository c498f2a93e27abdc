// Observes a lesson window from outside while a test types into it.
#pragma once

#include "qtwidget.h"
#include "course/linetexts.h"
#include "lesson/lessonwindow.h"
#include "testprogram.h"
#include "ui/commandbutton.h"
#include "ui/label.h"
#include "ui/optionbutton.h"
#include "ui/textbox.h"

#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QtTest>

#include <functional>

namespace typingtest {

inline const QString kPrompt = QStringLiteral("Tippen Sie auf Enter");

// Counts what the window does in reaction to typing. `boxEdited` sees a learner's change of a
// box before the window's own handler does, with the new text and the model character of that moment.
class Watch {
public:
    explicit Watch(lesson::LessonWindow* w)
    {
        for (int i = 0; i < lesson::kCells; ++i) {
            const QLineEdit* box = testsupport::qtWidget<QLineEdit>(w->Text1(i));
            QObject::connect(box, &QLineEdit::textEdited, &context_, [this, w, i](const QString& text) {
                ++edits;
                if (i == lesson::kCells - 1)
                    ++lastBoxEdits;
                if (boxEdited)
                    boxEdited(i, text, w->Label1(i)->caption());
            });
        }
        const QLineEdit* trigger = testsupport::qtWidget<QLineEdit>(w->Text2);
        QObject::connect(trigger, &QLineEdit::textChanged, &context_, [this](const QString& text) {
            if (text == QLatin1String("a"))
                ++checks;
            else if (text.isEmpty())
                ++triggerEmptied;
        });
        QObject::connect(w->lblKlickenSie, &ui::Label::changed, &context_, [this, w] {
            if (w->lblKlickenSie->caption() == kPrompt)
                ++prompts;
        });
        QObject::connect(w->lblFehler, &ui::Label::changed, &context_, [this] { ++errorCountWrites; });
    }

    int edits = 0;             // learner changes of any box
    int lastBoxEdits = 0;      // learner changes of box 54
    int checks = 0;            // end-of-line checks (the trigger set to "a")
    int triggerEmptied = 0;    // the trigger emptied again
    int prompts = 0;           // the prompt written
    int errorCountWrites = 0;  // changes of the shown error count
    std::function<void(int box, const QString& text, const QString& model)> boxEdited;

private:
    QObject context_;  // ends the connections with the watch
};

// The caption a line load writes (lesson 13 has its own form there).
inline QString loadedCaption(int lesson, int line)
{
    return lesson == 13 ? QStringLiteral("My Quorvel - Lektion 13 - Zeile %1").arg(line)
                        : QStringLiteral(" Quorvel - Lektion %1 - Zeile %2").arg(lesson).arg(line);
}

// Line `line` is current and untyped: model row, caption, option button and the one highlighted
// line button agree on it; boxes empty and black, counts "0" in black, no prompt, caret in box 0.
// Call it through CHECKED, so that a failed check stops the test.
inline void verifyFreshLine(const lesson::LessonWindow* w, int line, const QString& caption)
{
    QCOMPARE(w->caption(), caption);
    const QStringList cells = course::LineTexts(w->lessonNumber(), line);
    for (int i = 0; i < lesson::kCells; ++i) {
        QCOMPARE(w->Label1(i)->caption(), cells[i]);
        QCOMPARE(w->Text1(i)->text(), QString());
        QCOMPARE(w->Text1(i)->foreColor(), QColor(Qt::black));
    }
    for (int k = 1; k <= lesson::kLines; ++k) {
        QCOMPARE(w->OptLektion_1(k)->value(), k == line);
        QCOMPARE(w->cmdZeilen(k)->backColor(), k == line ? lesson::CurrentLineColor() : lesson::DefaultLessonColor());
    }
    QCOMPARE(w->Label2->caption(), QStringLiteral("0"));
    QCOMPARE(w->Label4->caption(), QStringLiteral("0"));
    QCOMPARE(w->lblFehler->caption(), QStringLiteral("0"));
    QCOMPARE(w->lblFehler->foreColor(), QColor(Qt::black));
    QCOMPARE(w->lblKlickenSie->caption(), QString());
    QCOMPARE(testsupport::focused(), w->Text1(0)->widget());
}

}  // namespace typingtest
