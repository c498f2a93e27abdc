/*
 * Draws a keyboard of 48 character keys plus special keys, with a finger legend, and switches it
 * between two views. Parallel tables give each character key its caption, finger and place by its
 * Label1 index; the special keys and the legend entries have tables of their own. The home-row
 * view colours only the eight home keys by finger and leaves the rest white. The fingering view
 * colours every character key and every special key but the space bar. Each view enables the other
 * view's button and menu item and disables its own.
 */
#include "auxiliary/fingerchart.h"

#include "ui/commandbutton.h"
#include "ui/formnames.h"
#include "ui/label.h"
#include "ui/syscolor.h"
#include "ui/twips.h"
#include "ui/uifont.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

namespace auxiliary {

using ui::place;
using ui::px;

namespace {

// The window background and the legend's name labels share this blue.
const QColor kWindowBlue(0, 0, 255);
const QColor kLegendText(0, 255, 0);
const QColor kWhite(255, 255, 255);

// Captions and fingers of Label1(0..47), by index.
const QString kKeyCaptions = QStringLiteral("ASDFGHJKL\u00d6\u00c4<YXCVBNM,.-QWERTZUIOP\u00dc\u00a7"
                                            "1234567890'^!$");
constexpr std::string_view kKeyFingers = "LRMIIIIMRLL"
                                         "LLRMIIIIMRL"
                                         "LRMIIIIMRLL"
                                         "LLLRMIIIIMRLL"
                                         "LL";
// There is one finger letter per Label1 index, and the build fails if the two lengths differ.
static_assert(kKeyFingers.size() == frmQuorFinger::kKeys);

// One hand's part of a keyboard row: its top, the left edge of its first key, its keys.
struct KeyRun {
    int top;
    int left;
    std::initializer_list<int> keys;
};
constexpr int kKeyPitch = 480;  // neighbouring borders overlap by one pixel
constexpr int kKeySize = 495;

// Each index from 0 to 47 appears in exactly one run, so every Label1 slot is filled. A run's keys
// go left to right from its left edge.
const KeyRun kKeyRuns[] = {
    {840, 1080, {33, 34, 35, 36, 37, 38, 39}}, {840, 4560, {40, 41, 42, 43, 44, 45}},
    {1440, 1800, {22, 23, 24, 25, 26}},        {1440, 4320, {27, 28, 29, 30, 31, 32, 46}},
    {2040, 2040, {0, 1, 2, 3, 4}},             {2040, 4560, {5, 6, 7, 8, 9, 10, 47}},
    {2640, 1800, {11, 12, 13, 14, 15, 16}},    {2640, 4800, {17, 18, 19, 20, 21}},
};

// A place in twips, in the order ui::place takes it.
struct Place {
    int left, top, width, height;
};

// Label2: the space bar, then the special keys around the character keys.
constexpr std::array<Place, frmQuorFinger::kSpecialKeys> kSpecialKeyPlaces{{
    {3165, 3240, 2820, 495},  // space bar
    {7590, 840, 1335, 495},   // Backspace
    {8190, 1440, 735, 1095},  // Enter, two rows high
    {7350, 2640, 1575, 495},  // right Shift
    {360, 1440, 1335, 495},   // Tab
    {360, 2640, 1335, 495},   // left Shift
    {360, 2040, 1575, 495},   // Caps Lock
    {360, 3240, 1335, 495},   // left Ctrl
    {2430, 3240, 735, 495},   // Alt
    {1695, 3240, 735, 495},   // left Windows key
    {5985, 3240, 735, 495},   // AltGr
    {6720, 3240, 735, 495},   // right Windows key
    {7455, 3240, 735, 495},   // Menu key
    {8190, 3240, 735, 495},   // right Ctrl
}};

// The legend: swatch Label3(n) and name Label5(m) for each finger, left to right.
struct LegendEntry {
    Finger finger;
    int swatch;
    int swatchLeft;
    int name;
    int nameLeft;
    const char* caption;
};
// The indices do not follow the left-to-right order: the little finger has swatch 4 and name 1, so
// Label3(1) is the ring finger's swatch.
const LegendEntry kLegend[] = {
    {Finger::Little, 4, 360, 1, 840, "kleiner Finger"},
    {Finger::Ring, 1, 2175, 2, 2640, "Ringfinger"},
    {Finger::Middle, 2, 3990, 3, 4440, "Mittelfinger"},
    {Finger::Index, 3, 5805, 4, 6240, "Zeigfinger"},
    {Finger::Thumb, 5, 7620, 5, 8040, "Daumen"},
};
constexpr int kLegendTop = 4080;
constexpr int kLegendHeight = 255;

// Makes the centred, single-bordered label used for keys and swatches; the caller sets caption and
// colours.
ui::Label* borderedLabel(QWidget* parent, const Place& at)
{
    auto* l = place(new ui::Label(parent), at.left, at.top, at.width, at.height);
    l->setAlignment(Qt::AlignCenter);
    l->setBorderStyle(ui::BorderStyle::FixedSingle);
    // The pale home-row letters on yellow or green, black letters on blue.
    l->setOutlineFaintCaption(true);
    return l;
}

}  // namespace

// The thumb has no colour of its own and takes the tooltip background, the same colour as the
// home-key letters.
QColor FingerColors(Finger finger)
{
    switch (finger) {
    case Finger::Little:
        return {0, 255, 0};
    case Finger::Ring:
        return {255, 255, 0};
    case Finger::Middle:
        return {0, 0, 255};
    case Finger::Index:
        return {255, 0, 0};
    case Finger::Thumb:
        break;
    }
    return ui::sysColor(ui::kTooltipBackground);
}

// Any letter other than L, R and M maps to the index finger, so no character key is ever a thumb
// key. The assert is checked only in debug builds.
Finger frmQuorFinger::keyFinger(int index)
{
    Q_ASSERT(index >= 0 && index < kKeys);
    switch (kKeyFingers[static_cast<std::size_t>(index)]) {
    case 'L':
        return Finger::Little;
    case 'R':
        return Finger::Ring;
    case 'M':
        return Finger::Middle;
    default:
        return Finger::Index;
    }
}

// The home keys are indices 0 to 3 and 6 to 9; indices 4 and 5, between the two groups, are not
// home keys.
bool frmQuorFinger::isHomeRowKey(int index) { return (index >= 0 && index <= 3) || (index >= 6 && index <= 9); }

frmQuorFinger::frmQuorFinger() : ui::Form(forms::frmQuorFinger)
{
    setFont(ui::uiFont(8.25));
    setClientSizeTwips(9285, 5625);
    setBackColor(kWindowBlue);
    setWindowIcon(QIcon(QStringLiteral(":/auxiliary/finger/fingerchart-32.png")));
    createKeys();
    createLegend();
    createButtons();
    createMenus();
    // Enter presses the close button.
    setDefaultButton(Command1);
}

void frmQuorFinger::createKeys()
{
    const QFont key = ui::uiFont(13.5);
    const QFont homeKey = ui::uiFont(13.5, true);
    for (const KeyRun& run : kKeyRuns) {
        int left = run.left;
        for (int i : run.keys) {
            ui::Label* l = borderedLabel(this, {left, run.top, kKeySize, kKeySize});
            // Each caption is one character, taken at the same index as the key's finger.
            l->setCaption(kKeyCaptions.at(i));
            if (isHomeRowKey(i)) {
                l->setFont(homeKey);
                l->setForeColor(ui::sysColor(ui::kTooltipBackground));
            } else {
                l->setFont(key);
            }
            Label1.set(i, l);
            // Keys step 480 twips: the seven-key run at 1080 puts its last key at 3960, ending at
            // 4455, clear of the next run at 4560.
            left += kKeyPitch;
        }
    }
    // Label2 follows the order of kSpecialKeyPlaces, so Label2(0) is the space bar.
    for (int i = 0; i < kSpecialKeys; ++i)
        Label2.set(i, borderedLabel(this, kSpecialKeyPlaces[static_cast<std::size_t>(i)]));
    // Only the space bar gets a caption. Both views recolour Label2 starting from index 1, so the
    // space bar keeps the thumb colour in either view.
    Label2(0)->setFont(key);
    Label2(0)->setCaption(QStringLiteral("SPACE"));
    Label2(0)->setBackColor(FingerColors(Finger::Thumb));
}

void frmQuorFinger::createLegend()
{
    // Label3(0) is the heading; the swatches take Label3(1) to Label3(5) as kLegend assigns them.
    Label3.set(0, place(new ui::Label(this), 3000, 240, 4215, 375));
    Label3(0)->setFont(ui::uiFont(12));
    Label3(0)->setForeColor(kLegendText);
    Label3(0)->setBackColor(kWindowBlue);
    Label3(0)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label3(0)->setCaption(QStringLiteral("linke Hand            rechte Hand"));

    for (const LegendEntry& e : kLegend) {
        Label3.set(e.swatch, borderedLabel(this, {e.swatchLeft, kLegendTop, kLegendHeight, kLegendHeight}));
        ui::Label* name = place(new ui::Label(this), e.nameLeft, kLegendTop, 1095, kLegendHeight);
        name->setForeColor(kLegendText);
        name->setBackColor(kWindowBlue);
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        name->setToolTip(QStringLiteral("zeigt den Fingersatz an"));
        name->setCaption(QString::fromUtf8(e.caption));
        Label5.set(e.name, name);
    }
    // The thumb swatch is coloured once here, back and fore alike, because paintSwatches skips the
    // thumb.
    Label3(5)->setBackColor(FingerColors(Finger::Thumb));
    Label3(5)->setForeColor(FingerColors(Finger::Thumb));
}

void frmQuorFinger::createButtons()
{
    cmdGrundstellung = place(new ui::CommandButton(this), 360, 4800, 1455, 495);
    cmdGrundstellung->setCaption(QStringLiteral("&Grundstellung (F1)"));
    cmdFingersatz = place(new ui::CommandButton(this), 2040, 4800, 1455, 495);
    cmdFingersatz->setCaption(QStringLiteral("&Fingersatz (F2)"));
    Command1 = place(new ui::CommandButton(this), 7320, 4800, 1575, 495);
    Command1->setCaption(QStringLiteral("&Schliessen (F3)"));
    Command1->setFont(ui::uiFont(8.25, true));

    connect(cmdGrundstellung, &ui::CommandButton::clicked, this, [this] { cmdGrundstellung_Click(); });
    connect(cmdFingersatz, &ui::CommandButton::clicked, this, [this] { cmdFingersatz_Click(); });
    connect(Command1, &ui::CommandButton::clicked, this, [this] { Command1_Click(); });
    // The tab order starts at the close button.
    setTabIndex(Command1, 0);
    setTabIndex(cmdGrundstellung, 1);
    setTabIndex(cmdFingersatz, 2);
    // "&Fingersatz (F2)" shares Alt+F with the menu "Grundstellung und &Fingersatz": the button
    // takes it while it is enabled; otherwise the menu opens.
    preferAccessKey(cmdFingersatz);
}

void frmQuorFinger::createMenus()
{
    mnuFinger = addMenu(QStringLiteral("Grundstellung und &Fingersatz"));
    mnuGrundstellung = ui::addItem(mnuFinger, QStringLiteral("&Grundstellung der Finger"), Qt::Key_F1,
                                   [this] { mnuGrundstellung_Click(); });
    mnuGrundstellung->setEnabled(false);  // the window opens in the home-row view
    // The separators are kept as fields, like the items.
    TrennlinieFingersatz = mnuFinger->addSeparator();
    mnuFingersatz =
        ui::addItem(mnuFinger, QStringLiteral("&Fingersatz"), Qt::Key_F2, [this] { mnuFingersatz_Click(); });
    TrennlinieGrundFingersatz = mnuFinger->addSeparator();
    mnuSchliessen =
        ui::addItem(mnuFinger, QStringLiteral("&Schliessen"), Qt::Key_F3, [this] { mnuSchliessen_Click(); });
}

void frmQuorFinger::cmdFingersatz_Click() { FingeringView(); }
void frmQuorFinger::cmdGrundstellung_Click() { HomeRowView(); }
void frmQuorFinger::mnuGrundstellung_Click() { HomeRowView(); }
void frmQuorFinger::Command1_Click() { Unload(); }

// Starting in the home-row view matches the disabled home-row menu item set in createMenus.
void frmQuorFinger::Form_Load()
{
    CentreOnScreen();
    HomeRowView();
}

void frmQuorFinger::mnuFingersatz_Click() { FingeringView(); }
void frmQuorFinger::mnuSchliessen_Click() { Unload(); }

void frmQuorFinger::setViewCommands(bool homeRow)
{
    // With homeRow true, the fingering button and menu item become usable and the home-row ones
    // are disabled; false does the reverse.
    ui::CommandButton* on = homeRow ? cmdFingersatz : cmdGrundstellung;
    ui::CommandButton* off = homeRow ? cmdGrundstellung : cmdFingersatz;
    // Enabled first: whoever pressed a view button from the keyboard goes on with the other one.
    on->setEnabled(true);
    (homeRow ? mnuFingersatz : mnuGrundstellung)->setEnabled(true);
    off->setEnabled(false);
    (homeRow ? mnuGrundstellung : mnuFingersatz)->setEnabled(false);
}

void frmQuorFinger::paintSwatches()
{
    for (const LegendEntry& e : kLegend)
        if (e.finger != Finger::Thumb)
            Label3(e.swatch)->setBackColor(FingerColors(e.finger));
}

void frmQuorFinger::HomeRowView()
{
    setViewCommands(true);
    setCaption(QStringLiteral("Grundstellung der Finger"));
    // Non-home keys turn white, so only the eight home keys show their finger.
    for (int i = 0; i < kKeys; ++i)
        Label1(i)->setBackColor(isHomeRowKey(i) ? FingerColors(keyFinger(i)) : kWhite);
    for (int i = 1; i < kSpecialKeys; ++i)
        Label2(i)->setBackColor(kWhite);
    paintSwatches();
}

void frmQuorFinger::FingeringView()
{
    setViewCommands(false);
    setCaption(QStringLiteral("Fingersatz"));
    for (int i = 0; i < kKeys; ++i)
        Label1(i)->setBackColor(FingerColors(keyFinger(i)));
    // Every special key but the space bar is shown as a little-finger key.
    for (int i = 1; i < kSpecialKeys; ++i)
        Label2(i)->setBackColor(FingerColors(Finger::Little));
    paintSwatches();
}

}  // namespace auxiliary
