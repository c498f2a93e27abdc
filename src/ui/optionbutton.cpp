#include "ui/optionbutton.h"

#include <QKeyEvent>

namespace ui {

OptionButton::OptionButton(QWidget* parent) : QRadioButton(parent)
{
    setAutoExclusive(true);  // siblings form one group
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (on)
            emit click();
    });
}

// Selected by the program or when the group clears it (also with signals blocked).
void OptionButton::checkStateSet()
{
    QRadioButton::checkStateSet();
    updateTabStop();
}

// Selected by a click, where Qt leaves out checkStateSet().
void OptionButton::nextCheckState()
{
    QRadioButton::nextCheckState();
    updateTabStop();
}

void OptionButton::updateTabStop() { setFocusPolicy(isChecked() ? Qt::StrongFocus : Qt::NoFocus); }

void OptionButton::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
    if (!(forward || key == Qt::Key_Left || key == Qt::Key_Up) || !parentWidget()) {
        QRadioButton::keyPressEvent(e);
        return;
    }
    // Qt clicks the neighbour before it moves the focus there, which would undo a handler that
    // moves the focus on; and it stops at the ends of the row.
    QList<OptionButton*> group;
    for (auto* b : parentWidget()->findChildren<OptionButton*>(Qt::FindDirectChildrenOnly))
        if (b == this || (b->isEnabled() && !b->isHidden()))
            group.append(b);
    const qsizetype n = group.size();
    OptionButton* next = group.at((group.indexOf(this) + (forward ? 1 : n - 1)) % n);
    if (next == this)
        return;
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    next->QAbstractButton::click();  // the learner's click, not our signal of the same name
}

}  // namespace ui
