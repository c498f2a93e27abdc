// The picture loader behind "Eigenes Hintergrundbild": the files it reads, and every kind of
// bad path or file failing at once, with the main window's picture left as it was. Files are
// read as the program reads them, by the picture reader process; its decoding is also tried
// here, in this process.
#include "readertesting.h"
#include "testprogram.h"

#include "auxiliary/backgroundwindow.h"
#include "backgrounds/backgrounds.h"
#include "metafile/writer.h"
#include "pictureloader/picturefile.h"
#include "pictureloader/picturereading.h"
#include "ui/formnames.h"
#include "ui/registry.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cstring>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using pictureloader::PictureError;
using namespace testsupport;

Q_DECLARE_METATYPE(pictureloader::PictureError)

namespace {

// A picture with a known middle: blue left half, yellow right half.
QImage sample(QSize size = {40, 30})
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 255));
    QPainter(&img).fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()),
                            QColor(255, 255, 0));
    return img;
}

QByteArray encoded(const QImage& img, const char* format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!img.save(&buffer, format))
        qWarning("could not write %s", format);
    return data;
}

// Fine detail, so that most of a jpeg is picture data rather than tables.
QImage detailed()
{
    QImage img(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixelColor(x, y, QColor((x * 37 + y * 11) % 256, (x * y) % 256, (x * 5 + y * 29) % 256));
    return img;
}

// Little-endian writers for bmp fields. le32 splits the value into two 16-bit halves, so a
// negative value comes out in two's complement: le32(-30) gives the bytes e2 ff ff ff.
QByteArray le16(int v) { return QByteArray(1, char(v & 0xff)) + char((v >> 8) & 0xff); }
QByteArray le32(qint64 v) { return le16(int(v & 0xffff)) + le16(int((v >> 16) & 0xffff)); }
// Big-endian, as png needs for chunk lengths, dimensions and checksums.
QByteArray be32(quint32 v)
{
    QByteArray b(4, 0);
    qToBigEndian(v, b.data());
    return b;
}

// Bitwise CRC-32 over the whole array, starting from all ones and inverted at the end. Png checks
// each chunk over its type and data together, which is why callers pass "IHDR" or "IDAT" joined to
// the payload.
quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xffffffffu;
    for (char ch : data) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A png that claims width x height and holds one empty data chunk.
QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    // After the type come width, height and five single-byte fields: 4 + 4 + 5 gives the 13 that
    // the length field below declares.
    const QByteArray ihdr = QByteArray("IHDR") + be32(width) + be32(height) + QByteArray("\x08\x02\x00\x00\x00", 5);
    const QByteArray idat = QByteArray("IDAT") + QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8);
    // Signature, then length, type, data and checksum for each of IHDR and IDAT, then a
    // zero-length IEND. Whatever size the header claims, only the small data chunk follows.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr + be32(crc32(ihdr)) + be32(8) + idat
        + be32(crc32(idat)) + be32(0) + "IEND" + be32(crc32("IEND"));
}

// A 24-bit bmp header claiming width x height, with no pixels after it.
QByteArray bmpHeaderOnly(qint32 width, qint32 height)
{
    // File header (type, file size 54, reserved, pixel offset 54), then a 40-byte info header:
    // width, height, one plane, 24 bits, no compression, image size 0, the two resolution fields
    // and zero palette counts. Size and offset are both 54, so no pixel byte follows.
    return QByteArray("BM") + le32(54) + le32(0) + le32(54) + le32(40) + le32(width) + le32(height) + le16(1)
        + le16(24) + le32(0) + le32(0) + le32(2835) + le32(2835) + le32(0) + le32(0);
}

// A 4 x 2 run-length coded 8-bit bmp: blue left, yellow right.
QByteArray bmpRle8(bool withEnd)
{
    QByteArray rle("\x02\x00\x02\x01\x00\x00\x02\x00\x02\x01\x00\x00", 12);
    // Only withEnd adds the closing pair. The good row uses it, and the bad row leaves it off and
    // expects Incomplete.
    if (withEnd)
        rle += QByteArray("\x00\x01", 2);
    const QByteArray palette = QByteArray("\xff\x00\x00\x00\x00\xff\xff\x00", 8);  // blue, yellow
    // A 14-byte file header, a 40-byte info header and two 4-byte palette entries put the pixels
    // at 62. The file size field is 62 plus the coded data.
    const int offBits = 14 + 40 + 8;
    // Compression 1 marks 8-bit run-length coding, the image size is the coded length, and the
    // colour count of 2 matches the two palette entries.
    return QByteArray("BM") + le32(offBits + rle.size()) + le32(0) + le32(offBits) + le32(40) + le32(4) + le32(2)
        + le16(1) + le16(8) + le32(1) + le32(rle.size()) + le32(2835) + le32(2835) + le32(2) + le32(0) + palette
        + rle;
}

