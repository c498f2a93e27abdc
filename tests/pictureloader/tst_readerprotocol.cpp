// The reader's reply header and its arguments: the program accepts exactly what it asked for,
// and the reader exactly what the program sends. Each row of a refusal breaks one thing in
// an otherwise good header or request.
#include "pictureloader/readerprotocol.h"

#include <QtEndian>
#include <QtTest>

#include <bit>
#include <cmath>
#include <limits>

using pictureloader::Reply;
using pictures::Screen;

// Lets Screen serve as a QTest data column.
Q_DECLARE_METATYPE(pictures::Screen)

namespace {

// Size 1280 × 1024, ratio 1 and 96 dpi; the good argument list further down spells out the same
// screen.
const Screen kScreen{{1280, 1024}, 1.0, 96.0};

// A good header for a picture of size on screen, as the reader writes it.
QByteArray headerFor(const QSizeF& size, const Screen& screen)
{
    // Fills in what the reader would load, with the part from screenPart and an image of that
    // part's device pixels, and serializes it through the same replyHeader the reader uses.
    pictureloader::PartLoad part;
    part.size = size;
    part.part = pictures::screenPart(size, screen.size);
    part.image = QImage(pictures::devicePixels(part.part.size(), screen.devicePixelRatio), QImage::Format_ARGB32);
    return pictureloader::replyHeader(part);
}

// Overwrites four bytes at a byte offset, little-endian, to break one field of a good header.
void putInt(QByteArray& h, int at, qint32 v) { qToLittleEndian(quint32(v), h.data() + at); }
// Writes the double's bit pattern as eight little-endian bytes, so NaN and infinity go in exactly
// as given.
void putReal(QByteArray& h, int at, double v) { qToLittleEndian(std::bit_cast<quint64>(v), h.data() + at); }

// The largest own size a header may give on screen.
double largest(const Screen& screen) { return pictureloader::kMaxPictureSide * qMax(1.0, screen.logicalDpi / 96.0); }

}  // namespace

class TestReaderProtocol : public QObject {
    Q_OBJECT
private slots:
    void acceptedHeaders_data();
    void acceptedHeaders();
    void refusedHeaders_data();
    void refusedHeaders();
    void argumentsRoundTrip_data();
    void argumentsRoundTrip();
    void refusedArguments_data();
    void refusedArguments();
};

void TestReaderProtocol::acceptedHeaders_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<Screen>("screen");
    QTest::newRow("smaller than the screen") << QSizeF(300, 200) << kScreen;
    QTest::newRow("larger than the screen") << QSizeF(5400, 4000) << kScreen;
    QTest::newRow("a fraction of a pixel") << QSizeF(300.5, 200.25) << kScreen;
    QTest::newRow("at the bound") << QSizeF(largest(kScreen), largest(kScreen)) << kScreen;
    const Screen dense{{800, 600}, 2.0, 192.0};
    // At 192 dpi, largest doubles kMaxPictureSide, so this width would be refused on a 96 dpi
    // screen.
    QTest::newRow("past 96 dpi's bound at 192 dpi") << QSizeF(largest(dense), 30000) << dense;
    QTest::newRow("a fractional ratio") << QSizeF(999, 777) << Screen{{640, 480}, 1.25, 120.0};
}

// What the reader writes for a picture is read back as it was written.
void TestReaderProtocol::acceptedHeaders()
{
    QFETCH(QSizeF, size);
    QFETCH(Screen, screen);
    Reply reply;
    // The screen is passed so the reader can work out the expected part and pixel size itself;
    // every field must equal what screenPart and devicePixels give.
    QVERIFY(pictureloader::readReplyHeader(headerFor(size, screen), screen, &reply));
    QCOMPARE(reply.size, size);
    QCOMPARE(reply.part, pictures::screenPart(size, screen.size));
    QCOMPARE(reply.pixels, pictures::devicePixels(reply.part.size(), screen.devicePixelRatio));
    // The product is taken in qsizetype, widened before the multiply, at four bytes a pixel.
    QCOMPARE(reply.pixelBytes(), qsizetype(reply.pixels.width()) * reply.pixels.height() * 4);
}

