#pragma once

#include "ui/mdiframe.h"

class QAction;

namespace app {

// The main window: the workspace every other window opens in.
class MDIQuorForm1 : public ui::MdiFrame {
    Q_OBJECT
public:
    MDIQuorForm1();

    QMenu* mnuDatei = nullptr;
    QAction* mnuBeenden = nullptr;
    QMenu* mnuLektionen = nullptr;
    QAction* mnuLektionenEin = nullptr;
    QMenu* mnuHintergrund = nullptr;
    QAction* mnuBilderHintergrund = nullptr;

    void MDIForm_Load() override;
    void mnuBeenden_Click();
    void mnuLektionenEin_Click();
    void mnuBilderHintergrund_Click();

signals:
    // The program is to end (after the farewell box has been closed).
    void quitRequested();
};

}  // namespace app