// A baseline jpeg whose one scan is repeated: valid markers, far too many scans.
QByteArray jpegManyScans(int scans)
{
    // Finds the first FFDA marker. The scan runs from there to just before the last two bytes, the
    // FFD9 end marker, so repeating it and closing with one end marker keeps every marker well
    // formed: 101 gives 101 scans after one set of tables.
    const QByteArray jpeg = encoded(sample(), "jpg");
    const qsizetype sos = jpeg.indexOf(QByteArray("\xff\xda", 2));
    const QByteArray scan = jpeg.mid(sos, jpeg.size() - 2 - sos);
    return jpeg.left(sos) + scan.repeated(scans) + QByteArray("\xff\xd9", 2);
}

QByteArray bigMetafile()
{
    metafile::Writer w(QRect(0, 0, 30000, 30000), 100);  // 300 inches a side
    // One rectangle over the whole frame gives the file something to draw. At 96 dpi, 300 inches
    // come to 28800 pixels a side, and the row expects TooManyPixels.
    w.rectangle(QRect(0, 0, 30000, 30000));
    return w.finish();
}

// True only when the file opened and every byte was written; a short write counts as failure. The
// file closes when f goes out of scope.
bool write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Makes the bad input of one kind inside dir and returns the path to give the loader.
QString badInput(const QString& kind, const QDir& dir)
{
    // Every source is encoded on each call, whatever the kind, so every row builds the same bytes.
    // The wmf is built-in background 24.
    const QByteArray png = encoded(sample(), "png");
    const QByteArray jpg = encoded(detailed(), "jpg");
    const QByteArray bmp = encoded(sample(), "bmp");
    const QByteArray ico = encoded(sample({32, 32}), "ico");
    const QByteArray wmf = backgrounds::builtIn(24);
    // Each helper returns the path on success and an empty string on failure, which badInputs
    // rejects with its isEmpty check.
    const auto file = [&](const char* name, const QByteArray& data) {
        const QString p = dir.filePath(QString::fromLatin1(name));
        return write(p, data) ? p : QString();
    };
    const auto fifo = [&](const char* name) {
        const QString p = dir.filePath(QString::fromLatin1(name));
        // A fifo with no writer blocks a plain open for reading, so these rows also meet
        // badInputs' time limit.
        return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0 ? p : QString();
    };
    const auto link = [&](const char* name, const QString& target) {
        const QString p = dir.filePath(QString::fromLatin1(name));
        // QFile::link makes a symbolic link, and its target need not exist, as the dangling row
        // uses.
        return QFile::link(target, p) ? p : QString();
    };
    // The learner may write backslashes for slashes.
    const auto backslashed = [](QString p) { return p.replace(u'/', u'\\'); };
    if (kind == u"missing")
        return dir.filePath(QStringLiteral("fehlt.png"));
    if (kind == u"missing, backslashes")
        return backslashed(dir.filePath(QStringLiteral("fehlt.png")));
    if (kind == u"fifo, backslashes")
        return backslashed(fifo("rohr3.png"));
    if (kind == u"png named .txt, backslashes")
        return backslashed(file("bild2.txt", png));
    // A name that holds the backslashes is the file meant, not the one the slashes lead to.
    if (kind == u"fifo named with the backslashes") {
        // The real teil/bild.png is a good png. A loader that turned the backslash into a slash
        // would succeed instead of reporting the fifo.
        if (!dir.mkdir(QStringLiteral("teil")) || file("teil/bild.png", png).isEmpty())
            return {};
        return fifo("teil\\bild.png");
    }
    if (kind == u"missing folder")
        return dir.filePath(QStringLiteral("nirgends/bild.png"));
    if (kind == u"directory")
        return dir.mkdir(QStringLiteral("ordner.png")) ? dir.filePath(QStringLiteral("ordner.png")) : QString();
    if (kind == u"fifo")
        return fifo("rohr.png");
    // The device paths are given as they are, with no file made.
    if (kind == u"/dev/zero" || kind == u"/dev/null")
        return kind;
    if (kind == u"symlink to /dev/zero")
        return link("null.bmp", QStringLiteral("/dev/zero"));
    // The fifo is made first under a bmp name, and then a jpg-named link points to it.
    if (kind == u"symlink to fifo")
        return link("rohr2.jpg", fifo("rohr.bmp"));
    if (kind == u"dangling symlink")
        return link("weg.png", dir.filePath(QStringLiteral("nichts.png")));
    if (kind == u"empty")
        return file("leer.png", {});
    if (kind == u"truncated png")
        return file("halb.png", png.left(png.size() / 2));
    if (kind == u"png without its end")
        return file("ohneende.png", png.chopped(12));
    if (kind == u"truncated jpeg")
        return file("halb.jpg", jpg.left(jpg.size() * 3 / 4));
    // Drops the two-byte FFD9 end marker.
    if (kind == u"jpeg without its end")
        return file("ohneende.jpg", jpg.chopped(2));
    // A 40 x 30 24-bit bmp has 120 pixel bytes a row, so dropping 100 bytes leaves most of one
    // stored row missing.
    if (kind == u"truncated bmp")
        return file("halb.bmp", bmp.left(bmp.size() - 100));
    if (kind == u"run-length bmp without its end")
        return file("rle.bmp", bmpRle8(false));
    if (kind == u"truncated ico")
        return file("halb.ico", ico.left(ico.size() - 40));
    if (kind == u"truncated wmf")
        return file("halb.wmf", wmf.left(wmf.size() / 2));
    if (kind == u"corrupt wmf") {
        QByteArray bad = wmf;
        // Overwrites every seventh byte from offset 22 to the end with one fixed value, leaving
        // the first 22 bytes as they were.
        for (qsizetype i = 22; i < bad.size(); i += 7)
            bad[i] = char(0xa5);
        return file("kaputt.wmf", bad);
    }
    if (kind == u"wmf with a wrong checksum") {
        QByteArray bad = wmf;
        // XOR with 0x55 flips four bits of byte 20 and keeps the length unchanged.
        bad[20] = char(bad[20] ^ 0x55);
        return file("pruefsumme.wmf", bad);
    }
    if (kind == u"random bytes as jpeg") {
        QByteArray noise;
        // 4000 bytes from a fixed formula, the same on every run.
        for (int i = 0; i < 4000; ++i)
            noise += char((i * 7919) % 251);
        return file("rauschen.jpg", noise);
    }
    if (kind == u"bmp claiming 100000 x 100000")
        return file("riesig.bmp", bmpHeaderOnly(100000, 100000));
    if (kind == u"png claiming 100000 x 100000")
        return file("riesig.png", pngHeaderOnly(100000, 100000));
    if (kind == u"png claiming 8000 x 8000")
        return file("gross.png", pngHeaderOnly(8000, 8000));
    if (kind == u"bmp claiming 30000 x 1")
        return file("breit.bmp", bmpHeaderOnly(30000, 1));
    if (kind == u"wmf of 300 inches")
        return file("riesig.wmf", bigMetafile());
    if (kind == u"jpeg of 101 scans")
        return file("scans.jpg", jpegManyScans(101));
    // Misnamed files: an extension the loader does not take gives UnknownFormat, and a known one
    // decodes with that format and fails as Corrupt, as badInputs_data lists.
    if (kind == u"png named .txt")
        return file("bild.txt", png);
    if (kind == u"png without extension")
        return file("bild", png);
    if (kind == u"png named .bmp")
        return file("bild.bmp", png);
    if (kind == u"jpeg named .png")
        return file("foto.png", jpg);
    if (kind == u"bmp named .wmf")
        return file("bild.wmf", bmp);
    if (kind == u"64 MiB and one byte") {
        const QString p = dir.filePath(QStringLiteral("gross.bmp"));
        QFile f(p);
        // resize grows the empty file to one byte past the limit without writing contents. The
        // expected TooLarge rests on the size alone.
        return f.open(QIODevice::WriteOnly) && f.resize(pictureloader::kMaxPictureFileBytes + 1) ? p : QString();
    }
    // An unknown kind yields an empty path, which fails the row.
    return {};
}

