// One reading of a picture file by the reader process, from the start of the process to the
// part taken into the program, for small and large files of each kind; and the program's own
// resident memory before and after it shows a large outside picture.
#include "readertesting.h"
#include "testprogram.h"

#include "auxiliary/backgroundwindow.h"
#include "backgrounds/backgrounds.h"
#include "pictureloader/picturereading.h"
#include "ui/formnames.h"
#include "ui/registry.h"

#include <QFile>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace testsupport;

class BenchPictureReader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void reading_data();
    void reading();
    void programMemory();

private:
    QString write(const QString& name, const QByteArray& bytes);
    QString writeImage(const QString& name, QSize size);
    QTemporaryDir dir_;
};

void BenchPictureReader::initTestCase()
{
    QVERIFY(dir_.isValid());
    pictureloader::PictureReading::useReaderForTesting(realPictureReader());
}

QString BenchPictureReader::write(const QString& name, const QByteArray& bytes)
{
    const QString path = dir_.filePath(name);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() ? path : QString();
}

// A photograph's worth of detail, so that compressing it costs what a real one does.
QString BenchPictureReader::writeImage(const QString& name, QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb((x * 7 + y) % 256, (x * y) % 256, (y * 3) % 256));
    const QString path = dir_.filePath(name);
    return img.save(path) ? path : QString();
}

void BenchPictureReader::reading_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("png 40 x 30") << writeImage(QStringLiteral("klein.png"), {40, 30});
    QTest::newRow("wmf, picture 24") << write(QStringLiteral("bild24.wmf"), backgrounds::builtIn(24));
    QTest::newRow("jpg 4000 x 3000") << writeImage(QStringLiteral("gross.jpg"), {4000, 3000});
    QTest::newRow("wmf, picture 25 (96 x 72 inches)") << write(QStringLiteral("bild25.wmf"), backgrounds::builtIn(25));
}

void BenchPictureReader::reading()
{
    QFETCH(QString, path);
    QVERIFY(!path.isEmpty());
    const pictures::Screen screen {{1280, 1024}, 1.0, 96.0};
    QBENCHMARK {
        pictureloader::PictureReading reading;
        QEventLoop loop;
        pictureloader::PictureLoad result {pictureloader::PictureError::TimedOut, nullptr};
        QObject::connect(&reading, &pictureloader::PictureReading::finished, &loop,
                         [&](const pictureloader::PictureLoad& r) {
                             result = r;
                             loop.quit();
                         });
        reading.start(path, screen);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        QVERIFY2(result.ok(), qPrintable(reading.diagnosis()));
    }
}

// The program keeps only the part the screen shows of a large picture.
void BenchPictureReader::programMemory()
{
    const QString path = writeImage(QStringLiteral("sehr-gross.png"), {6000, 4000});
    QVERIFY(!path.isEmpty());
    ScriptedDialogs dialogs;
    TestProgram program;
    auto* w = qobject_cast<auxiliary::FormQuorBilder*>(ui::Registry::instance().Show(forms::FormQuorBilder));
    QVERIFY(w);
    settle(program.main());
    const double before = residentMiB();
    const OwnPictureRun run = runOwnPicture(w, dialogs, path, kNoticeWithinMs);
    QVERIFY2(run.read && run.error == pictureloader::PictureError::None, qPrintable(run.report()));
    program.main()->repaint();
    qInfo("6000 x 4000 png: resident memory %.1f MiB before, %.1f MiB after; %s", before, residentMiB(),
          qPrintable(run.report()));
}

QTEST_MAIN(BenchPictureReader)
#include "bench_picturereader.moc"
