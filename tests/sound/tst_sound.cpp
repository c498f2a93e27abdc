#include "recordingplayer.h"
#include "wavebuilder.h"

#include "sound/playwave.h"
#include "sound/recordedlines.h"
#include "sound/sinkoutput.h"
#include "sound/threadedplayer.h"
#include "sound/wavefile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

using namespace wavebuilder;

Q_DECLARE_METATYPE(sound::Pcm)

namespace sound {
// How QCOMPARE shows a Pcm that differs.
char* toString(const Pcm& pcm)
{
    return QTest::toString(QStringLiteral("%1 ch, %2 Hz, %3 frames: %4")
                               .arg(pcm.channels)
                               .arg(pcm.rate)
                               .arg(pcm.frames())
                               .arg(QString::fromLatin1(pcm.samples.left(32).toHex(' '))));
}
}  // namespace sound

namespace {

QString besideProgram(const QString& name)
{
    return QCoreApplication::applicationDirPath() + u'/' + name;
}

// A 16-bit mono PCM wave of a sine tone.
bool writeWave(const QString& path, int milliseconds)
{
    return writeFile(path, toneWave(22050, 1, 16, milliseconds));
}

// The extensible header of PCM (or another sub-format), as some recorders write it.
QByteArray extensibleFmt(quint32 channels, quint32 bits, quint32 subFormat = 1, quint32 cbSize = 22)
{
    QByteArray body = fmtChunk(1, channels, 22050, bits).mid(8);
    body[0] = '\xfe';
    body[1] = '\xff';
    putLe(body, cbSize, 2);
    putLe(body, bits, 2);             // valid bits
    putLe(body, channels == 2 ? 3 : 4, 4);  // speaker mask
    putLe(body, subFormat, 4);
    body += QByteArray::fromHex("00001000800000aa00389b71");
    return chunk("fmt ", body);
}

// Wave files of every layout met in the wild or made up, each with the plain wave of just its
// format and samples that it amounts to ("" for one that plays the default sound).
struct WaveCase {
    QByteArray name;
    QByteArray file;
    QByteArray plain;
};

QList<WaveCase> waveCases()
{
    const QByteArray pcm16 = fmtChunk(1, 1, 22050, 16);
    const QByteArray samples(400, '\x10');
    const QByteArray data = chunk("data", samples);
    const QByteArray plain16 = riff(pcm16 + data);
    QList<WaveCase> cases{
        {"16-bit mono", plain16, plain16},
        {"8-bit stereo", riff(fmtChunk(1, 2, 11025, 8) + data), riff(fmtChunk(1, 2, 11025, 8) + data)},
        {"8-bit mono, odd length", riff(fmtChunk(1, 1, 8000, 8) + chunk("data", QByteArray(401, 'x'))),
         riff(fmtChunk(1, 1, 8000, 8) + chunk("data", QByteArray(401, 'x')))},
        {"16-bit stereo", riff(fmtChunk(1, 2, 44100, 16) + data), riff(fmtChunk(1, 2, 44100, 16) + data)},
        {"odd chunk before fmt", riff(chunk("LIST", "Quorvel") + pcm16 + data), plain16},
        {"chunks after data", riff(pcm16 + data + chunk("LIST", QByteArray(20000, 'i'))), plain16},
        {"several chunks", riff(chunk("JUNK", QByteArray(28, 0)) + pcm16 + chunk("fact", "abcd")
                                + chunk("LIST", QByteArray(16385, 'i')) + chunk("JUNK", "x") + data),
         plain16},
        {"extensible 16-bit stereo", riff(extensibleFmt(2, 16) + data), riff(fmtChunk(1, 2, 22050, 16) + data)},
        {"extensible 8-bit mono", riff(extensibleFmt(1, 8) + data), riff(fmtChunk(1, 1, 22050, 8) + data)},
        {"RIFF size wrong", riff(pcm16 + data).replace(4, 4, "\xff\xff\xff\xff"), plain16},
        {"empty", {}, {}},
        {"RIFF only", "RIFF", {}},
        {"not WAVE", riff(pcm16 + data, "AVI "), {}},
        {"header cut", riff(pcm16).left(30), {}},
        {"no data chunk", riff(pcm16), {}},
        {"data before fmt", riff(data + pcm16), {}},
        {"data longer than file", riff(pcm16 + chunk("data", samples, 100000)), {}},
        {"data cut short", riff(pcm16 + chunk("data", "ab", 5000)), {}},
        {"no samples", riff(pcm16 + chunk("data", {})), {}},
        {"half a sample", riff(pcm16 + chunk("data", QByteArray(401, 'x'))), {}},
        {"float", riff(fmtChunk(3, 1, 22050, 32) + data), {}},
        {"24-bit", riff(fmtChunk(1, 1, 22050, 24) + chunk("data", QByteArray(402, 'x'))), {}},
        {"wrong block align", riff(fmtChunk(1, 1, 22050, 16, 4) + data), {}},
        {"no channels", riff(fmtChunk(1, 0, 22050, 16, 2) + data), {}},
        {"extensible float", riff(extensibleFmt(1, 16, 3) + data), {}},
        {"extensible cut", riff(extensibleFmt(1, 16, 1, 0) + data), {}},
        {"odd chunk without its pad byte",
         riff(pcm16 + QByteArray("LIST\x07\0\0\0Quorvel", 15) + data), {}},
        {"huge chunk before data", riff(pcm16 + chunk("JUNK", "ab", 0xffffffff) + data), {}},
        {"huge data", riff(pcm16 + chunk("data", samples, 0xffffffff)), {}},
        {"huge fmt", riff(chunk("fmt ", pcm16.mid(8), 0xfffffff0) + data), {}},
    };
    // Qt's own loader stalls on a chunk of 16 KiB or more before the data.
    for (int size : {0, 1, 15999, 16000, 16383, 16384, 16385, 65536, 1 << 20}) {
        const QByteArray junk = chunk(size % 3 ? "JUNK" : "LIST", QByteArray(size, 'j'));
        cases.append({"chunk of " + QByteArray::number(size) + " before data", riff(pcm16 + junk + data), plain16});
    }
    cases.append({"chunk of 65536 before fmt", riff(chunk("LIST", QByteArray(65536, 'i')) + pcm16 + data),
                  plain16});
    QByteArray many;
    for (int i = 0; i < 100; ++i)
        many += chunk("junk", "ab");
    cases.append({"endless chunks", riff(many + pcm16 + data), {}});
    return cases;
}

void addWaveRows()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("plain");
    for (const WaveCase& c : waveCases())
        QTest::newRow(c.name.constData()) << c.file << c.plain;
}

