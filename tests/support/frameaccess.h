#pragma once

#include "ui/mdiframe.h"

namespace ui {

// The frame's workspace, which windows never reach, for tests that look at the child windows,
// the scroll bars and the painted background.
struct MdiFrameTestAccess {
    static Workspace* workspace(const MdiFrame& frame) { return frame.workspace(); }
};

}  // namespace ui

namespace testsupport {

inline ui::Workspace* workspace(const ui::MdiFrame& frame) { return ui::MdiFrameTestAccess::workspace(frame); }
inline ui::Workspace* workspace(const ui::MdiFrame* frame) { return workspace(*frame); }

}  // namespace testsupport
