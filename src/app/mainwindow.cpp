/*
 * Builds the main frame with its three menus and handles their commands. Every other window is
 * opened by its form name through the registry, which creates it from the factories set up in
 * createProgram. At load the frame opens lesson 1.
 */
#include "app/mainwindow.h"

#include "auxiliary/pictures.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/formnames.h"
#include "ui/registry.h"
#include "ui/syscolor.h"
#include "ui/twips.h"

#include <QAction>
#include <QMenu>

namespace app {

MDIQuorForm1::MDIQuorForm1()
{
    setObjectName(QStringLiteral("MDIQuorForm1"));
    setWindowTitle(QStringLiteral("QUORVEL"));
    setBackColor(ui::sysColor(ui::kAppWorkspace));
    setPicture(auxiliary::builtInBackground(6));

    mnuDatei = addOwnMenu(QStringLiteral("&Datei"));
    mnuBeenden = ui::addItem(mnuDatei, QStringLiteral("&Beenden"), QKeySequence(Qt::CTRL | Qt::Key_F6),
                             [this] { mnuBeenden_Click(); });

    mnuLektionen = addOwnMenu(QStringLiteral("&Lektionen"));
    mnuLektionenEin =
        ui::addItem(mnuLektionen, QStringLiteral("&Lektionen 1 - 16"), {}, [this] { mnuLektionenEin_Click(); });

    mnuHintergrund = addOwnMenu(QStringLiteral("Hinter&grund"));
    mnuBilderHintergrund = ui::addItem(mnuHintergrund, QStringLiteral("Hinter&grundbilder"), {},
                                       [this] { mnuBilderHintergrund_Click(); });

    setClientSizeTwips(10305, 7875);
}

// start calls this after showMaximized, so lesson 1 opens inside the already maximised frame.
void MDIQuorForm1::MDIForm_Load() { ui::Registry::instance().Show(forms::Form_Lektion(1)); }

void MDIQuorForm1::mnuLektionenEin_Click() { ui::Registry::instance().Show(forms::frmQuorLektionen); }

void MDIQuorForm1::mnuBilderHintergrund_Click() { ui::Registry::instance().Show(forms::FormQuorBilder); }

void MDIQuorForm1::mnuBeenden_Click()
{
    // DefaultButton2 makes the second button, No, the default, so a stray Enter keeps the program
    // running.
    const int answer = ui::MsgBox(QStringLiteral("Wollen Sie dieses Programm wirklich beenden ?"),
                                  ui::MsgBoxStyle::YesNo | ui::MsgBoxStyle::Question | ui::MsgBoxStyle::DefaultButton2, QStringLiteral("  Quorvel"));
    if (answer == ui::vbYes) {
        ui::MsgBox(QStringLiteral("bis zum n\u00e4chsten Mal, bye"), ui::MsgBoxStyle::Information);
        // createProgram connects this signal queued to QApplication::quit, so the quit runs only
        // after this handler has returned to the event loop.
        emit quitRequested();
    } else {
        ui::MsgBox(QStringLiteral(" weiterhin viel Spass mit Quorvel"), ui::MsgBoxStyle::Information);
    }
}

}  // namespace app
