#include "recordingplayer.h"

#include "sound/effectplayer.h"
#include "sound/playwave.h"
#include "sound/recordedlines.h"
#include "sound/wavefile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

QString besideProgram(const QString& name)
{
    return QCoreApplication::applicationDirPath() + u'/' + name;
}

void putLe(QByteArray& out, quint32 value, int bytes)
{
    char le[4];
    qToLittleEndian(value, le);
    out.append(le, bytes);
}

QByteArray chunk(const char* id, const QByteArray& body, quint32 declared = 0)
{
    QByteArray out(id, 4);
    putLe(out, declared ? declared : quint32(body.size()), 4);
    out += body;
    if (body.size() % 2)
        out += '\0';
    return out;
}

QByteArray fmtChunk(quint32 format, quint32 channels, quint32 rate, quint32 bits,
                    quint32 blockAlign = 0)
{
    if (!blockAlign)
        blockAlign = channels * bits / 8;
    QByteArray body;
    putLe(body, format, 2);
    putLe(body, channels, 2);
    putLe(body, rate, 4);
    putLe(body, rate * blockAlign, 4);
    putLe(body, blockAlign, 2);
    putLe(body, bits, 2);
    return chunk("fmt ", body);
}

QByteArray riff(const QByteArray& chunks, const char* type = "WAVE")
{
    QByteArray out("RIFF");
    putLe(out, quint32(4 + chunks.size()), 4);
    return out + QByteArray(type, 4) + chunks;
}

bool writeText(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A 16-bit mono PCM wave of a sine tone.
bool writeWave(const QString& path, int milliseconds)
{
    constexpr quint32 rate = 22050;
    QByteArray samples;
    for (quint32 i = 0; i < rate * quint32(milliseconds) / 1000; ++i)
        putLe(samples, quint32(qint16(8000 * std::sin(2 * M_PI * 440 * i / rate))), 2);
    return writeText(path, riff(fmtChunk(1, 1, rate, 16) + chunk("data", samples)));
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

// Wave files of every layout met in the wild or made up, with the plain copy each must give
// ("" for the default sound).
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

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the calls against the real player and puts the fake back afterwards.
struct RealPlayer {
    RealPlayer() : before(sound::setPlayer(nullptr)) {}
    ~RealPlayer() { sound::setPlayer(before); }
    sound::EffectPlayer* get() { return dynamic_cast<sound::EffectPlayer*>(&sound::player()); }
    sound::Player* before;
};

}  // namespace

class TestSound : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // What lesson 1's menu plays, in order.
    void recordedLines_data();
    void recordedLines();
    void soundOffPlaysTheStopFileTwice();
    void joinWavePath_data();
    void joinWavePath();

    void plainWave_data();
    void plainWave();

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
    QTemporaryDir dir_;
};

void TestSound::init()
{
    fake_.played.clear();
    sound::setPlayer(&fake_);
}

void TestSound::cleanup()
{
    sound::setPlayer(nullptr);
}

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

void TestSound::plainWave_data()
{
    addWaveRows();
}

void TestSound::plainWave()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, plain);
    QCOMPARE(sound::plainWave(file), plain);
}

void TestSound::onePlayerForTheProgram()
{
    RealPlayer real;
    sound::EffectPlayer* p = real.get();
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
    // One effect for every sound: starting b is what stops a.
    QCOMPARE(p->findChildren<QSoundEffect*>().size(), 1);
    QTRY_COMPARE(p->status(), QSoundEffect::Ready);
}

void TestSound::fileBesideTheProgramIsPlayed()
{
    const QString stop = besideProgram("Ton_aus.wav");
    QVERIFY(writeWave(stop, 150));
    const auto remove = qScopeGuard([&] { QFile::remove(stop); });
    RealPlayer real;
    QSignalSpy defaults(real.get(), &sound::EffectPlayer::defaultSoundStarted);
    sound::SoundOff();
    QCOMPARE(real.get()->source(), QUrl::fromLocalFile(stop));
    QTRY_COMPARE(real.get()->status(), QSoundEffect::Ready);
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
    // Qt's loader would wait for the missing bytes for ever.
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
        QVERIFY(writeText(path, content));

    sound::EffectPlayer p;
    QSignalSpy defaults(&p, &sound::EffectPlayer::defaultSoundStarted);
    QCOMPARE(p.play(path), !isDefault);
    QCOMPARE(p.source(), isDefault ? sound::EffectPlayer::defaultSound() : QUrl::fromLocalFile(path));
    QCOMPARE(defaults.count(), isDefault ? 1 : 0);
    // Whichever sound it is, it loads.
    QTRY_COMPARE(p.status(), QSoundEffect::Ready);
}

void TestSound::brokenFileAgainGivesDefaultAgain()
{
    QVERIFY(dir_.isValid());
    const QString broken = dir_.filePath("broken.wav");
    QVERIFY(writeText(broken, "kein Klang"));
    sound::EffectPlayer p;
    QSignalSpy defaults(&p, &sound::EffectPlayer::defaultSoundStarted);
    for (int round = 1; round <= 3; ++round) {
        p.play(broken);
        QTRY_COMPARE(defaults.count(), round);
        QTRY_COMPARE(p.status(), QSoundEffect::Ready);
    }
}

