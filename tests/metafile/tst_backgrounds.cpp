// The 26 built-in background pictures as the program embeds them.
#include "backgrounds/backgrounds.h"

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <ctime>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<bool> leaping{false};
std::atomic<long> leapt{0};

}  // namespace

// A stand-in for the clock of every library in this program: while leaping, each read comes back
// an hour after the one before, as if the machine had stopped the drawing between any two steps.
extern "C" int clock_gettime(clockid_t id, struct timespec* ts) noexcept
{
    const int rc = int(syscall(SYS_clock_gettime, id, ts));
    if (rc == 0 && leaping)
        ts->tv_sec += leapt += 3600;
    return rc;
}

namespace {

// Picture k drawn into an image of the part part of it drawn size pixels large.
QImage drawn(const metafile::Metafile& m, const QSizeF& size, const QRectF& part, metafile::Played* played = nullptr)
{
    QImage image(part.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setClipRect(QRectF(QPointF(0, 0), part.size()));
    painter.translate(-part.topLeft());
    const metafile::Played p = m.play(painter, QRectF(QPointF(0, 0), size));
    if (played)
        *played = p;
    return image;
}

// The sizes the program shows a picture at: the middle of its own size as a large window
// shows it, and a thumbnail.
QList<std::pair<QSizeF, QRectF>> shownSizes(const metafile::Metafile& m)
{
    const QSizeF own = m.sizeInInches() * 96;
    QRectF window(QPointF(0, 0), own.boundedTo(QSizeF(1920, 1200)));
    window.moveCenter(QRectF(QPointF(0, 0), own).center());
    const QSizeF thumb(160, 160 * own.height() / own.width());
    return {{own, window}, {thumb, QRectF(QPointF(0, 0), thumb)}};
}

}  // namespace

class TestBackgrounds : public QObject {
    Q_OBJECT

private slots:
    void formats_data();
    void formats();
    void independentReaderAcceptsThem();
    void drawnWholeWhateverTheClock();
    void withinAnOutsideFilesWorkWithRoomToSpare();
    void outsideTheRangeIsNothing();
};

void TestBackgrounds::formats_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("unitsPerInch");
    QTest::addColumn<QString>("inches");
    QTest::addColumn<bool>("fillsItsBox");
    const struct {
        int right, bottom, upi;
        const char* inches;
        bool fills;
    } table[] = {
        {11011, 7385, 600, "18.35 x 12.31", true}, {11017, 7328, 600, "18.36 x 12.21", true},
        {11007, 7266, 600, "18.35 x 12.11", true}, {10998, 7360, 600, "18.33 x 12.27", true},
        {11007, 7319, 600, "18.35 x 12.20", true}, {10998, 7328, 600, "18.33 x 12.21", true},
        {1590, 1442, 600, "2.65 x 2.40", false},   {1609, 1017, 600, "2.68 x 1.70", false},
        {1359, 1363, 600, "2.27 x 2.27", false},   {1501, 1329, 600, "2.50 x 2.22", false},
        {1492, 1337, 600, "2.49 x 2.23", false},   {1517, 1323, 600, "2.53 x 2.21", false},
        {10922, 7275, 600, "18.20 x 12.13", true}, {10818, 6458, 600, "18.03 x 10.76", true},
        {15996, 10897, 600, "26.66 x 18.16", true}, {4612, 2842, 600, "7.69 x 4.74", false},
        {2022, 1934, 600, "3.37 x 3.22", false},   {11007, 7267, 600, "18.35 x 12.11", true},
        {10998, 7328, 600, "18.33 x 12.21", true}, {11003, 7328, 600, "18.34 x 12.21", true},
        {11017, 7328, 600, "18.36 x 12.21", true}, {11001, 7360, 600, "18.34 x 12.27", true},
        {3345, 1262, 600, "5.58 x 2.10", false},   {4011, 1347, 600, "6.69 x 2.25", false},
        {14383, 10755, 150, "95.89 x 71.70", true}, {11590, 10901, 150, "77.27 x 72.67", true},
    };
    for (int k = 1; k <= 26; ++k) {
        const auto& t = table[k - 1];
        QTest::addRow("picture %d", k) << k << t.right << t.bottom << t.upi << QString::fromLatin1(t.inches) << t.fills;
    }
}