// What the output is handed for a plain wave of the test's own (RIFF, "fmt " of 16 bytes, then
// "data"): its samples as 16-bit, more than two channels mixed to one.
sound::Pcm pcmOfPlain(const QByteArray& plain)
{
    if (plain.isEmpty())
        return {};
    const char* p = plain.constData();
    const int channels = qFromLittleEndian<quint16>(p + 22);
    const int rate = int(qFromLittleEndian<quint32>(p + 24));
    const int bits = qFromLittleEndian<quint16>(p + 34);
    const QByteArray data = plain.mid(44, qFromLittleEndian<quint32>(p + 40));
    const int size = bits / 8;
    QList<int> values;
    for (qsizetype i = 0; i < data.size(); i += size)
        values << (size == 1 ? (quint8(data[i]) - 128) * 256 : qFromLittleEndian<qint16>(data.constData() + i));
    sound::Pcm pcm{{}, channels > 2 ? 1 : channels, rate};
    for (qsizetype i = 0; i < values.size(); i += channels) {
        if (channels > 2) {
            int sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += values[i + c];
            putLe(pcm.samples, quint32(qint16(sum / channels)), 2);
        } else {
            for (int c = 0; c < channels; ++c)
                putLe(pcm.samples, quint32(qint16(values[i + c])), 2);
        }
    }
    return pcm;
}

sound::Pcm pcm16(int channels, int rate, const QList<int>& samples)
{
    sound::Pcm pcm{{}, channels, rate};
    for (int v : samples)
        putLe(pcm.samples, quint32(qint16(v)), 2);
    return pcm;
}

sound::Pcm beep()
{
    return sound::toPcm16(sound::parseWave(readFile(QStringLiteral(":/sound/default.wav"))));
}

// Ends the test program when the thread that runs it is held up past the limit: a call that
// blocks never comes back to fail by itself.
class Watchdog {
public:
    Watchdog(const char* what, std::chrono::seconds limit)
        : thread_([this, what, limit] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, limit, [this] { return finished_; }))
                  qFatal("%s: blocked for more than %lld s", what, qlonglong(limit.count()));
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

// What the sound thread did with an output: the sounds it was handed, its stops, on which
// threads, and whether it is gone. With `hold` set, play() waits until it is cleared, as a
// sound system that takes its time or hangs.
struct OutputLog {
    std::mutex mutex;
    std::condition_variable changed;
    int made = 0;
    QList<sound::Pcm> played;
    int stops = 0;
    bool destroyed = false;
    bool hold = false;
    std::set<std::thread::id> threads;

    void setHold(bool on)
    {
        {
            std::lock_guard lock(mutex);
            hold = on;
        }
        changed.notify_all();
    }
    qsizetype playedCount()
    {
        std::lock_guard lock(mutex);
        return played.size();
    }
    sound::Pcm last()
    {
        std::lock_guard lock(mutex);
        return played.isEmpty() ? sound::Pcm{} : played.last();
    }
};