// What a good file must show: its size in logical pixels at 96 dpi and the colours left and
// right of the middle.
struct Expected {
    QSizeF size;
    QColor left, right;
};

// Reads path with the picture reader, as the background window does, for a screen as the
// offscreen platform's.
pictureloader::PictureLoad readWithReader(const QString& path, const pictures::Screen& screen = {{800, 600}, 1.0, 96.0})
{
    pictureloader::PictureReading reading;
    std::optional<pictureloader::PictureLoad> result;
    // The reading reports through finished, and the handler copies that answer into result, which
    // the wait below polls.
    QObject::connect(&reading, &pictureloader::PictureReading::finished,
                     [&](const pictureloader::PictureLoad& r) { result = r; });
    reading.start(path, screen);
    // Waits five seconds beyond the reader's own deadline, so having no answer here means finished
    // never came. That case is returned as TimedOut with no picture.
    if (!QTest::qWaitFor([&] { return result.has_value(); }, pictureloader::PictureReading::kDeadlineMs + 5000)) {
        qInfo("reader: no answer");
        return {PictureError::TimedOut, nullptr};
    }
    // The reader's diagnosis is logged only on failure.
    if (!result->ok())
        qInfo() << "reader:" << reading.diagnosis();
    return *result;
}

QImage rendered(const pictures::Picture& p, QSize size)
{
    // White ground, then the picture stretched over the whole size. At 200 x 100 the middle falls
    // at x 100 for any picture, so the tests sample x 60 and x 140 for the two halves.
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    p->render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return img;
}

// Where two images differ first, with both colours; empty when every pixel is the same.
QString firstDifference(const QImage& got, const QImage& want)
{
    // Both are converted to one format so that rows compare byte for byte.
    const QImage a = got.convertToFormat(QImage::Format_RGB32);
    const QImage b = want.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size())
        return QStringLiteral("size %1 x %2, not %3 x %4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    for (int y = 0; y < a.height(); ++y) {
        // Whole rows compare with memcmp at 4 bytes a pixel. Only a row that differs is walked
        // pixel by pixel, to name the first column.
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width()) * 4) == 0)
            continue;
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("at %1, %2: %3, not %4")
                    .arg(x)
                    .arg(y)
                    .arg(QColor(a.pixel(x, y)).name(), QColor(b.pixel(x, y)).name());
    }
    return {};
}

