// The program's sound through a real sound server (a PulseAudio daemon of the test's own with a
// null sink, whose monitor is recorded): what sounds, how fast a stop cuts it, and that neither a
// hostile recording nor a server that stops answering nor none at all holds up the window.
#include "soundserver.h"
#include "testprogram.h"
#include "uiwatch.h"
#include "wavebuilder.h"

#include "sound/playwave.h"
#include "sound/recordedlines.h"
#include "sound/threadedplayer.h"
#include "ui/optionbutton.h"
#include "ui/textbox.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <optional>
#include <tuple>

using namespace soundtest;
using namespace wavebuilder;

namespace {

// Longest hold-up of the user-interface thread allowed (UiWatch: its processor time and blocking
// between two returns to the event loop): a window that answers, with room for the sanitizers.
constexpr qint64 kAnswersWithinMs = 200;
constexpr double kStopWithinMs = 250;

QString besideProgram(const QString& name)
{
    return QCoreApplication::applicationDirPath() + u'/' + name;
}

// The stop file beside the program: a short, quiet tone, as the build makes it.
QByteArray quietStopFile()
{
    return toneWave(22050, 1, 16, 120, 0.05);
}

// A program of its own that plays what it is told (soundchild), for how a program with sound ends.
class Child {
public:
    explicit Child(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
    {
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/soundchild"));
    }
    ~Child()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(2000);
        }
    }
    // Sends a command and waits for its "ok".
    bool send(const QByteArray& command)
    {
        process.write(command + '\n');
        QDeadlineTimer deadline(5000);
        while (!out.contains("ok\n") && !deadline.hasExpired() && process.state() == QProcess::Running) {
            process.waitForReadyRead(50);
            out += process.readAllStandardOutput();
        }
        const bool ok = out.contains("ok\n");
        out.remove(0, out.indexOf("ok\n") + 3);
        return ok;
    }
    // Sends "quit" and returns how long the program took to end, -1 when it did not end within 10 s.
    qint64 quit()
    {
        QElapsedTimer ending;
        ending.start();
        process.write("quit\n");
        if (!process.waitForFinished(10000))
            return -1;
        out += process.readAllStandardOutput();
        return ending.elapsed();
    }
    qint64 gap() const
    {
        const qsizetype at = out.indexOf("gap ");
        return at < 0 ? -1 : out.mid(at + 4).trimmed().toLongLong();
    }

    QProcess process;
    QByteArray out;
};

}  // namespace

class TestSoundServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void recordingsSound_data();
    void recordingsSound();
    void stopCutsTheSound_data();
    void stopCutsTheSound();
    void oddLength8BitWaveStoppedAndReplayed();
    void stoppedServerLeavesTheWindowAnswering();
    void programEnds_data();
    void programEnds();
    void programEndsAsASoundStarts();
    void programEndsWhileTheBackendComesUp();
    void leaksAreFoundAfterASound_data();
    void leaksAreFoundAfterASound();

private:
    // Plays the file once all is silent and returns where its sound starts in the recording:
    // kNeverHeard if it never does, kNeverSilent if it could not start in silence.
    qint64 playAndListen(const QString& path, double level);
    static constexpr qint64 kNeverHeard = -1;
    static constexpr qint64 kNeverSilent = -2;
    static const char* why(qint64 heard) { return heard == kNeverSilent ? "not silent before" : "not heard"; }
    QString tempFile(const QString& name, const QByteArray& bytes);
    void writeBesideProgram(const QString& name, const QByteArray& bytes);

    QTemporaryDir dir_;
    QStringList written_;
    std::unique_ptr<Recorder> recorder_;
    QList<double> startLatencies_;
};

void TestSoundServer::initTestCase()
{
    QVERIFY2(serverPid() > 0, "runs under cmake/with-pulseaudio.sh");
    QVERIFY(dir_.isValid());
    writeBesideProgram(QStringLiteral("Ton_aus.wav"), quietStopFile());
}

