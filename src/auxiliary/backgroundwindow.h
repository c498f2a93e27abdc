#pragma once

#include "backgrounds/backgrounds.h"
#include "pictures/picture.h"
#include "ui/colorpresets.h"
#include "ui/controlarray.h"
#include "ui/form.h"


class QAction;
class QMenu;

namespace pictureloader {
class PictureReading;
struct PictureLoad;
}  // namespace pictureloader

namespace ui {
class CommandButton;
class Image;
class Label;
class Line;
}  // namespace ui

namespace auxiliary {

// The background window: 26 built-in pictures, 20 colours and a picture file of the learner's
// choice for the main window's background. The picture file is read by a reader process while
// the window goes on answering; its command ends, as ever, with the one notice.
class FormQuorBilder : public ui::Form {
    Q_OBJECT
public:
    static constexpr int kPictures = backgrounds::kBuiltInCount;
    static constexpr int kColours = ui::kColorPresetCount;
    // The menu: the pictures 1 to kPictures, then these two.
    static constexpr int kMenuSeparator = kPictures + 1;
    static constexpr int kMenuClose = kPictures + 2;

    FormQuorBilder();
    ~FormQuorBilder() override;

    // The texts of the own-picture command.
    static QString OwnPicturePrompt();
    static QString OwnPictureTitle();
    static QString OwnPictureDefault();
    static QString OwnPictureMessage();

    // Controls, by their names.
    ui::ControlArray<ui::Image> Image1{1, kPictures};
    ui::ControlArray<ui::Label> Label1{0, 4};
    ui::ControlArray<ui::Label> Label2{0, 1};
    ui::ControlArray<ui::CommandButton> Command1{0, kColours - 1};
    ui::Label* Label3 = nullptr;
    ui::CommandButton* cmdEigenesBild = nullptr;
    ui::CommandButton* cmdSchliessen = nullptr;
    ui::Line* Line1 = nullptr;

    QMenu* mnuHintergrund = nullptr;
    ui::ControlArray<QAction> mnuBild{1, kMenuClose};

    // Handlers, in their declared order.
    void cmdEigenesBild_Click();  // the learner's own picture file
    void cmdSchliessen_Click();
    void Command1_Click(int Index);
    void Form_Load() override;
    void Image1_Click(int Index);
    void mnuBild_Click(int Index);
    void ImageEnabledTrue();

private:
    void createPictures();
    void createColours();
    void createMenus();
    void choosePicture(int k);
    // The own-picture command's second half, once the reader is done.
    void ownPictureRead(const pictureloader::PictureLoad& loaded);
    // An own-picture command still reading ends before the next choice: its reader stopped,
    // the picture unchanged, its notice shown.
    void endOwnPicture();
    // Stops a reading without a notice: the window closes.
    void dropReading();

    pictureloader::PictureReading* reading_ = nullptr;
};

}  // namespace auxiliary
