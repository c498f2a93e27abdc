// Hostile picture files (tests/support/hostilepictures.h), each given to the program as the
// learner's own picture: the reader decodes or refuses it within the deadline, the notice
// comes in time, the window answers throughout, and the program's own memory stays as it was.
// One test function per kind of file, so that the kinds run side by side. The files are made
// by make_hostile_pictures.
#include "hostilepictures.h"
#include "readertesting.h"
#include "testprogram.h"

#include "auxiliary/backgroundwindow.h"
#include "pictureloader/picturereading.h"
#include "pictureloader/readerprocess.h"
#include "ui/formnames.h"
#include "ui/registry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using pictureloader::PictureReading;
using namespace testsupport;

namespace {

void addRows(const QStringList& extensions)
{
    QTest::addColumn<int>("index");
    const QList<HostilePicture>& all = hostilePictures();
    for (int i = 0; i < all.size(); ++i)
        if (extensions.contains(QLatin1String(all[i].extension)))
            QTest::newRow(all[i].name) << i;
}

}  // namespace

class TestHostileReading : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }
    void pngFiles_data() { addRows({QStringLiteral("png")}); }
    void pngFiles() { readHostile(); }
    void jpgFiles_data() { addRows({QStringLiteral("jpg")}); }
    void jpgFiles() { readHostile(); }
    void wmfFiles_data() { addRows({QStringLiteral("wmf")}); }
    void wmfFiles() { readHostile(); }
    void otherFiles_data() { addRows({QStringLiteral("ico"), QStringLiteral("bmp")}); }
    void otherFiles() { readHostile(); }

private:
    void readHostile();
    QTemporaryDir dir_;
};

void TestHostileReading::readHostile()
{
    QFETCH(int, index);
    const HostilePicture& hostile = hostilePictures()[index];
    // Made by a process of its own: tens of megabytes freed here would be given back to the
    // system (by the sanitiser's allocator, a while later) in the middle of the measurement.
    const QString name = QLatin1String(hostile.name);
    const QString path = dir_.filePath(name + u'.' + QLatin1String(hostile.extension));
    QProcess maker;
    maker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    maker.setProcessEnvironment(env);
    maker.start(QStringLiteral(QUORVEL_MAKEHOSTILE), {dir_.path(), name});
    QVERIFY(maker.waitForFinished(120000));
    QCOMPARE(maker.exitCode(), 0);
    QVERIFY(QFileInfo::exists(path));
    ScriptedDialogs dialogs;
    TestProgram program;
    auto* w = qobject_cast<auxiliary::FormQuorBilder*>(ui::Registry::instance().Show(forms::FormQuorBilder));
    QVERIFY(w);
    settle(program.main());
    const pictures::Picture before = program.main()->Picture();
    const OwnPictureRun run = runOwnPicture(w, dialogs, path, kNoticeWithinMs);
    qInfo().noquote() << run.report();
    QVERIFY2(run.noticeMs >= 0, qPrintable(run.report()));
    QCOMPARE(dialogs.shown.size(), size_t(2));
    QVERIFY2(run.read, qPrintable(run.report()));
    QVERIFY2(run.diagnosis != QStringLiteral("exit %1").arg(pictureloader::kReaderSanitizerExit),
             qPrintable(run.report()));
    QVERIFY2(run.busyMs < kLongestBusyMs, qPrintable(run.report()));
    QVERIFY2(run.blockedMs < kLongestBlockedMs, qPrintable(run.report()));
    QVERIFY2(run.growthMiB < kMaxGrowthMiB, qPrintable(run.report()));
    // Loaded or not: no more than the part the screen shows, or the picture as it was.
    const pictures::Picture now = program.main()->Picture();
    if (run.error == pictureloader::PictureError::None) {
        QVERIFY(now && now != before);
        QVERIFY(now->logicalSize(96).width() <= pictureloader::kMaxPictureSide);
    } else {
        QCOMPARE(now, before);
    }
    QTRY_VERIFY_WITH_TIMEOUT(runningChildren().isEmpty(), 500);
    for (const QString& made : QDir(dir_.path()).entryList(QDir::Files))
        QFile::remove(dir_.filePath(made));
}

QTEST_MAIN(TestHostileReading)
#include "tst_hostilereading.moc"