void TestSoundServer::init()
{
    recorder_ = std::make_unique<Recorder>();
    QVERIFY2(recorder_->start(), "parec records nothing");
}

void TestSoundServer::cleanup()
{
    // Silence for the next test.
    sound::PlayWave(tempFile(QStringLiteral("silence.wav"), toneWave(22050, 1, 16, 50, 0)));
    recorder_.reset();
}

void TestSoundServer::cleanupTestCase()
{
    for (const QString& path : std::as_const(written_))
        QFile::remove(path);
    if (!startLatencies_.isEmpty()) {
        std::sort(startLatencies_.begin(), startLatencies_.end());
        qInfo("from PlayWave to sound in the recording: median %.0f ms, longest %.0f ms (%lld sounds)",
              startLatencies_[startLatencies_.size() / 2], startLatencies_.last(), qlonglong(startLatencies_.size()));
    }
}

QString TestSoundServer::tempFile(const QString& name, const QByteArray& bytes)
{
    const QString path = dir_.filePath(name);
    if (!writeFile(path, bytes))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestSoundServer::writeBesideProgram(const QString& name, const QByteArray& bytes)
{
    const QString path = besideProgram(name);
    QVERIFY(writeFile(path, bytes));
    if (!written_.contains(path))
        written_ << path;
}

qint64 TestSoundServer::playAndListen(const QString& path, double level)
{
    if (!recorder_->waitForSilence(3000))
        return kNeverSilent;
    sound::PlayWave(path);
    const qint64 called = recorder_->mark();
    const qint64 heard = recorder_->waitForLoud(called, level, 3000);
    if (heard >= 0)
        startLatencies_ << Recorder::milliseconds(heard - called);
    return heard;
}

void TestSoundServer::recordingsSound_data()
{
    QTest::addColumn<QString>("built");    // a file the build made beside the program, or ""
    QTest::addColumn<QByteArray>("wave");  // else the file's bytes, "-" for no file at all
    QTest::addColumn<double>("level");
    for (int index : {1, 2, 3, 4, 5, 7}) {
        const QString name = sound::LektionenVorlesenFile(index).mid(1);
        QTest::addRow("built %s", qPrintable(name))
            << name << QByteArray() << (index == 7 ? Recorder::kHeard : Recorder::kLoud);
    }
    constexpr qsizetype MiB = 1024 * 1024;
    const qsizetype largest = 8 * MiB - 44;  // the whole file at the reader's bound
    const QList<std::tuple<const char*, QByteArray>> waves{
        {"4 MiB 16-bit mono", toneWaveOfSize(22050, 1, 16, 4 * MiB)},
        {"8 MiB 16-bit mono", toneWaveOfSize(22050, 1, 16, largest)},
        {"8 MiB 16-bit stereo", toneWaveOfSize(44100, 2, 16, largest)},
        {"4 MiB 8-bit stereo", toneWaveOfSize(22050, 2, 8, 4 * MiB)},
        {"8 MiB 8-bit mono", toneWaveOfSize(11025, 1, 8, largest)},
        {"8-bit mono of odd length", oddLengthU8Wave()},
        {"8 kHz 16-bit mono", toneWave(8000, 1, 16, 1000)},
        {"48 kHz 8-bit stereo", toneWave(48000, 2, 8, 1000)},
        {"six channels", toneWave(22050, 6, 16, 1000)},
    };
    for (const auto& [name, wave] : waves)
        QTest::newRow(name) << QString() << wave << Recorder::kLoud;
    // Our own short beep in place of a file that does not play.
    QTest::newRow("missing file") << QString() << QByteArray("-") << Recorder::kHeard;
    QTest::newRow("not a wave") << QString() << QByteArray("RIFF....AVI ") << Recorder::kHeard;
}

void TestSoundServer::recordingsSound()
{
    QFETCH(QString, built);
    QFETCH(QByteArray, wave);
    QFETCH(double, level);
    QString path = dir_.filePath(QStringLiteral("none.wav"));
    if (!built.isEmpty()) {
        path = QStringLiteral(QUORVEL_WAVE_DIR "/") + built;
        if (!QFile::exists(path))
            QSKIP("not built (no espeak-ng or sox)");
    } else if (wave != "-") {
        path = tempFile(QStringLiteral("row.wav"), wave);
    }
    const qint64 heard = playAndListen(path, level);
    QVERIFY2(heard >= 0, why(heard));
}

void TestSoundServer::stopCutsTheSound_data()
{
    QTest::addColumn<QString>("stop");
    QTest::newRow("Ton aus (the stop file)") << "SoundOff";
    QTest::newRow("a silent recording") << "silence";
    QTest::newRow("a quiet recording, twice") << "quiet";
}

// Shift+F6 and every other stop play the stop file, which must end a loud recording at once.
void TestSoundServer::stopCutsTheSound()
{
    QFETCH(QString, stop);
    const QString loud = tempFile(QStringLiteral("loud.wav"), toneWave(22050, 1, 16, 5000));
    const QString silence = tempFile(QStringLiteral("silence.wav"), toneWave(22050, 1, 16, 1000, 0));
    const QString quiet = tempFile(QStringLiteral("quiet.wav"), quietStopFile());
    const qint64 heard = playAndListen(loud, Recorder::kLoud);
    QVERIFY2(heard >= 0, why(heard));
    QTest::qWait(300);
    const qint64 stopped = recorder_->mark();
    if (stop == QLatin1String("SoundOff")) {
        sound::SoundOff();
    } else if (stop == QLatin1String("silence")) {
        sound::PlayWave(silence);
    } else {
        sound::PlayWave(quiet);
        sound::PlayWave(quiet);
    }
    QTest::qWait(700);
    // Silence proves the stop only where the recording goes on past it: long enough for the
    // stop and 100 ms of what follows.
    const qint64 enough = stopped + qint64((kStopWithinMs + 100) * Recorder::kRate / 1000);
    QVERIFY2(recorder_->waitForFrames(enough, 5000),
             qPrintable(QStringLiteral("recorded %1 ms after the stop").arg(Recorder::milliseconds(recorder_->mark() - stopped))));
    const qint64 last = recorder_->lastLoud(stopped, Recorder::kLoud);
    const double latency = last < 0 ? 0 : Recorder::milliseconds(last - stopped);
    qInfo("stop to silence: %.0f ms", latency);
    QVERIFY2(latency < kStopWithinMs, qPrintable(QStringLiteral("%1 ms").arg(latency)));
}

// The learner's own 8-bit recording of odd length: Shift+F1, Shift+F6 a moment later, Shift+F1
// again, over and over; the window keeps answering, and the recording still sounds at the end.
void TestSoundServer::oddLength8BitWaveStoppedAndReplayed()
{
    constexpr int kRounds = 150;
    writeBesideProgram(QStringLiteral("Lektion1Zeile1Velina.wav"), oddLengthU8Wave());
    testsupport::TestProgram program;
    program.openLesson(1);
    testsupport::UiWatch ticks;
    // Qt's own player on PulseAudio hung for good after about a hundred rounds.
    for (int round = 0; round < kRounds; ++round) {
        CHECKED(testsupport::pressKey(Qt::Key_F1, Qt::ShiftModifier));
        QTest::qWait(100);
        CHECKED(testsupport::pressKey(Qt::Key_F6, Qt::ShiftModifier));
        QTest::qWait(round % 5 * 20);
    }
    const qint64 before = recorder_->mark();
    CHECKED(testsupport::pressKey(Qt::Key_F1, Qt::ShiftModifier));
    const qint64 heard = recorder_->waitForLoud(before, Recorder::kLoud, 3000);
    const qint64 gap = ticks.longestStallMs();
    qInfo("8-bit wave of odd length, %d rounds: %s", kRounds, qPrintable(ticks.report()));
    QVERIFY2(gap < kAnswersWithinMs, qPrintable(ticks.report()));
    QVERIFY2(heard >= 0, "silent after the rounds");
}

// A sound server that stops answering while a sound plays may cost the sound, not the window:
// playing, stopping and lesson 1's keys go on; once the server answers again, so does the sound.
void TestSoundServer::stoppedServerLeavesTheWindowAnswering()
{
    const QString loud = tempFile(QStringLiteral("loud.wav"), toneWave(22050, 1, 16, 5000));
    const QString other = tempFile(QStringLiteral("other.wav"), toneWave(44100, 2, 8, 2000));
    writeBesideProgram(QStringLiteral("Lektion1Zeile1Velina.wav"), oddLengthU8Wave());
    testsupport::TestProgram program;
    lesson::LessonWindow* lesson = program.openLesson(1);
    const qint64 heard = playAndListen(loud, Recorder::kLoud);
    QVERIFY2(heard >= 0, why(heard));
    testsupport::UiWatch ticks;
    {
        const ServerStopped stopped;
        for (int round = 0; round < 3; ++round) {
            sound::PlayWave(other);
            QTest::qWait(50);
            sound::SoundOff();
            QTest::qWait(50);
            sound::PlayWave(dir_.filePath(QStringLiteral("none.wav")));
            QTest::qWait(50);
            for (Qt::Key key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6}) {
                CHECKED(testsupport::pressKey(key, Qt::ShiftModifier));
                QTest::qWait(50);
            }
        }
        // Lesson 1's keys did their part: the last Shift+F5 chose line 5, the line typed goes on.
        QVERIFY(lesson->OptLektion_1(5)->value());
        CHECKED(testsupport::typeText(QStringLiteral("f")));
        QCOMPARE(lesson->Text1(0)->text(), QStringLiteral("f"));
    }
    const qint64 gap = ticks.longestStallMs();
    qInfo("sound server stopped: %s", qPrintable(ticks.report()));
    QVERIFY2(gap < kAnswersWithinMs, qPrintable(ticks.report()));

    // Answering again: a new sound is heard.
    const qint64 again = playAndListen(loud, Recorder::kLoud);
    QVERIFY2(again >= 0, why(again));
    QVERIFY2(ticks.longestStallMs() < kAnswersWithinMs, qPrintable(ticks.report()));
}