// Sum of the three channel differences below 40. A jpeg blue of (2, 0, 250) against (0, 0, 255)
// scores 7 and passes.
bool near(const QColor& a, const QColor& b) { return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 40; }

}  // namespace

// Qt Test runs each private slot as a test. A _data slot supplies the rows for the slot of the
// same name, initTestCase runs once first, and cleanup runs after each test.
class TestPictureLoader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void goodFiles_data();
    void goodFiles();
    void badInputs_data();
    void badInputs();
    void emptyPathRemovesPicture();
    void decodeKeepsTheFormatOfTheExtension_data();
    void decodeKeepsTheFormatOfTheExtension();
    void fuzzSeedsDecode();
    void shortPaletteDrawsSafely();
    void hostileDrawingsShowInTime_data();
    void hostileDrawingsShowInTime();
    void largePartArrivesWhole_data();
    void largePartArrivesWhole();

private:
    // Shared by all tests of the run; files written there stay until the object is destroyed.
    QTemporaryDir dir_;
    // Set by each test that drives the window and dropped in cleanup, so no program outlives its
    // test.
    std::unique_ptr<TestProgram> program_;
};

void TestPictureLoader::initTestCase()
{
    QVERIFY(dir_.isValid());
    // Points picture reading at the real reader program before any test starts one.
    pictureloader::PictureReading::useReaderForTesting(realPictureReader());
    // Tells the registry how to build the own-picture window, so Show(FormQuorBilder) can return
    // one.
    ui::Registry::instance().registerFactory(forms::FormQuorBilder,
                                             [] { return new auxiliary::FormQuorBilder(); });
}

void TestPictureLoader::cleanup() { program_.reset(); }

void TestPictureLoader::goodFiles_data()
{
    QTest::addColumn<QString>("name");  // the file written, in the test folder
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("path");  // the path given, "" for the file's own
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QColor>("left");
    QTest::addColumn<QColor>("right");

    const QColor blue(0, 0, 255), yellow(255, 255, 0);
    const QImage img = sample();
    // The palette conversion gives the 8-bit bmp row its source.
    QImage indexed = img.convertToFormat(QImage::Format_Indexed8);
    QTest::addRow("bmp, 24 bits") << "a.bmp" << encoded(img, "bmp") << "" << QSizeF(40, 30) << blue << yellow;
    QTest::addRow("bmp, 8 bits") << "b.bmp" << encoded(indexed, "bmp") << "" << QSizeF(40, 30) << blue << yellow;
    QTest::addRow("bmp, run-length coded") << "c.bmp" << bmpRle8(true) << "" << QSizeF(4, 2) << blue << yellow;
    // Same bytes as the 24-bit bmp; only the extension differs.
    QTest::addRow("dib") << "d.dib" << encoded(img, "bmp") << "" << QSizeF(40, 30) << blue << yellow;
    QTest::addRow("jpg") << "e.jpg" << encoded(img, "jpg") << "" << QSizeF(40, 30) << blue << yellow;
    QTest::addRow("jpeg") << "f.jpeg" << encoded(img, "jpg") << "" << QSizeF(40, 30) << blue << yellow;
    QTest::addRow("png") << "g.png" << encoded(img, "png") << "" << QSizeF(40, 30) << blue << yellow;
    QTest::addRow("ico") << "h.ico" << encoded(sample({32, 32}), "ico") << "" << QSizeF(32, 32) << blue << yellow;
    QTest::addRow("upper-case extension") << "I.PNG" << encoded(img, "png") << "" << QSizeF(40, 30) << blue << yellow;
    // The wmf row's size is its size in inches at 96 pixels an inch. Its colours come from the
    // same 200 x 100 rendering at the points the test samples, so it is checked against its own
    // drawing.
    const QSizeF inches = backgrounds::builtInPicture(24).sizeInInches();
    const QImage drawn = backgrounds::builtInPicture(24).render(QSize(200, 100));
    QTest::addRow("wmf") << "j.wmf" << backgrounds::builtIn(24) << "" << inches * 96.0
                         << drawn.pixelColor(60, 50) << drawn.pixelColor(140, 50);
    QTest::addRow("backslashes") << "k.png" << encoded(img, "png") << "backslashes" << QSizeF(40, 30) << blue << yellow;
    QTest::addRow("symbolic link") << "l.png" << encoded(img, "png") << "link" << QSizeF(40, 30) << blue << yellow;
    QTest::addRow("relative path") << "m.png" << encoded(img, "png") << "relative" << QSizeF(40, 30) << blue << yellow;
}

