#include "auxiliary/keymeanings.h"

#include "auxiliary/common.h"

#include "ui/commandbutton.h"
#include "ui/formnames.h"
#include "ui/registry.h"
#include "ui/syscolor.h"
#include "ui/twips.h"
#include "ui/uifont.h"

#include <QAction>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QTextEdit>
#include <QTextFrame>

namespace auxiliary {

namespace {

using ui::px;

// The close button lies over the lower right corner of the big text field.
constexpr int kFieldTop = 120;
constexpr int kFieldHeight = 6375;
constexpr int kCloseTop = 5520;

// A multi-line text field in which the keys that the window explains can be tried: Insert
// switches to overwriting and back. Alt with a character is an access key, never typing: an
// access key that no visible control carries does nothing.
class TextField : public QTextEdit {
public:
    explicit TextField(QWidget* parent) : QTextEdit(parent)
    {
        setAcceptRichText(false);
        setTabChangesFocus(true);
        setLineWrapMode(QTextEdit::WidgetWidth);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFocusPolicy(Qt::StrongFocus);
        setFont(ui::uiFont(9.75));
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        const Qt::KeyboardModifiers m = e->modifiers();
        if ((m & Qt::AltModifier) && !(m & Qt::ControlModifier) && !e->text().isEmpty()) {
            e->ignore();
            return;
        }
        if (e->key() == Qt::Key_Insert && m == Qt::NoModifier && !isReadOnly()) {
            setOverwriteMode(!overwriteMode());
            // A wide caret shows that typing overwrites.
            setCursorWidth(overwriteMode() ? fontMetrics().averageCharWidth() : 1);
            return;
        }
        QTextEdit::keyPressEvent(e);
    }
};

// A command that stands on the menu bar itself: its action carries no popup, so the bar runs
// it on a click, Alt+? or Enter, and passing over it with the arrow keys runs nothing.
QAction* addBarCommand(ui::Form& form, const QString& title)
{
    QAction* a = form.addMenu(title)->menuAction();
    a->setMenu(static_cast<QMenu*>(nullptr));
    return a;
}

}  // namespace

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
    txtQuorBedeutungTasten = new TextField(this);
    txtQuorBedeutungTasten->setGeometry(px(120), px(kFieldTop), px(11055), px(kFieldHeight));
    txtQuorBedeutungTasten->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    cmdTextSchliessen = makeButton(this, QStringLiteral("&Textfeld schliessen (F3)"), 8160, kCloseTop, 2415, 375);
    cmdTextSchliessen->setToolTip(QStringLiteral("Textfeld schliessen"));
    cmdTextSchliessen->setBackColor(ui::sysColor(ui::kMenuBackground));

    txtHinweis = new TextField(this);
    txtHinweis->setGeometry(px(3000), px(1440), px(6495), px(3255));
    txtHinweis->setReadOnly(true);
    txtHinweis->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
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
    mnuNeuerText = addItem(mnuBedeutungTasten, QStringLiteral("&Neuer Text"), Qt::Key_F2);
    mnuBedeutungTasten->addSeparator();
    mnuBedTastenAus = addItem(mnuBedeutungTasten, QStringLiteral("&schliessen"), Qt::Key_F3);
    mnuFrageHinweis = addBarCommand(*this, QStringLiteral("&?"));
    connect(mnuNeuerText, &QAction::triggered, this, [this] { mnuNeuerText_Click(); });
    connect(mnuBedTastenAus, &QAction::triggered, this, [this] { mnuBedTastenAus_Click(); });
    connect(mnuFrageHinweis, &QAction::triggered, this, [this] { mnuFrageHinweis_Click(); });
}

void frmQuorBedeutung_Tasten::writeKeyMeanings()
{
    txtQuorBedeutungTasten->setPlainText(KeyMeaningsText());
    // Room below the last line lets the learner scroll it clear of the close button.
    QTextFrame* root = txtQuorBedeutungTasten->document()->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    format.setBottomMargin(px(kFieldTop + kFieldHeight - kCloseTop));
    root->setFrameFormat(format);
}

void frmQuorBedeutung_Tasten::Form_Load()
{
    CentreOnScreen();
    writeKeyMeanings();
    txtHinweis->setPlainText(HintBoxText());
}

void frmQuorBedeutung_Tasten::mnuNeuerText_Click() { writeKeyMeanings(); }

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