// What a program folder at the root gives: "/" followed by "/Ton_aus.wav".
void TestSound::doubledLeadingSeparatorIsTheSameFile()
{
    QVERIFY(dir_.isValid());
    const QString path = dir_.filePath("root.wav");
    QVERIFY(path.startsWith(u'/'));
    QVERIFY(writeWave(path, 100));
    sound::EffectPlayer p;
    QVERIFY(p.play(u'/' + path));
    QCOMPARE(p.source(), QUrl::fromLocalFile(path));
    QTRY_COMPARE(p.status(), QSoundEffect::Ready);
}

void TestSound::withoutWaveFilesEveryCallSounds_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("sounds");
    QTest::newRow("line 1") << 1 << 2;
    QTest::newRow("line 5") << 5 << 2;
    QTest::newRow("separator") << 6 << 1;
    QTest::newRow("Ton aus") << 7 << 2;
}

void TestSound::withoutWaveFilesEveryCallSounds()
{
    QFETCH(int, index);
    QFETCH(int, sounds);
    for (int i : {1, 5, 7})
        if (QFile::exists(sound::WavePath(sound::LektionenVorlesenFile(i))))
            QSKIP("wave files lie beside the test program");
    RealPlayer real;
    QSignalSpy defaults(real.get(), &sound::EffectPlayer::defaultSoundStarted);
    sound::LektionenVorlesen(index);
    QCOMPARE(defaults.count(), sounds);
    QCOMPARE(real.get()->source(), sound::EffectPlayer::defaultSound());
}

void TestSound::neitherCrashesNorBlocks()
{
    // Runs with whatever audio output there is; under CI there is none.
    QVERIFY(dir_.isValid());
    const QString good = dir_.filePath("long.wav"), broken = dir_.filePath("noise.wav");
    QVERIFY(writeWave(good, 3000));
    QVERIFY(writeText(broken, QByteArray(4000, 'x')));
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
            QTest::qWait(20);  // paces the calls, so that some loads finish between them
    }
    QVERIFY2(slowest < 500, qPrintable(QString("one call took %1 ms").arg(slowest)));
    QVERIFY2(total.elapsed() < 5000, qPrintable(QString("%1 ms").arg(total.elapsed())));

    // The event loop still runs while sounds load and play.
    bool fired = false;
    QTimer::singleShot(0, this, [&] { fired = true; });
    QTRY_VERIFY_WITH_TIMEOUT(fired, 1000);

    // A player that goes while its sound is still loading.
    auto* p = new sound::EffectPlayer;
    p->play(good);
    delete p;
    // Gives the load time to end into the deleted player: only a wait can show nothing breaks.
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
    QVERIFY(!sound::readPlainWave(path).isEmpty());
    // A spoken line lasts seconds, the stop file a moment (22050 Hz, 16 bit, mono).
    const qint64 size = QFileInfo(path).size();
    if (index == 7)
        QVERIFY2(size < 22050, qPrintable(QString::number(size)));
    else
        QVERIFY2(size > 5 * 44100 && size < 60 * 44100, qPrintable(QString::number(size)));

    sound::EffectPlayer p;
    QSignalSpy defaults(&p, &sound::EffectPlayer::defaultSoundStarted);
    QVERIFY(p.play(path));
    QTRY_COMPARE(p.status(), QSoundEffect::Ready);
    QCOMPARE(defaults.count(), 0);
}

void TestSound::everyWavePlaysOrBeepsAtOnce_data()
{
    addWaveRows();
}

// Whatever the file holds, the player starts it or the default sound without waiting for Qt,
// even with another sound just before and after it, and Qt loads it to the end.
void TestSound::everyWavePlaysOrBeepsAtOnce()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, plain);
    QVERIFY(dir_.isValid());
    const QString path = dir_.filePath("line.wav"), other = dir_.filePath("other.wav");
    QVERIFY(writeText(path, file));
    QVERIFY(writeWave(other, 300));

    sound::EffectPlayer p;
    QSignalSpy defaults(&p, &sound::EffectPlayer::defaultSoundStarted);
    {
        const Watchdog watchdog(QTest::currentDataTag(), std::chrono::seconds(20));
        QCOMPARE(p.play(path), !plain.isEmpty());
        if (!plain.isEmpty()) {
            QCOMPARE(p.source(), QUrl::fromLocalFile(path));
            QCOMPARE(readAll(p.effectSource().toLocalFile()), plain);
        } else {
            QCOMPARE(p.source(), sound::EffectPlayer::defaultSound());
        }
        QTRY_COMPARE_WITH_TIMEOUT(p.status(), QSoundEffect::Ready, 10000);
        QVERIFY(p.play(other));
        QCOMPARE(p.play(path), !plain.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(p.status(), QSoundEffect::Ready, 10000);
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
        QVERIFY(writeText(paths.last(), c.file));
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
        QTRY_COMPARE_WITH_TIMEOUT(real.get()->status(), QSoundEffect::Ready, 10000);
    }
    QVERIFY2(slowest < 1000, qPrintable(QString("one call took %1 ms").arg(slowest)));
}

QTEST_MAIN(TestSound)
#include "tst_sound.moc"