void TestPictureLoader::goodFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QFETCH(QString, path);
    QFETCH(QSizeF, size);
    QFETCH(QColor, left);
    QFETCH(QColor, right);
    const QDir dir(dir_.path());
    QString file = dir.filePath(name);
    QVERIFY(write(file, data));
    // The path column turns the written file into the path given: slashes become backslashes, a
    // link named verweis.png points to the file, or the bare name is used with the folder made
    // current.
    if (path == QLatin1String("backslashes")) {
        file.replace(u'/', u'\\');
    } else if (path == QLatin1String("link")) {
        QVERIFY(QFile::link(file, dir.filePath(QStringLiteral("verweis.png"))));
        file = dir.filePath(QStringLiteral("verweis.png"));
    } else if (path == QLatin1String("relative")) {
        QVERIFY(QDir::setCurrent(dir.path()));
        file = name;
    }
    // The reader's decoding, in this process.
    const auto decoded = pictureloader::decodePicture(data, QFileInfo(name).suffix());
    // Decoding goes by the name's suffix, so "I.PNG" is read with the suffix "PNG".
    QCOMPARE(decoded.error, PictureError::None);
    QVERIFY(decoded.picture);
    QCOMPARE(decoded.picture->logicalSize(96), size);
    QImage img = rendered(decoded.picture, {200, 100});
    QVERIFY2(near(img.pixelColor(60, 50), left), qPrintable(img.pixelColor(60, 50).name()));
    QVERIFY2(near(img.pixelColor(140, 50), right), qPrintable(img.pixelColor(140, 50).name()));
    // Decoding must leave Qt's process-wide image allocation limit at the loader's value.
    QCOMPARE(QImageReader::allocationLimit(), pictureloader::kImageAllocationLimitMB);

    // The path as the program takes it, and the reader.
    const auto loaded = readWithReader(file);
    // Back to the root folder at once, so the relative row resolves only where the test set the
    // folder.
    QDir::setCurrent(QDir::rootPath());
    QCOMPARE(loaded.error, PictureError::None);
    QVERIFY(loaded.picture);
    QCOMPARE(loaded.picture->logicalSize(96), size);
    img = rendered(loaded.picture, {200, 100});
    QVERIFY2(near(img.pixelColor(60, 50), left), qPrintable(img.pixelColor(60, 50).name()));
    QVERIFY2(near(img.pixelColor(140, 50), right), qPrintable(img.pixelColor(140, 50).name()));

    // Through the window: the main window shows it, and the window answers meanwhile.
    program_ = std::make_unique<TestProgram>();
    ScriptedDialogs dialogs;
    auto* w = qobject_cast<auxiliary::FormQuorBilder*>(ui::Registry::instance().Show(forms::FormQuorBilder));
    QVERIFY(w);
    settle(program_->main());
    // A relative path counts from the folder as it was at the click.
    QDir::setCurrent(dir.path());
    const OwnPictureRun run =
        runOwnPicture(w, dialogs, file, kNoticeWithinMs, [] { QDir::setCurrent(QDir::rootPath()); });
    qInfo().noquote() << run.report();
    // Exactly two dialogs: the prompt, then the notice, which badInputs checks by its text.
    QVERIFY2(dialogs.shown.size() == 2, qPrintable(run.report()));
    QVERIFY2(run.read && run.error == PictureError::None, qPrintable(run.report()));
    // The time limits for the window staying busy and blocked come from the test helpers.
    QVERIFY2(run.busyMs < kLongestBusyMs, qPrintable(run.report()));
    QVERIFY2(run.blockedMs < kLongestBlockedMs, qPrintable(run.report()));
    // The main window must end up with a picture of the same size and colours as the direct reads.
    QVERIFY2(program_->main()->Picture(), qPrintable(run.report()));
    QCOMPARE(program_->main()->Picture()->logicalSize(96), size);
    img = rendered(program_->main()->Picture(), {200, 100});
    QVERIFY2(near(img.pixelColor(60, 50), left), qPrintable(img.pixelColor(60, 50).name()));
    QVERIFY2(near(img.pixelColor(140, 50), right), qPrintable(img.pixelColor(140, 50).name()));
}

void TestPictureLoader::badInputs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<PictureError>("error");
    const struct {
        const char* kind;
        PictureError error;
    } rows[] = {
        {"missing", PictureError::NotFound},
        {"missing, backslashes", PictureError::NotFound},
        {"fifo, backslashes", PictureError::NotRegularFile},
        {"png named .txt, backslashes", PictureError::UnknownFormat},
        {"missing folder", PictureError::NotFound},
        {"dangling symlink", PictureError::NotFound},
        {"directory", PictureError::NotRegularFile},
        {"fifo", PictureError::NotRegularFile},
        {"/dev/zero", PictureError::NotRegularFile},
        {"/dev/null", PictureError::NotRegularFile},
        {"symlink to /dev/zero", PictureError::NotRegularFile},
        {"symlink to fifo", PictureError::NotRegularFile},
        {"fifo named with the backslashes", PictureError::NotRegularFile},
        {"64 MiB and one byte", PictureError::TooLarge},
        {"empty", PictureError::Empty},
        {"truncated png", PictureError::Incomplete},
        {"png without its end", PictureError::Incomplete},
        {"truncated jpeg", PictureError::Incomplete},
        {"jpeg without its end", PictureError::Incomplete},
        {"truncated bmp", PictureError::Incomplete},
        {"run-length bmp without its end", PictureError::Incomplete},
        {"truncated ico", PictureError::Incomplete},
        {"truncated wmf", PictureError::Corrupt},
        {"corrupt wmf", PictureError::Corrupt},
        {"wmf with a wrong checksum", PictureError::Corrupt},
        {"random bytes as jpeg", PictureError::Corrupt},
        {"jpeg of 101 scans", PictureError::Corrupt},
        {"bmp claiming 100000 x 100000", PictureError::Corrupt},  // Qt's reader refuses its header
        {"png claiming 100000 x 100000", PictureError::TooManyPixels},
        {"png claiming 8000 x 8000", PictureError::TooManyPixels},
        {"bmp claiming 30000 x 1", PictureError::TooManyPixels},
        {"wmf of 300 inches", PictureError::TooManyPixels},
        {"png named .txt", PictureError::UnknownFormat},
        {"png without extension", PictureError::UnknownFormat},
        {"png named .bmp", PictureError::Corrupt},
        {"jpeg named .png", PictureError::Corrupt},
        {"bmp named .wmf", PictureError::Corrupt},
    };
    for (const auto& r : rows)
        QTest::addRow("%s", r.kind) << QString::fromLatin1(r.kind) << r.error;
}

