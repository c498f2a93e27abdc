// Opening and closing windows, in process.
#include "testprogram.h"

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
    testsupport::TestProgram program;
    auto& reg = ui::Registry::instance();
    QBENCHMARK {
        reg.Show(lesson::formName(lesson));
        reg.Unload(lesson::formName(lesson));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void BenchWindows::openAndCloseChooser()
{
    testsupport::TestProgram program;
    auto& reg = ui::Registry::instance();
    QBENCHMARK {
        reg.Show(QStringLiteral("frmQuorLektionen"));
        reg.Unload(QStringLiteral("frmQuorLektionen"));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QTEST_MAIN(BenchWindows)
#include "bench_windows.moc"
