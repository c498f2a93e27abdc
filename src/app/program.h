#pragma once

#include <memory>

class QApplication;

namespace app {

class MDIQuorForm1;

// Registers every window with the registry and creates the main window.
std::unique_ptr<MDIQuorForm1> createProgram();
// Shows the main window maximised and runs its load, as at program start.
void start(MDIQuorForm1& main);
// Application-wide settings: name, font, style.
void setUpApplication(QApplication& app);

}  // namespace app
