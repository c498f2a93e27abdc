// A share that stops answering (a real FUSE file system, stuck_share) under the picture path, a
// recording of lesson 1 and the picture reader's program: the window keeps answering, the
// reading or the sound is given up as for a file that does not load, a later choice works, and
// the program ends on its menu and on SIGTERM while the call still hangs.
#include "readertesting.h"
#include "stuckshare.h"
#include "testprogram.h"
#include "wavebuilder.h"

#include "auxiliary/backgroundwindow.h"
#include "pictureloader/picturereading.h"
#include "sound/threadedplayer.h"
#include "ui/formnames.h"
#include "ui/registry.h"

#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/wait.h>
#include <mutex>

using namespace testsupport;

namespace {

constexpr int kDeadlineMs = 3000;  // the reading's guard in these tests
constexpr char kRecording[] = "Lektion1Zeile1Velina.wav";
constexpr char kReader[] = "quorvel-picturereader";

// Counts the sounds handed to the output.
struct Played {
    std::mutex mutex;
    int count = 0;
};

class CountingOutput : public sound::Output {
public:
    explicit CountingOutput(std::shared_ptr<Played> played) : played_(std::move(played)) {}
    void play(const sound::Pcm&) override
    {
        std::lock_guard lock(played_->mutex);
        ++played_->count;
    }
    void stop() override {}

private:
    std::shared_ptr<Played> played_;
};

}  // namespace

class TestStuckShare : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pictureOnStuckShare_data();
    void pictureOnStuckShare();
    void recordingOnStuckShare_data();
    void recordingOnStuckShare();
    void programEndsWhileStuck_data();
    void programEndsWhileStuck();

private:
    QList<std::pair<QString, QString>> shareFiles() const;

    QTemporaryDir dir_;
    QString png_, wave_;
};

void TestStuckShare::initTestCase()
{
    if (!StuckShare::available())
        QSKIP("/dev/fuse is missing: no FUSE file system can be mounted here");
    QVERIFY(dir_.isValid());
    png_ = dir_.filePath(QStringLiteral("eigenes.png"));
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    QVERIFY(img.save(png_));
    wave_ = dir_.filePath(QString::fromLatin1(kRecording));
    QFile wave(wave_);
    QVERIFY(wave.open(QIODevice::WriteOnly));
    wave.write(wavebuilder::toneWave(22050, 1, 16, 300));
}

void TestStuckShare::init() { pictureloader::PictureReading::useDeadlineForTesting(kDeadlineMs); }

void TestStuckShare::cleanup()
{
    pictureloader::PictureReading::useDeadlineForTesting(0);
    pictureloader::PictureReading::useReaderForTesting(realPictureReader());
}

QList<std::pair<QString, QString>> TestStuckShare::shareFiles() const
{
    return {{QStringLiteral("eigenes.png"), png_},
            {QString::fromLatin1(kRecording), wave_},
            {QString::fromLatin1(kReader), realPictureReader()}};
}

void TestStuckShare::pictureOnStuckShare_data()
{
    QTest::addColumn<QString>("hang");
    QTest::addColumn<bool>("readerOnShare");
    QTest::newRow("the picture's stat") << "getattr:eigenes.png" << false;
    QTest::newRow("the picture's open") << "open:eigenes.png" << false;
    QTest::newRow("the picture's read") << "read:eigenes.png" << false;
    QTest::newRow("the reader's program") << "read:quorvel-picturereader" << true;
}

// The command returns and the window answers while the share holds the call; the notice comes
// at the reading's guard with the window as it was; a picture chosen next loads, the share
// still stuck; nothing of the reading is left once the share lets go.
void TestStuckShare::pictureOnStuckShare()
{
    QFETCH(QString, hang);
    QFETCH(bool, readerOnShare);
    StuckShare share(shareFiles(), {hang});
    QVERIFY2(share.error().isEmpty(), qPrintable(share.error()));
    if (readerOnShare)
        pictureloader::PictureReading::useReaderForTesting(share.path(QString::fromLatin1(kReader)));
    {
        TestProgram program;
        ScriptedDialogs dialogs;
        auto* w = qobject_cast<auxiliary::FormQuorBilder*>(ui::Registry::instance().Show(forms::FormQuorBilder));
        QVERIFY(w);
        const pictures::Picture before = program.main()->Picture();
        dialogs.inputs << (readerOnShare ? png_ : share.path(QStringLiteral("eigenes.png")));
        UiWatch watch;
        QVERIFY(share.answersWhileStuck([w] { w->cmdEigenesBild_Click(); }));
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.shown.size(), size_t(2), kDeadlineMs + 10000);
        qInfo().noquote() << "until the notice:" << watch.report();
        QCOMPARE(dialogs.shown[1].text, auxiliary::FormQuorBilder::OwnPictureMessage());
        QCOMPARE(program.main()->Picture(), before);

        pictureloader::PictureReading::useReaderForTesting(realPictureReader());
        dialogs.inputs << png_;
        w->cmdEigenesBild_Click();
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.shown.size(), size_t(4), kDeadlineMs + 10000);
        QVERIFY(program.main()->Picture());
        QVERIFY(program.main()->Picture() != before);
        QVERIFY(share.stuck() && !share.released());
    }
    share.release();
    QTRY_VERIFY_WITH_TIMEOUT(runningChildren().isEmpty(), 5000);
}

void TestStuckShare::recordingOnStuckShare_data()
{
    QTest::addColumn<QString>("hang");
    QTest::newRow("its stat") << QStringLiteral("getattr:%1").arg(QString::fromLatin1(kRecording));
    QTest::newRow("its read") << QStringLiteral("read:%1").arg(QString::fromLatin1(kRecording));
}

