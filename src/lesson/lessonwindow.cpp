#include "lesson/lessonwindow.h"

#include "course/linetexts.h"
#include "ui/commandbutton.h"
#include "ui/formnames.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/mdiframe.h"
#include "ui/optionbutton.h"
#include "ui/registry.h"
#include "ui/syscolor.h"
#include "ui/textbox.h"
#include "ui/twips.h"
#include "ui/uifont.h"

#include <QAction>
#include <QMenu>

#include "sound/recordedlines.h"

namespace lesson {

using ui::place;
using ui::px;

// The window's resting colour: painted surfaces, every line button but the current one, and the
// colours-off button all take it.
QColor DefaultLessonColor() { return ColorPresets(8); }
// Used both for the current line's button and as the background of every Label1 cell.
QColor CurrentLineColor() { return ui::sysColor(ui::kTooltipBackground); }

// Creates controls and menus but loads no line text; Form_Load replaces this caption with
// LineCaption(1). cmdNeu is the default button, so Enter restarts the line, which matches its
// "Enter" tooltip and the prompt that Text2_Change writes.
LessonWindow::LessonWindow(int lesson) : ui::Form(forms::Form_Lektion(lesson)), lesson_(lesson)
{
    setClientSizeTwips(10335, 3720);
    setFont(ui::uiFont(8.25));
    setCaption(lesson == 1 ? QString() : QStringLiteral("Lektion %1").arg(lesson));
    createControls();
    createMenus();
    setDefaultButton(cmdNeu);
}

// toLongLong gives 0 for a caption that is not a whole number, an empty one included, so a cleared
// count label counts on from zero.
qint64 LessonWindow::number(const ui::Label* label) { return label->caption().toLongLong(); }
void LessonWindow::setNumber(ui::Label* label, qint64 value) { label->setCaption(QString::number(value)); }

QString LessonWindow::LineCaption(int line) const
{
    return QStringLiteral(" Quorvel - Lektion %1 - Zeile %2").arg(lesson_).arg(line);
}

QString LessonWindow::LoadedLineCaption(int line) const
{
    // The leading space of LineCaption joins the prefix, e.g. "My Quorvel - Lektion 13 - Zeile 2".
    return lesson_ == 13 ? QStringLiteral("My") + LineCaption(line) : LineCaption(line);
}

void LessonWindow::createControls()
{
    const QFont cell = ui::uiFont(9.75);
    const QFont small = ui::uiFont(8.25, true);
    const QFont bigBold = ui::uiFont(9.75, true);

    // Each cell sits 180 to the right of the one before, starting at 240, so cell 3 starts at 780;
    // the Text1 boxes below use the same left edges, which puts each box under the cell it copies.
    for (int i = 0; i < kCells; ++i) {
        auto* l = place(new ui::Label(this), 240 + 180 * i, 360, 180, 375);
        l->setFont(cell);
        l->setAlignment(Qt::AlignCenter);
        l->setBackColor(CurrentLineColor());
        Label1.set(i, l);
    }
    for (int i = 0; i < kCells; ++i) {
        auto* t = place(new ui::TextBox(this), 240 + 180 * i, 960, i == 14 ? 180 : 185, 375);
        t->setFont(cell);
        t->setBorderStyle(ui::BorderStyle::None);
        t->setAlignment(Qt::AlignCenter);
        t->setCompactPainting(true);
        t->setForeColor(Qt::black);
        // The program moves the caret itself; only the first box has a tab place.
        t->setTabStop(i == 0);
        Text1.set(i, t);
        // The box index is captured by value, so one handler serves the whole array: Text1_KeyDown
        // counts spaces typed under empty cells, and Text1_Change checks the cell and moves the
        // caret on.
        connect(t, &ui::TextBox::keyDown, this, [this, i](int code, int shift) { Text1_KeyDown(i, code, shift); });
        connect(t, &ui::TextBox::changed, this, [this, i] { Text1_Change(i); });
    }
    // Only Text1(0) joins the tab order; the other boxes are reached when Text1_Change moves focus
    // along the row.
    addToTabOrder(Text1(0));

    lblKlickenSie = place(new ui::Label(this), 3360, 1680, 3255, 255);
    lblKlickenSie->setFont(small);
    lblKlickenSie->setAlignment(Qt::AlignCenter);
    lblKlickenSie->setForeColor(QColor(0, 0, 255));

    cmdNeu = place(new ui::CommandButton(this), 240, 2280, 855, 495);
    cmdNeu->setFont(small);
    cmdNeu->setCaption(QStringLiteral("&neu"));
    cmdNeu->setToolTip(QStringLiteral("Enter"));
    connect(cmdNeu, &ui::CommandButton::clicked, this, [this] { cmdNeu_Click(); });
    addToTabOrder(cmdNeu);

    if (lesson_ == 1) {
        lblZeilen = place(new ui::Label(this), 1560, 2440, 615, 255);
        lblZeilen->setFont(small);
        lblZeilen->setCaption(QStringLiteral("Zeilen"));
        lblZeilen->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // In lesson 1, lblZeilen spans 1560 to 2175, so the line buttons start at 2280 instead of
    // 2160.
    const int lineLeft = lesson_ == 1 ? 2280 : 2160;
    // Button k loads line k through cmdZeilen_Click; outside lesson 1, button 3 starts at 2160 +
    // 750 = 2910.
    for (int k = 1; k <= kLines; ++k) {
        auto* b = place(new ui::CommandButton(this), lineLeft + 375 * (k - 1), 2400, 375, 255);
        b->setFont(small);
        b->setCaption(QString::number(k));
        cmdZeilen.set(k, b);
        connect(b, &ui::CommandButton::clicked, this, [this, k] { cmdZeilen_Click(k); });
        addToTabOrder(b);
    }

    FrameFehler = place(new ui::Frame(this), 8760, 2160, 1335, 615);
    // The count and its "Fehler" label are children of the frame and placed in its own
    // coordinates.
    lblFehler = place(new ui::Label(FrameFehler->widget()), 120, 240, 255, 255);
    lblFehler->setFont(bigBold);
    lblFehler->setAlignment(Qt::AlignCenter);
    lblFehler->setForeColor(Qt::black);
    lblFehler->setCaption(QStringLiteral("0"));
    // lblFehler_Change recolours the count when its caption changes; it is connected after the
    // first "0" is set.
    connect(lblFehler, &ui::Label::changed, this, [this] { lblFehler_Change(); });
    Label5 = place(new ui::Label(FrameFehler->widget()), 480, 240, 675, 240);
    Label5->setFont(bigBold);
    Label5->setCaption(QStringLiteral("Fehler"));
    Label5->setAutoSize(true);

    // Command1(1) to (17) form a row 375 apart from 1800, so Command1(17) starts at 7800.
    for (int i = 1; i <= kColourButtons; ++i) {
        auto* b = place(new ui::CommandButton(this), 1800 + 375 * (i - 1), 3000, 375, 195);
        Command1.set(i, b);
    }
    auto* off = place(new ui::CommandButton(this), 3960, 3240, 2055, 315);
    off->setFont(small);
    off->setCaption(QStringLiteral("Farben aus (F6)"));
    // The off button takes index kColoursOff, so the loop below gives all 18 buttons one handler
    // that dispatches on the index.
    Command1.set(kColoursOff, off);
    for (int i = 1; i <= kColoursOff; ++i) {
        // All colour buttons start hidden, and mnuFarbenEinAus_Click(0) shows them.
        Command1(i)->hide();
        addToTabOrder(Command1(i));
        connect(Command1(i), &ui::CommandButton::clicked, this, [this, i] { Command1_Click(i); });
    }

    // Hidden counters: Text1_Change sets lblFehler to Label2 minus Label4, so 5 mismatches with 2
    // counted spaces show 3 errors.
    Label2 = place(new ui::Label(this), 9960, 2040, 255, 255);
    Label4 = place(new ui::Label(this), 9960, 2280, 255, 255);
    for (ui::Label* l : {Label2, Label4}) {
        l->setFont(bigBold);
        l->setAlignment(Qt::AlignCenter);
        l->setCaption(QStringLiteral("0"));
        l->hide();
    }

    // Hidden trigger: Text1_Change writes "a" into it and then empties it after the last cell, so
    // Text2_Change decides whether the line advances.
    Text2 = lesson_ == 1 ? place(new ui::TextBox(this), 120, 3240, 1815, 375)
                         : place(new ui::TextBox(this), 240, 2400, 1815, 375);
    Text2->setText(QStringLiteral("Text 2 - mich braucht es"));
    Text2->hide();
    // Connected after the initial text is set, so that text runs no check.
    connect(Text2, &ui::TextBox::changed, this, [this] { Text2_Change(); });

    for (int k = 1; k <= kLines; ++k) {
        auto* o = k == 15 ? place(new ui::OptionButton(this), 7875, 3960, 255, 255)
                          : place(new ui::OptionButton(this), 1200 + 480 * (k - 1), 3960, 255, 255);
        // Option k marks line k as current; Text2_Change finds the current line from these values,
        // and AdvanceLine selects the next one.
        OptLektion_1.set(k, o);
        // A click loads line k, replacing the texts and restarting typing.
        connect(o, &ui::OptionButton::click, this, [this, k] { OptLektion_1_Click(k); });
        // Chosen from the keyboard (the selected one is a tab stop): the highlight follows.
        connect(o, &ui::OptionButton::chosen, this, [this, k] { highlightLineButton(k); });
    }
    OptLektion_1(1)->setInitialValue(true);
    for (int k = 1; k <= kLines; ++k)
        addToTabOrder(OptLektion_1(k));
}

void LessonWindow::createMenus()
{
    mnuDatei = addMenu(QStringLiteral("&Datei"));
    mnuBeenden = ui::addItem(mnuDatei, QStringLiteral("&Lektion %1 schliessen").arg(lesson_), {},
                             [this] { mnuBeenden_Click(); });

    mnuLektionen = addMenu(QStringLiteral("&Lektionen"));
    mnuLektionenEin =
        ui::addItem(mnuLektionen, QStringLiteral("&Lektionen 1 - 16"), {}, [this] { mnuLektionenEin_Click(); });

    mnuFinger = addMenu(QStringLiteral("Fi&nger"));
    // Lesson 9 alone binds Ctrl+F3 to this item; all other lessons use F3.
    mnuGrundFinger = ui::addItem(mnuFinger, QStringLiteral("&Grundstellung und Fingersatz"),
                                 lesson_ == 9 ? QKeySequence(Qt::CTRL | Qt::Key_F3) : QKeySequence(Qt::Key_F3),
                                 [this] { mnuGrundFinger_Click(); });

    mnuFarben = addMenu(QStringLiteral("&Farben"));
    mnuFarbenEinAus.set(0, ui::addItem(mnuFarben, QStringLiteral("Lektionen-Hintergrundfarben &ein"), Qt::Key_F5,
                                       [this] { mnuFarbenEinAus_Click(0); }));
    mnuFarbenEinAus.set(1, ui::addItem(mnuFarben, QStringLiteral("Hintergrundfarben &aus"), Qt::Key_F6,
                                       [this] { mnuFarbenEinAus_Click(1); }));
    // The colour buttons start hidden, so only "ein" is enabled; mnuFarbenEinAus_Click swaps the
    // two.
    mnuFarbenEinAus(1)->setEnabled(false);

    mnuHintergrund = addMenu(QStringLiteral("Hinter&grund"));
    mnuBilderHintergrund = ui::addItem(mnuHintergrund, QStringLiteral("Hinter&grundbilder"), {},
                                       [this] { mnuBilderHintergrund_Click(); });

    // Only lesson 1 has recordings, so only it gets this menu and a working SoundOff.
    if (lesson_ == 1) {
        mnuLektionAnhoeren = addMenu(QStringLiteral("&Anh\u00f6ren"));
        const char* items[] = {"Lektion 1 Zeile 1 (Velina)", "Lektion 1 Zeile 2 (Orlane)",
                               "Lektion 1 Zeile 3 (Orlane)", "Lektion 1 Zeile 4 (Jorin)",
                               "Lektion 1 Zeile 5 (Ulmo)"};
        // Item i gets Shift+F(i), e.g. item 3 is Shift+F3, and passes i to
        // sound::LektionenVorlesen.
        for (int i = 1; i <= 5; ++i)
            mnuLektionenVorlesen.set(i, ui::addItem(mnuLektionAnhoeren, QString::fromLatin1(items[i - 1]),
                                                    QKeySequence(Qt::SHIFT | Qt::Key(Qt::Key_F1 + i - 1)),
                                                    [this, i] { mnuLektionenVorlesen_Click(i); }));
        // The separator fills slot 6, so "Ton aus" is index 7, on Shift+F6.
        mnuLektionenVorlesen.set(6, mnuLektionAnhoeren->addSeparator());
        mnuLektionenVorlesen.set(7, ui::addItem(mnuLektionAnhoeren, QStringLiteral("Ton aus"),
                                                QKeySequence(Qt::SHIFT | Qt::Key_F6),
                                                [this] { mnuLektionenVorlesen_Click(7); }));
    }

    mnuBedeutungTasten = addMenu(QStringLiteral("&Bedeutung der Tasten"));
    mnuTastenEin =
        ui::addItem(mnuBedeutungTasten, QStringLiteral("&ein"), Qt::Key_F2, [this] { mnuTastenEin_Click(); });
    mnuHilfe = addMenu(QStringLiteral("&Hilfe"));
    mnuEin = ui::addItem(mnuHilfe, QStringLiteral("&ein"), Qt::Key_F1, [this] { mnuEin_Click(); });
}

void LessonWindow::Form_Load()
{
    CentreOnScreen();
    // Lessons 15 and 16 get 8 point cells here, and Text_Label_Height makes them 250 high instead
    // of 300.
    if (lesson_ == 15 || lesson_ == 16)
        Font_Size();
    Back_Color_Farben();
    Tab_Index();
    Text_Label_Height();
    setCaption(LineCaption(1));
    FarbenFuerForm_etc();
    FarbenFuer_cmdZeilen();
    Label2->setCaption(QStringLiteral("0"));
    Label4->setCaption(QStringLiteral("0"));
    lblFehler->setCaption(QStringLiteral("0"));
    // cells[i] is read for every index below kCells, so LineTexts must return at least kCells
    // strings.
    const QStringList cells = course::LineTexts(lesson_, 1);
    for (int i = 0; i < kCells; ++i)
        Label1(i)->setCaption(cells[i]);
}

void LessonWindow::Text_Label_Height()
{
    const int h = (lesson_ == 15 || lesson_ == 16) ? 250 : 300;
    for (int i = 0; i < kCells; ++i) {
        // Only the height changes, through px; each cell keeps its width.
        Text1(i)->resize(Text1(i)->width(), px(h));
        Label1(i)->resize(Label1(i)->width(), px(h));
    }
}

void LessonWindow::Font_Size()
{
    for (int i = 0; i < kCells; ++i) {
        for (ui::Control* c : {static_cast<ui::Control*>(Label1(i)), static_cast<ui::Control*>(Text1(i))}) {
            // The control's own font is copied and only its point size is changed, so family and
            // style stay.
            QFont f = c->font();
            f.setPointSizeF(8);
            c->setFont(f);
        }
    }
}

void LessonWindow::Tab_Index()
{
    // Text1(0) comes first, then line buttons 1..kLines, then Command1(1..18) at kLines+1 to
    // kLines+18, and cmdNeu last at kLines+19.
    setTabIndex(Text1(0), 0);
    for (int k = 1; k <= kLines; ++k)
        setTabIndex(cmdZeilen(k), k);
    for (int i = 1; i <= kColoursOff; ++i)
        setTabIndex(Command1(i), kLines + i);
    setTabIndex(cmdNeu, kLines + kColoursOff + 1);
}

void LessonWindow::Back_Color_Farben()
{
    // Each colour button shows the preset it applies, while the off button shows the resting
    // colour it returns to.
    for (int i = 1; i <= kColourButtons; ++i)
        Command1(i)->setBackColor(ColorPresets(i));
    Command1(kColoursOff)->setBackColor(DefaultLessonColor());
}

void LessonWindow::FarbenFuerForm_etc() { paintSurfaces(DefaultLessonColor()); }

void LessonWindow::FarbenFuer_cmdZeilen()
{
    cmdZeilen(1)->setBackColor(CurrentLineColor());
    for (int k = 2; k <= kLines; ++k)
        cmdZeilen(k)->setBackColor(DefaultLessonColor());
}

// Also reached from OptLektion_1_Click and Command1_Click, so loading a line or choosing a colour
// restarts the typing.
void LessonWindow::cmdNeu_Click()
{
    // While set, Text1_Change ignores the emptied boxes, so clearing them neither counts
    // mismatches nor moves focus from box to box.
    restarting_ = true;
    for (int i = 0; i < kCells; ++i) {
        Text1(i)->setText(QString());
        Text1(i)->setForeColor(Qt::black);
    }
    restarting_ = false;
    // The counts are reset after restarting_ is lowered, so the counters start again from zero.
    Label2->setCaption(QStringLiteral("0"));
    Label4->setCaption(QStringLiteral("0"));
    lblFehler->setCaption(QStringLiteral("0"));
    Text1(0)->setFocus();
    lblKlickenSie->setCaption(QString());
}

// Label1 cells, Text1 boxes and line buttons are not repainted and keep their own colours.
void LessonWindow::paintSurfaces(const QColor& c)
{
    FrameFehler->setBackColor(c);
    // lblZeilen exists only in lesson 1 and is null in every other lesson.
    if (lblZeilen)
        lblZeilen->setBackColor(c);
    lblFehler->setBackColor(c);
    Label5->setBackColor(c);
    setBackColor(c);
    cmdNeu->setBackColor(c);
    lblKlickenSie->setBackColor(c);
}

void LessonWindow::Command1_Click(int Index)
{
    Text1(0)->setFocus();
    cmdNeu_Click();
    // Indices 1 to 17 paint a preset, 18 hides the buttons, and any other index only restarts the
    // line.
    if (Index >= 1 && Index <= kColourButtons)
        paintSurfaces(ColorPresets(Index));
    else if (Index == kColoursOff)
        mnuFarbenEinAus_Click(1);
}

void LessonWindow::mnuFarbenEinAus_Click(int Index)
{
    SoundOff();
    // SoundOff has already run when an index is rejected here.
    if (Index != 0 && Index != 1)
        return;
    // Index 0 shows the colour buttons and enables "aus"; index 1 hides them and enables "ein".
    const bool show = Index == 0;
    mnuFarbenEinAus(1)->setEnabled(show);
    mnuFarbenEinAus(0)->setEnabled(!show);
    for (int i = 1; i <= kColoursOff; ++i)
        Command1(i)->setVisible(show);
}

void LessonWindow::mnuLektionenEin_Click()
{
    // The list of lessons is shown before this window is unloaded.
    ui::Registry::instance().Show(forms::frmQuorLektionen);
    Unload();
    SoundOff();
}

void LessonWindow::mnuBeenden_Click()
{
    // The frame is brought forward only when the Registry has one; the window is unloaded either
    // way.
    if (ui::MdiFrame* frame = ui::Registry::instance().frame()) {
        frame->show();
        frame->raise();
    }
    Unload();
    SoundOff();
}

// Neither unloads this window nor stops a recording, so the lesson stays open behind the shown
// form.
void LessonWindow::mnuGrundFinger_Click() { ui::Registry::instance().Show(forms::frmQuorFinger); }

void LessonWindow::mnuBilderHintergrund_Click()
{
    SoundOff();
    ui::Registry::instance().Show(forms::FormQuorBilder);
}

void LessonWindow::mnuTastenEin_Click()
{
    SoundOff();
    ui::Registry::instance().Show(forms::frmQuorBedeutung_Tasten);
    Unload();
}

void LessonWindow::mnuEin_Click()
{
    SoundOff();
    ui::Registry::instance().Show(forms::frmQuorHilfe);
    Unload();
}

void LessonWindow::SoundOff()
{
    if (lesson_ == 1)
        sound::SoundOff();
}

void LessonWindow::mnuLektionenVorlesen_Click(int Index)
{
    // A nonzero result is a line number and loads that line just as a click on its button would;
    // zero loads nothing.
    if (const int line = sound::LektionenVorlesen(Index))
        cmdZeilen_Click(line);
}

}  // namespace lesson
