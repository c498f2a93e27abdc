// Line selection and the line loader.
#include "lesson/lessonwindow.h"

#include "course/linetexts.h"
#include "ui/commandbutton.h"
#include "ui/label.h"
#include "ui/optionbutton.h"

namespace lesson {

// Sets every line button back to the resting colour; cmdZeilen_Click calls it before its range
// check, so an index outside 1..kLines leaves no button highlighted.
void LessonWindow::cmdZeilenBackColor()
{
    for (int k = 1; k <= kLines; ++k)
        cmdZeilen(k)->setBackColor(DefaultLessonColor());
}

void LessonWindow::cmdZeilen_Click(int Index)
{
    cmdZeilenBackColor();
    if (Index < 1 || Index > kLines)
        return;
    OptLektion_1_Click(Index);
    OptLektion_1(Index)->setValue(true);  // loads the line again when it was not current
    cmdZeilen(Index)->setBackColor(CurrentLineColor());
}

void LessonWindow::highlightLineButton(int k)
{
    for (int i = 1; i <= kLines; ++i)
        cmdZeilen(i)->setBackColor(i == k ? CurrentLineColor() : DefaultLessonColor());
}

// Loads line Index without touching the option buttons: it restarts typing, sets the caption and
// copies the line's texts into Label1. An index outside 1..kLines does nothing.
void LessonWindow::OptLektion_1_Click(int Index)
{
    if (Index < 1 || Index > kLines)
        return;
    cmdNeu_Click();
    setCaption(LoadedLineCaption(Index));
    const QStringList cells = course::LineTexts(lesson_, Index);
    for (int i = 0; i < kCells; ++i)
        Label1(i)->setCaption(cells[i]);
}

}  // namespace lesson
