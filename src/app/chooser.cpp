/*
 * Shows the lesson chooser: one button and one menu item per lesson, each bound to its lesson
 * number. Either one opens that lesson's window through the registry and then unloads the chooser.
 * Buttons are laid out four to a row, and each button's tooltip names the same Ctrl+letter
 * shortcut as its menu item.
 */
#include "app/chooser.h"

#include "ui/commandbutton.h"
#include "ui/formnames.h"
#include "ui/registry.h"
#include "ui/syscolor.h"
#include "ui/twips.h"
#include "ui/uifont.h"

#include <QAction>
#include <QMenu>

namespace app {

frmQuorLektionen::frmQuorLektionen() : ui::Form(forms::frmQuorLektionen)
{
    setCaption(QStringLiteral("  Lektionen"));
    setBackColor(ui::sysColor(ui::kTooltipBackground));
    setBareTitleBar(true);
    setClientSizeTwips(4515, 2610);
    setFont(ui::uiFont(8.25));

    mnuLektionen = addMenu(QStringLiteral("&Lektionen"));
    for (int k = 1; k <= course::kLessons; ++k) {
        // Lesson 1 shows Ctrl+A and lesson 3 shows Ctrl+C, matching the menu key Qt::Key_A + (k -
        // 1) below.
        const QChar letter(u'A' + (k - 1));
        // Four columns per row: lesson 6 gives c = 1 and r = 1, so its button sits at 1200, 720
        // twips.
        const int c = (k - 1) % 4, r = (k - 1) / 4;
        auto* b = ui::place(new ui::CommandButton(this), 120 + 1080 * c, 120 + 600 * r, 975, 495);
        b->setCaption(QStringLiteral("Lektion %1").arg(k));
        b->setBackColor(QColor(192, 192, 255));
        b->setToolTip(QStringLiteral("Ctrl+%1").arg(letter));
        cmdLektion.set(k, b);
        addToTabOrder(b);
        connect(b, &ui::CommandButton::clicked, this, [this, k] { cmdLektion_Click(k); });

        // Item 11 has always been written without its blank.
        const QString caption = k == 11 ? QStringLiteral("Lektion11") : QStringLiteral("Lektion %1").arg(k);
        mnuLektion.set(k, ui::addItem(mnuLektionen, caption, QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_A + (k - 1))),
                                      [this, k] { mnuLektion_Click(k); }));
    }
}

void frmQuorLektionen::Form_Load() { CentreOnScreen(); }

void frmQuorLektionen::cmdLektion_Click(int Index) { chooseLesson(Index); }
void frmQuorLektionen::mnuLektion_Click(int Index) { chooseLesson(Index); }

void frmQuorLektionen::chooseLesson(int Index)
{
    // An index out of range opens nothing, but the chooser still unloads.
    if (Index >= 1 && Index <= course::kLessons)
        ui::Registry::instance().Show(forms::Form_Lektion(Index));
    Unload();
}

}  // namespace app
