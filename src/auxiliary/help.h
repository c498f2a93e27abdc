#pragma once

#include "auxiliary/textwindow.h"

class QAction;
class QMenu;

namespace auxiliary {

// The help window: the help text or the author panel in one read-only text field.
// F1 and F2 switch between the two.
class frmQuorHilfe : public TextWindow {
    Q_OBJECT
public:
    frmQuorHilfe();

    // The two texts, lines separated by CR LF, no break after the last line.
    static QString HelpText();
    static QString AuthorPanel();

    ui::CommandButton* cmdHilfe = nullptr;
    ui::CommandButton* cmdAutor = nullptr;
    ui::CommandButton* cmdSchliessen = nullptr;
    ui::TextField* txtHilfe = nullptr;

    QMenu* mnuHilfe = nullptr;
    QAction* mnuHilfeQuor = nullptr;
    QAction* mnuAutorQuor = nullptr;
    QAction* mnuHilfeSchliessen = nullptr;

    void Form_Load() override;
    void mnuHilfeQuor_Click();
    void mnuAutorQuor_Click();
    void cmdHilfe_Click();
    void cmdAutor_Click();
    void cmdSchliessen_Click();
    void mnuHilfeSchliessen_Click();
};

}  // namespace auxiliary
