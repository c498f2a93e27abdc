#pragma once

#include <memory>

class QApplication;

namespace app {

class MDIQuorForm1;

// Registers every window with the registry and creates the main window.
std::unique_ptr<MDIQuorForm1> createProgram();
// Application-wide settings: name, font, style.
void setUpApplication(QApplication& app);

}  // namespace app
