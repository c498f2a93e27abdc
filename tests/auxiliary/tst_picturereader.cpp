// The picture reader as the program meets it. Every way a reader can fail ends in the one
// notice, in time, with the main window's picture as it was and the window answering
// throughout; the reader runs under its limits; a choice, closing the window or the end of
// the program stops it at once.
#include "readertesting.h"
#include "testprogram.h"

#include "auxiliary/backgroundwindow.h"
#include "pictureloader/picturereading.h"
#include "pictureloader/readerprocess.h"
#include "ui/colorpresets.h"
#include "ui/commandbutton.h"
#include "ui/formnames.h"
#include "ui/image.h"
#include "ui/registry.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

using pictureloader::PictureError;
using pictureloader::PictureReading;
using namespace testsupport;

Q_DECLARE_METATYPE(pictureloader::PictureError)

namespace {

// Records the main window's back colour at each message box, to tell what came first.
class OrderedDialogs : public ScriptedDialogs {
public:
    app::MDIQuorForm1* main = nullptr;
    QList<QColor> backAtNotice;
    int msgBox(const QString& text, ui::MsgBoxStyles style, const QString& title) override
    {
        if (main)
            backAtNotice << main->BackColor();
        return ScriptedDialogs::msgBox(text, style, title);
    }
};

}  // namespace

class TestPictureReader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void failingReaders_data();
    void failingReaders();
    void readerRunsUnderItsLimits();
    void processorTimeNotWallTime_data();
    void processorTimeNotWallTime();
    void readerStopsAtOnce_data();
    void readerStopsAtOnce();

private:
    auxiliary::FormQuorBilder* openWindow();

    QTemporaryDir dir_;
    QString png_;
    std::unique_ptr<OrderedDialogs> dialogs_;
    std::unique_ptr<TestProgram> program_;
};

void TestPictureReader::initTestCase()
{
    QVERIFY(dir_.isValid());
    png_ = dir_.filePath(QStringLiteral("eigenes.png"));
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    QVERIFY(img.save(png_));
}

void TestPictureReader::init()
{
    dialogs_ = std::make_unique<OrderedDialogs>();
    program_ = std::make_unique<TestProgram>();
    dialogs_->main = program_->main();
}

void TestPictureReader::cleanup()
{
    program_.reset();
    dialogs_.reset();
    PictureReading::useDeadlineForTesting(0);
    // Nothing a test started is left running.
    QTRY_VERIFY_WITH_TIMEOUT(runningChildren().isEmpty(), 1000);
}

auxiliary::FormQuorBilder* TestPictureReader::openWindow()
{
    auto* w = qobject_cast<auxiliary::FormQuorBilder*>(ui::Registry::instance().Show(forms::FormQuorBilder));
    if (w)
        settle(program_->main());
    return w;
}

void TestPictureReader::failingReaders_data()
{
    QTest::addColumn<QString>("mode");  // fakereader.cpp
    QTest::addColumn<QList<PictureError>>("errors");
    // The reading's wall-clock guard; 0: the program's own. A reader that never answers meets
    // it whatever its length, so that row does not wait the program's half a minute.
    QTest::addColumn<int>("guardMs");
    using E = PictureError;
    QTest::newRow("aborts") << "abort" << QList{E::ReaderFailed} << 0;
    QTest::newRow("crashes with a signal") << "segv" << QList{E::ReaderFailed} << 0;
    // A limit ends these, or the deadline on a machine too slow to give them their memory or
    // their seconds in time.
    QTest::newRow("allocates without end") << "allocate" << QList{E::ReaderFailed, E::TimedOut} << 0;
    QTest::newRow("computes without end") << "busy" << QList{E::ReaderFailed, E::TimedOut} << 0;
    QTest::newRow("never answers") << "silent" << QList{E::TimedOut} << 3000;
    QTest::newRow("writes garbage") << "garbage" << QList{E::BadReply} << 0;
    QTest::newRow("promises more than was asked") << "promise" << QList{E::BadReply} << 0;
    QTest::newRow("writes too little") << "short" << QList{E::BadReply} << 0;
    QTest::newRow("writes too much") << "long" << QList{E::BadReply} << 0;
    QTest::newRow("writes without end") << "flood" << QList{E::BadReply} << 0;
    QTest::newRow("exits at once with nothing") << "nothing" << QList{E::BadReply} << 0;
    QTest::newRow("writes the header only") << "header" << QList{E::BadReply} << 0;
    QTest::newRow("leaves a child holding the reply") << "forks" << QList{E::BadReply} << 0;
    QTest::newRow("refuses the file") << "refuses" << QList{E::Corrupt} << 0;
    QTest::newRow("is not there") << "" << QList{E::ReaderFailed} << 0;
}

