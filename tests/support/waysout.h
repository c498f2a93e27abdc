// Every way out of each auxiliary window, as action scripts, in one table: the windows' close
// tests all read it, so that a way out added for one window is thought of for the others.
#pragma once

#include <QList>
#include <QString>

namespace testsupport {

// Where leaving the window leads.
enum class LeadsTo {
    Chooser,  // the lesson chooser opens in its place
    Nothing,  // nothing opens; what was open beside the window stays as it was
};

// One way out of a window: an action script on the window as it opened, which names the close
// button and menu item "Schliessen"; lesson window 2 stays open beside it or not.
struct WayOut {
    QString name;
    QString script;
    bool lesson2Open = false;
};

// Every way out of `window` that leads there; the test fails when there is none.
QList<WayOut> waysOut(const QString& window, LeadsTo leadsTo);

// Adds the columns "script" and "lesson2Open", and a row for each way out of `window` that leads
// there.
void addWaysOut(const QString& window, LeadsTo leadsTo);

}  // namespace testsupport
