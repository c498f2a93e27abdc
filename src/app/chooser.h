#pragma once

#include "course/linetexts.h"
#include "ui/controlarray.h"
#include "ui/form.h"

class QAction;

namespace ui {
class CommandButton;
}

namespace app {

// The lesson chooser: a button for each lesson and a menu with Ctrl+A to Ctrl+P.
class frmQuorLektionen : public ui::Form {
    Q_OBJECT
public:
    frmQuorLektionen();

    ui::ControlArray<ui::CommandButton> cmdLektion{1, course::kLessons};
    QMenu* mnuLektionen = nullptr;
    ui::ControlArray<QAction> mnuLektion{1, course::kLessons};

    void Form_Load() override;
    void cmdLektion_Click(int Index);
    void mnuLektion_Click(int Index);

private:
    void chooseLesson(int Index);
};

}  // namespace app
