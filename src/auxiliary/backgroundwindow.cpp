#include "auxiliary/backgroundwindow.h"

#include "auxiliary/common.h"
#include "auxiliary/pictures.h"
#include "pictureloader/picturereading.h"
#include "ui/colorpresets.h"
#include "ui/commandbutton.h"
#include "ui/dialogs.h"
#include "ui/formnames.h"
#include "ui/frame.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/mdiframe.h"
#include "ui/registry.h"
#include "ui/twips.h"
#include "ui/uifont.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QRegularExpression>

namespace auxiliary {

using ui::place;
using ui::px;

namespace {

constexpr int kThumbLeft = 240, kThumbTop = 480, kThumbPitchX = 840, kThumbPitchY = 960;
constexpr int kThumbWidth = 735, kThumbHeight = 495;
constexpr int kShortcutLeft = 360;

// The shortcuts of each thumbnail row, spaced for the thumbnails above them.
const char* const kShortcutCaptions[5] = {
    "Ctrl+A          Ctrl+B          Ctrl+C         Ctrl+D         Ctrl+E         Ctrl+F",
    "Ctrl+G          Ctrl+H          Ctrl+I         Ctrl+J         Ctrl+K         Ctrl+L",
    "Ctrl+M          Ctrl+N         Ctrl+O         Ctrl+P         Ctrl+Q         Ctrl+R",
    "Ctrl+S          Ctrl+T          Ctrl+U         Ctrl+V         Ctrl+W         Ctrl+X",
    "Ctrl+Y          Ctrl+Z        ",
};

ui::Label* label(QWidget* parent, int left, int top, int width, int height, const QString& caption)
{
    auto* l = place(new ui::Label(parent), left, top, width, height);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setCaption(caption);
    return l;
}

// The blank runs between the shortcuts were measured for another font; with ours they would
// drift away from their thumbnails towards the end of a row. The word spacing that puts each
// shortcut best under the middle of its thumbnail is found from two measurements, since every
// advance grows linearly with it.
void centreUnderThumbnails(ui::Label* l)
{
    const QString caption = l->caption();
    QList<qsizetype> starts;
    static const QRegularExpression entry(QStringLiteral("\\S+"));
    for (auto it = entry.globalMatch(caption); it.hasNext();)
        starts << it.next().capturedStart();
    QFont font = l->font();
    const QFontMetricsF plain(font);
    font.setWordSpacing(1.0);
    const QFontMetricsF spaced(font);
    double num = 0, den = 0;
    for (qsizetype j = 0; j < starts.size(); ++j) {
        const qsizetype end = caption.indexOf(u' ', starts[j]);
        const QString word = caption.mid(starts[j], end < 0 ? -1 : end - starts[j]);
        const double x0 = plain.horizontalAdvance(caption.left(starts[j]));
        const double slope = spaced.horizontalAdvance(caption.left(starts[j])) - x0;
        const double centre = px(kThumbLeft + kThumbPitchX * int(j) + kThumbWidth / 2.0) - px(kShortcutLeft);
        const double target = centre - plain.horizontalAdvance(word) / 2;
        num += slope * (target - x0);
        den += slope * slope;
    }
    if (den <= 0)
        return;
    font.setWordSpacing(qBound(-6.0, num / den, 6.0));
    l->setFont(font);
}

}  // namespace

FormQuorBilder::FormQuorBilder() : ui::Form(forms::FormQuorBilder)
{
    setFont(ui::uiFont(8.25));
    setCaption(QStringLiteral("Hintergrundbilder und Hintergrundfarben"));
    setClientSizeTwips(5445, 7305);
    createPictures();
    createColours();
    createMenus();
    // A picture still being read when the window closes is not set, and no notice follows.
    connect(this, &ui::Form::closing, this, &FormQuorBilder::dropReading);
}

FormQuorBilder::~FormQuorBilder() { dropReading(); }

QString FormQuorBilder::OwnPicturePrompt()
{
    return QStringLiteral("Geben Sie bitte den genauen Pfad eines Bildes ein,\r\n"
                          "mit umgekehrten Schr\u00e4gstrichen und Dateiendung (bmp, wmf, jpg, ico) usw., wie Beispiel");
}

QString FormQuorBilder::OwnPictureTitle() { return QStringLiteral("Pfad (Adresse) des Bildes"); }

QString FormQuorBilder::OwnPictureDefault()
{
    return QStringLiteral("C:\\Programme\\Microsoft Office\\MEDIA\\CAGCAT10\\J0090386.wmf");
}

QString FormQuorBilder::OwnPictureMessage()
{
    return QStringLiteral("Wenn das Bild nicht angezeigt wird, k\u00f6nnte die\r\nAdresse falsch sein, sonst ist es ok.");
}

void FormQuorBilder::createPictures()
{
    Label2.set(1, label(this, 240, 120, 1575, 255, QStringLiteral("Hintergrundbilder:")));
    for (int k = 1; k <= kPictures; ++k) {
        auto* image = place(new ui::Image(this), kThumbLeft + kThumbPitchX * ((k - 1) % 6),
                            kThumbTop + kThumbPitchY * ((k - 1) / 6), kThumbWidth, kThumbHeight);
        image->setPicture(builtInBackground(k));
        connect(image, &ui::Image::click, this, [this, k] { Image1_Click(k); });
        Image1.set(k, image);
    }
    for (int r = 0; r <= 4; ++r) {
        Label1.set(r, label(this, kShortcutLeft, 975 + 960 * r, r == 4 ? 1695 : 5055, 255,
                            QString::fromLatin1(kShortcutCaptions[r])));
        centreUnderThumbnails(Label1(r));
    }

    cmdEigenesBild = makeButton(this, QStringLiteral("Eigenes Hintergr&undbild"), 2280, 4320, 2775, 615);
    connect(cmdEigenesBild, &ui::CommandButton::clicked, this, [this] { cmdEigenesBild_Click(); });

    Line1 = new ui::Line(this);
    Line1->setGeometry(0, px(5280), px(5760), 1);
}

void FormQuorBilder::createColours()
{
    Label2.set(0, label(this, 240, 5520, 5055, 255,
                        QStringLiteral("Hintergrundfarben: Tabulator- oder Pfeiltasten  >  Entertaste")));
    for (int i = 0; i < kColours; ++i) {
        auto* b = place(new ui::CommandButton(this), 270 + 375 * (i % 5), 5880 + 360 * (i / 5), 375, 195);
        connect(b, &ui::CommandButton::clicked, this, [this, i] { Command1_Click(i); });
        Command1.set(i, b);
        setTabIndex(b, i);
    }
    // Our font needs four lines for this hint where the layout had room for three; the label
    // starts a little higher and reaches down to just above the close button.
    Label3 = label(this, 2400, 5790, 3015, 780,
                   QStringLiteral("W\u00e4hlen Sie zuerst die Hintergrundfarben, dann die Hintergrundbilder "
                                  "oder nur die Hintergrundfarben."));
    Label3->setWordWrap(true);

    cmdSchliessen = makeButton(this, QStringLiteral("&Schliessen (F3)"), 3480, 6600, 1695, 495);
    connect(cmdSchliessen, &ui::CommandButton::clicked, this, [this] { cmdSchliessen_Click(); });
    setTabIndex(cmdSchliessen, kColours);
    setTabIndex(cmdEigenesBild, kColours + 1);
}

void FormQuorBilder::createMenus()
{
    mnuHintergrund = addMenu(QStringLiteral("&Hintergrundbilder"));
    for (int k = 1; k <= kPictures; ++k)
        mnuBild.set(k, ui::addItem(mnuHintergrund, QStringLiteral("Bild %1").arg(k),
                                   QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_A + k - 1)),
                                   [this, k] { mnuBild_Click(k); }));
    mnuBild.set(kMenuSeparator, mnuHintergrund->addSeparator());
    mnuBild.set(kMenuClose, ui::addItem(mnuHintergrund, QStringLiteral("&Schliessen"), Qt::Key_F3,
                                        [this] { mnuBild_Click(kMenuClose); }));
}

