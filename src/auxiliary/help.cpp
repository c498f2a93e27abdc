#include "auxiliary/help.h"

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
#include <QScrollBar>
#include <QTextEdit>
#include <QTextFrame>

namespace auxiliary {

namespace {

using ui::px;

// The lower edge of the text field, and the top of the buttons that lie over its corner.
constexpr int kTextBottom = 7815;
constexpr int kButtonsTop = 6360;

// The buttons cover the text's lower right corner: room below the last line lets the
// reader scroll it clear of them.
void writeText(QTextEdit* field, const QString& text)
{
    field->setPlainText(text);
    QTextFrameFormat root = field->document()->rootFrame()->frameFormat();
    root.setBottomMargin(px(kTextBottom - kButtonsTop));
    field->document()->rootFrame()->setFrameFormat(root);
}

// The read-only text field. Reading with the arrow and page keys, the caret's line stays
// above the buttons that cover the lower part of the field (limitY, in the parent's pixels).
class ReadingField : public QTextEdit {
public:
    ReadingField(QWidget* parent, int limitY) : QTextEdit(parent), limitY_(limitY) {}

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        QTextEdit::keyPressEvent(e);
        const int limit = viewport()->mapFrom(parentWidget(), QPoint(0, limitY_)).y();
        const int below = cursorRect().bottom() + kGap - limit;
        if (below > 0)
            verticalScrollBar()->setValue(verticalScrollBar()->value() + below);
        else if (textCursor().atStart())
            verticalScrollBar()->setValue(0);  // the top margin too, as at opening
    }

private:
    static constexpr int kGap = 6;  // a little air between the line and the buttons
    const int limitY_;
};

}  // namespace

QString frmQuorHilfe::HelpText()
{
    static const QString text = readWindowText(QStringLiteral(":/auxiliary/help/hilfe.txt"));
    return text;
}

QString frmQuorHilfe::AuthorPanel()
{
    static const QString text = readWindowText(QStringLiteral(":/auxiliary/help/autor.txt"));
    return text;
}

frmQuorHilfe::frmQuorHilfe() : ui::Form(forms::frmQuorHilfe)
{
    setCaption(QStringLiteral("   Hilfe"));
    setClientSizeTwips(11235, 7920);
    setFont(ui::uiFont(8.25));

    // Created back to front, so the buttons lie over the lower right corner of the text.
    txtHilfe = new ReadingField(this, px(kButtonsTop));
    txtHilfe->setGeometry(px(120), px(0), px(11055), px(kTextBottom));
    txtHilfe->setFont(ui::uiFont(9.75));
    txtHilfe->setReadOnly(true);
    txtHilfe->setAcceptRichText(false);
    txtHilfe->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtHilfe->setTabChangesFocus(true);
    txtHilfe->setLineWrapMode(QTextEdit::WidgetWidth);
    txtHilfe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtHilfe->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtHilfe->setFocusPolicy(Qt::StrongFocus);

    cmdSchliessen = makeButton(this, QStringLiteral("&Schliessen (F3)"), 8520, 6840, 2055, 435);
    cmdSchliessen->setBackColor(ui::sysColor(ui::kMenuBackground));
    cmdAutor = makeButton(this, QStringLiteral("Autor (F2)"), 9600, kButtonsTop, 975, 375);
    cmdHilfe = makeButton(this, QStringLiteral("Hilfe (F1)"), 8520, kButtonsTop, 975, 375);
    cmdHilfe->setEnabled(false);
    connect(cmdHilfe, &QPushButton::clicked, this, [this] { cmdHilfe_Click(); });
    connect(cmdAutor, &QPushButton::clicked, this, [this] { cmdAutor_Click(); });
    connect(cmdSchliessen, &QPushButton::clicked, this, [this] { cmdSchliessen_Click(); });

    setTabIndex(txtHilfe, 0);
    setTabIndex(cmdSchliessen, 1);
    setTabIndex(cmdAutor, 2);
    setTabIndex(cmdHilfe, 3);

    mnuHilfe = addMenu(QStringLiteral("&Hilfe"));
    mnuHilfeQuor = addItem(mnuHilfe, QStringLiteral("&Hilfe"), Qt::Key_F1);
    mnuHilfeQuor->setEnabled(false);
    mnuHilfe->addSeparator();
    mnuAutorQuor = addItem(mnuHilfe, QStringLiteral("&Autor"), Qt::Key_F2);
    mnuHilfe->addSeparator();
    mnuHilfeSchliessen = addItem(mnuHilfe, QStringLiteral("Hilfefenster &schliessen"), Qt::Key_F3);
    connect(mnuHilfeQuor, &QAction::triggered, this, [this] { mnuHilfeQuor_Click(); });
    connect(mnuAutorQuor, &QAction::triggered, this, [this] { mnuAutorQuor_Click(); });
    connect(mnuHilfeSchliessen, &QAction::triggered, this, [this] { mnuHilfeSchliessen_Click(); });
}

void frmQuorHilfe::Form_Load()
{
    CentreOnScreen();
    writeText(txtHilfe, HelpText());
}

void frmQuorHilfe::mnuHilfeQuor_Click()
{
    cmdAutor->setEnabled(true);
    mnuAutorQuor->setEnabled(true);
    cmdHilfe->setEnabled(false);
    mnuHilfeQuor->setEnabled(false);
    writeText(txtHilfe, HelpText());
}

void frmQuorHilfe::mnuAutorQuor_Click()
{
    cmdAutor->setEnabled(false);
    mnuAutorQuor->setEnabled(false);
    cmdHilfe->setEnabled(true);
    mnuHilfeQuor->setEnabled(true);
    writeText(txtHilfe, AuthorPanel());
}

void frmQuorHilfe::cmdHilfe_Click() { mnuHilfeQuor_Click(); }
void frmQuorHilfe::cmdAutor_Click() { mnuAutorQuor_Click(); }

void frmQuorHilfe::cmdSchliessen_Click()
{
    Unload();
    ui::Registry::instance().Show(forms::frmQuorLektionen);
}

void frmQuorHilfe::mnuHilfeSchliessen_Click() { cmdSchliessen_Click(); }

}  // namespace auxiliary