// Records into the log, then hands the sound to the real output when there is one.
class LoggingOutput : public sound::Output {
public:
    LoggingOutput(std::shared_ptr<OutputLog> log, std::unique_ptr<sound::Output> real)
        : log_(std::move(log)), real_(std::move(real))
    {
        std::lock_guard lock(log_->mutex);
        ++log_->made;
        log_->threads.insert(std::this_thread::get_id());
    }
    ~LoggingOutput() override
    {
        real_.reset();
        std::lock_guard lock(log_->mutex);
        log_->destroyed = true;
        log_->threads.insert(std::this_thread::get_id());
    }
    void play(const sound::Pcm& pcm) override
    {
        {
            std::unique_lock lock(log_->mutex);
            log_->played << pcm;
            log_->threads.insert(std::this_thread::get_id());
            log_->changed.notify_all();
            log_->changed.wait(lock, [this] { return !log_->hold; });
        }
        if (real_)
            real_->play(pcm);
    }
    void stop() override
    {
        {
            std::lock_guard lock(log_->mutex);
            ++log_->stops;
            log_->threads.insert(std::this_thread::get_id());
        }
        if (real_)
            real_->stop();
    }

private:
    std::shared_ptr<OutputLog> log_;
    std::unique_ptr<sound::Output> real_;
};

// An output that logs, optionally in front of the real one on Qt Multimedia.
sound::OutputFactory loggingOutput(std::shared_ptr<OutputLog> log, bool real = false)
{
    return [log, real] {
        return std::make_unique<LoggingOutput>(log, real ? std::make_unique<sound::SinkOutput>() : nullptr);
    };
}

// Runs the calls against the real player and puts the fake back afterwards.
struct RealPlayer {
    sound::ThreadedPlayer* get() { return dynamic_cast<sound::ThreadedPlayer*>(&sound::player()); }
    testsupport::InstalledPlayer real{nullptr};
};

}  // namespace

class TestSound : public QObject {
    Q_OBJECT
private slots:
    void init();

    // What lesson 1's menu plays, in order.
    void recordedLines_data();
    void recordedLines();
    void soundOffPlaysTheStopFileTwice();
    void joinWavePath_data();
    void joinWavePath();

    // Reading and converting.
    void parseWave_data();
    void parseWave();
    void toPcm16_data();
    void toPcm16();
    void converted_data();
    void converted();

    // The player and its thread, with an output that only logs.
    void outputLivesOnTheSoundThread();
    void newestRequestWins();
    void hungOutputHoldsUpNobody();
    void withoutOutputSilence();
    void outputGoesWhileTheSinkFeedsItself();

    // The real player.
    void onePlayerForTheProgram();
    void fileBesideTheProgramIsPlayed();
    void missingOrUnplayableGivesDefaultSound_data();
    void missingOrUnplayableGivesDefaultSound();
    void brokenFileAgainGivesDefaultAgain();
    void doubledLeadingSeparatorIsTheSameFile();
    void withoutWaveFilesEveryCallSounds_data();
    void withoutWaveFilesEveryCallSounds();
    void neitherCrashesNorBlocks();
    void builtWaveFilesPlay_data();
    void builtWaveFilesPlay();
    void everyWavePlaysOrBeepsAtOnce_data();
    void everyWavePlaysOrBeepsAtOnce();
    void wavesBackToBack();

private:
    testsupport::RecordingPlayer fake_;
    const testsupport::InstalledPlayer installed_{&fake_};
    QTemporaryDir dir_;
};

void TestSound::init() { fake_.played.clear(); }

void TestSound::recordedLines_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("line");
    const QString stop = QStringLiteral("Ton_aus.wav");
    QTest::newRow("1 Velina") << 1 << QStringList{stop, "Lektion1Zeile1Velina.wav"} << 1;
    QTest::newRow("2 Orlane") << 2 << QStringList{stop, "Lektion1Zeile2Orlane.wav"} << 2;
    QTest::newRow("3 Orlane") << 3 << QStringList{stop, "Lektion1Zeile3Orlane.wav"} << 3;
    QTest::newRow("4 Jorin") << 4 << QStringList{stop, "Lektion1Zeile4Jorin.wav"} << 4;
    QTest::newRow("5 Ulmo") << 5 << QStringList{stop, "Lektion1Zeile5Ulmo.wav"} << 5;
    QTest::newRow("6 separator") << 6 << QStringList{stop} << 0;
    QTest::newRow("7 Ton aus") << 7 << QStringList{stop, stop} << 0;
    QTest::newRow("0") << 0 << QStringList{stop} << 0;
    QTest::newRow("8") << 8 << QStringList{stop} << 0;
    QTest::newRow("-1") << -1 << QStringList{stop} << 0;
    QTest::newRow("32767") << 32767 << QStringList{stop} << 0;
}

void TestSound::recordedLines()
{
    QFETCH(int, index);
    QFETCH(QStringList, files);
    QFETCH(int, line);
    QCOMPARE(sound::LektionenVorlesen(index), line);
    QStringList paths;
    for (const QString& f : files)
        paths << besideProgram(f);
    QCOMPARE(fake_.played, paths);
}

