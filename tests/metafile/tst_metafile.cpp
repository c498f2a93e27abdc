// Reader, player and writer of placeable metafiles.
#include "metafile/drawing.h"
#include "metafile/writer.h"
#include "pictures/picture.h"
#include "worstdrawings.h"

#include <QPainter>
#include <QtTest>

#include <functional>

using metafile::Metafile;
using metafile::Drawing;
using metafile::Writer;

// Registers the callback type with Qt's meta-type system, so that QTest data columns can hold a
// drawing step and QFETCH can take it back out.
Q_DECLARE_METATYPE(std::function<void(Writer&)>)

namespace {

using Draw = std::function<void(Writer&)>;

// Runs draw against a fresh Writer and returns what finish() gives. With the defaults, the picture
// is a one-inch square of 100 units. A writer that has gone wrong gives an empty result, as
// writerRefusesValuesOutside16Bits shows, which is why plays() checks that the file is not empty.
QByteArray drawing(const Draw& draw, const QRect& box = QRect(0, 0, 100, 100), int unitsPerInch = 100)
{
    Writer w(box, unitsPerInch);
    draw(w);
    return w.finish();
}

// Appends the low byte and then the high byte of the low 16 bits, so -1 becomes 0xFF 0xFF and
// 0x1234 becomes 0x34 0x12. Bits above 16 are dropped.
void le16(QByteArray& out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}
// Writes the low 16-bit word first, then the high word, giving four little-endian bytes.
void le32(QByteArray& out, quint32 v)
{
    le16(out, int(v & 0xFFFF));
    le16(out, int(v >> 16));
}

// A record of raw words: its size, function and parameters.
QByteArray record(int function, const QList<int>& params)
{
    QByteArray r;
    // The size is counted in 16-bit words: two for the size itself, one for the function, and one
    // for each parameter. An empty record is therefore 3 words, or 6 bytes, which is why
    // chopped(6) removes exactly the end record.
    le32(r, quint32(3 + params.size()));
    le16(r, function);
    for (int p : params)
        le16(r, p);
    return r;
}

// A whole file around raw records, with correct headers and an end record.
QByteArray rawFile(const QByteArray& records, int objects = 4)
{
    QByteArray out;
    // The first header is 22 bytes: the key, a zero word, the box as left, top, right, bottom,
    // then units per inch. That gives a 100 by 100 box at 100 per inch, then a zero long, then the
    // checksum.
    le32(out, 0x9AC6CDD7u);
    le16(out, 0);
    for (int v : {0, 0, 100, 100, 100})
        le16(out, v);
    le32(out, 0);
    // The checksum is the XOR of the first ten words (bytes 0 to 19), the same sum the header
    // lambda in sizeFromTheHeaderAlone_data recomputes. The "bad checksum" row overwrites it at
    // offset 20.
    int sum = 0;
    for (int i = 0; i < 20; i += 2)
        sum ^= uchar(out[i]) | uchar(out[i + 1]) << 8;
    le16(out, sum);
    // The second header, 9 words or 18 bytes, starts here. That is why firstRecord is 22 + 18 and
    // why the rows patch offset 26 for the version and offset 28 for the size.
    le16(out, 2);
    le16(out, 9);
    le16(out, 0x0300);
    // The file size in words: 9 for this header, the given records, and 3 for the end record
    // appended below. This assumes records has an even byte count, which record() always gives.
    le32(out, quint32(9 + records.size() / 2 + 3));
    // The number of object slots the player may hold. "Select out of range" passes 4 slots and
    // selects index 4; "object table full" passes 0 so that any creation overflows.
    le16(out, objects);
    le32(out, 100);
    le16(out, 0);
    out.append(records);
    // Every file gets a terminating record of function 0 with no parameters.
    out.append(record(0, {}));
    return out;
}

// A device-independent bitmap header and bits, for StretchDIB records.
QList<int> dibWords(int width, int height, int bits, int paletteEntries, int bitsBytes)
{
    // Builds a 40-byte bitmap header from the parameters, then a colour table and bits. The sizes
    // are chosen by each rejectsMalformed row, so that a wrong length or count, not the content,
    // is what gets rejected.
    QByteArray d;
    le32(d, 40);
    le32(d, quint32(width));
    le32(d, quint32(height));
    le16(d, 1);
    le16(d, bits);
    le32(d, 0);
    le32(d, quint32(bitsBytes));
    le32(d, 0);
    le32(d, 0);
    le32(d, quint32(paletteEntries));
    le32(d, 0);
    // paletteEntries four-byte entries and bitsBytes bytes of bits, all filled with 0x40. Only
    // their lengths matter to the rows that use them.
    d.append(QByteArray(paletteEntries * 4 + bitsBytes, '\x40'));
    // Pads to an even length, because records are made of whole 16-bit words.
    if (d.size() % 2)
        d.append('\0');
    QList<int> words;
    // Packs each byte pair little-endian into one word. For example, the leading 40 becomes bytes
    // 0x28, 0x00 and then the word 40 again.
    for (qsizetype i = 0; i < d.size(); i += 2)
        words.append(uchar(d[i]) | uchar(d[i + 1]) << 8);
    return words;
}

QByteArray stretchDib(const QList<int>& dib)
{
    // The eleven parameter words before the bitmap are fixed. The "bitmap header cut short" row
    // repeats them and then gives only two words of bitmap.
    return record(0x0F43, QList<int>{0x0020, 0x00CC, 0, 2, 2, 0, 0, 100, 100, 0, 0} + dib);
}

// Reads the file as a Drawing and renders it into a size by size square. If reading fails, the
// reason is printed, so a failing plays() row shows why its file was not read.
QImage render(const QByteArray& file, int size = 100)
{
    QString why;
    const Drawing p = Drawing::fromData(file, &why);
    if (p.isNull())
        qWarning() << "not read:" << why;
    return p.render(QSize(size, size));
}

// A transparent wanted colour matches only alpha 0. Any other colour needs a fully opaque pixel
// with each channel within 7. So (250, 3, 0, 255) counts as red, but an antialiased edge pixel
// with alpha 254 does not.
bool near(QRgb pixel, const QColor& want)
{
    if (want.alpha() == 0)
        return qAlpha(pixel) == 0;
    return qAlpha(pixel) == 255 && std::abs(qRed(pixel) - want.red()) < 8 &&
           std::abs(qGreen(pixel) - want.green()) < 8 && std::abs(qBlue(pixel) - want.blue()) < 8;
}

void solidBrush(Writer& w, const QColor& c)
{
    // A solid brush with no pen, so fills have no outline that could colour the pixels the rows
    // check. That is two objects and two selections, the four records counted in roundTrip.
    w.selectObject(w.createBrush(c));
    w.selectObject(w.createPen(Writer::NoPen, 0, Qt::black));
}

// A file that holds one of every kind of record the writer makes.
QByteArray everything()
{
    // Calls every writer method at least once. This file is the base that rejectsMalformed_data
    // patches, that survivesEveryPrefixAndFlippedByte cuts and flips, and whose header
    // sizeFromTheHeaderAlone_data edits.
    return drawing([](Writer& w) {
        w.setWindowOrg(QPoint(0, 0));
        w.setWindowExt(QSize(100, 100));
        const int pen = w.createPen(Writer::Dash, 2, Qt::blue);
        w.selectObject(pen);
        w.selectObject(w.createHatchBrush(Writer::Cross, Qt::green));
        w.setBkMode(Writer::Opaque);
        w.setBkColor(Qt::yellow);
        w.setPolyFillMode(Writer::Winding);
        w.saveDC();
        w.rectangle(QRect(5, 5, 20, 20));
        w.roundRect(QRect(30, 5, 20, 20), QSize(6, 6));
        w.ellipse(QRect(55, 5, 20, 20));
        // Restores the state saved above, so the shapes after it are drawn with the state in force
        // at saveDC.
        w.restoreDC(-1);
        w.arc(QRect(5, 30, 20, 20), QPoint(25, 40), QPoint(5, 40));
        w.chord(QRect(30, 30, 20, 20), QPoint(50, 40), QPoint(30, 40));
        w.pie(QRect(55, 30, 20, 20), QPoint(75, 40), QPoint(65, 30));
        w.moveTo(QPoint(0, 0));
        w.lineTo(QPoint(99, 99));
        w.polyline(QPolygon({QPoint(1, 90), QPoint(20, 60), QPoint(40, 90)}));
        w.polygon(QPolygon({QPoint(50, 90), QPoint(60, 60), QPoint(70, 90)}));
        w.polyPolygon({QPolygon({QPoint(80, 60), QPoint(99, 60), QPoint(99, 80)}), QPolygon({QPoint(85, 62), QPoint(95, 62), QPoint(95, 70)})});
        Writer::Font f;
        f.height = -12;
        const int font = w.createFont(f);
        w.selectObject(font);
        w.setTextColor(Qt::red);
        w.setTextAlign(Writer::Left | Writer::Top);
        w.textOut(QPoint(5, 70), QStringLiteral("Grüezi"));
        // One advance per character of the three-character string, given along with an opaque,
        // clipping rectangle.
        w.extTextOut(QPoint(5, 80), QStringLiteral("Äbc"), Writer::OpaqueRect | Writer::ClipRect, QRect(5, 80, 30, 12), {8, 8, 8});
        w.deleteObject(font);
        QImage img(3, 2, QImage::Format_RGB32);
        img.fill(Qt::magenta);
        // A 3 by 2 image written at 8 bits per pixel and stretched over a 15 by 10 unit box.
        w.stretchDIB(QRect(80, 85, 15, 10), img, 8);
        w.deleteObject(pen);
    });
}

// Plays a drawing size pixels large into an image of its part part, as the picture reader does,
// and says what the play did.
struct Run {
    // The image of the drawn part only, sized as in playPart.
    QImage image;
    // What the player reports for the play: shapes drawn, shapes left out and work spent, as the
    // tests read them.
    metafile::Played played;
};

Run playPart(const Metafile& m, const QSizeF& size, const QRectF& part)
{
    // The image covers only the part. Clipping to it and translating by the part's top left puts
    // that part of a drawing played over the whole size at the image origin. For example, the part
    // (0, 65536, 64, 48) shifts the drawing up by 65536 pixels.
    Run run{QImage(part.size().toSize(), QImage::Format_ARGB32_Premultiplied), {}};
    run.image.fill(Qt::transparent);
    QPainter painter(&run.image);
    painter.setClipRect(QRectF(QPointF(0, 0), part.size()));
    painter.translate(-part.topLeft());
    run.played = m.play(painter, QRectF(QPointF(0, 0), size));
    return run;
}

// n points zigzagging from the top edge of box to its bottom edge and back.
QPolygon zigzag(int n, const QRect& box)
{
    QPolygon z;
    for (int i = 0; i < n; ++i)
        z << QPoint(box.left() + int(qint64(i) * box.width() / n), i % 2 ? box.bottom() : box.top());
    return z;
}

}  // namespace

