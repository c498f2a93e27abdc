#include "auxiliary/keymeanings.h"

#include "auxiliary/common.h"

#include "ui/commandbutton.h"
#include "ui/formnames.h"
#include "ui/registry.h"
#include "ui/syscolor.h"
#include "ui/textfield.h"
#include "ui/twips.h"
#include "ui/uifont.h"

#include <QAction>
#include <QMenu>

namespace auxiliary {

using ui::px;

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

frmQuorBedeutung_Tasten::frmQuorBedeutung_Tasten() : ui::Form(forms::frmQuorBedeutung_Tasten)
{
    setCaption(QStringLiteral("   Bedeutung der Tasten"));
    setClientSizeTwips(11325, 6555);
    setFont(ui::uiFont(8.25));

    // Created back to front: the close button over the big field, the hint box over both.
    txtQuorBedeutungTasten = new ui::TextField(this);
    txtQuorBedeutungTasten->setGeometry(px(120), px(120), px(11055), px(6375));
    txtQuorBedeutungTasten->setFont(ui::uiFont(9.75));
    txtQuorBedeutungTasten->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    cmdTextSchliessen = makeButton(this, QStringLiteral("&Textfeld schliessen (F3)"), 8160, 5520, 2415, 375);
    cmdTextSchliessen->setToolTip(QStringLiteral("Textfeld schliessen"));
    cmdTextSchliessen->setBackColor(ui::sysColor(ui::kMenuBackground));
    txtQuorBedeutungTasten->keepClearOf({cmdTextSchliessen});

    txtHinweis = new ui::TextField(this);
    txtHinweis->setGeometry(px(3000), px(1440), px(6495), px(3255));
    txtHinweis->setFont(ui::uiFont(9.75));
    txtHinweis->setLocked(true);
    txtHinweis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui::setPaletteColor(txtHinweis, QPalette::Base, ui::sysColor(ui::kTooltipBackground));
    txtHinweis->hide();

    cmdHinweis = makeButton(this, QStringLiteral("kleines Feld &schliessen"), 6960, 3840, 2175, 375);
    cmdHinweis->setToolTip(QStringLiteral("kleines gelbes Feld schliessen"));
    cmdHinweis->setBackColor(ui::sysColor(ui::kTooltipBackground));
    cmdHinweis->hide();

    connect(cmdHinweis, &QPushButton::clicked, this, [this] { cmdHinweis_Click(); });
    connect(cmdTextSchliessen, &QPushButton::clicked, this, [this] { cmdTextSchliessen_Click(); });

    setTabIndex(txtQuorBedeutungTasten, 0);
    setTabIndex(cmdTextSchliessen, 1);
    setTabIndex(txtHinweis, 2);
    setTabIndex(cmdHinweis, 3);

    mnuBedeutungTasten = addMenu(QStringLiteral("&Bedeutung der Tasten"));
    mnuNeuerText =
        ui::addItem(mnuBedeutungTasten, QStringLiteral("&Neuer Text"), Qt::Key_F2, [this] { mnuNeuerText_Click(); });
    mnuBedeutungTasten->addSeparator();
    mnuBedTastenAus =
        ui::addItem(mnuBedeutungTasten, QStringLiteral("&schliessen"), Qt::Key_F3, [this] { mnuBedTastenAus_Click(); });
    mnuFrageHinweis = addBarCommand(QStringLiteral("&?"), [this] { mnuFrageHinweis_Click(); });
}

void frmQuorBedeutung_Tasten::Form_Load()
{
    CentreOnScreen();
    txtQuorBedeutungTasten->writeText(KeyMeaningsText());
    txtHinweis->writeText(HintBoxText());
}

void frmQuorBedeutung_Tasten::mnuNeuerText_Click() { txtQuorBedeutungTasten->writeText(KeyMeaningsText()); }

void frmQuorBedeutung_Tasten::mnuFrageHinweis_Click()
{
    txtHinweis->show();
    cmdHinweis->show();
    mnuFrageHinweis->setEnabled(false);
}

void frmQuorBedeutung_Tasten::cmdHinweis_Click()
{
    txtHinweis->hide();
    cmdHinweis->hide();
    mnuFrageHinweis->setEnabled(true);
}

void frmQuorBedeutung_Tasten::cmdTextSchliessen_Click()
{
    Unload();
    ui::Registry::instance().Show(forms::frmQuorLektionen);
}

void frmQuorBedeutung_Tasten::mnuBedTastenAus_Click() { cmdTextSchliessen_Click(); }

}  // namespace auxiliary