// Each fails at once, for its own reason, and the window leaves the main window's picture as
// it was and shows the one notice.
void TestPictureLoader::badInputs()
{
    QFETCH(QString, kind);
    QFETCH(PictureError, error);
    // Each row gets its own folder, removed when the row ends, so names such as rohr.png never
    // clash between rows.
    QTemporaryDir tmp;
    const QString path = badInput(kind, QDir(tmp.path()));
    QVERIFY(!path.isEmpty());

    QElapsedTimer clock;
    // The clock covers the whole read, including starting the reader process.
    clock.start();
    const auto loaded = readWithReader(path);
    // A reader built with the sanitisers starts several times slower.
    QVERIFY2(clock.elapsed() < (pictureloader::kSanitizedBuild ? 2000 : 1000), qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(loaded.error, error);
    QVERIFY(!loaded.ok());
    QVERIFY(!loaded.picture);

    program_ = std::make_unique<TestProgram>();
    ScriptedDialogs dialogs;
    auto* w = qobject_cast<auxiliary::FormQuorBilder*>(ui::Registry::instance().Show(forms::FormQuorBilder));
    QVERIFY(w);
    // The main window starts with a picture. The picture is taken before the run and compared
    // after it, so a failed load must not touch it.
    const pictures::Picture before = program_->main()->Picture();
    QVERIFY(before);
    const OwnPictureRun run = runOwnPicture(w, dialogs, path, kNoticeWithinMs);
    QVERIFY2(dialogs.shown.size() == 2, qPrintable(run.report()));
    QCOMPARE(program_->main()->Picture(), before);
    // The second dialog must carry the window's own-picture message.
    QCOMPARE(dialogs.shown[1].text, auxiliary::FormQuorBilder::OwnPictureMessage());
}

// The empty answer starts no reader: the picture goes, and the notice follows at once. A blank
// is a path like any other, to no file.
void TestPictureLoader::emptyPathRemovesPicture()
{
    program_ = std::make_unique<TestProgram>();
    ScriptedDialogs dialogs;
    // Scripts the prompt's answer as an empty string.
    dialogs.inputs << QString();
    auto* w = qobject_cast<auxiliary::FormQuorBilder*>(ui::Registry::instance().Show(forms::FormQuorBilder));
    QVERIFY(w);
    w->cmdEigenesBild_Click();
    // Right after the click, no child process may be running.
    QVERIFY(runningChildren().isEmpty());
    QCOMPARE(dialogs.shown.size(), size_t(2));
    QVERIFY(!program_->main()->Picture());
    // A single space gets no special handling and is looked up like any other path.
    QCOMPARE(readWithReader(QStringLiteral(" ")).error, PictureError::NotFound);
}

void TestPictureLoader::decodeKeepsTheFormatOfTheExtension_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<PictureError>("error");
    const QByteArray png = encoded(sample(), "png");
    QTest::addRow("png as png") << png << "png" << PictureError::None;
    QTest::addRow("png as PNG") << png << "PNG" << PictureError::None;
    // The format follows the extension, not the content, so png bytes read as jpg are Corrupt.
    QTest::addRow("png as jpg") << png << "jpg" << PictureError::Corrupt;
    QTest::addRow("png as gif") << png << "gif" << PictureError::UnknownFormat;
    QTest::addRow("png as svg") << png << "svg" << PictureError::UnknownFormat;
    QTest::addRow("nothing as png") << QByteArray() << "png" << PictureError::Empty;
    QTest::addRow("one byte as bmp") << QByteArray("B") << "bmp" << PictureError::Corrupt;
    QTest::addRow("bmp header only") << bmpHeaderOnly(10, 10) << "bmp" << PictureError::Incomplete;
    // Offset 22 is the height field: the 14-byte file header, then the 4-byte header size and the
    // 4-byte width, laid out as in bmpHeaderOnly. A height of -30 marks rows stored top down,
    // which must still decode.
    QTest::addRow("negative height, top down") << encoded(sample(), "bmp").replace(22, 4, le32(-30)) << "bmp"
                                               << PictureError::None;
}