class TestMetafile : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void plays_data();
    void plays();
    void renderPartMatchesWhole();
    void rejectsMalformed_data();
    void rejectsMalformed();
    void sizeFromTheHeaderAlone_data();
    void sizeFromTheHeaderAlone();
    void survivesEveryPrefixAndFlippedByte();
    void writerRefusesValuesOutside16Bits();
    void costlyDrawingsEndInTime_data();
    void costlyDrawingsEndInTime();
    void turnedTextUnderAnyWindowDrawsSafely_data();
    void turnedTextUnderAnyWindowDrawsSafely();
    void outsideDrawingsStopAtTheSamePlace_data();
    void outsideDrawingsStopAtTheSamePlace();
    void shapeDearerThanAllTheWorkIsLeftOut();
    void fillsFarTallerThanTheViewAreNotSmoothed_data();
    void fillsFarTallerThanTheViewAreNotSmoothed();
    void ownDrawingsAreDrawnWhole();
};

void TestMetafile::roundTrip_data()
{
    // Expected sizes in inches are given to two places. For example, 11011 / 600 = 18.3517 gives
    // 18.35, and the offset box gives 1440 / 1440 = 1.0 by 720 / 1440 = 0.5, so the size comes
    // from the width and height, not from the right or bottom edge.
    QTest::addColumn<QRect>("box");
    QTest::addColumn<int>("unitsPerInch");
    QTest::addColumn<QSizeF>("inches");
    QTest::newRow("600 per inch") << QRect(0, 0, 11011, 7385) << 600 << QSizeF(18.35, 12.31);
    QTest::newRow("150 per inch") << QRect(0, 0, 14383, 10755) << 150 << QSizeF(95.89, 71.70);
    QTest::newRow("offset box") << QRect(-50, 20, 1440, 720) << 1440 << QSizeF(1.0, 0.5);
}