// Asks for a path and shows that picture file in the main window. Whatever happens, the same
// notice follows; a file that does not load leaves the background as it was, and the empty
// answer (also Cancel) removes the picture. A file is read by the reader process; the
// command's second half follows when it is done (ownPictureRead).
void FormQuorBilder::cmdEigenesBild_Click()
{
    endOwnPicture();
    const QString path = ui::InputBox(OwnPicturePrompt(), OwnPictureTitle(), OwnPictureDefault());
    ui::MdiFrame* frame = ui::Registry::instance().frame();
    if (path.isEmpty() || !frame) {
        if (frame)
            frame->setPicture(nullptr);
        ui::MsgBox(OwnPictureMessage(), ui::MsgBoxStyle::OKOnly);
        return;
    }
    // Even a path to no picture file of ours is looked at beside this thread: the notice follows.
    reading_ = new pictureloader::PictureReading(this);
    connect(reading_, &pictureloader::PictureReading::finished, this, &FormQuorBilder::ownPictureRead);
    reading_->start(path, frame->pictureScreen());
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // The notice that ends the command must find the learner here, not typing in a lesson.
    holdInput(true);
}

void FormQuorBilder::ownPictureRead(const pictureloader::PictureLoad& loaded)
{
    dropReading();
    if (loaded.ok()) {
        if (ui::MdiFrame* frame = ui::Registry::instance().frame())
            frame->setPicture(loaded.picture);
    }
    ui::MsgBox(OwnPictureMessage(), ui::MsgBoxStyle::OKOnly);
}

void FormQuorBilder::endOwnPicture()
{
    if (!reading_)
        return;
    dropReading();
    ui::MsgBox(OwnPictureMessage(), ui::MsgBoxStyle::OKOnly);
}

void FormQuorBilder::dropReading()
{
    if (!reading_)
        return;
    reading_->stop();
    reading_->deleteLater();
    reading_ = nullptr;
    holdInput(false);
    QApplication::restoreOverrideCursor();
}

void FormQuorBilder::cmdSchliessen_Click() { Unload(); }

void FormQuorBilder::Command1_Click(int Index)
{
    endOwnPicture();
    ImageEnabledTrue();
    if (ui::MdiFrame* frame = ui::Registry::instance().frame()) {
        frame->setPicture(nullptr);
        frame->setBackColor(ui::ColorPresets(Index));
    }
}

void FormQuorBilder::Form_Load()
{
    for (int i = 0; i < kColours; ++i)
        Command1(i)->setBackColor(ui::ColorPresets(i));
}

void FormQuorBilder::Image1_Click(int Index) { choosePicture(Index); }

void FormQuorBilder::mnuBild_Click(int Index)
{
    if (Index == kMenuClose)
        Unload();
    else if (Index >= 1 && Index <= kPictures)
        choosePicture(Index);
}

void FormQuorBilder::ImageEnabledTrue()
{
    for (int k = 1; k <= kPictures; ++k)
        mnuBild(k)->setEnabled(true);
}

void FormQuorBilder::choosePicture(int k)
{
    endOwnPicture();
    ImageEnabledTrue();
    if (ui::MdiFrame* frame = ui::Registry::instance().frame())
        frame->setPicture(Image1(k)->picture());
    mnuBild(k)->setEnabled(false);
}

}  // namespace auxiliary