// Whatever the reader does, the learner gets what a file that does not load gives: the main
// window as it was and the one notice, within the deadline; the window answers meanwhile, the
// program's memory stays as it was, and nothing of the reader is left.
void TestPictureReader::failingReaders()
{
    QFETCH(QString, mode);
    QFETCH(QList<PictureError>, errors);
    QFETCH(int, guardMs);
    PictureReading::useDeadlineForTesting(guardMs);
    const int noticeWithinMs = guardMs > 0 ? kNoticeWithinMs - PictureReading::kDeadlineMs + guardMs : kNoticeWithinMs;
    ReaderForTest fake(mode.isEmpty() ? dir_.filePath(QStringLiteral("nirgends")) : fakePictureReader(), {mode});
    auxiliary::FormQuorBilder* w = openWindow();
    QVERIFY(w);
    const pictures::Picture before = program_->main()->Picture();
    QVERIFY(before);
    const OwnPictureRun run = runOwnPicture(w, *dialogs_, png_, noticeWithinMs);
    qInfo().noquote() << run.report();
    QVERIFY2(run.noticeMs >= 0, qPrintable(run.report()));
    QCOMPARE(dialogs_->shown.size(), size_t(2));
    QCOMPARE(dialogs_->shown[1].text, auxiliary::FormQuorBilder::OwnPictureMessage());
    QCOMPARE(program_->main()->Picture(), before);
    QVERIFY2(run.read && errors.contains(run.error), qPrintable(run.report()));
    QVERIFY2(run.busyMs < kLongestBusyMs, qPrintable(run.report()));
    QVERIFY2(run.blockedMs < kLongestBlockedMs, qPrintable(run.report()));
    QVERIFY2(run.growthMiB < kMaxGrowthMiB, qPrintable(run.report()));
    QTRY_VERIFY_WITH_TIMEOUT(runningChildren().isEmpty(), 500);
}

// The fake reader checks what it runs under (fakereader.cpp: death with the program, no new
// privileges, the CPU, file-size, core, descriptor and address-space limits, the picture file
// as its only input, no display, "/" as its folder, a group of its own, a write to a file
// failing without ending it) and answers with a grey picture only when all hold.
void TestPictureReader::readerRunsUnderItsLimits()
{
    const QString probe = dir_.filePath(QStringLiteral("geschrieben.txt"));
    ReaderForTest fake(fakePictureReader(), {QStringLiteral("inspect"), probe});
    auxiliary::FormQuorBilder* w = openWindow();
    QVERIFY(w);
    const OwnPictureRun run = runOwnPicture(w, *dialogs_, png_, kNoticeWithinMs);
    QVERIFY2(run.read && run.error == PictureError::None, qPrintable(run.report()));
    QVERIFY(program_->main()->Picture());
    QCOMPARE(program_->main()->Picture()->logicalSize(96), QSizeF(300, 200));
    QCOMPARE(QFileInfo(probe).size(), 0);
}

void TestPictureReader::processorTimeNotWallTime_data()
{
    QTest::addColumn<QString>("mode");  // fakereader.cpp
    QTest::addColumn<PictureError>("error");
    QTest::addColumn<QString>("diagnosis");
    QTest::newRow("waits six seconds, then answers") << "sleepy" << PictureError::None << "";
    QTest::newRow("computes without end") << "busy" << PictureError::TimedOut << "processor time";
}

// A reader is bounded by the processor time it takes, not by the clock, which a loaded machine
// runs down while the reader waits for a processor: one that waits longer than it may compute
// still loads, one that computes ends by its limit, well before the wall-clock guard.
void TestPictureReader::processorTimeNotWallTime()
{
    QFETCH(QString, mode);
    QFETCH(PictureError, error);
    QFETCH(QString, diagnosis);
    QVERIFY(6000 > (pictureloader::kReaderCpuSeconds + 1) * 1000);
    ReaderForTest fake(fakePictureReader(), {mode});
    auxiliary::FormQuorBilder* w = openWindow();
    QVERIFY(w);
    const OwnPictureRun run = runOwnPicture(w, *dialogs_, png_, kNoticeWithinMs);
    qInfo().noquote() << run.report();
    QVERIFY2(run.read && run.error == error, qPrintable(run.report()));
    QCOMPARE(run.diagnosis, diagnosis);
    if (error == PictureError::None)
        QCOMPARE(program_->main()->Picture()->logicalSize(96), QSizeF(300, 200));
}