void TestMetafile::roundTrip()
{
    QFETCH(QRect, box);
    QFETCH(int, unitsPerInch);
    QFETCH(QSizeF, inches);
    Writer w(box, unitsPerInch);
    solidBrush(w, Qt::red);  // 4 records
    w.rectangle(box);
    const QByteArray file = w.finish();
    QVERIFY(w.ok());
    QString why;
    const Metafile m = Metafile::load(file, &why);
    QVERIFY2(m.isValid(), qPrintable(why));
    QCOMPARE(m.boundingBox(), box);
    QCOMPARE(m.unitsPerInch(), unitsPerInch);
    // The size is rounded to hundredths before comparing, because the exact quotient, such as
    // 18.3517, is not the decimal in the table.
    QCOMPARE(std::round(m.sizeInInches().width() * 100) / 100, inches.width());
    QCOMPARE(std::round(m.sizeInInches().height() * 100) / 100, inches.height());
    QCOMPARE(m.recordCount(), 6);  // four objects, the rectangle, the end

    // The file with every kind of record must load as well.
    const Metafile all = Metafile::load(everything(), &why);
    QVERIFY2(all.isValid(), qPrintable(why));
}

void TestMetafile::plays_data()
{
    QTest::addColumn<Draw>("draw");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("expected");
    QTest::addColumn<QPoint>("elsewhere");
    QTest::addColumn<QColor>("expectedElsewhere");
    // Transparent. near() matches it only against pixels with alpha 0.
    const QColor none(0, 0, 0, 0);

    // Each row draws in the default 100 by 100 box and is rendered at 100 pixels, so one unit is
    // one pixel and the checked points are in units too.
    QTest::newRow("rectangle") << Draw([](Writer& w) { solidBrush(w, Qt::red); w.rectangle(QRect(20, 20, 40, 40)); })
                               << QPoint(40, 40) << QColor(Qt::red) << QPoint(70, 70) << none;
    QTest::newRow("ellipse leaves its corners") << Draw([](Writer& w) { solidBrush(w, Qt::blue); w.ellipse(QRect(0, 0, 100, 100)); })
                                                << QPoint(50, 50) << QColor(Qt::blue) << QPoint(3, 3) << none;
    // A corner rounding of 60 leaves (2, 2) unpainted, while (50, 2) on the top edge is still
    // inside.
    QTest::newRow("round rect leaves its corners") << Draw([](Writer& w) { solidBrush(w, Qt::green); w.roundRect(QRect(0, 0, 100, 100), QSize(60, 60)); })
                                                   << QPoint(50, 2) << QColor(Qt::green) << QPoint(2, 2) << none;
    QTest::newRow("polygon") << Draw([](Writer& w) { solidBrush(w, Qt::red); w.polygon(QPolygon({QPoint(0, 0), QPoint(100, 0), QPoint(0, 100)})); })
                             << QPoint(20, 20) << QColor(Qt::red) << QPoint(80, 80) << none;
    // With Alternate, the inner square crossed a second time is a hole. The next row, Winding,
    // fills it, because both squares run the same way and the overlap winds twice.
    QTest::newRow("poly-polygon with a hole") << Draw([](Writer& w) {
        solidBrush(w, Qt::red);
        w.setPolyFillMode(Writer::Alternate);
        w.polyPolygon({QPolygon(QRect(0, 0, 100, 100)), QPolygon(QRect(30, 30, 40, 40))});
    }) << QPoint(10, 10) << QColor(Qt::red) << QPoint(50, 50) << none;
    QTest::newRow("winding fills the overlap") << Draw([](Writer& w) {
        solidBrush(w, Qt::red);
        w.setPolyFillMode(Writer::Winding);
        w.polyPolygon({QPolygon(QRect(0, 0, 100, 100)), QPolygon(QRect(30, 30, 40, 40))});
    }) << QPoint(10, 10) << QColor(Qt::red) << QPoint(50, 50) << QColor(Qt::red);
    // The arc runs counterclockwise on screen from (100, 50) to (50, 0), so the pie is the upper
    // right quarter. The chord from (100, 50) to (0, 50) is the upper half in the same way.
    QTest::newRow("pie: a quarter") << Draw([](Writer& w) { solidBrush(w, Qt::blue); w.pie(QRect(0, 0, 100, 100), QPoint(100, 50), QPoint(50, 0)); })
                                    << QPoint(70, 30) << QColor(Qt::blue) << QPoint(30, 70) << none;
    QTest::newRow("chord: the upper half") << Draw([](Writer& w) { solidBrush(w, Qt::blue); w.chord(QRect(0, 0, 100, 100), QPoint(100, 50), QPoint(0, 50)); })
                                           << QPoint(50, 20) << QColor(Qt::blue) << QPoint(50, 80) << none;
    // The circle of radius 40 around (50, 50) has its top at y 10, and the 8-wide pen covers about
    // 6 to 14 there, so y 11 is on the stroke. The lower half at y 89 is never drawn.
    QTest::newRow("arc: the upper half only") << Draw([](Writer& w) {
        w.selectObject(w.createPen(Writer::Solid, 8, Qt::red));
        w.arc(QRect(10, 10, 80, 80), QPoint(90, 50), QPoint(10, 50));
    }) << QPoint(50, 11) << QColor(Qt::red) << QPoint(50, 89) << none;
    QTest::newRow("line") << Draw([](Writer& w) {
        w.selectObject(w.createPen(Writer::Solid, 10, Qt::green));
        w.moveTo(QPoint(0, 50));
        w.lineTo(QPoint(100, 50));
    }) << QPoint(50, 50) << QColor(Qt::green) << QPoint(50, 20) << none;
    // The window, 200 units wide from 1000, is mapped onto 100 pixels. The 100-unit square at the
    // origin therefore covers the upper left quarter: (25, 25) is inside and (75, 75) is outside.
    QTest::newRow("window origin and extent") << Draw([](Writer& w) {
        w.setWindowOrg(QPoint(1000, 1000));
        w.setWindowExt(QSize(200, 200));
        solidBrush(w, Qt::red);
        w.rectangle(QRect(1000, 1000, 100, 100));
    }) << QPoint(25, 25) << QColor(Qt::red) << QPoint(75, 75) << none;
    // The blue brush selected after saveDC is dropped by the restore, so the whole square is red.
    QTest::newRow("restore brings back the brush") << Draw([](Writer& w) {
        solidBrush(w, Qt::red);
        w.saveDC();
        w.selectObject(w.createBrush(Qt::blue));
        w.restoreDC(-1);
        w.rectangle(QRect(0, 0, 100, 100));
    }) << QPoint(50, 50) << QColor(Qt::red) << QPoint(50, 50) << QColor(Qt::red);
    // Deleting the selected brush does not unselect it, so the rectangle is blue even at the
    // corner point (5, 5).
    QTest::newRow("a deleted brush stays selected") << Draw([](Writer& w) {
        const int b = w.createBrush(Qt::blue);
        w.selectObject(b);
        w.selectObject(w.createPen(Writer::NoPen, 0, Qt::black));
        w.deleteObject(b);
        w.createBrush(Qt::red);  // takes the freed slot, not selected
        w.rectangle(QRect(0, 0, 100, 100));
    }) << QPoint(50, 50) << QColor(Qt::blue) << QPoint(5, 5) << QColor(Qt::blue);
    // A null brush with no pen paints no pixel, either inside or on the edge.
    QTest::newRow("null brush and pen draw nothing") << Draw([](Writer& w) {
        w.selectObject(w.createNullBrush());
        w.selectObject(w.createPen(Writer::NoPen, 0, Qt::black));
        w.rectangle(QRect(0, 0, 100, 100));
    }) << QPoint(50, 50) << none << QPoint(1, 1) << none;
    // The 40-unit font at the top means the background box behind the glyphs paints (2, 5) yellow
    // even between dots, while (2, 80) below the text stays clear.
    QTest::newRow("opaque text background") << Draw([](Writer& w) {
        Writer::Font f;
        f.height = -40;
        w.selectObject(w.createFont(f));
        w.setBkMode(Writer::Opaque);
        w.setBkColor(Qt::yellow);
        w.setTextColor(Qt::black);
        w.setTextAlign(Writer::Left | Writer::Top);
        w.textOut(QPoint(0, 0), QStringLiteral("...."));
    }) << QPoint(2, 5) << QColor(Qt::yellow) << QPoint(2, 80) << none;
    // Even with no text, the opaque rectangle is filled with the background colour, only over its
    // right half.
    QTest::newRow("ext text opaque rectangle") << Draw([](Writer& w) {
        w.setBkColor(Qt::green);
        w.extTextOut(QPoint(0, 0), QString(), Writer::OpaqueRect, QRect(50, 0, 50, 100));
    }) << QPoint(75, 50) << QColor(Qt::green) << QPoint(25, 50) << none;

    // Bitmaps: a 2 x 2 picture, red, green / blue, white, stretched over everything.
    for (int bits : {4, 8, 24}) {
        // Each source pixel covers a 50 by 50 block. Red at the top left and blue at the bottom
        // left show that rows come out the right way up at every bit depth.
        QTest::addRow("bitmap %d bits", bits) << Draw([bits](Writer& w) {
            QImage img(2, 2, QImage::Format_RGB32);
            img.setPixel(0, 0, qRgb(255, 0, 0));
            img.setPixel(1, 0, qRgb(0, 255, 0));
            img.setPixel(0, 1, qRgb(0, 0, 255));
            img.setPixel(1, 1, qRgb(255, 255, 255));
            w.stretchDIB(QRect(0, 0, 100, 100), img, bits);
        }) << QPoint(10, 10) << QColor(Qt::red) << QPoint(10, 90) << QColor(Qt::blue);
    }
    // A black and white pair, one per half, checks that one-bit bitmaps map both colours.
    QTest::newRow("bitmap 1 bit") << Draw([](Writer& w) {
        QImage img(2, 1, QImage::Format_RGB32);
        img.setPixel(0, 0, qRgb(0, 0, 0));
        img.setPixel(1, 0, qRgb(255, 255, 255));
        w.stretchDIB(QRect(0, 0, 100, 100), img, 1);
    }) << QPoint(10, 50) << QColor(Qt::black) << QPoint(90, 50) << QColor(Qt::white);
}

