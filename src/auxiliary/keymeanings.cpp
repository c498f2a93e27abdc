/*
 * Builds the key meanings window on TextWindow: an editable main field, a hidden yellow hint box
 * with its own close button laid over the field, and a menu. The menu offers a fresh copy of the
 * text (F2), close (F3), and a bar command "?" that shows the hint. Both texts are read once into
 * function-local statics. Form_Load fills the main field and the hidden hint box together, so
 * showing or hiding the hint only toggles visibility. The "?" command is disabled while the hint
 * is up and enabled again when the hint's button hides it.
 */
#include "auxiliary/keymeanings.h"

#include "auxiliary/common.h"

#include "ui/commandbutton.h"
#include "ui/formnames.h"
#include "ui/syscolor.h"
#include "ui/textfield.h"
#include "ui/twips.h"
#include "ui/uifont.h"

#include <QAction>
#include <QMenu>

namespace auxiliary {

QString frmQuorBedeutung_Tasten::KeyMeaningsText()
{
    static const QString text = readWindowText(QStringLiteral(":/auxiliary/keys/tasten.txt"));
    return text;
}

QString frmQuorBedeutung_Tasten::HintBoxText()
{
    static const QString text = readWindowText(QStringLiteral(":/auxiliary/keys/hinweis.txt"));
    return text;
}

frmQuorBedeutung_Tasten::frmQuorBedeutung_Tasten()
    : TextWindow(forms::frmQuorBedeutung_Tasten, {.caption = QStringLiteral("   Bedeutung der Tasten"),
                                                  .client = {11325, 6555},
                                                  .field = {120, 120, 11055, 6375},
                                                  .closeCaption = QStringLiteral("&Textfeld schliessen (F3)"),
                                                  .closeButton = {8160, 5520, 2415, 375}}),
      cmdTextSchliessen(closeButton()),
      txtQuorBedeutungTasten(textField())
{
    cmdTextSchliessen->setToolTip(QStringLiteral("Textfeld schliessen"));

    // The hint box lies over both.
    txtHinweis = ui::place(new ui::TextField(this), 3000, 1440, 6495, 3255);
    // The box spans 3000..9495 across and 1440..4695 down. Its button at 6960..9135 and 3840..4215
    // therefore lies inside the box's lower right corner.
    txtHinweis->setFont(ui::uiFont(9.75));
    txtHinweis->setLocked(true);
    txtHinweis->setScrollBars(ui::ScrollBars::None);
    // The tooltip colour, which the hint's button shares, sets the box apart from the main field.
    txtHinweis->setBackColor(ui::sysColor(ui::kTooltipBackground));
    // Starts hidden; only mnuFrageHinweis_Click shows it.
    txtHinweis->hide();

    cmdHinweis = makeButton(this, QStringLiteral("kleines Feld &schliessen"), 6960, 3840, 2175, 375);
    cmdHinweis->setToolTip(QStringLiteral("kleines gelbes Feld schliessen"));
    cmdHinweis->setBackColor(ui::sysColor(ui::kTooltipBackground));
    cmdHinweis->hide();

    connect(cmdHinweis, &ui::CommandButton::clicked, this, [this] { cmdHinweis_Click(); });
    connect(cmdTextSchliessen, &ui::CommandButton::clicked, this, [this] { cmdTextSchliessen_Click(); });

    // These indexes follow the main field (0) and the close button (1).
    setTabIndex(txtHinweis, 2);
    setTabIndex(cmdHinweis, 3);

    mnuBedeutungTasten = addMenu(QStringLiteral("&Bedeutung der Tasten"));
    mnuNeuerText =
        ui::addItem(mnuBedeutungTasten, QStringLiteral("&Neuer Text"), Qt::Key_F2, [this] { mnuNeuerText_Click(); });
    mnuBedeutungTasten->addSeparator();
    mnuBedTastenAus =
        ui::addItem(mnuBedeutungTasten, QStringLiteral("&schliessen"), Qt::Key_F3, [this] { mnuBedTastenAus_Click(); });
    // A bar command rather than a menu item, so it is enabled and disabled directly as the hint is
    // shown and hidden.
    mnuFrageHinweis = addBarCommand(QStringLiteral("&?"), [this] { mnuFrageHinweis_Click(); });
}

void frmQuorBedeutung_Tasten::Form_Load()
{
    loadText(KeyMeaningsText());
    // The hint text is written while the box is hidden, so showing it later needs no rewrite.
    txtHinweis->writeText(HintBoxText());
}

// Rewrites the main field with the stored text. This discards whatever the learner typed while
// trying out keys.
void frmQuorBedeutung_Tasten::mnuNeuerText_Click() { txtQuorBedeutungTasten->writeText(KeyMeaningsText()); }

void frmQuorBedeutung_Tasten::mnuFrageHinweis_Click()
{
    txtHinweis->show();
    cmdHinweis->show();
    // Stays disabled while the box is up; cmdHinweis_Click reverses all three steps.
    mnuFrageHinweis->setEnabled(false);
}

void frmQuorBedeutung_Tasten::cmdHinweis_Click()
{
    txtHinweis->hide();
    cmdHinweis->hide();
    mnuFrageHinweis->setEnabled(true);
}

void frmQuorBedeutung_Tasten::cmdTextSchliessen_Click() { closeToChooser(); }

void frmQuorBedeutung_Tasten::mnuBedTastenAus_Click() { cmdTextSchliessen_Click(); }

}  // namespace auxiliary
