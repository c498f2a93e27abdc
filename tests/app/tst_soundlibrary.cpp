// Qt Multimedia costs start-up time and memory: the program starts without it, and its first
// sound loads it.
#include "testprogram.h"

#include "sound/player.h"
#include "sound/playwave.h"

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
    QVERIFY(!mapped("libquorvel_effectplayer"));

    sound::PlayWave(QStringLiteral("/nonexistent/Ton_aus.wav"));  // the default sound
    QVERIFY(mapped("libQt6Multimedia"));
    // The real player, not the silent stand-in for a missing library.
    auto* real = dynamic_cast<QObject*>(&sound::player());
    QVERIFY(real);
    QCOMPARE(&sound::player(), &sound::player());
    // Qt's loader must not be cut off by the end of the test.
    const QObject* effect = real->findChild<QObject*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(effect);
    QTRY_COMPARE(effect->property("status").toString(), QStringLiteral("Ready"));
}

QTEST_MAIN(TestSoundLibrary)
#include "tst_soundlibrary.moc"
