/*
 * Builds the help window on TextWindow's field and close button, then adds a Hilfe and an Autor
 * button and a menu whose F1 and F2 items do the same as those buttons. Each text is read from
 * resources once and kept in a function-local static. Switching writes the chosen text into the
 * locked field and enables only the commands that lead to the other text, so each button and its
 * menu item stay in step. Both close paths end in closeToChooser.
 */
#include "auxiliary/help.h"

#include "auxiliary/common.h"

#include "ui/commandbutton.h"
#include "ui/formnames.h"
#include "ui/textfield.h"

#include <QAction>
#include <QMenu>

namespace auxiliary {

namespace {

// Both extra buttons share this top edge. With their height of 375 they end at 6735, just above
// the close button, which starts at 6840.
constexpr int kButtonsTop = 6360;  // the buttons lie over the lower right corner of the text

}  // namespace

QString frmQuorHilfe::HelpText()
{
    // The static is filled on the first call only. Form_Load and every later switch back to the
    // help text reuse the same string.
    static const QString text = readWindowText(QStringLiteral(":/auxiliary/help/hilfe.txt"));
    return text;
}

QString frmQuorHilfe::AuthorPanel()
{
    static const QString text = readWindowText(QStringLiteral(":/auxiliary/help/autor.txt"));
    return text;
}

frmQuorHilfe::frmQuorHilfe()
    : TextWindow(forms::frmQuorHilfe, {.caption = QStringLiteral("   Hilfe"),
                                       .client = {11235, 7920},
                                       .field = {120, 0, 11055, 7815},
                                       .closeCaption = QStringLiteral("&Schliessen (F3)"),
                                       .closeButton = {8520, 6840, 2055, 435}}),
      cmdSchliessen(closeButton()),
      txtHilfe(textField())
{
    // The learner can read the text but not edit it; the same field shows both texts.
    txtHilfe->setLocked(true);

    // Made after the close button, so that Hilfe lies foremost.
    cmdAutor = makeButton(this, QStringLiteral("Autor (F2)"), 9600, kButtonsTop, 975, 375);
    // Hilfe starts at the close button's left edge, 8520, and Autor ends at 9600 + 975 = 10575.
    // That equals 8520 + 2055, so the pair spans exactly the close button's width.
    cmdHilfe = makeButton(this, QStringLiteral("Hilfe (F1)"), 8520, kButtonsTop, 975, 375);
    // Form_Load shows the help text, so the command that leads to it starts disabled. Its menu
    // item is disabled below for the same reason.
    cmdHilfe->setEnabled(false);
    txtHilfe->keepClearOf({cmdAutor, cmdHilfe});
    connect(cmdHilfe, &ui::CommandButton::clicked, this, [this] { cmdHilfe_Click(); });
    connect(cmdAutor, &ui::CommandButton::clicked, this, [this] { cmdAutor_Click(); });
    connect(cmdSchliessen, &ui::CommandButton::clicked, this, [this] { cmdSchliessen_Click(); });
    // Tab order continues after the field (0) and the close button (1), which TextWindow set.
    setTabIndex(cmdAutor, 2);
    setTabIndex(cmdHilfe, 3);

    mnuHilfe = addMenu(QStringLiteral("&Hilfe"));
    mnuHilfeQuor = ui::addItem(mnuHilfe, QStringLiteral("&Hilfe"), Qt::Key_F1, [this] { mnuHilfeQuor_Click(); });
    mnuHilfeQuor->setEnabled(false);
    mnuHilfe->addSeparator();
    mnuAutorQuor = ui::addItem(mnuHilfe, QStringLiteral("&Autor"), Qt::Key_F2, [this] { mnuAutorQuor_Click(); });
    mnuHilfe->addSeparator();
    mnuHilfeSchliessen = ui::addItem(mnuHilfe, QStringLiteral("Hilfefenster &schliessen"), Qt::Key_F3,
                                     [this] { mnuHilfeSchliessen_Click(); });
}

// loadText centres the window first, then writes the help text.
void frmQuorHilfe::Form_Load() { loadText(HelpText()); }

// Enables the Autor pair and disables the Hilfe pair before rewriting the field, so only the way
// back to the other text stays open.
void frmQuorHilfe::mnuHilfeQuor_Click()
{
    cmdAutor->setEnabled(true);
    mnuAutorQuor->setEnabled(true);
    cmdHilfe->setEnabled(false);
    mnuHilfeQuor->setEnabled(false);
    txtHilfe->writeText(HelpText());
}

void frmQuorHilfe::mnuAutorQuor_Click()
{
    cmdAutor->setEnabled(false);
    mnuAutorQuor->setEnabled(false);
    cmdHilfe->setEnabled(true);
    mnuHilfeQuor->setEnabled(true);
    txtHilfe->writeText(AuthorPanel());
}

// The buttons forward to the menu handlers, so each action has a single body.
void frmQuorHilfe::cmdHilfe_Click() { mnuHilfeQuor_Click(); }
void frmQuorHilfe::cmdAutor_Click() { mnuAutorQuor_Click(); }
void frmQuorHilfe::cmdSchliessen_Click() { closeToChooser(); }
void frmQuorHilfe::mnuHilfeSchliessen_Click() { cmdSchliessen_Click(); }

}  // namespace auxiliary