void TestMetafile::plays()
{
    QFETCH(Draw, draw);
    QFETCH(QPoint, at);
    QFETCH(QColor, expected);
    QFETCH(QPoint, elsewhere);
    QFETCH(QColor, expectedElsewhere);
    const QByteArray file = drawing(draw);
    QVERIFY(!file.isEmpty());
    const QImage image = render(file);
    QVERIFY(!image.isNull());
    // On failure, the actual pixel is printed as ARGB hex.
    QVERIFY2(near(image.pixel(at), expected), qPrintable(QColor::fromRgba(image.pixel(at)).name(QColor::HexArgb)));
    QVERIFY2(near(image.pixel(elsewhere), expectedElsewhere),
             qPrintable(QColor::fromRgba(image.pixel(elsewhere)).name(QColor::HexArgb)));
}

void TestMetafile::renderPartMatchesWhole()
{
    // A red right half, in the one-inch default picture.
    const Drawing p = Drawing::fromData(drawing([](Writer& w) {
        solidBrush(w, Qt::red);
        w.rectangle(QRect(50, 0, 50, 100));
    }));
    QVERIFY(!p.isNull());
    // One inch at 96 per inch is 96 logical pixels each way.
    QCOMPARE(p.logicalSize(96), QSizeF(96, 96));
    // The right half of the picture drawn 200 x 200 logical pixels, on a screen of ratio 2.
    const pictures::Picture picture = pictures::drawingPicture(p);
    // The part is 100 by 200 logical pixels. At device ratio 2 the image is 200 by 400 device
    // pixels, and its corners fall on the red half.
    const QImage part = pictures::renderPart(*picture, QSizeF(200, 200), QRectF(100, 0, 100, 200), 2.0);
    QCOMPARE(part.size(), QSize(200, 400));
    QCOMPARE(part.devicePixelRatio(), 2.0);
    QVERIFY(near(part.pixel(1, 1), Qt::red));
    QVERIFY(near(part.pixel(198, 398), Qt::red));
    // The part 0 to 90 of a 200-pixel rendering is units 0 to 45 of the picture, all left of the
    // red half at 50, so its middle stays transparent.
    const QImage left = pictures::renderPart(*picture, QSizeF(200, 200), QRectF(0, 0, 90, 200), 1.0);
    QVERIFY(near(left.pixel(45, 100), QColor(0, 0, 0, 0)));
}

