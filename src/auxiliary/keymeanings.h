#pragma once

#include "auxiliary/textwindow.h"

class QAction;
class QMenu;

namespace auxiliary {

// The key meanings window: the special keys explained in an editable text field in which the
// learner may try them out, and a small hint box.
class frmQuorBedeutung_Tasten : public TextWindow {
    Q_OBJECT
public:
    frmQuorBedeutung_Tasten();

    // The two texts, lines separated by CR LF, no break after the last line.
    static QString KeyMeaningsText();
    static QString HintBoxText();

    ui::CommandButton* cmdHinweis = nullptr;
    ui::TextField* txtHinweis = nullptr;
    ui::CommandButton* cmdTextSchliessen = nullptr;
    ui::TextField* txtQuorBedeutungTasten = nullptr;

    QMenu* mnuBedeutungTasten = nullptr;
    QAction* mnuNeuerText = nullptr;
    QAction* mnuBedTastenAus = nullptr;
    // "&?": a command on the menu bar itself, with no items below it.
    QAction* mnuFrageHinweis = nullptr;

    void Form_Load() override;
    void mnuNeuerText_Click();
    void mnuFrageHinweis_Click();
    void cmdHinweis_Click();
    void cmdTextSchliessen_Click();
    void mnuBedTastenAus_Click();
};

}  // namespace auxiliary