void TestPictureLoader::decodeKeepsTheFormatOfTheExtension()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, extension);
    QFETCH(PictureError, error);
    const auto decoded = pictureloader::decodePicture(data, extension);
    QCOMPARE(decoded.error, error);
    // A picture is present exactly when no error is reported.
    QCOMPARE(bool(decoded.picture), error == PictureError::None);
}

// The fuzzer starts from files that decode: a first byte for the extension, then the file.
void TestPictureLoader::fuzzSeedsDecode()
{
    const QDir seeds(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../fuzz/corpus/picture"));
    const QStringList names = seeds.entryList(QDir::Files);
    QVERIFY(names.size() >= 5);
    QSet<QString> extensions;
    for (const QString& name : names) {
        QFile f(seeds.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        const QString extension = QFileInfo(name).suffix();
        static const QStringList byFirstByte{"bmp", "jpg", "png", "ico", "wmf"};
        // The first byte modulo 5 names the format: a first byte of 7 gives index 2, "png", and 10
        // gives "bmp".
        QCOMPARE(byFirstByte.at(quint8(data.at(0)) % 5), extension);
        QVERIFY2(pictureloader::decodePicture(data.mid(1), extension).ok(), qPrintable(name));
        extensions << extension;
    }
    // The seeds must cover all five formats.
    QCOMPARE(extensions.size(), 5);
}

QTEST_MAIN(TestPictureLoader)
// An 8-bit bmp whose palette holds two colours while its pixels use index 200: drawing it must
// not read past the palette (found by fuzzing). Indices without a colour draw black.
void TestPictureLoader::shortPaletteDrawsSafely()
{
    // Four 8-bit pixels make four bytes a row, already a multiple of four, so rows need no
    // padding.
    const int w = 4, h = 3, palette = 2, rowBytes = 4;
    QByteArray bmp;
    QBuffer out(&bmp);
    out.open(QIODevice::WriteOnly);
    auto u16 = [&](quint16 v) { v = qToLittleEndian(v); out.write(reinterpret_cast<const char*>(&v), 2); };
    auto u32 = [&](quint32 v) { v = qToLittleEndian(v); out.write(reinterpret_cast<const char*>(&v), 4); };
    // Pixels start after the two headers and the two-entry palette: 14 + 40 + 8 = 62.
    const quint32 offset = 14 + 40 + 4 * palette;
    out.write("BM", 2);
    u32(offset + rowBytes * h);
    u32(0);
    u32(offset);
    u32(40);
    u32(w);
    u32(h);
    u16(1);
    u16(8);
    u32(0);  // no compression
    u32(rowBytes * h);
    u32(2835);
    u32(2835);
    // The colour count of 2 limits the palette to the two entries below.
    u32(palette);
    u32(0);
    u32(0xffffffff);  // white
    u32(0xff00ff00);  // green
    for (int y = 0; y < h; ++y)
        out.write(QByteArray(rowBytes, char(y == 0 ? 1 : 200)));
    out.close();

    const auto decoded = pictureloader::decodePicture(bmp, QStringLiteral("bmp"));
    QVERIFY(decoded.ok());
    QImage drawn(w, h, QImage::Format_ARGB32);
    // A red ground shows any pixel the picture leaves undrawn.
    drawn.fill(Qt::red);
    QPainter painter(&drawn);
    decoded.picture->render(painter, QRectF(0, 0, w, h));
    painter.end();
    QCOMPARE(QColor(drawn.pixel(0, h - 1)), QColor(0, 255, 0));  // bottom-up: the first row is the last
    QCOMPARE(QColor(drawn.pixel(0, 0)), QColor(Qt::black));

    // The run-length file the fuzzer found: every pixel drawn comes from the palette or is black.
    QFile seed(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../fuzz/corpus/picture/short-palette-rle8.bmp"));
    QVERIFY(seed.open(QIODevice::ReadOnly));
    // The first byte of a seed names its format, as in fuzzSeedsDecode, so it is dropped before
    // decoding.
    const auto rle = pictureloader::decodePicture(seed.readAll().mid(1), QStringLiteral("bmp"));
    QVERIFY(rle.ok());
    const QSize size = rle.picture->logicalSize(96).toSize();
    QImage rleDrawn(size, QImage::Format_ARGB32);
    rleDrawn.fill(Qt::red);
    QPainter rlePainter(&rleDrawn);
    rle.picture->render(rlePainter, QRectF(QPointF(0, 0), size));
    rlePainter.end();
    // Red is allowed too, since it marks pixels the render left untouched.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QColor c(rleDrawn.pixel(x, y));
            QVERIFY2(c == QColor(Qt::black) || c == QColor(Qt::white) || c == QColor(0, 0, 255) || c == QColor(Qt::red),
                     qPrintable(c.name()));
        }
}

#include "tst_pictureloader.moc"

void TestPictureLoader::hostileDrawingsShowInTime_data()
{
    QTest::addColumn<QString>("seed");
    QTest::newRow("text turned under a squeezed window") << "text-squeezed-window.wmf";
    QTest::newRow("text found by fuzzing") << "text-crash-regression.wmf";
    QTest::newRow("polygons zigzagging across") << "zigzag-fill.wmf";
}

// Drawings that crashed the font engine or took minutes to fill, chosen as the own picture
// and shown by the main window.
void TestPictureLoader::hostileDrawingsShowInTime()
{
    QFETCH(QString, seed);
    QFile f(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../fuzz/corpus/picture/") + seed);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString file = QDir(dir_.path()).filePath(QStringLiteral("eigenes.wmf"));
    // The first byte is dropped, as with every seed, so only the drawing itself is written.
    QVERIFY(write(file, f.readAll().mid(1)));
    program_ = std::make_unique<TestProgram>();
    ScriptedDialogs dialogs;
    auto* w = qobject_cast<auxiliary::FormQuorBilder*>(ui::Registry::instance().Show(forms::FormQuorBilder));
    QVERIFY(w);
    QElapsedTimer timer;
    timer.start();
    const OwnPictureRun run = runOwnPicture(w, dialogs, file, kNoticeWithinMs);
    QVERIFY2(dialogs.shown.size() == 2, qPrintable(run.report()));
    QVERIFY2(run.read && run.error == PictureError::None, qPrintable(run.report()));
    QVERIFY(program_->main()->Picture());
    // Each resize followed by a grab of the workspace's viewport draws the picture at a tiny, a
    // middle and a large size. Every grab must return an image.
    for (const QSize& size : {QSize(48, 32), QSize(640, 480), QSize(1000, 700)}) {
        program_->main()->resize(size);
        QVERIFY(!testsupport::workspace(program_->main())->viewport()->grab().isNull());
    }
    // About a second, with room for a busy machine and the sanitisers.
    QVERIFY2(timer.elapsed() < 2500, qPrintable(QString::number(timer.elapsed())));
}

void TestPictureLoader::largePartArrivesWhole_data()
{
    QTest::addColumn<QSize>("screenSize");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QRect>("part");  // of the picture, in its logical pixels
    // At ratio 1 the part is the screen's 2560 x 1600 centred on the 2600 x 1700 picture: (2600 -
    // 2560) / 2 = 20 and (1700 - 1600) / 2 = 50.
    QTest::addRow("one device pixel a pixel") << QSize(2560, 1600) << 1.0 << QRect(20, 50, 2560, 1600);
    // At ratio 2 the logical screen is 1280 x 800, centred at (2600 - 1280) / 2 = 660 and (1700 -
    // 800) / 2 = 450.
    QTest::addRow("two device pixels a pixel") << QSize(1280, 800) << 2.0 << QRect(660, 450, 1280, 800);
}

// A large screen asks for a part of many megabytes, which comes through the pipe in many
// pieces: every pixel stands where it belongs.
void TestPictureLoader::largePartArrivesWhole()
{
    QFETCH(QSize, screenSize);
    QFETCH(qreal, ratio);
    QFETCH(QRect, part);
    // A bitmap a little larger than the screen: quick to decode even on a loaded machine, and
    // its part still takes 16 MiB.
    const QSize size(2600, 1700);
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256 + 16 * (y / 256)) % 256));
    const QString file = QDir(dir_.path()).filePath(QStringLiteral("gross.bmp"));
    QVERIFY(img.save(file));
    const pictures::Screen screen {screenSize, ratio, 96.0};
    const auto loaded = readWithReader(file, screen);
    QCOMPARE(loaded.error, PictureError::None);
    // At 96 dpi the logical size equals the bitmap's pixel size.
    QCOMPARE(loaded.picture->logicalSize(96), QSizeF(size));
    // Drawn where the workspace draws it on such a screen: the picture's middle.
    QCOMPARE(pictures::screenPart(QSizeF(size), screen.size), part);
    QImage shown(pictures::devicePixels(screen.size, ratio), QImage::Format_RGB32);
    shown.setDevicePixelRatio(ratio);
    shown.fill(Qt::black);
    QPainter painter(&shown);
    // Drawn at minus the part's corner, the part's top left lands at the image's origin and the
    // rest of the picture falls outside.
    loaded.picture->render(painter, QRectF(QPointF(-part.x(), -part.y()), QSizeF(size)));
    painter.end();
    // The same part as the reader makes it, made here.
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // decodePart is run in this process on the same bytes and screen, as the reference for what
    // came through the pipe.
    const pictureloader::PartLoad reference = pictureloader::decodePart(f.readAll(), QStringLiteral("bmp"), screen);
    QCOMPARE(reference.error, PictureError::None);
    QCOMPARE(reference.part, part);
    const QString difference = firstDifference(shown, reference.image);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // At ratio 1 device pixels are the picture's own pixels, so the shown image must equal a plain
    // copy of the part. The spot checks cover the two corners, the middle and one other point.
    if (ratio == 1.0) {
        QVERIFY(firstDifference(shown, img.copy(part)).isEmpty());
        for (const QPoint& at : {QPoint(0, 0), QPoint(2559, 1599), QPoint(1280, 800), QPoint(1500, 77)})
            QCOMPARE(shown.pixel(at), img.pixel(at + part.topLeft()));
    }
}