void TestMetafile::rejectsMalformed_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray good = everything();
    QVERIFY(Metafile::load(good).isValid());
    // A copy of the good file with bytes overwritten at offset. The length stays the same, so only
    // the patched field is wrong.
    auto patched = [&](int offset, const QByteArray& bytes) {
        QByteArray f = good;
        f.replace(offset, bytes.size(), bytes);
        return f;
    };
    auto raw = [](const QList<int>& words) {
        QByteArray b;
        for (int w : words)
            le16(b, w);
        return b;
    };
    // Both headers, 22 and 18 bytes, come before the first record.
    const int firstRecord = 22 + 18;

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("headers cut short") << good.left(30);
    QTest::newRow("wrong key") << patched(0, "WMF!");
    QTest::newRow("bad checksum") << patched(20, raw({0x1234}));
    QTest::newRow("not a metafile header") << patched(22, raw({7, 9}));
    QTest::newRow("unknown version") << patched(26, raw({0x0500}));
    QTest::newRow("truncated") << good.left(good.size() - 10);
    QTest::newRow("size beyond the file") << patched(28, raw({0xFFFF, 0x7FFF}));
    // Sizes 0 and 2 are below the 3 words every record needs. 0xFFFF 0xFFFF is far beyond the
    // file.
    QTest::newRow("record size 0") << patched(firstRecord, raw({0, 0}));
    QTest::newRow("record size 2") << patched(firstRecord, raw({2, 0}));
    QTest::newRow("record size too large") << patched(firstRecord, raw({0xFFFF, 0xFFFF}));
    // chopped(6) removes exactly the 6-byte end record that rawFile appends.
    QTest::newRow("no end record") << rawFile(record(0x0418, {1, 1, 0, 0})).chopped(6);
    QTest::newRow("select out of range") << rawFile(record(0x012D, {4}), 4);
    QTest::newRow("delete out of range") << rawFile(record(0x01F0, {60000}), 4);
    QTest::newRow("object table full") << rawFile(record(0x02FC, {0, 0, 0, 0}), 0);
    QTest::newRow("huge point count") << rawFile(record(0x0324, {30000, 1, 1, 2, 2}));
    QTest::newRow("negative point count") << rawFile(record(0x0325, {0xFFFF, 1, 1}));
    QTest::newRow("huge polygon count") << rawFile(record(0x0538, {65535, 3, 3}));
    QTest::newRow("points per polygon beyond the record") << rawFile(record(0x0538, {2, 1, 40000, 5, 5}));
    QTest::newRow("text beyond the record") << rawFile(record(0x0521, {200, 0x4141, 0, 0}));
    QTest::newRow("ext text beyond the record") << rawFile(record(0x0A32, {0, 0, 50, 0, 0x4141}));
    QTest::newRow("rectangle cut short") << rawFile(record(0x041B, {1, 2}));
    QTest::newRow("font cut short") << rawFile(record(0x02FB, {10, 0, 0}));
    QTest::newRow("huge bitmap") << rawFile(stretchDib(dibWords(30000, 30000, 24, 0, 0)));
    QTest::newRow("bitmap wider than any") << rawFile(stretchDib(dibWords(100000, 1, 24, 0, 0)));
    QTest::newRow("bitmap bits cut short") << rawFile(stretchDib(dibWords(64, 64, 24, 0, 100)));
    QTest::newRow("bitmap of 7 bits") << rawFile(stretchDib(dibWords(2, 2, 7, 0, 16)));
    QTest::newRow("bitmap colour table too long") << rawFile(stretchDib(dibWords(2, 2, 1, 3, 8)));
    QTest::newRow("bitmap header cut short") << rawFile(record(0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 100, 100, 0, 0, 40, 0}));
    QByteArray saves;
    // kMaxSaveDepth + 1 saves, one more than the limit allows.
    for (int i = 0; i <= metafile::kMaxSaveDepth; ++i)
        saves.append(record(0x001E, {}));
    QTest::newRow("too many saved states") << rawFile(saves);
    // A good file followed by zeros, one byte past kMaxFileBytes, so only the length is wrong.
    QTest::newRow("larger than any picture") << QByteArray(metafile::kMaxFileBytes + 1, '\0').replace(0, good.size(), good);
}

void TestMetafile::rejectsMalformed()
{
    // Every malformed file must fail with a reason and no records.
    QFETCH(QByteArray, file);
    QString why;
    const Metafile m = Metafile::load(file, &why);
    QVERIFY(!m.isValid());
    QVERIFY(!why.isEmpty());
    QCOMPARE(m.recordCount(), 0);
    // Playing an invalid Metafile must leave the image untouched: 0 is transparent black.
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    m.play(painter, QRectF(0, 0, 10, 10));  // draws nothing, harmlessly
    painter.end();
    QCOMPARE(image.pixel(5, 5), 0u);
}

