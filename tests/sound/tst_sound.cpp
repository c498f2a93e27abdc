#include "sound/effectplayer.h"
#include "sound/playwave.h"
#include "sound/recordedlines.h"
#include "sound/wavecheck.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

class FakePlayer : public sound::Player {
public:
    bool play(const QString& path) override
    {
        played << path;
        return true;
    }
    QStringList played;
};

QString besideProgram(const QString& name)
{
    return QCoreApplication::applicationDirPath() + u'/' + name;
}

void putLe(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xff);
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

    void playableWave_data();
    void playableWave();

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

private:
    FakePlayer fake_;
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

void TestSound::playableWave_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("playable");
    const QByteArray pcm16 = fmtChunk(1, 1, 22050, 16);
    const QByteArray samples(400, '\x10');
    QTest::newRow("16-bit mono") << riff(pcm16 + chunk("data", samples)) << true;
    QTest::newRow("8-bit stereo") << riff(fmtChunk(1, 2, 11025, 8) + chunk("data", samples)) << true;
    QTest::newRow("odd chunk before fmt")
        << riff(chunk("LIST", "Quorvel") + pcm16 + chunk("data", samples)) << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("RIFF only") << QByteArray("RIFF") << false;
    QTest::newRow("not WAVE") << riff(pcm16 + chunk("data", samples), "AVI ") << false;
    QTest::newRow("header cut") << riff(pcm16).left(30) << false;
    QTest::newRow("no data chunk") << riff(pcm16) << false;
    QTest::newRow("data before fmt") << riff(chunk("data", samples) + pcm16) << false;
    QTest::newRow("data longer than file")
        << riff(pcm16 + chunk("data", samples, 100000)) << false;
    QTest::newRow("no samples") << riff(pcm16 + chunk("data", {})) << false;
    QTest::newRow("half a sample") << riff(pcm16 + chunk("data", QByteArray(401, 'x'))) << false;
    QTest::newRow("float") << riff(fmtChunk(3, 1, 22050, 32) + chunk("data", samples)) << false;
    QTest::newRow("24-bit") << riff(fmtChunk(1, 1, 22050, 24) + chunk("data", QByteArray(402, 'x')))
                            << false;
    QTest::newRow("wrong block align")
        << riff(fmtChunk(1, 1, 22050, 16, 4) + chunk("data", samples)) << false;
    QTest::newRow("no channels") << riff(fmtChunk(1, 0, 22050, 16, 2) + chunk("data", samples)) << false;
    QByteArray junk;
    for (int i = 0; i < 100; ++i)
        junk += chunk("junk", "ab");
    QTest::newRow("endless chunks") << riff(junk + pcm16 + chunk("data", samples)) << false;
}

void TestSound::playableWave()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, playable);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(sound::isPlayableWave(buffer), playable);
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
            QTest::qWait(20);  // let some loads finish between calls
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
    QVERIFY(sound::isPlayableWave(path));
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

QTEST_MAIN(TestSound)
#include "tst_sound.moc"