void TestReaderProtocol::refusedHeaders_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<Screen>("screen");
    const QSizeF size(5400, 4000);
    const QByteArray good = headerFor(size, kScreen);
    const QRect part = pictures::screenPart(size, kScreen.size);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Copies the good header and applies one change, so each row breaks only one field.
    const auto with = [&](auto change) {
        QByteArray h = good;
        change(h);
        return h;
    };
    // The rows assume a 48-byte header: offset 0 holds the magic, 4 the version, 8 and 16 the
    // width and height as doubles, and 24, 32, 36, 40 and 44 the part's x, width and height and
    // the pixel width and height.
    QTest::newRow("a byte short") << good.left(47) << kScreen;
    QTest::newRow("a byte over") << good + '\0' << kScreen;
    QTest::newRow("another magic") << with([](QByteArray& h) { h[0] = 'X'; }) << kScreen;
    QTest::newRow("another version") << with([](QByteArray& h) { putInt(h, 4, 2); }) << kScreen;
    QTest::newRow("no width") << with([](QByteArray& h) { putReal(h, 8, 0); }) << kScreen;
    QTest::newRow("a negative height") << with([](QByteArray& h) { putReal(h, 16, -4000); }) << kScreen;
    QTest::newRow("a width of NaN") << with([&](QByteArray& h) { putReal(h, 8, nan); }) << kScreen;
    QTest::newRow("an infinite height") << with([&](QByteArray& h) { putReal(h, 16, inf); }) << kScreen;
    // The rest of the header as it would be for that size: only the size's bound refuses it.
    const QSizeF wider(std::nextafter(largest(kScreen), inf), 4000);
    // nextafter gives the smallest double above the bound, so a width just one step past it is
    // still refused.
    QTest::newRow("wider than the bound") << headerFor(wider, kScreen) << kScreen;
    QTest::newRow("higher than the bound") << headerFor(QSizeF(4000, largest(kScreen) + 1), kScreen) << kScreen;
    QTest::newRow("a billion pixels high") << headerFor(QSizeF(4000, 1e9), kScreen) << kScreen;
    QTest::newRow("the part moved") << with([&](QByteArray& h) { putInt(h, 24, part.x() + 1); }) << kScreen;
    QTest::newRow("the part higher") << with([&](QByteArray& h) { putInt(h, 36, part.height() + 1); }) << kScreen;
    // x and width are both near the qint32 maximum, so their sum leaves the range.
    QTest::newRow("the part past the largest number") << with([&](QByteArray& h) {
        putInt(h, 24, std::numeric_limits<qint32>::max() - 10);
        putInt(h, 32, std::numeric_limits<qint32>::max() - 10);
    }) << kScreen;
    QTest::newRow("the part negative") << with([&](QByteArray& h) { putInt(h, 32, -part.width()); }) << kScreen;
    QTest::newRow("a pixel more a row") << with([&](QByteArray& h) { putInt(h, 40, part.width() + 1); }) << kScreen;
    QTest::newRow("a row less") << with([&](QByteArray& h) { putInt(h, 44, part.height() - 1); }) << kScreen;
    QTest::newRow("no pixels") << with([&](QByteArray& h) {
        putInt(h, 40, 0);
        putInt(h, 44, 0);
    }) << kScreen;
    // The whole picture's size instead of the part's 1280 × 1024, so the pixels no longer match
    // the part.
    QTest::newRow("the whole picture's pixels") << with([&](QByteArray& h) {
        putInt(h, 40, 5400);
        putInt(h, 44, 4000);
    }) << kScreen;
    // A ratio so small that the part takes no device pixel: nothing to read is no reply.
    const Screen vanishing{{64, 48}, 1e-9, 96.0};
    // At a ratio of 1e-9 devicePixels rounds the part to no pixels at all.
    QTest::newRow("no pixels at a vanishing ratio") << headerFor(QSizeF(300, 200), vanishing) << vanishing;
}

// A header that promises anything but the part the program asked for is refused, and leaves
// the reply as it was.
void TestReaderProtocol::refusedHeaders()
{
    QFETCH(QByteArray, header);
    QFETCH(Screen, screen);
    // Values no header would give, so any write on a refused read shows.
    Reply reply{QSizeF(1, 2), QRect(3, 4, 5, 6), QSize(7, 8)};
    QVERIFY(!pictureloader::readReplyHeader(header, screen, &reply));
    QCOMPARE(reply.size, QSizeF(1, 2));
    QCOMPARE(reply.part, QRect(3, 4, 5, 6));
    QCOMPARE(reply.pixels, QSize(7, 8));
}