void TestMetafile::sizeFromTheHeaderAlone_data()
{
    // Each row pairs header bytes with the size placeableSizeInInches must give, an empty size
    // meaning none.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSizeF>("inches");
    const QByteArray good = everything();
    const QSizeF size = Metafile::load(good).sizeInInches();
    QVERIFY(!size.isEmpty());
    // A header with the field at offset changed, its sum made right again.
    auto header = [&](int offset, int value) {
        // Only the first 22 bytes are kept. The 16-bit field at offset is set, and the XOR over
        // the first ten words is written back at offset 20, so that each row fails or passes on
        // that field alone.
        QByteArray f = good.left(22);
        f[offset] = char(value & 0xFF);
        f[offset + 1] = char(value >> 8);
        quint16 sum = 0;
        for (int i = 0; i < 10; ++i)
            sum ^= quint16(uchar(f[2 * i]) | uchar(f[2 * i + 1]) << 8);
        f[20] = char(sum & 0xFF);
        f[21] = char(sum >> 8);
        return f;
    };
    QTest::newRow("whole file") << good << size;
    QTest::newRow("header only") << good.left(22) << size;
    // One byte short of the 22-byte header is already too little.
    QTest::newRow("header cut short") << good.left(21) << QSizeF();
    QTest::newRow("empty") << QByteArray() << QSizeF();
    QTest::newRow("wrong key") << QByteArray("WMF!").append(good.mid(4)) << QSizeF();
    QTest::newRow("bad checksum") << QByteArray(good).replace(20, 2, "\x34\x12") << QSizeF();
    // Setting the field at offset 10 to zero leaves the box empty, and setting the one at offset 6
    // to 30000 puts the left edge past the right, as the row names say.
    QTest::newRow("empty box") << header(10, 0) << QSizeF();
    QTest::newRow("box turned round") << header(6, 30000) << QSizeF();
    QTest::newRow("zero units per inch") << header(14, 0) << QSizeF();
    // Doubling the units per inch halves the size in inches.
    QTest::newRow("twice the units per inch") << header(14, 2 * Metafile::load(good).unitsPerInch()) << size / 2;
}

// What the window needs before reading a picture: its size, from the header, as reading gives it.
void TestMetafile::sizeFromTheHeaderAlone()
{
    QFETCH(QByteArray, file);
    QFETCH(QSizeF, inches);
    QCOMPARE(Metafile::placeableSizeInInches(file), inches);
}

void TestMetafile::survivesEveryPrefixAndFlippedByte()
{
    // Every strict prefix, including the empty one, must be rejected.
    const QByteArray good = everything();
    for (qsizetype n = 0; n < good.size(); ++n)
        QVERIFY2(!Metafile::load(good.left(n)).isValid(), qPrintable(QString::number(n)));
    int read = 0;
    // Each byte is set in turn to three values, three loads per byte. Whatever still loads is
    // rendered at 24 by 24, so the player runs on it too.
    for (qsizetype i = 0; i < good.size(); ++i) {
        for (char v : {char(0x00), char(0xFF), char(0x80)}) {
            QByteArray f = good;
            f[i] = v;
            const Drawing p = Drawing::fromData(f);
            read += p.isNull() ? 0 : 1;
            p.render(QSize(24, 24));
        }
    }
    QVERIFY(read > 0);  // many changes leave a drawable file, and those must play too
}

void TestMetafile::writerRefusesValuesOutside16Bits()
{
    Writer w(QRect(0, 0, 100, 100), 100);
    // 40000 is above 32767, the largest signed 16-bit value, so the writer goes wrong and finish()
    // gives nothing.
    w.rectangle(QRect(0, 0, 40000, 10));
    QVERIFY(!w.ok());
    QVERIFY(w.finish().isEmpty());
    Writer unknown(QRect(0, 0, 100, 100), 100);
    // Selecting an object that was never created also puts the writer in the wrong state.
    unknown.selectObject(3);
    QVERIFY(!unknown.ok());
}

void TestMetafile::costlyDrawingsEndInTime_data()
{
    QTest::addColumn<QByteArray>("file");
    // A box of 32767 units at 1 unit per inch, so coordinates span the full 16-bit range.
    const QRect box(0, 0, 32767, 32767);
    // Long, wide, crossing strokes: minutes of antialiased filling if drawn as they come.
    QPolygon zigzag;
    // The multiplications by two large primes, taken mod 65535 and shifted, scatter the points
    // over -32768 to 32766. Both products stay below the int limit for i under 16000.
    for (int i = 0; i < 16000; ++i)
        zigzag << QPoint((i * 7919) % 65535 - 32768, (i * 104729) % 65535 - 32768);
    QTest::newRow("wide zigzag") << drawing([&](Writer& w) {
        w.selectObject(w.createPen(Writer::Solid, 200, Qt::black));
        for (int i = 0; i < 8; ++i)
            w.polyline(zigzag);
    }, box, 1);
    QTest::newRow("a hundred thousand full-size rectangles") << drawing([](Writer& w) {
        solidBrush(w, Qt::red);
        for (int i = 0; i < 100000; ++i)
            w.rectangle(QRect(-32768, -32768, 65535, 65535));
    }, box, 1);
    QTest::newRow("pens far wider than the picture") << drawing([](Writer& w) {
        // A pen 17411 units wide on a picture 200 units wide, repeated 400 times over three curved
        // shapes.
        w.selectObject(w.createPen(Writer::DashDot | Writer::FlatCap | Writer::MiterJoin, 17411, Qt::blue));
        w.selectObject(w.createHatchBrush(Writer::DiagonalCross, Qt::green));
        w.setBkMode(Writer::Opaque);
        for (int i = 0; i < 400; ++i) {
            w.roundRect(QRect(50, 5, 40, 30), QSize(10, 8));
            w.ellipse(QRect(95, 5, 40, 30));
            w.arc(QRect(5, 40, 40, 30), QPoint(45, 55), QPoint(5, 55));
        }
    }, QRect(0, 0, 200, 100), 100);
    QTest::newRow("dotted lines far finer than a pixel") << drawing([&](Writer& w) {
        w.selectObject(w.createPen(Writer::Dot, 1, Qt::black));
        w.polyline(zigzag);
    }, box, 1);
}