void TestSound::soundOffPlaysTheStopFileTwice()
{
    sound::SoundOff();
    QCOMPARE(fake_.played, QStringList(2, besideProgram("Ton_aus.wav")));
}

void TestSound::joinWavePath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    QTest::newRow("folder") << "/opt/quorvel" << "/opt/quorvel/Ton_aus.wav";
    // The root folder already ends in a separator: joined as it is, still the same file.
    QTest::newRow("root") << "/" << "//Ton_aus.wav";
}

void TestSound::joinWavePath()
{
    QFETCH(QString, folder);
    QFETCH(QString, path);
    QCOMPARE(sound::JoinWavePath(folder, QString::fromUtf16(sound::kStopFile)), path);
}

void TestSound::parseWave_data()
{
    addWaveRows();
}

void TestSound::parseWave()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, plain);
    const sound::Wave wave = sound::parseWave(file);
    QCOMPARE(wave.isValid(), !plain.isEmpty());
    QCOMPARE(sound::toPcm16(wave), pcmOfPlain(plain));
}

void TestSound::toPcm16_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<sound::Pcm>("pcm");
    const QByteArray u8 = QByteArray::fromHex("0001407f8081c0feff");
    QTest::newRow("8-bit: unsigned about 128, widened")
        << riff(fmtChunk(1, 1, 8000, 8) + chunk("data", u8))
        << pcm16(1, 8000, {-32768, -32512, -16384, -256, 0, 256, 16384, 32256, 32512});
    QTest::newRow("16-bit: as it is")
        << riff(fmtChunk(1, 2, 44100, 16) + chunk("data", QByteArray::fromHex("0080ffff00000100ff7f0000")))
        << pcm16(2, 44100, {-32768, -1, 0, 1, 32767, 0});
    QTest::newRow("8-bit stereo: channels kept")
        << riff(fmtChunk(1, 2, 11025, 8) + chunk("data", QByteArray::fromHex("00ff80c0")))
        << pcm16(2, 11025, {-32768, 32512, 0, 16384});
    QTest::newRow("three channels: mixed to one")
        << riff(fmtChunk(1, 3, 22050, 16) + chunk("data", QByteArray::fromHex("e803d007b80b" "0080008000800080ff7fff7f")))
        << pcm16(1, 22050, {2000, -32768, 10922});
    QTest::newRow("eight 8-bit channels, full scale: mixed without overflow")
        << riff(fmtChunk(1, 8, 48000, 8) + chunk("data", QByteArray(8, '\xff') + QByteArray(8, '\0')))
        << pcm16(1, 48000, {32512, -32768});
    QTest::newRow("not a wave: nothing") << QByteArray("RIFF") << sound::Pcm{};
}

void TestSound::toPcm16()
{
    QFETCH(QByteArray, file);
    QFETCH(sound::Pcm, pcm);
    QCOMPARE(sound::toPcm16(sound::parseWave(file)), pcm);
}

void TestSound::converted_data()
{
    QTest::addColumn<sound::Pcm>("pcm");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<sound::Pcm>("expected");
    const sound::Pcm ramp = pcm16(1, 8000, {0, 1000, 2000, 3000});
    QTest::newRow("same format") << ramp << 8000 << 1 << ramp;
    QTest::newRow("twice the rate: halfway samples between")
        << pcm16(1, 8000, {0, 1000}) << 16000 << 1 << pcm16(1, 16000, {0, 500, 1000, 1000});
    QTest::newRow("half the rate: every other sample") << ramp << 4000 << 1 << pcm16(1, 4000, {0, 2000});
    QTest::newRow("mono to stereo") << pcm16(1, 8000, {5, -7}) << 8000 << 2 << pcm16(2, 8000, {5, 5, -7, -7});
    QTest::newRow("stereo to mono: the mean")
        << pcm16(2, 8000, {100, 300, -32768, 32766}) << 8000 << 1 << pcm16(1, 8000, {200, -1});
    QTest::newRow("odd ratio 3:2")
        << pcm16(1, 3000, {0, 300, 600}) << 2000 << 1 << pcm16(1, 2000, {0, 450});
    // 100,000 frames at 1 kHz would become 76.8 MB at 192 kHz stereo.
    QTest::newRow("too large: nothing")
        << sound::Pcm{QByteArray(200000, '\0'), 1, 1000} << 192000 << 2 << sound::Pcm{};
    QTest::newRow("nothing in: nothing") << sound::Pcm{} << 8000 << 1 << sound::Pcm{};
}

void TestSound::converted()
{
    QFETCH(sound::Pcm, pcm);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(sound::Pcm, expected);
    QCOMPARE(sound::converted(pcm, rate, channels), expected);
}