void TestReaderProtocol::argumentsRoundTrip_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<Screen>("screen");
    QTest::newRow("an ordinary screen") << "png" << kScreen;
    QTest::newRow("a fractional ratio and dpi") << "JPG" << Screen{{1707, 1067}, 1.5, 144.0};
    // A third has no exact decimal form, so only a text form that rounds back to the same bits
    // passes.
    QTest::newRow("a ratio that is no short decimal") << "wmf" << Screen{{1, 1}, 1.0 / 3.0, 96.0 * 7 / 3};
    // Each value sits at a bound, and one step past it is refused in refusedArguments.
    QTest::newRow("the largest screen") << "bmp" << Screen{{32767, 32767}, 16.0, 1000.0};
}

// The reader gets exactly the request the program made, to the last bit of its numbers.
void TestReaderProtocol::argumentsRoundTrip()
{
    QFETCH(QString, extension);
    QFETCH(Screen, screen);
    QString gotExtension;
    Screen got;
    QVERIFY(pictureloader::parseReaderArguments(pictureloader::readerArguments(extension, screen), &gotExtension, &got));
    QCOMPARE(gotExtension, extension);
    QCOMPARE(got.size, screen.size);
    // Bit patterns are compared, not values, so even the smallest rounding in the text form fails.
    QCOMPARE(std::bit_cast<quint64>(double(got.devicePixelRatio)), std::bit_cast<quint64>(double(screen.devicePixelRatio)));
    QCOMPARE(std::bit_cast<quint64>(double(got.logicalDpi)), std::bit_cast<quint64>(double(screen.logicalDpi)));
}

void TestReaderProtocol::refusedArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Order: extension, width, height, ratio, dpi, as readerArguments writes them.
    const QStringList good{"png", "1280", "1024", "1", "96"};
    // Replaces one argument of the good list, so each row breaks only one thing.
    const auto with = [&](int i, const QString& value) {
        QStringList a = good;
        a[i] = value;
        return a;
    };
    QTest::newRow("one too few") << good.mid(0, 4);
    QTest::newRow("one too many") << good + QStringList{"96"};
    QTest::newRow("no extension") << with(0, "");
    QTest::newRow("a format not read") << with(0, "gif");
    QTest::newRow("no width") << with(1, "0");
    QTest::newRow("a negative width") << with(1, "-1280");
    QTest::newRow("a width past the bound") << with(1, "32768");
    QTest::newRow("a width with a leading zero") << with(1, "01280");
    QTest::newRow("a width with a sign") << with(1, "+1280");
    QTest::newRow("a width with a blank") << with(1, " 1280");
    QTest::newRow("a width in hex") << with(1, "0x500");
    QTest::newRow("a height past the bound") << with(2, "99999999999");
    QTest::newRow("a fractional height") << with(2, "1024.0");
    QTest::newRow("no ratio") << with(3, "0");
    QTest::newRow("a negative ratio") << with(3, "-1");
    QTest::newRow("a ratio past the bound") << with(3, "16.000001");
    QTest::newRow("a ratio of NaN") << with(3, "nan");
    QTest::newRow("an infinite ratio") << with(3, "inf");
    QTest::newRow("a ratio that is no number") << with(3, "1x");
    // Only the form the program writes, here "1", is accepted, so "1.0" and "1e0" fail though they
    // equal it.
    QTest::newRow("a ratio not as the program writes it") << with(3, "1.0");
    QTest::newRow("a ratio in another notation") << with(3, "1e0");
    QTest::newRow("no dpi") << with(4, "0");
    QTest::newRow("a dpi past the bound") << with(4, "1000.5");
    QTest::newRow("a dpi of NaN") << with(4, "NaN");
    QTest::newRow("a dpi with a blank") << with(4, "96 ");
}

// Anything but a request the program makes of a sane screen is refused, and leaves what it
// would have filled in as it was.
void TestReaderProtocol::refusedArguments()
{
    QFETCH(QStringList, arguments);
    // A sentinel value, kept apart from anything the parser could fill in.
    QString extension = QStringLiteral("vorher");
    Screen screen{{5, 6}, 2.0, 72.0};
    QVERIFY(!pictureloader::parseReaderArguments(arguments, &extension, &screen));
    QCOMPARE(extension, QStringLiteral("vorher"));
    QCOMPARE(screen.size, QSize(5, 6));
    QCOMPARE(screen.devicePixelRatio, 2.0);
    QCOMPARE(screen.logicalDpi, 72.0);
}

// QTEST_MAIN builds main, which runs each slot once per row of its _data slot.
QTEST_MAIN(TestReaderProtocol)
#include "tst_readerprotocol.moc"