// play() returns and the window answers while the share holds the read; the recording is given
// up for the default sound, as a file that cannot be read; the next sound plays.
void TestStuckShare::recordingOnStuckShare()
{
    QFETCH(QString, hang);
    StuckShare share(shareFiles(), {hang});
    QVERIFY2(share.error().isEmpty(), qPrintable(share.error()));
    auto played = std::make_shared<Played>();
    sound::ThreadedPlayer player([played] { return std::make_unique<CountingOutput>(played); });
    QSignalSpy defaults(&player, &sound::ThreadedPlayer::defaultSoundStarted);
    UiWatch watch;
    QVERIFY(share.answersWhileStuck([&] { player.play(share.path(QString::fromLatin1(kRecording))); }));
    QTRY_COMPARE_WITH_TIMEOUT(player.startedSource(), sound::ThreadedPlayer::defaultSound(),
                              sound::ThreadedPlayer::kReadGuardMs + 10000);
    qInfo().noquote() << "until the default sound:" << watch.report();
    QCOMPARE(defaults.size(), 1);

    player.play(wave_);
    QTRY_COMPARE_WITH_TIMEOUT(player.startedSource(), QUrl::fromLocalFile(wave_), 10000);
    QVERIFY(share.stuck() && !share.released());
    QCOMPARE(defaults.size(), 1);
    std::lock_guard lock(played->mutex);
    QCOMPARE(played->count, 2);
}

void TestStuckShare::programEndsWhileStuck_data()
{
    QTest::addColumn<QString>("hang");
    QTest::addColumn<QString>("command");  // sharechild.cpp; SHARE stands for the share's folder
    QTest::addColumn<bool>("terminate");   // SIGTERM, else the program's menu
    const QString picture = QStringLiteral("picture SHARE/eigenes.png");
    const QString sound = QStringLiteral("sound SHARE/%1").arg(QString::fromLatin1(kRecording));
    const QString reader = QStringLiteral("reader SHARE/%1").arg(QString::fromLatin1(kReader));
    QTest::newRow("picture's stat, menu") << "getattr:eigenes.png" << picture << false;
    QTest::newRow("picture's stat, SIGTERM") << "getattr:eigenes.png" << picture << true;
    QTest::newRow("picture's open, menu") << "open:eigenes.png" << picture << false;
    QTest::newRow("recording's stat, SIGTERM") << QStringLiteral("getattr:%1").arg(QString::fromLatin1(kRecording))
                                               << sound << true;
    QTest::newRow("recording's read, menu") << QStringLiteral("read:%1").arg(QString::fromLatin1(kRecording))
                                            << sound << false;
    QTest::newRow("reader's program, menu") << QStringLiteral("read:%1").arg(QString::fromLatin1(kReader)) << reader
                                            << false;
    QTest::newRow("reader's program, SIGTERM") << QStringLiteral("read:%1").arg(QString::fromLatin1(kReader))
                                               << reader << true;
}

// The program ends at once while a call of it still hangs on the share: its process is gone and
// reaped while the share still holds the call. Only a process of its own, started for that call,
// waits for the share; it comes to this process (a subreaper) and goes once the share lets go.
void TestStuckShare::programEndsWhileStuck()
{
    QFETCH(QString, hang);
    QFETCH(QString, command);
    QFETCH(bool, terminate);
    StuckShare share(shareFiles(), {hang});
    QVERIFY2(share.error().isEmpty(), qPrintable(share.error()));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The leak check stops every thread at the end, and one held in the kernel never stops.
    env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS"))
                                                   + QStringLiteral(":detect_leaks=0"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/sharechild"));
    QVERIFY(child.waitForStarted(10000));
    QByteArray out;
    const auto send = [&](const QString& line) {
        child.write(line.toLocal8Bit() + '\n');
        QDeadlineTimer deadline(20000);
        while (!out.contains("ok\n") && !deadline.hasExpired() && child.state() == QProcess::Running) {
            child.waitForReadyRead(50);
            out += child.readAllStandardOutput();
        }
        const bool ok = out.contains("ok\n");
        out.remove(0, out.indexOf("ok\n") + 3);
        return ok;
    };
    QVERIFY(send(QStringLiteral("reader ") + realPictureReader()));
    QString shared = command;
    shared.replace(QStringLiteral("SHARE/"), share.path(QString()));
    if (command.startsWith(QLatin1String("reader"))) {
        QVERIFY(send(shared));
        QVERIFY(send(QStringLiteral("picture ") + png_));
    } else {
        QVERIFY(send(shared));
    }
    QVERIFY(share.waitStuck(20000));

    const qint64 pid = child.processId();
    QElapsedTimer clock;
    clock.start();
    if (terminate)
        ::kill(pid_t(pid), SIGTERM);
    else
        child.write("end\n");
    const bool ended = child.waitForFinished(10000);
    const qint64 endedMs = clock.elapsed();
    qInfo("program reaped after %lld ms", endedMs);
    QVERIFY2(ended, qPrintable(QStringLiteral("main thread's state %1").arg(QChar::fromLatin1(mainThreadState(pid)))));
    QVERIFY(share.stuck() && !share.released());
    out += child.readAllStandardOutput();
    if (terminate) {
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    } else {
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(out.contains("bye\n"), out.constData());
    }

    share.release();
    const bool leftGone = QTest::qWaitFor(
        [] {
            const QList<qint64> left = runningChildren();
            for (const qint64 p : left)
                ::waitpid(pid_t(p), nullptr, WNOHANG);
            return left.isEmpty();
        },
        10000);
    QVERIFY(leftGone);
}

QTEST_MAIN(TestStuckShare)
#include "tst_stuckshare.moc"