// The output is made with the first sound, not before, and made, called and destroyed on the
// sound thread only, never on the caller's.
void TestSound::outputLivesOnTheSoundThread()
{
    QVERIFY(dir_.isValid());
    const QString tone = dir_.filePath("tone.wav");
    QVERIFY(writeWave(tone, 100));
    auto log = std::make_shared<OutputLog>();
    {
        sound::ThreadedPlayer p(loggingOutput(log));
        QTest::qWait(50);
        QCOMPARE(log->made, 0);
        QSignalSpy started(&p, &sound::ThreadedPlayer::started);
        QVERIFY(p.play(tone));
        QTRY_COMPARE(started.count(), 1);
        QCOMPARE(started.at(0).at(0).toUrl(), QUrl::fromLocalFile(tone));
        QCOMPARE(p.startedSource(), QUrl::fromLocalFile(tone));
        p.stop();
        QTRY_COMPARE(log->stops, 1);
    }
    std::lock_guard lock(log->mutex);
    QCOMPARE(log->made, 1);
    QVERIFY(log->destroyed);
    QCOMPARE(log->played.size(), 1);
    QCOMPARE(log->threads.size(), size_t(1));
    QVERIFY(!log->threads.count(std::this_thread::get_id()));
}

// While the output is busy with one sound, the calls return at once; of those made meanwhile
// only the newest sounds.
void TestSound::newestRequestWins()
{
    QVERIFY(dir_.isValid());
    QStringList tones;
    for (int ms : {100, 200, 300, 400}) {
        tones << dir_.filePath(QStringLiteral("%1.wav").arg(ms));
        QVERIFY(writeWave(tones.last(), ms));
    }
    auto log = std::make_shared<OutputLog>();
    log->setHold(true);
    sound::ThreadedPlayer p(loggingOutput(log));
    p.play(tones[0]);
    QTRY_COMPARE(log->playedCount(), 1);
    QElapsedTimer calls;
    calls.start();
    p.play(tones[1]);
    p.stop();
    p.play(dir_.filePath("missing.wav"));
    p.play(tones[2]);
    p.play(tones[3]);
    QVERIFY2(calls.elapsed() < 100, qPrintable(QString::number(calls.elapsed())));
    log->setHold(false);
    QTRY_COMPARE(p.startedSource(), QUrl::fromLocalFile(tones[3]));
    QTest::qWait(50);
    std::lock_guard lock(log->mutex);
    QCOMPARE(log->played.size(), 2);
    QCOMPARE(log->played[1].frames(), 22050 * 400 / 1000);
    QCOMPARE(log->stops, 0);
}

// A sound system that never comes back: the caller goes on, and ending the player waits for it
// only briefly.
void TestSound::hungOutputHoldsUpNobody()
{
    QVERIFY(dir_.isValid());
    const QString tone = dir_.filePath("tone.wav");
    QVERIFY(writeWave(tone, 100));
    auto log = std::make_shared<OutputLog>();
    log->setHold(true);
    auto* p = new sound::ThreadedPlayer(loggingOutput(log));
    QElapsedTimer calls;
    calls.start();
    for (int i = 0; i < 50; ++i) {
        p->play(i % 2 ? tone : dir_.filePath("missing.wav"));
        if (i % 10 == 0)
            p->stop();
    }
    QVERIFY2(calls.elapsed() < 200, qPrintable(QString::number(calls.elapsed())));
    QTRY_COMPARE(log->playedCount(), 1);
    QElapsedTimer ending;
    ending.start();
    delete p;
    QVERIFY2(ending.elapsed() < sound::ThreadedPlayer::kEndWaitMs + 500, qPrintable(QString::number(ending.elapsed())));
    // Let go of the thread left behind, so that it ends with its output.
    log->setHold(false);
    QTRY_VERIFY(log->destroyed);
    QCOMPARE(log->playedCount(), 1);
}

// A missing output library: silence, with the same results and no second try.
void TestSound::withoutOutputSilence()
{
    QVERIFY(dir_.isValid());
    const QString tone = dir_.filePath("tone.wav");
    QVERIFY(writeWave(tone, 100));
    std::atomic<int> tries = 0;
    std::atomic<QThread*> soundThread = nullptr;
    sound::ThreadedPlayer p([&]() -> std::unique_ptr<sound::Output> {
        soundThread = QThread::currentThread();
        ++tries;
        return nullptr;
    });
    QVERIFY(p.play(tone));
    QVERIFY(p.play(dir_.filePath("missing.wav")));
    QVERIFY(p.play(tone));
    QTRY_COMPARE(tries.load(), 1);
    // One more sound, and a mark queued behind it on the sound thread: once the mark is there,
    // that sound has been taken too, without a second try.
    QVERIFY(p.play(tone));
    std::atomic<bool> taken = false;
    auto* mark = new QObject;
    mark->moveToThread(soundThread);
    QMetaObject::invokeMethod(
        mark,
        [&taken, mark] {
            taken = true;
            mark->deleteLater();
        },
        Qt::QueuedConnection);
    QTRY_VERIFY(taken.load());
    QCOMPARE(tries.load(), 1);
    QCOMPARE(p.startedSource(), QUrl());
}