void TestPictureReader::readerStopsAtOnce_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("picture");  // "Bild k", "kein", or "wie vorher"
    QTest::addColumn<int>("boxes");        // input and message boxes, all told
    QTest::newRow("a colour") << "colour" << "kein" << 2;
    QTest::newRow("a picture by its key") << "key" << "Bild 3" << 2;
    QTest::newRow("a thumbnail") << "thumbnail" << "Bild 5" << 2;
    QTest::newRow("the own picture again, cancelled") << "own" << "kein" << 4;
    QTest::newRow("closing the window") << "close" << "wie vorher" << 1;
    QTest::newRow("the end of the program") << "end" << "" << 1;
}

// A reader that never answers is stopped by the learner's next choice, which first ends the
// pending command with its notice; closing the window or ending the program stops it without
// one. Either way the reader is gone at once, and the window never waited.
void TestPictureReader::readerStopsAtOnce()
{
    QFETCH(QString, choice);
    QFETCH(QString, picture);
    QFETCH(int, boxes);
    ReaderForTest fake(fakePictureReader(), {QStringLiteral("silent")});
    QPointer<auxiliary::FormQuorBilder> w = openWindow();
    QVERIFY(w);
    const pictures::Picture before = program_->main()->Picture();
    dialogs_->inputs << png_;
    UiWatch watch;
    w->cmdEigenesBild_Click();
    QVERIFY(waitFor([] { return !runningChildren().isEmpty(); }, 2000));
    stayInLoop(100);
    const size_t shownWhileReading = dialogs_->shown.size();

    QElapsedTimer clock;
    clock.start();
    if (choice == QLatin1String("colour")) {
        QTest::mouseClick(w->Command1(12)->widget(), Qt::LeftButton);
    } else if (choice == QLatin1String("key")) {
        w->activateWindow();
        w->Command1(0)->setFocus();
        QTest::keyClick(w->Command1(0)->widget(), Qt::Key_C, Qt::ControlModifier);
    } else if (choice == QLatin1String("thumbnail")) {
        QTest::mouseClick(w->Image1(5)->widget(), Qt::LeftButton);
    } else if (choice == QLatin1String("own")) {
        QTest::mouseClick(w->cmdEigenesBild->widget(), Qt::LeftButton);  // answered with Cancel
    } else if (choice == QLatin1String("close")) {
        QTest::mouseClick(w->cmdSchliessen->widget(), Qt::LeftButton);
    } else {
        program_.reset();
    }
    const qint64 gone = waitFor([] { return runningChildren().isEmpty(); }, 1000) ? clock.elapsed() : -1;
    stayInLoop(100);  // nothing more follows
    qInfo("reader gone after %lld ms; %s", gone, qPrintable(watch.report()));
    QCOMPARE(shownWhileReading, size_t(1));
    QVERIFY2(gone >= 0 && gone < 500, qPrintable(QString::number(gone)));
    QVERIFY2(watch.longestBusyMs() < kLongestBusyMs, qPrintable(watch.report()));
    QVERIFY2(watch.longestBlockedMs() < kLongestBlockedMs, qPrintable(watch.report()));
    QCOMPARE(dialogs_->shown.size(), size_t(boxes));
    for (size_t i = 1; i < dialogs_->shown.size(); i += 2)
        QCOMPARE(dialogs_->shown[i].text, auxiliary::FormQuorBilder::OwnPictureMessage());
    if (choice == QLatin1String("end")) {
        QVERIFY(!w);
        return;
    }
    const pictures::Picture now = program_->main()->Picture();
    if (picture == QLatin1String("wie vorher"))
        QCOMPARE(now, before);
    else if (picture == QLatin1String("kein"))
        QVERIFY(!now);
    else
        QVERIFY(now && now != before);
    if (choice == QLatin1String("colour")) {
        // The pending command ended first: its notice came before the colour.
        QCOMPARE(dialogs_->backAtNotice.size(), 1);
        QVERIFY(dialogs_->backAtNotice[0] != ui::ColorPresets(12));
        QCOMPARE(program_->main()->BackColor(), ui::ColorPresets(12));
    }
    if (choice == QLatin1String("close"))
        QTRY_VERIFY(!w);
}

QTEST_MAIN(TestPictureReader)
#include "tst_picturereader.moc"
