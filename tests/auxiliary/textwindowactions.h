// The learner's actions in the two text windows, for the tests of each and of what they share.
#pragma once

#include "actionscript.h"

#include "auxiliary/help.h"
#include "auxiliary/keymeanings.h"
#include "ui/commandbutton.h"

#include <QAction>
#include <QMenu>

// The help window: its buttons and menu items go by their captions.
inline testsupport::ActionScript helpActions(auxiliary::frmQuorHilfe* h)
{
    testsupport::ActionScript script;
    script.name(QStringLiteral("Hilfe"), h->cmdHilfe, h->mnuHilfeQuor)
        .name(QStringLiteral("Autor"), h->cmdAutor, h->mnuAutorQuor)
        .name(QStringLiteral("Schliessen"), h->cmdSchliessen, h->mnuHilfeSchliessen)
        .name(QStringLiteral("Menu"), h->menus().first());
    return script;
}

// The key meanings window, with short names for the edits the tests repeat.
inline testsupport::ActionScript keyActions(auxiliary::frmQuorBedeutung_Tasten* k)
{
    testsupport::ActionScript script;
    script.name(QStringLiteral("Schliessen"), k->cmdTextSchliessen, k->mnuBedTastenAus)
        .define(QStringLiteral("type address"), QStringLiteral("type Fritz Muster, Seestrasse 7"))
        .define(QStringLiteral("empty"), QStringLiteral("Ctrl+A; Delete"))
        .define(QStringLiteral("paste"), QStringLiteral("paste \u00e4\u00f6\u00fc \u00a7 \u00e7"))
        .define(QStringLiteral("cut"), QStringLiteral("Shift+Down; Ctrl+X"))
        .define(QStringLiteral("hint"), QStringLiteral("Alt+?"))
        .define(QStringLiteral("unhint"), QStringLiteral("Alt+S"));
    return script;
}