void TestBackgrounds::formats()
{
    QFETCH(int, k);
    QFETCH(int, right);
    QFETCH(int, bottom);
    QFETCH(int, unitsPerInch);
    QFETCH(QString, inches);
    QFETCH(bool, fillsItsBox);
    const QByteArray data = backgrounds::builtIn(k);
    QVERIFY(!data.isEmpty());
    QString why;
    const metafile::Metafile m = metafile::Metafile::load(data, &why);
    QVERIFY2(m.isValid(), qPrintable(why));
    QCOMPARE(m.boundingBox(), QRect(0, 0, right, bottom));
    QCOMPARE(m.unitsPerInch(), unitsPerInch);
    // Hundredths of an inch, rounded half up.
    auto hundredths = [&](int units) { return QString::number((units * 200 + unitsPerInch) / (2 * unitsPerInch) / 100.0, 'f', 2); };
    QCOMPARE(hundredths(right) + QStringLiteral(" x ") + hundredths(bottom), inches);
    const QSizeF size = m.sizeInInches();
    QCOMPARE(size, QSizeF(double(right) / unitsPerInch, double(bottom) / unitsPerInch));
    QCOMPARE(backgrounds::builtInSizeInInches(k), size);

    // A window-filling picture leaves no gap for the back colour; a small one
    // draws something, and leaves room around its motif.
    const metafile::Drawing p = backgrounds::builtInPicture(k);
    QVERIFY(!p.isNull());
    const QImage thumb = p.render(QSize(160, int(160 * size.height() / size.width())));
    int opaque = 0;
    for (int y = 0; y < thumb.height(); ++y)
        for (int x = 0; x < thumb.width(); ++x)
            opaque += qAlpha(thumb.pixel(x, y)) >= 224 ? 1 : 0;  // two shapes that only meet leave a seam
    const int all = thumb.width() * thumb.height();
    if (fillsItsBox)
        QCOMPARE(opaque, all);
    else
        QVERIFY2(opaque > all / 8 && opaque < all, qPrintable(QStringLiteral("%1 of %2").arg(opaque).arg(all)));
}

void TestBackgrounds::independentReaderAcceptsThem()
{
    const QString reader = QStandardPaths::findExecutable(QStringLiteral("wmf2svg"));
    if (reader.isEmpty())
        QSKIP("wmf2svg (Debian package libwmf-bin) is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (int k = 1; k <= 26; ++k) {
        const QString in = dir.filePath(QStringLiteral("bg%1.wmf").arg(k));
        const QString out = dir.filePath(QStringLiteral("bg%1.svg").arg(k));
        QFile f(in);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(backgrounds::builtIn(k));
        f.close();
        QProcess run;
        run.start(reader, {QStringLiteral("-o"), out, in});
        QVERIFY(run.waitForFinished(60000));
        const QByteArray complaints = run.readAllStandardError() + run.readAllStandardOutput();
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0 && complaints.isEmpty(),
                 qPrintable(QStringLiteral("picture %1: %2").arg(k).arg(QString::fromLocal8Bit(complaints))));
        QFile svg(out);
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QVERIFY(svg.readAll().contains("<svg"));
    }
}

// No clock decides how much of a picture of ours is drawn: with every clock read an hour after
// the last, each draws exactly as it does otherwise.
void TestBackgrounds::drawnWholeWhateverTheClock()
{
    for (int k = 1; k <= backgrounds::kBuiltInCount; ++k) {
        const metafile::Metafile m = metafile::Metafile::load(backgrounds::builtIn(k), nullptr, metafile::Origin::Own);
        QVERIFY(m.isValid());
        for (const auto& [size, part] : shownSizes(m)) {
            const QImage steady = drawn(m, size, part);
            QElapsedTimer clock;
            clock.start();
            leaping = true;
            const QImage leaping_ = drawn(m, size, part);
            const qint64 elapsed = clock.elapsed();
            leaping = false;
            QVERIFY2(elapsed >= 3600 * 1000, "the stand-in clock is not the one the program reads");
            QVERIFY2(leaping_ == steady, qPrintable(QStringLiteral("picture %1 at %2 x %3").arg(k).arg(size.width()).arg(size.height())));
        }
    }
}

// Each of our pictures, read as an outside file would be, draws alike, wholly, within a quarter
// of the work such a file is given.
void TestBackgrounds::withinAnOutsideFilesWorkWithRoomToSpare()
{
    double most = 0;
    for (int k = 1; k <= backgrounds::kBuiltInCount; ++k) {
        const metafile::Metafile own = metafile::Metafile::load(backgrounds::builtIn(k), nullptr, metafile::Origin::Own);
        const metafile::Metafile outside = metafile::Metafile::load(backgrounds::builtIn(k));
        QVERIFY(outside.isValid());
        for (const auto& [size, part] : shownSizes(outside)) {
            metafile::Played played;
            const QImage image = drawn(outside, size, part, &played);
            const QString where = QStringLiteral("picture %1 at %2 x %3").arg(k).arg(size.width()).arg(size.height());
            QVERIFY2(played.leftOut == 0, qPrintable(where));
            QVERIFY2(played.work <= metafile::kMaxOutsideWork / 4, qPrintable(where + QStringLiteral(": %1").arg(played.work)));
            QVERIFY2(image == drawn(own, size, part), qPrintable(where));
            most = qMax(most, played.work);
        }
    }
    qInfo("the dearest picture takes %.1f%% of an outside file's work", 100 * most / metafile::kMaxOutsideWork);
}

void TestBackgrounds::outsideTheRangeIsNothing()
{
    for (int k : {0, 27, -1}) {
        QVERIFY(backgrounds::builtIn(k).isEmpty());
        QVERIFY(backgrounds::builtInPicture(k).isNull());
        QVERIFY(backgrounds::builtInSizeInInches(k).isEmpty());
    }
    // The same picture twice is one shared drawing.
    QCOMPARE(backgrounds::builtIn(6), backgrounds::builtIn(6));
}

QTEST_MAIN(TestBackgrounds)
#include "tst_backgrounds.moc"