// Qt's sink feeds the server through calls it queues for itself, and runs the thread's events
// while it goes. An output that goes with such a call queued (as at the end of the program, when
// the sound thread's loop has ended) stops the sink first: the call finds it stopped instead of
// feeding a stream that is gone, which ended the program.
void TestSound::outputGoesWhileTheSinkFeedsItself()
{
    class GoAtFeed : public QObject {
    public:
        std::unique_ptr<sound::SinkOutput> output = std::make_unique<sound::SinkOutput>();
        bool gone = false;
        int feedsAfter = 0;  // queued calls the sink got once its output went

    protected:
        bool eventFilter(QObject* receiver, QEvent* event) override
        {
            if (!receiver->inherits("QPlatformAudioSink"))
                return false;
            if (gone) {
                feedsAfter += event->type() == QEvent::MetaCall;
                return false;
            }
            if (event->type() != QEvent::Timer)
                return false;
            // The sink's feeding tick: one more feed queued, then the output goes.
            gone = QMetaObject::invokeMethod(receiver, "userFeed", Qt::QueuedConnection);
            output.reset();
            return true;
        }
    };
    GoAtFeed watch;
    QCoreApplication::instance()->installEventFilter(&watch);
    sound::Pcm pcm {QByteArray(22050 * 2 * 2, '\x40'), 1, 22050};
    watch.output->play(pcm);
    const bool fed = QTest::qWaitFor([&] { return watch.gone; }, 3000);
    if (!fed) {
        QCoreApplication::instance()->removeEventFilter(&watch);
        QSKIP("Qt's sink did not feed itself by a timer here");
    }
    // The queued feed reaches the stopped sink, which is kept a while after its output went,
    // and the program lives on.
    QTRY_COMPARE(watch.feedsAfter, 1);
    QCoreApplication::instance()->removeEventFilter(&watch);
    QVERIFY(!watch.output);
}

void TestSound::onePlayerForTheProgram()
{
    RealPlayer real;
    sound::ThreadedPlayer* p = real.get();
    QVERIFY(p);
    QCOMPARE(&sound::player(), p);
    QCOMPARE(p->parent(), QCoreApplication::instance());

    QVERIFY(dir_.isValid());
    const QString a = dir_.filePath("a.wav"), b = dir_.filePath("b.wav");
    QVERIFY(writeWave(a, 2000));
    QVERIFY(writeWave(b, 2000));
    QVERIFY(sound::PlayWave(a));
    QVERIFY(sound::PlayWave(b));
    QCOMPARE(p->source(), QUrl::fromLocalFile(b));
    // One player for every sound: starting b is what stops a.
    QCOMPARE(&sound::player(), p);
    QTRY_COMPARE(p->startedSource(), QUrl::fromLocalFile(b));
}

void TestSound::fileBesideTheProgramIsPlayed()
{
    const QString stop = besideProgram("Ton_aus.wav");
    QVERIFY(writeWave(stop, 150));
    const auto remove = qScopeGuard([&] { QFile::remove(stop); });
    RealPlayer real;
    QSignalSpy defaults(real.get(), &sound::ThreadedPlayer::defaultSoundStarted);
    sound::SoundOff();
    QCOMPARE(real.get()->source(), QUrl::fromLocalFile(stop));
    QTRY_COMPARE(real.get()->startedSource(), QUrl::fromLocalFile(stop));
    QCOMPARE(defaults.count(), 0);
}

void TestSound::missingOrUnplayableGivesDefaultSound_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");  // "-" for no file
    QTest::addColumn<bool>("isDefault");
    QTest::newRow("missing") << "missing.wav" << QByteArray("-") << true;
    QTest::newRow("folder") << "folder.wav" << QByteArray() << true;
    QTest::newRow("empty") << "empty.wav" << QByteArray("") << true;
    QTest::newRow("text") << "text.wav" << QByteArray("Grüezi mitenand\n") << true;
    QTest::newRow("cut short") << "cut.wav"
                               << riff(fmtChunk(1, 1, 22050, 16) + chunk("data", "ab", 5000))
                               << true;
    QTest::newRow("wave") << "good.wav" << QByteArray("wave") << false;
}

