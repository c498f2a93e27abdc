// Every way out of each auxiliary window, as action scripts, in one table: the windows' close
// tests all read it, so that a way out added for one window is thought of for the others.
#pragma once

#include <QString>

namespace testsupport {

// Where leaving the window leads.
enum class LeadsTo {
    Chooser,  // the lesson chooser opens in its place
    Nothing,  // nothing opens; what was open beside the window stays as it was
};

// Adds the columns "script" (the action script, on the window as it opened) and "lesson2Open"
// (lesson window 2 stays open beside it), and a row for each way out of `window` that leads there.
// The scripts name the close button and menu item "Schliessen".
void addWaysOut(const QString& window, LeadsTo leadsTo);

}  // namespace testsupport
