#include "ui/optionbutton.h"

#include <QKeyEvent>
#include <QRadioButton>

namespace ui {

namespace {

class OptionBody : public QRadioButton, public ControlLink {
public:
    explicit OptionBody(QWidget* parent) : QRadioButton(parent)
    {
        setAutoExclusive(true);  // siblings form one group
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    // Selected by the program or when the group clears it (also with signals blocked).
    void checkStateSet() override
    {
        QRadioButton::checkStateSet();
        updateTabStop();
    }

    // Selected by a click, where Qt leaves out checkStateSet().
    void nextCheckState() override
    {
        QRadioButton::nextCheckState();
        updateTabStop();
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        const int key = e->key();
        const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
        if (!(forward || key == Qt::Key_Left || key == Qt::Key_Up) || !parentWidget()) {
            QRadioButton::keyPressEvent(e);
            return;
        }
        // Qt clicks the neighbour before it moves the focus there, which would undo a handler
        // that moves the focus on; and it stops at the ends of the row.
        QList<OptionBody*> group;
        for (auto* w : parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            if (auto* b = dynamic_cast<OptionBody*>(w); b && (b == this || (b->isEnabled() && !b->isHidden())))
                group.append(b);
        const qsizetype n = group.size();
        OptionBody* next = group.at((group.indexOf(this) + (forward ? 1 : n - 1)) % n);
        if (next == this)
            return;
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        next->click();
    }

private:
    void updateTabStop() { setFocusPolicy(isChecked() ? Qt::StrongFocus : Qt::NoFocus); }
};

OptionBody* body(const OptionButton* o) { return static_cast<OptionBody*>(o->widget()); }

}  // namespace

OptionButton::OptionButton(QWidget* parent) : Control(new OptionBody(parent))
{
    connect(body(this), &QAbstractButton::toggled, this, [this](bool on) {
        if (on)
            emit click();
    });
    connect(body(this), &QAbstractButton::clicked, this, &OptionButton::chosen);
}

void OptionButton::setValue(bool on) { body(this)->setChecked(on); }

bool OptionButton::value() const { return body(this)->isChecked(); }

void OptionButton::setInitialValue(bool on)
{
    const QSignalBlocker quiet(body(this));
    body(this)->setChecked(on);
}

}  // namespace ui
