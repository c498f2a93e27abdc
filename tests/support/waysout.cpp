/*
 * Keeps every way out of each auxiliary window in one table and hands out the rows for one window
 * and destination, either as WayOut values or as QTest data rows. table() builds a function-local
 * static list on its first call and returns that same list by reference on every later call.
 * waysOut scans it in table order and fails the current test when nothing matches. addWaysOut
 * builds on waysOut and gives each match to QTest as a row. The table stores names and scripts as
 * UTF-8 literals and turns them into QString only when a row is picked.
 */
#include "waysout.h"

#include "ui/formnames.h"

#include <QList>
#include <QtTest>

namespace testsupport {

namespace {

// One table entry: the window's form name, the row's name and its action script as UTF-8 literals,
// and where leaving leads. lesson2Open defaults to false, so only the rows that need lesson window
// 2 open beside the window give a fifth value.
struct Row {
    QString window;
    const char* name;
    const char* script;
    LeadsTo leadsTo;
    bool lesson2Open = false;
};

// The static is built once, on the first call; C++ makes that first construction thread-safe.
// Within one window, the order of its rows here is the order its tests get them.
const QList<Row>& table()
{
    using enum LeadsTo;
    // frmQuorFinger and FormQuorBilder have no Chooser rows, so waysOut(…, Chooser) for either of
    // them finds nothing and fails the test.
    static const QList<Row> rows{
        // Help: its own close commands lead to the chooser, the frame's to nothing.
        {forms::frmQuorHilfe, "F3", "F3", Chooser},
        {forms::frmQuorHilfe, "Alt+S", "Alt+S", Chooser},
        {forms::frmQuorHilfe, "menu item", "menu Schliessen", Chooser},
        {forms::frmQuorHilfe, "Alt+H, S", "Alt+H; focus Menu; S", Chooser},
        {forms::frmQuorHilfe, "author view, Alt+H, S", "F2; Alt+H; focus Menu; S", Chooser},
        {forms::frmQuorHilfe, "button", "click Schliessen", Chooser},
        {forms::frmQuorHilfe, "Tab, Enter", "Tab; Enter", Chooser},
        {forms::frmQuorHilfe, "Tab, Space", "Tab; Space", Chooser},
        {forms::frmQuorHilfe, "author view, F3", "F2; F3", Chooser},
        {forms::frmQuorHilfe, "author view, Alt+S", "click Autor; Alt+S", Chooser},
        {forms::frmQuorHilfe, "close box", "close box", Nothing},
        {forms::frmQuorHilfe, "close box, author view", "F2; close box", Nothing},
        {forms::frmQuorHilfe, "Ctrl+F4", "Ctrl+F4", Nothing},
        {forms::frmQuorHilfe, "close box, lesson 2 still open", "close box", Nothing, true},

        // Key meanings: the same, with the hint box shown or not.
        {forms::frmQuorBedeutung_Tasten, "F3", "F3", Chooser},
        {forms::frmQuorBedeutung_Tasten, "F3, hint shown", "Alt+?; F3", Chooser},
        {forms::frmQuorBedeutung_Tasten, "Alt+T", "Alt+T", Chooser},
        {forms::frmQuorBedeutung_Tasten, "Alt+T, hint shown", "Alt+?; Alt+T", Chooser},
        {forms::frmQuorBedeutung_Tasten, "button", "click Schliessen", Chooser},
        {forms::frmQuorBedeutung_Tasten, "menu item", "menu Schliessen", Chooser},
        {forms::frmQuorBedeutung_Tasten, "Tab, Enter", "Tab; Enter", Chooser},
        {forms::frmQuorBedeutung_Tasten, "Tab, Space", "Tab; Space", Chooser},
        {forms::frmQuorBedeutung_Tasten, "close box", "close box", Nothing},
        {forms::frmQuorBedeutung_Tasten, "close box, hint shown", "Alt+?; close box", Nothing},
        {forms::frmQuorBedeutung_Tasten, "Ctrl+F4", "Ctrl+F4", Nothing},
        {forms::frmQuorBedeutung_Tasten, "close box, lesson 2 still open", "close box", Nothing, true},

        // Finger chart: every way leaves the lesson window beside it as it was.
        {forms::frmQuorFinger, "F3, home row", "F3", Nothing},
        {forms::frmQuorFinger, "Alt+S, home row", "Alt+S", Nothing},
        {forms::frmQuorFinger, "close box, home row", "close box", Nothing},
        {forms::frmQuorFinger, "F3, fingering", "F2; F3", Nothing},
        {forms::frmQuorFinger, "Alt+S, fingering", "F2; Alt+S", Nothing},
        {forms::frmQuorFinger, "close box, fingering", "F2; close box", Nothing},
        {forms::frmQuorFinger, "Enter right after opening", "Enter", Nothing},
        {forms::frmQuorFinger, "Ctrl+F4", "Ctrl+F4", Nothing},
        {forms::frmQuorFinger, "click Schliessen", "F2; click Schliessen", Nothing},
        {forms::frmQuorFinger, "Enter on Schliessen after Tab round", "F2; Tab; Tab; focus Schliessen; Enter",
         Nothing},

        // Background window: likewise, with the colour and picture chosen before kept.
        {forms::FormQuorBilder, "F3", "F3", Nothing},
        {forms::FormQuorBilder, "Alt+S", "Alt+S", Nothing},
        {forms::FormQuorBilder, "click Schliessen", "click Schliessen", Nothing},
        {forms::FormQuorBilder, "Enter on Schliessen", "Tab x20; focus Schliessen; Enter", Nothing},
        {forms::FormQuorBilder, "menu, S", "Alt+H; focus Menu; S", Nothing},
        {forms::FormQuorBilder, "close box", "close box", Nothing},
        {forms::FormQuorBilder, "Ctrl+F4", "Ctrl+F4", Nothing},
    };
    return rows;
}

}  // namespace

// A row is picked only when both the window and the destination match. Duplicate rows are all
// kept, in table order, and rows of other windows are skipped.
QList<WayOut> waysOut(const QString& window, LeadsTo leadsTo)
{
    QList<WayOut> ways;
    for (const Row& row : table()) {
        if (row.window == window && row.leadsTo == leadsTo)
            ways.append({QString::fromUtf8(row.name), QString::fromUtf8(row.script), row.lesson2Open});
    }
    // qFail records a failure for the running test function but, unlike QFAIL, does not return
    // from here. The empty list is therefore still returned, and addWaysOut then adds its columns
    // and no rows.
    if (ways.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("no way out of %1 in the table").arg(window)), __FILE__, __LINE__);
    return ways;
}

void addWaysOut(const QString& window, LeadsTo leadsTo)
{
    // The columns are added before any row, as QTest requires. Each row is named after the table's
    // name field and gets the script and the lesson2Open flag, in the same order as these columns.
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("lesson2Open");
    for (const WayOut& way : waysOut(window, leadsTo))
        QTest::newRow(qPrintable(way.name)) << way.script << way.lesson2Open;
}

}  // namespace testsupport
