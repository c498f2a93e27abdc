// Opening and closing windows, in process.
#include "testprogram.h"

#include "ui/formnames.h"
#include "ui/registry.h"

#include <QMdiSubWindow>
#include <QtTest>

class BenchWindows : public QObject {
    Q_OBJECT
private slots:
    void openAndCloseLessonWindow_data();
    void openAndCloseLessonWindow();
    void openAndCloseChooser();
};

void BenchWindows::openAndCloseLessonWindow_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addRow("lesson 1") << 1;
    QTest::addRow("lesson 16") << 16;
}

void BenchWindows::openAndCloseLessonWindow()
{
    QFETCH(int, lesson);
    // The program stays up across rounds, so only opening and closing the window is timed, not
    // program start.
    testsupport::TestProgram program;
    auto& reg = ui::Registry::instance();
    // Each round delivers posted events and deferred deletes after the unload. The closed window
    // is therefore destroyed inside the timed part, and the next round starts with no window open.
    QBENCHMARK {
        reg.Show(forms::Form_Lektion(lesson));
        reg.Unload(forms::Form_Lektion(lesson));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void BenchWindows::openAndCloseChooser()
{
    testsupport::TestProgram program;
    auto& reg = ui::Registry::instance();
    QBENCHMARK {
        reg.Show(forms::frmQuorLektionen);
        reg.Unload(forms::frmQuorLektionen);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QTEST_MAIN(BenchWindows)
#include "bench_windows.moc"
