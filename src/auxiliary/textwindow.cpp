/*
 * Base for the long-text windows. The constructor lays out, from a Layout given in twips, the
 * caption, the client size, one vertically scrolling text field and a close button. Subclasses
 * then add their own controls, call loadText from their load and call closeToChooser from their
 * own close commands.
 */
#include "auxiliary/textwindow.h"

#include "auxiliary/common.h"

#include "ui/commandbutton.h"
#include "ui/formnames.h"
#include "ui/registry.h"
#include "ui/syscolor.h"
#include "ui/textfield.h"
#include "ui/twips.h"
#include "ui/uifont.h"

namespace auxiliary {

TextWindow::TextWindow(const QString& name, const Layout& layout) : ui::Form(name)
{
    setCaption(layout.caption);
    setClientSizeTwips(layout.client.width(), layout.client.height());
    setFont(ui::uiFont(8.25));

    field_ = ui::place(new ui::TextField(this), layout.field.x(), layout.field.y(), layout.field.width(),
                       layout.field.height());
    field_->setFont(ui::uiFont(9.75));
    field_->setScrollBars(ui::ScrollBars::Vertical);

    const QRect& c = layout.closeButton;
    close_ = makeButton(this, layout.closeCaption, c.x(), c.y(), c.width(), c.height());
    close_->setBackColor(ui::sysColor(ui::kMenuBackground));
    field_->keepClearOf({close_});

    setTabIndex(field_, 0);
    setTabIndex(close_, 1);
}

void TextWindow::loadText(const QString& text)
{
    // The window is centred before the text goes into the field.
    CentreOnScreen();
    field_->writeText(text);
}

void TextWindow::closeToChooser()
{
    // Unloaded first, so that the chooser takes this window's place.
    Unload();
    ui::Registry::instance().Show(forms::frmQuorLektionen);
}

}  // namespace auxiliary