void TestSound::missingOrUnplayableGivesDefaultSound()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, isDefault);
    QVERIFY(dir_.isValid());
    const QString path = dir_.filePath(name);
    if (name == "folder.wav")
        QVERIFY(QDir(dir_.path()).mkpath(name));
    else if (content == "wave")
        QVERIFY(writeWave(path, 100));
    else if (content != "-")
        QVERIFY(writeFile(path, content));

    auto log = std::make_shared<OutputLog>();
    sound::ThreadedPlayer p(loggingOutput(log, true));
    QSignalSpy defaults(&p, &sound::ThreadedPlayer::defaultSoundStarted);
    // The file is read beside this thread: which sound it is shows when the output gets it.
    QVERIFY(p.play(path));
    const QUrl expected = isDefault ? sound::ThreadedPlayer::defaultSound() : QUrl::fromLocalFile(path);
    QTRY_COMPARE(p.startedSource(), expected);
    QCOMPARE(p.source(), expected);
    QCOMPARE(defaults.count(), isDefault ? 1 : 0);
    QCOMPARE(log->last(), isDefault ? beep() : sound::toPcm16(sound::readWave(path)));
    QVERIFY(log->last().frames() > 0);
}

void TestSound::brokenFileAgainGivesDefaultAgain()
{
    QVERIFY(dir_.isValid());
    const QString broken = dir_.filePath("broken.wav");
    QVERIFY(writeFile(broken, "kein Klang"));
    auto log = std::make_shared<OutputLog>();
    sound::ThreadedPlayer p(loggingOutput(log, true));
    QSignalSpy defaults(&p, &sound::ThreadedPlayer::defaultSoundStarted);
    for (int round = 1; round <= 3; ++round) {
        p.play(broken);
        QTRY_COMPARE(defaults.count(), round);
        QTRY_COMPARE(log->playedCount(), round);
        QCOMPARE(log->last(), beep());
    }
}

// What a program folder at the root gives: "/" followed by "/Ton_aus.wav".
void TestSound::doubledLeadingSeparatorIsTheSameFile()
{
    QVERIFY(dir_.isValid());
    const QString path = dir_.filePath("root.wav");
    QVERIFY(path.startsWith(u'/'));
    QVERIFY(writeWave(path, 100));
    sound::ThreadedPlayer p(loggingOutput(std::make_shared<OutputLog>(), true));
    QVERIFY(p.play(u'/' + path));
    QCOMPARE(p.source(), QUrl::fromLocalFile(path));
    QTRY_COMPARE(p.startedSource(), QUrl::fromLocalFile(path));
}

void TestSound::withoutWaveFilesEveryCallSounds_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("sounds");
    // Of the calls one choice makes in a row, the newest sounds, as the second start cuts off the
    // first; each choice sounds.
    QTest::newRow("line 1") << 1 << 1;
    QTest::newRow("line 5") << 5 << 1;
    QTest::newRow("separator") << 6 << 1;
    QTest::newRow("Ton aus") << 7 << 1;
}

void TestSound::withoutWaveFilesEveryCallSounds()
{
    QFETCH(int, index);
    QFETCH(int, sounds);
    for (int i : {1, 5, 7})
        if (QFile::exists(sound::WavePath(sound::LektionenVorlesenFile(i))))
            QSKIP("wave files lie beside the test program");
    RealPlayer real;
    QSignalSpy defaults(real.get(), &sound::ThreadedPlayer::defaultSoundStarted);
    sound::LektionenVorlesen(index);
    QTRY_COMPARE(real.get()->startedSource(), sound::ThreadedPlayer::defaultSound());
    QTest::qWait(100);  // a later one would come now
    QCOMPARE(defaults.count(), sounds);
    QCOMPARE(real.get()->source(), sound::ThreadedPlayer::defaultSound());
}

void TestSound::neitherCrashesNorBlocks()
{
    QVERIFY(dir_.isValid());
    const QString good = dir_.filePath("long.wav"), broken = dir_.filePath("noise.wav");
    QVERIFY(writeWave(good, 3000));
    QVERIFY(writeFile(broken, QByteArray(4000, 'x')));
    const QStringList paths{good, dir_.filePath("none.wav"), broken};

    RealPlayer real;
    qint64 slowest = 0;
    QElapsedTimer total;
    total.start();
    for (int i = 0; i < 90; ++i) {
        QElapsedTimer one;
        one.start();
        sound::PlayWave(paths[i % paths.size()]);
        slowest = std::max(slowest, one.elapsed());
        if (i % 10 == 0)
            QTest::qWait(20);  // paces the calls, so that some sounds start between them
    }
    QVERIFY2(slowest < 500, qPrintable(QString("one call took %1 ms").arg(slowest)));
    QVERIFY2(total.elapsed() < 5000, qPrintable(QString("%1 ms").arg(total.elapsed())));

    // The event loop still runs while sounds load and play.
    bool fired = false;
    QTimer::singleShot(0, this, [&] { fired = true; });
    QTRY_VERIFY_WITH_TIMEOUT(fired, 1000);

    // A player that goes while its thread still loads the output and starts the sound.
    auto* p = new sound::ThreadedPlayer(
        sound::libraryOutput(besideProgram(QStringLiteral(QUORVEL_SOUND_OUTPUT_NAME))));
    p->play(good);
    delete p;
    // Gives a thread left behind time to end into the deleted player: only a wait can show
    // nothing breaks.
    QTest::qWait(100);
}

