// Every keystroke: the space count, the cell check, the error colour and the end of a line.
#include "lesson/lessonwindow.h"

#include "ui/commandbutton.h"
#include "ui/keycodes.h"
#include "ui/label.h"
#include "ui/optionbutton.h"
#include "ui/textbox.h"

namespace lesson {

void LessonWindow::Text1_KeyDown(int Index, int KeyCode, int /*Shift*/)
{
    if (!Label1.contains(Index))
        return;
    if (KeyCode == ui::kKeySpace && Label1(Index)->caption().isEmpty())
        setNumber(Label4, number(Label4) + 1);
}

void LessonWindow::Text1_Change(int Index)
{
    if (restarting_ || !Text1.contains(Index))
        return;
    if (Text1(Index)->text() == Label1(Index)->caption()) {
        Text1(Index)->setForeColor(Qt::black);
    } else {
        Text1(Index)->setForeColor(Qt::red);
        setNumber(Label2, number(Label2) + 1);
        setNumber(lblFehler, number(Label2) - number(Label4));
    }
    if (Index < kCells - 1) {
        Text1(Index + 1)->setFocus();
    } else {
        Text2->setText(QStringLiteral("a"));
        Text2->setText(QString());
    }
}

void LessonWindow::lblFehler_Change()
{
    // Compared as text, the way the count has always been coloured.
    lblFehler->setForeColor(lblFehler->caption() < QLatin1String("1") ? Qt::black : Qt::red);
}

void LessonWindow::Text2_Change()
{
    if (Text2->text().isEmpty())
        return;  // the trigger being emptied again
    for (int k = 1; k <= kLines; ++k) {
        if (number(lblFehler) == 0 && OptLektion_1(k)->value()) {
            AdvanceLine(k);
            return;
        }
    }
    lblKlickenSie->setCaption(QStringLiteral("Tippen Sie auf Enter"));
}

void LessonWindow::AdvanceLine(int k)
{
    const int next = k == kLines ? 1 : k + 1;
    OptLektion_1(next)->setValue(true);
    cmdZeilen(k)->setBackColor(DefaultLessonColor());
    cmdZeilen(next)->setBackColor(CurrentLineColor());
}

}  // namespace lesson
