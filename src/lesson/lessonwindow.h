#pragma once

#include "course/linetexts.h"
#include "ui/colorpresets.h"
#include "ui/controlarray.h"
#include "ui/form.h"

#include <QColor>

class QAction;
class QMenu;

namespace ui {
class Label;
class TextBox;
class CommandButton;
class Frame;
class OptionButton;
}  // namespace ui

namespace lesson {

// A lesson window shows the course's lines, cell by cell.
using course::kCells;
inline constexpr int kLines = course::kLinesPerLesson;
// Command1(1) to (17) paint the window in a preset colour; Command1(18) turns the colours off.
inline constexpr int kColourButtons = 17;
inline constexpr int kColoursOff = kColourButtons + 1;

using ui::ColorPresets;
QColor DefaultLessonColor();
QColor CurrentLineColor();

// One lesson window; the 16 lessons are instances that differ only in their number.
class LessonWindow : public ui::Form {
    Q_OBJECT
public:
    explicit LessonWindow(int lesson);

    int lessonNumber() const { return lesson_; }
    // " Quorvel - Lektion 5 - Zeile 3": the caption of line 3 as the window opens with it.
    QString LineCaption(int line) const;
    // The caption that loading a line writes: the same, but lesson 13 puts "My" before it.
    QString LoadedLineCaption(int line) const;

    // Controls, by their names.
    ui::ControlArray<ui::Label> Label1{0, kCells - 1};
    ui::ControlArray<ui::TextBox> Text1{0, kCells - 1};
    ui::ControlArray<ui::CommandButton> cmdZeilen{1, kLines};
    ui::ControlArray<ui::CommandButton> Command1{1, kColoursOff};
    ui::ControlArray<ui::OptionButton> OptLektion_1{1, kLines};
    ui::Label* lblKlickenSie = nullptr;
    ui::CommandButton* cmdNeu = nullptr;
    ui::Label* lblZeilen = nullptr;  // lesson 1 only
    ui::Frame* FrameFehler = nullptr;
    ui::Label* lblFehler = nullptr;
    ui::Label* Label5 = nullptr;
    ui::Label* Label2 = nullptr;  // mismatch count
    ui::Label* Label4 = nullptr;  // correct space count
    ui::TextBox* Text2 = nullptr;

    // Menus and items.
    QMenu* mnuDatei = nullptr;
    QAction* mnuBeenden = nullptr;
    QMenu* mnuLektionen = nullptr;
    QAction* mnuLektionenEin = nullptr;
    QMenu* mnuFinger = nullptr;
    QAction* mnuGrundFinger = nullptr;
    QMenu* mnuFarben = nullptr;
    ui::ControlArray<QAction> mnuFarbenEinAus{0, 1};
    QMenu* mnuHintergrund = nullptr;
    QAction* mnuBilderHintergrund = nullptr;
    QMenu* mnuLektionAnhoeren = nullptr;  // lesson 1 only
    ui::ControlArray<QAction> mnuLektionenVorlesen{1, 7};
    QMenu* mnuBedeutungTasten = nullptr;
    QAction* mnuTastenEin = nullptr;
    QMenu* mnuHilfe = nullptr;
    QAction* mnuEin = nullptr;

    // Handlers.
    void Form_Load() override;
    void Command1_Click(int Index);
    void Back_Color_Farben();
    void mnuBilderHintergrund_Click();
    void mnuEin_Click();
    void mnuFarbenEinAus_Click(int Index);
    void cmdZeilen_Click(int Index);
    void lblFehler_Change();
    void mnuBeenden_Click();
    void mnuGrundFinger_Click();
    void mnuLektionenEin_Click();
    void mnuTastenEin_Click();
    void OptLektion_1_Click(int Index);
    void Text1_Change(int Index);
    void Text1_KeyDown(int Index, int KeyCode, int Shift);
    void cmdNeu_Click();
    void Text2_Change();
    void cmdZeilenBackColor();
    void FarbenFuerForm_etc();
    void FarbenFuer_cmdZeilen();
    void Text_Label_Height();
    void Font_Size();
    void Tab_Index();
    void mnuLektionenVorlesen_Click(int Index);

private:
    void createControls();
    void createMenus();
    void paintSurfaces(const QColor& c);
    void AdvanceLine(int k);
    void highlightLineButton(int k);
    void SoundOff();  // stops a recording; only lesson 1 has them
    // Counts live in labels as plain decimal text.
    static qint64 number(const ui::Label* label);
    static void setNumber(ui::Label* label, qint64 value);

    const int lesson_;
    bool restarting_ = false;  // emptying the boxes is not typing
};

}  // namespace lesson