void TestSoundServer::programEnds_data()
{
    QTest::addColumn<QString>("server");
    QTest::newRow("sound server answers") << "answers";
    QTest::newRow("sound server stopped while a sound plays") << "stopped";
    QTest::newRow("no sound server") << "none";
}

// A program that has sounded ends promptly and cleanly whatever the sound server does.
void TestSoundServer::programEnds()
{
    QFETCH(QString, server);
    const QString loud = tempFile(QStringLiteral("loud.wav"), toneWave(22050, 1, 16, 5000));
    const QString other = tempFile(QStringLiteral("other.wav"), toneWave(8000, 1, 8, 3000));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (server == QLatin1String("none"))
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + dir_.filePath(QStringLiteral("no-server")));
    Child child(env);
    QVERIFY(child.process.waitForStarted());
    const qint64 called = recorder_->mark();
    QVERIFY(child.send("play " + loud.toLocal8Bit()));
    const qint64 heard = recorder_->waitForLoud(called, Recorder::kHeard, server == QLatin1String("none") ? 1000 : 3000);
    QCOMPARE(heard >= 0, server != QLatin1String("none"));

    std::optional<ServerStopped> stopped;
    if (server == QLatin1String("stopped"))
        stopped.emplace();
    QVERIFY(child.send("play " + other.toLocal8Bit()));
    QVERIFY(child.send("play /nonexistent/Ton_aus.wav"));
    QTest::qWait(100);
    const qint64 ending = child.quit();
    stopped.reset();
    qInfo("ended in %lld ms, its window held up for at most %lld ms", ending, child.gap());
    QVERIFY2(ending >= 0, "the program did not end");
    QCOMPARE(child.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.process.exitCode(), 0);
    QVERIFY2(ending < 3000, qPrintable(QStringLiteral("%1 ms").arg(ending)));
    QVERIFY2(child.gap() >= 0 && child.gap() < kAnswersWithinMs, child.out.constData());
}

