#pragma once

#include "ui/controlarray.h"
#include "ui/form.h"

#include <QColor>

class QAction;
class QMenu;

namespace ui {
class CommandButton;
class Label;
}  // namespace ui

namespace auxiliary {

enum class Finger { Little, Ring, Middle, Index, Thumb };

// The colour each finger has on the chart and in its legend.
QColor FingerColors(Finger finger);

// The finger chart: the Swiss German keyboard as a grid of labels, coloured by finger.
// Two views: the home row only (F1) and the fingering of every key (F2).
class frmQuorFinger : public ui::Form {
    Q_OBJECT
public:
    static constexpr int kKeys = 48;
    // The space bar and the unlabelled keys around the character keys.
    static constexpr int kSpecialKeys = 14;

    frmQuorFinger();

    // The finger that strikes character key Label1(index).
    static Finger keyFinger(int index);
    static bool isHomeRowKey(int index);

    // Controls, by their names.
    ui::ControlArray<ui::Label> Label1{0, kKeys - 1};         // character keys
    ui::ControlArray<ui::Label> Label2{0, kSpecialKeys - 1};  // space bar, special keys
    ui::ControlArray<ui::Label> Label3{0, 5};                 // heading and the finger swatches
    ui::ControlArray<ui::Label> Label5{1, 5};                 // finger names
    ui::CommandButton* cmdGrundstellung = nullptr;
    ui::CommandButton* cmdFingersatz = nullptr;
    ui::CommandButton* Command1 = nullptr;

    QMenu* mnuFinger = nullptr;
    QAction* mnuGrundstellung = nullptr;
    QAction* TrennlinieFingersatz = nullptr;
    QAction* mnuFingersatz = nullptr;
    QAction* TrennlinieGrundFingersatz = nullptr;
    QAction* mnuSchliessen = nullptr;

    // Handlers.
    void cmdFingersatz_Click();
    void cmdGrundstellung_Click();
    void mnuGrundstellung_Click();
    void Command1_Click();
    void Form_Load() override;
    void mnuFingersatz_Click();
    void mnuSchliessen_Click();

    // The two views; each writes its whole state every time.
    void HomeRowView();
    void FingeringView();

private:
    void createKeys();
    void createLegend();
    void createButtons();
    void createMenus();
    void setViewCommands(bool homeRow);
    void paintSwatches();
};

}  // namespace auxiliary