void TestMetafile::costlyDrawingsEndInTime()
{
    QFETCH(QByteArray, file);
    const Metafile m = Metafile::load(file);
    QVERIFY(m.isValid());
    // What that work takes in time: bench_metafile.
    const Run run = playPart(m, QSizeF(2000, 2000), QRectF(0, 0, 2000, 2000));
    QVERIFY(run.played.work <= metafile::kMaxOutsideWork);
    QVERIFY(qAlpha(run.image.pixel(1000, 1000)) > 0);  // it did draw, up to a limit
}

// Text of every kind record, turned, in fonts from a pixel to the largest a file can
// name, after the window was squeezed or stretched: the font engine crashed on some
// of these at some drawing sizes.
void TestMetafile::turnedTextUnderAnyWindowDrawsSafely_data()
{
    QTest::addColumn<QByteArray>("file");
    // Each entry changes the window before the text is drawn. The scaled ones repeat their scaling
    // to push the extents to the extremes their names give.
    const QList<std::pair<const char*, Draw>> windows{
        {"own window", [](Writer&) {}},
        {"squeezed across", [](Writer& w) { w.setWindowExt(QSize(1, 32767)); }},
        {"squeezed down", [](Writer& w) { w.setWindowExt(QSize(32767, 1)); }},
        {"scaled nearly flat", [](Writer& w) {
             for (int i = 0; i < 6; ++i)
                 w.scaleWindowExt(1, 32767, 3, 1);
         }},
        {"scaled nearly to nothing", [](Writer& w) {
             for (int i = 0; i < 3; ++i)
                 w.scaleWindowExt(1, 30000, 1, 29000);
         }},
        {"blown up", [](Writer& w) {
             for (int i = 0; i < 5; ++i)
                 w.scaleWindowExt(32767, 1, 32000, 1);
         }},
    };
    for (const auto& [window, setWindow] : windows) {
        // Font heights of both signs, including the 16-bit extremes, each under four escapements
        // that turn the text.
        for (int height : {-1, -14, 200, -32768, 32767}) {
            QTest::addRow("%s, font height %d", window, height) << drawing([&](Writer& w) {
                setWindow(w);
                w.setBkMode(Writer::Opaque);
                for (int escapement : {300, 900, -2700, 32767}) {
                    Writer::Font f;
                    f.height = height;
                    f.escapement = escapement;
                    const int font = w.createFont(f);
                    w.selectObject(font);
                    w.setTextAlign(Writer::Center | Writer::Bottom);
                    w.textOut(QPoint(10, 20), QStringLiteral("Grüezi"));
                    w.extTextOut(QPoint(0, 50), QStringLiteral("Äbc"), Writer::OpaqueRect | Writer::ClipRect,
                                 QRect(0, 40, 60, 20), {9, -32768, 32767});
                    // The third text is placed with UpdateCp after a moveTo, so the current
                    // position takes part too.
                    w.setTextAlign(Writer::Right | Writer::Baseline | Writer::UpdateCp);
                    w.moveTo(QPoint(90, 90));
                    w.textOut(QPoint(0, 0), QStringLiteral("WWW"));
                    w.deleteObject(font);
                }
            });
        }
    }
    // The fuzzing corpus file is found relative to the test source directory. The row fails if the
    // file cannot be opened.
    QFile seed(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../fuzz/corpus/metafile/text-crash-regression.wmf"));
    QVERIFY(seed.open(QIODevice::ReadOnly));
    QTest::newRow("found by fuzzing") << seed.readAll();
}

void TestMetafile::turnedTextUnderAnyWindowDrawsSafely()
{
    QFETCH(QByteArray, file);
    // The drawing must load under every window and font.
    const Drawing p = Drawing::fromData(file);
    QVERIFY(!p.isNull());
    // Tiny, odd and wide sizes, each of which must give an image.
    for (const QSize& size : {QSize(1, 1), QSize(3, 2), QSize(48, 32), QSize(100, 7), QSize(640, 480)})
        QVERIFY(!p.render(size).isNull());
    const pictures::Picture picture = pictures::drawingPicture(p);
    // Extreme full sizes, with a 40 by 30 part taken at the middle. For example, 1e6 by 3e5 puts
    // the part at (5e5, 1.5e5). 5e4 by 0.5 is nearly flat.
    for (const QSizeF& full : {QSizeF(1e6, 3e5), QSizeF(5e4, 0.5), QSizeF(0.25, 2e4)})
        QVERIFY(!pictures::renderPart(*picture, full, QRectF(QPointF(full.width() / 2, full.height() / 2), QSizeF(40, 30)), 2.0)
                     .isNull());
}

// Drawings that cost more than an outside file is given, played again and again at the sizes
// the program shows them: each time drawn alike, up to the same shape.
void TestMetafile::outsideDrawingsStopAtTheSamePlace_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QRectF>("part");
    // Each worst drawing at its own size, inches times 96, and as a 48 by 32 thumbnail.
    for (const auto& [name, file] : worstDrawings()) {
        const QSizeF own = Metafile::load(file).sizeInInches() * 96;
        QTest::addRow("%s, own size", name) << file << own << QRectF(QPointF(0, 0), own);
        QTest::addRow("%s, thumbnail", name) << file << QSizeF(48, 32) << QRectF(0, 0, 48, 32);
    }
    // Alternating brushes over 100000 full-size squares cost more than the outside limit, so the
    // play stops partway.
    QTest::newRow("a hundred thousand full-size rectangles in turn") << drawing([](Writer& w) {
        const int red = w.createBrush(Qt::red), blue = w.createBrush(Qt::blue);
        w.selectObject(w.createPen(Writer::NoPen, 0, Qt::black));
        for (int i = 0; i < 100000; ++i) {
            w.selectObject(i % 2 ? blue : red);
            w.rectangle(QRect(0, 0, 100, 100));
        }
    }) << QSizeF(2000, 2000) << QRectF(0, 0, 2000, 2000);
    // Found by fuzzing: seconds of antialiased filling, however small the part drawn.
    QTest::newRow("a zigzag fill 131072 pixels high") << drawing([](Writer& w) {
        solidBrush(w, Qt::blue);
        w.polygon(zigzag(573, QRect(0, 0, 32000, 32000)));
    }, QRect(0, 0, 32000, 32000)) << QSizeF(64, 131072) << QRectF(0, 65536, 64, 48);
}