// The end of the program comes while the output is still filling the server's buffer, when Qt's
// sink has more feeding queued for itself: the program still ends cleanly, every time.
void TestSoundServer::programEndsAsASoundStarts()
{
    const QString loud = tempFile(QStringLiteral("loud.wav"), toneWave(22050, 1, 16, 2000));
    for (int delayMs : {0, 5, 10, 15, 20, 25, 30, 35, 40, 50, 60, 80}) {
        Child child;
        QVERIFY(child.process.waitForStarted());
        QVERIFY(child.send("play " + loud.toLocal8Bit()));
        QTest::qWait(delayMs);
        const qint64 ending = child.quit();
        const QByteArray said = child.process.readAllStandardError();
        QVERIFY2(ending >= 0, "the program did not end");
        QVERIFY2(child.process.exitStatus() == QProcess::NormalExit && child.process.exitCode() == 0,
                 qPrintable(QStringLiteral("ended %1 ms after the sound: %2").arg(delayMs).arg(QString::fromLocal8Bit(said))));
    }
}

// The sound thread is still bringing the backend up when the program ends, past the player's
// wait, and registers the backend's tear-down meanwhile: that tear-down never runs under it,
// however long the program takes to end after its player is gone.
void TestSoundServer::programEndsWhileTheBackendComesUp()
{
    const QString loud = tempFile(QStringLiteral("loud.wav"), toneWave(22050, 1, 16, 2000));
    Child child;
    QVERIFY(child.process.waitForStarted());
    QVERIFY(child.send("held backend"));
    QVERIFY(child.send("linger " + QByteArray::number(2 * sound::ThreadedPlayer::kEndWaitMs)));
    QVERIFY(child.send("play " + loud.toLocal8Bit()));
    QTest::qWait(50);
    QVERIFY(child.quit() >= 0);
    const QByteArray said = child.process.readAllStandardError();
    QVERIFY2(child.process.exitStatus() == QProcess::NormalExit && child.process.exitCode() == 0, said.constData());
    QVERIFY2(!said.contains("torn down"), said.constData());
}