void TestSound::builtWaveFilesPlay_data()
{
    QTest::addColumn<int>("index");
    for (int index : {1, 2, 3, 4, 5, 7})
        QTest::addRow("%d", index) << index;
}

// The files the build speaks into the program folder, when espeak-ng and sox are there.
void TestSound::builtWaveFilesPlay()
{
    QFETCH(int, index);
    const QString path = sound::JoinWavePath(QUORVEL_WAVE_DIR, sound::LektionenVorlesenFile(index));
    if (!QFile::exists(path))
        QSKIP("not built (no espeak-ng or sox)");
    QVERIFY(sound::readWave(path).isValid());
    // A spoken line lasts seconds, the stop file a moment (22050 Hz, 16 bit, mono).
    const qint64 size = QFileInfo(path).size();
    if (index == 7)
        QVERIFY2(size < 22050, qPrintable(QString::number(size)));
    else
        QVERIFY2(size > 5 * 44100 && size < 60 * 44100, qPrintable(QString::number(size)));

    auto log = std::make_shared<OutputLog>();
    sound::ThreadedPlayer p(loggingOutput(log, true));
    QSignalSpy defaults(&p, &sound::ThreadedPlayer::defaultSoundStarted);
    QVERIFY(p.play(path));
    QTRY_COMPARE(p.startedSource(), QUrl::fromLocalFile(path));
    QCOMPARE(defaults.count(), 0);
    QCOMPARE(log->last().rate, 22050);
    QCOMPARE(log->last().channels, 1);
    QVERIFY(log->last().frames() * 2 > size - 100);
}

void TestSound::everyWavePlaysOrBeepsAtOnce_data()
{
    addWaveRows();
}

// Whatever the file holds, the player starts it or the default sound without waiting for the
// sound system, even with another sound just before and after it, and the output is handed
// exactly the file's samples as 16-bit.
void TestSound::everyWavePlaysOrBeepsAtOnce()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, plain);
    QVERIFY(dir_.isValid());
    const QString path = dir_.filePath("line.wav"), other = dir_.filePath("other.wav");
    QVERIFY(writeFile(path, file));
    QVERIFY(writeWave(other, 300));

    auto log = std::make_shared<OutputLog>();
    sound::ThreadedPlayer p(loggingOutput(log, true));
    QSignalSpy defaults(&p, &sound::ThreadedPlayer::defaultSoundStarted);
    {
        const Watchdog watchdog(QTest::currentDataTag(), std::chrono::seconds(20));
        const QUrl expected = plain.isEmpty() ? sound::ThreadedPlayer::defaultSound() : QUrl::fromLocalFile(path);
        QVERIFY(p.play(path));
        QTRY_COMPARE_WITH_TIMEOUT(p.startedSource(), expected, 10000);
        QCOMPARE(p.source(), expected);
        QCOMPARE(log->last(), plain.isEmpty() ? beep() : pcmOfPlain(plain));
        QVERIFY(p.play(other));
        QTRY_COMPARE_WITH_TIMEOUT(p.startedSource(), QUrl::fromLocalFile(other), 10000);
        QVERIFY(p.play(path));
        QTRY_COMPARE_WITH_TIMEOUT(p.startedSource(), expected, 10000);
    }
    QCOMPARE(defaults.count(), plain.isEmpty() ? 2 : 0);
}

// Every kind of file, the fuzzers' seeds among them, one right after the other through the
// program's player, as a learner pressing Shift+F1 to Shift+F6 quickly would.
void TestSound::wavesBackToBack()
{
    QVERIFY(dir_.isValid());
    QStringList paths;
    for (const WaveCase& c : waveCases()) {
        paths << dir_.filePath(QString::number(paths.size()) + ".wav");
        QVERIFY(writeFile(paths.last(), c.file));
    }
    const QDir seeds(QUORVEL_WAVE_SEEDS);
    for (const QString& name : seeds.entryList(QDir::Files))
        paths << seeds.filePath(name);
    QVERIFY(paths.contains(seeds.filePath("junk-chunk-16k.wav")));

    RealPlayer real;
    const Watchdog watchdog("back to back", std::chrono::seconds(60));
    qint64 slowest = 0;
    for (int round = 0; round < 2; ++round) {
        for (const QString& path : paths) {
            QElapsedTimer one;
            one.start();
            sound::PlayWave(path);
            slowest = std::max(slowest, one.elapsed());
        }
        QTRY_COMPARE_WITH_TIMEOUT(real.get()->startedSource(), real.get()->source(), 10000);
    }
    QVERIFY2(slowest < 1000, qPrintable(QString("one call took %1 ms").arg(slowest)));
}

QTEST_MAIN(TestSound)
#include "tst_sound.moc"
