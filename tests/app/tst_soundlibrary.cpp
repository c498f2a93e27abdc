// Qt Multimedia costs start-up time and memory: the program starts without it, and its first
// sound loads it, on the sound thread, from the library beside the program.
#include "testprogram.h"

#include "sound/player.h"
#include "sound/playwave.h"
#include "sound/threadedplayer.h"

#include <QFile>
#include <QtTest>

namespace {

bool mapped(const QByteArray& library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

}  // namespace

class TestSoundLibrary : public QObject {
    Q_OBJECT
private slots:
    void loadedWithTheFirstSound();
};

void TestSoundLibrary::loadedWithTheFirstSound()
{
    testsupport::TestProgram program(true);
    QVERIFY(program.lessonWindow(1));
    QVERIFY(!mapped("libQt6Multimedia"));
    QVERIFY(!mapped("libquorvel_soundoutput"));

    sound::PlayWave(QStringLiteral("/nonexistent/Ton_aus.wav"));  // the default sound
    QTRY_VERIFY(mapped("libQt6Multimedia"));
    QVERIFY(mapped("libquorvel_soundoutput"));
    // The real player, not the silent stand-in for a missing library.
    auto* real = dynamic_cast<sound::ThreadedPlayer*>(&sound::player());
    QVERIFY(real);
    QCOMPARE(&sound::player(), &sound::player());
    // The output has the sound: the end of the test cuts off nothing half made.
    QTRY_COMPARE(real->startedSource(), sound::ThreadedPlayer::defaultSound());
}

QTEST_MAIN(TestSoundLibrary)
#include "tst_soundlibrary.moc"