void TestMetafile::outsideDrawingsStopAtTheSamePlace()
{
    QFETCH(QByteArray, file);
    QFETCH(QSizeF, size);
    QFETCH(QRectF, part);
    const Metafile m = Metafile::load(file);
    QVERIFY(m.isValid());
    // The first play must stay within the limit and must either draw or leave out at least one
    // shape.
    const Run first = playPart(m, size, part);
    QVERIFY(first.played.work <= metafile::kMaxOutsideWork);
    QVERIFY(first.played.shapes + first.played.leftOut > 0);
    // Two more plays must agree with the first in every count and in every pixel.
    for (int again = 0; again < 2; ++again) {
        const Run run = playPart(m, size, part);
        QCOMPARE(run.played.shapes, first.played.shapes);
        QCOMPARE(run.played.leftOut, first.played.leftOut);
        QCOMPARE(run.played.work, first.played.work);
        QVERIFY(run.image == first.image);
    }
}

// One shape that would cost more than a whole drawing is given is left out; what comes before
// and after it is drawn.
void TestMetafile::shapeDearerThanAllTheWorkIsLeftOut()
{
    // Three shapes side by side across 300 units. The middle one, a 16000-point zigzag, is the
    // dear one.
    const Metafile m = Metafile::load(drawing([](Writer& w) {
        solidBrush(w, Qt::red);
        w.rectangle(QRect(0, 0, 100, 100));
        w.selectObject(w.createBrush(Qt::blue));
        w.polygon(zigzag(16000, QRect(100, 0, 100, 100)));
        w.selectObject(w.createBrush(Qt::green));
        w.rectangle(QRect(200, 0, 100, 100));
    }, QRect(0, 0, 300, 100)));
    QVERIFY(m.isValid());
    // At 1500 by 500, each unit is 5 pixels, so 250, 750 and 1250 are the centres of the three
    // thirds.
    const Run run = playPart(m, QSizeF(1500, 500), QRectF(0, 0, 1500, 500));
    QCOMPARE(run.played.shapes, 2);
    QCOMPARE(run.played.leftOut, 1);
    QVERIFY(near(run.image.pixel(250, 250), Qt::red));
    QVERIFY(near(run.image.pixel(750, 250), QColor(0, 0, 0, 0)));
    QVERIFY(near(run.image.pixel(1250, 250), Qt::green));
}

// The antialiasing rasteriser walks every row of an edge, seen or not: a fill whose edges
// reach far beyond a small view is drawn plain (only whole pixels), a small one smoothed.
void TestMetafile::fillsFarTallerThanTheViewAreNotSmoothed_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<bool>("smoothed");
    // Each row gives zigzag points, the drawn size, and whether partly covered pixels are
    // expected.
    QTest::newRow("8 points as high as the view") << 8 << QSizeF(64, 48) << true;
    QTest::newRow("8 points, 1000 views high") << 8 << QSizeF(64, 48000) << true;
    QTest::newRow("200 points, 131072 pixels high, most beside the view") << 200 << QSizeF(800, 131072) << false;
    QTest::newRow("573 points, 131072 pixels high") << 573 << QSizeF(64, 131072) << false;
}

void TestMetafile::fillsFarTallerThanTheViewAreNotSmoothed()
{
    QFETCH(int, points);
    QFETCH(QSizeF, size);
    QFETCH(bool, smoothed);
    const Metafile m = Metafile::load(drawing([&](Writer& w) {
        solidBrush(w, Qt::blue);
        w.polygon(zigzag(points, QRect(0, 0, 32000, 32000)));
    }, QRect(0, 0, 32000, 32000)));
    QVERIFY(m.isValid());
    // The 64 by 48 part is centred in the size. For example, 64 by 48000 puts it at (0, 23976).
    const Run run = playPart(m, size, QRectF((size.width() - 64) / 2, (size.height() - 48) / 2, 64, 48));
    QCOMPARE(run.played.shapes, 1);
    int opaque = 0, partly = 0;
    // Pixels are counted as fully and partly covered. Partly covered ones exist only if the fill
    // was smoothed.
    for (int y = 0; y < run.image.height(); ++y) {
        for (int x = 0; x < run.image.width(); ++x) {
            const int a = qAlpha(run.image.pixel(x, y));
            opaque += a == 255 ? 1 : 0;
            partly += a > 0 && a < 255 ? 1 : 0;
        }
    }
    QVERIFY(opaque > 0);
    QCOMPARE(partly > 0, smoothed);
}

// A drawing of the program's own has no limit of work: the dearest shapes are drawn too.
void TestMetafile::ownDrawingsAreDrawnWhole()
{
    // The same 100-unit square drawn 2000 times with alternating brushes costs more than the
    // outside limit.
    const QByteArray file = drawing([](Writer& w) {
        const int red = w.createBrush(Qt::red), blue = w.createBrush(Qt::blue);
        w.selectObject(w.createPen(Writer::NoPen, 0, Qt::black));
        for (int i = 0; i < 2000; ++i) {
            // Odd i selects blue, so the last square, i = 1999, is blue.
            w.selectObject(i % 2 ? blue : red);
            w.rectangle(QRect(0, 0, 100, 100));
        }
    });
    const QSizeF size(2000, 2000);
    const Run outside = playPart(Metafile::load(file), size, QRectF(QPointF(0, 0), size));
    // Read as an outside file, some squares are left out.
    QVERIFY(outside.played.leftOut > 0);
    // Read as the program's own, all 2000 are drawn, though the work passes the outside limit.
    const Run own = playPart(Metafile::load(file, nullptr, metafile::Origin::Own), size, QRectF(QPointF(0, 0), size));
    QCOMPARE(own.played.leftOut, 0);
    QCOMPARE(own.played.shapes, 2000);
    QVERIFY(own.played.work > metafile::kMaxOutsideWork);
    QVERIFY(near(own.image.pixel(1000, 1000), Qt::blue));  // the last one
}

QTEST_MAIN(TestMetafile)
#include "tst_metafile.moc"