void TestSoundServer::leaksAreFoundAfterASound_data()
{
    QTest::addColumn<bool>("leaks");
    QTest::newRow("a program that leaks") << true;
    QTest::newRow("a program that does not") << false;
}

// The end of a program that has sounded skips the sound backend's tear-down, but not the
// sanitizers' leak check.
void TestSoundServer::leaksAreFoundAfterASound()
{
    if (!QUORVEL_LEAKS_CHECKED)
        QSKIP("leaks are checked in the sanitizer build only");
    QFETCH(bool, leaks);
    const QString loud = tempFile(QStringLiteral("loud.wav"), toneWave(22050, 1, 16, 2000));
    Child child;
    QVERIFY(child.process.waitForStarted());
    const qint64 called = recorder_->mark();
    QVERIFY(child.send("play " + loud.toLocal8Bit()));
    QVERIFY2(recorder_->waitForLoud(called, Recorder::kHeard, 3000) >= 0, "the sound was not heard");
    if (leaks)
        QVERIFY(child.send("leak"));
    QVERIFY2(child.quit() >= 0, "the program did not end");
    const QByteArray said = child.process.readAllStandardError();
    const bool clean = child.process.exitStatus() == QProcess::NormalExit && child.process.exitCode() == 0;
    QCOMPARE(clean, !leaks);
    QVERIFY2(said.contains("ERROR: LeakSanitizer: detected memory leaks") == leaks, said.constData());
}

QTEST_MAIN(TestSoundServer)
#include "tst_soundserver.moc"
