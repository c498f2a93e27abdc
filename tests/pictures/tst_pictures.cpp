// Pictures as the windows show them: the part of one a screen shows, rendering that part,
// and a picture of which only that part was kept.
#include "pictures/picture.h"

#include <QPainter>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <future>
#include <thread>

namespace {

// Every pixel differs from its neighbours, so a part one pixel off shows.
QImage numbered(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256 + 16 * (y / 256)) % 256));
    return img;
}

}  // namespace

class TestPictures : public QObject {
    Q_OBJECT
private slots:
    void screenPart_data();
    void screenPart();
    void renderedPartIsThatPartOfTheImage_data();
    void renderedPartIsThatPartOfTheImage();
    void opaqueBackgroundGivesNoAlpha_data();
    void opaqueBackgroundGivesNoAlpha();
    void partPictureDrawsWhereItsPartBelongs();
    void deferredPictureMadeOnceWhereFirstDrawn();
    void partPictureRefusesWhatDoesNotFit_data();
    void partPictureRefusesWhatDoesNotFit();
};

void TestPictures::screenPart_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("part");
    QTest::newRow("smaller than the screen: all of it") << QSizeF(200, 100) << QSize(1280, 1024) << QRect(0, 0, 200, 100);
    QTest::newRow("a fraction of a pixel counts whole") << QSizeF(200.5, 100.2) << QSize(1280, 1024)
                                                        << QRect(0, 0, 201, 101);
    QTest::newRow("larger: the middle") << QSizeF(5000, 4000) << QSize(1280, 1024) << QRect(1860, 1488, 1280, 1024);
    QTest::newRow("wider only") << QSizeF(3000, 500) << QSize(1280, 1024) << QRect(860, 0, 1280, 500);
    // The odd pixel falls to the left, as the workspace centres a picture on whole pixels.
    QTest::newRow("odd difference") << QSizeF(1283, 10) << QSize(1280, 1024) << QRect(2, 0, 1280, 10);
    QTest::newRow("below a pixel") << QSizeF(0.25, 0.25) << QSize(1280, 1024) << QRect(0, 0, 1, 1);
}

void TestPictures::screenPart()
{
    QFETCH(QSizeF, size);
    QFETCH(QSize, screen);
    QFETCH(QRect, part);
    QCOMPARE(pictures::screenPart(size, screen), part);
}

void TestPictures::renderedPartIsThatPartOfTheImage_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("screen");
    QTest::newRow("smaller than the screen") << QSize(300, 200) << QSize(640, 480);
    QTest::newRow("larger than the screen") << QSize(1500, 900) << QSize(640, 480);
}

// A raster picture rendered at its own size, pixel for pixel the image's part.
void TestPictures::renderedPartIsThatPartOfTheImage()
{
    QFETCH(QSize, size);
    QFETCH(QSize, screen);
    const QImage image = numbered(size);
    const QRect part = pictures::screenPart(QSizeF(size), screen);
    const QImage rendered = pictures::renderPart(*pictures::rasterPicture(image), QSizeF(size), part, 1.0);
    QCOMPARE(rendered.size(), part.size());
    QCOMPARE(rendered.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(rendered, image.copy(part).convertToFormat(QImage::Format_ARGB32_Premultiplied));

    const QImage sharp = pictures::renderPart(*pictures::rasterPicture(image), QSizeF(size), part, 2.0);
    QCOMPARE(sharp.size(), part.size() * 2);
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
}

void TestPictures::opaqueBackgroundGivesNoAlpha_data()
{
    QTest::addColumn<QColor>("back");
    QTest::addColumn<bool>("alpha");
    QTest::newRow("transparent") << QColor(Qt::transparent) << true;
    QTest::newRow("half transparent") << QColor(0, 0, 255, 128) << true;
    QTest::newRow("opaque") << QColor(0, 128, 128) << false;
}

// A picture with holes, rendered on a background: without alpha when the background is opaque
// (a window then copies it), and the same pixels either way.
void TestPictures::opaqueBackgroundGivesNoAlpha()
{
    QFETCH(QColor, back);
    QFETCH(bool, alpha);
    QImage holed(60, 40, QImage::Format_ARGB32_Premultiplied);
    holed.fill(Qt::transparent);
    QPainter(&holed).fillRect(10, 10, 30, 15, QColor(200, 0, 0, 160));
    const pictures::Picture p = pictures::rasterPicture(holed);
    const QImage rendered = pictures::renderPart(*p, QSizeF(60, 40), QRectF(0, 0, 60, 40), 1.0, back);
    QCOMPARE(rendered.hasAlphaChannel(), alpha);

    QImage want(60, 40, QImage::Format_ARGB32_Premultiplied);
    want.fill(back);
    QPainter(&want).drawImage(0, 0, holed);
    QCOMPARE(rendered.convertToFormat(QImage::Format_ARGB32_Premultiplied), want);
}

// A deferred picture has its size at once, is made by the thread that draws it first, once
// however many draw it at the same time, and draws what was made.
void TestPictures::deferredPictureMadeOnceWhereFirstDrawn()
{
    const QImage image = numbered(QSize(96, 48));
    std::atomic<int> made{0};
    std::atomic<std::thread::id> maker{};
    const pictures::Picture p = pictures::deferredPicture(QSizeF(1, 0.5), [&] {
        maker = std::this_thread::get_id();
        ++made;
        QThread::msleep(50);  // long enough for the other drawings to come while it is made
        return pictures::rasterPicture(image);
    });
    QVERIFY(p);
    QCOMPARE(p->logicalSize(96), QSizeF(96, 48));
    QCOMPARE(made.load(), 0);

    auto draw = [&] { return pictures::renderPart(*p, QSizeF(96, 48), QRectF(0, 0, 96, 48), 1.0, Qt::black); };
    std::vector<std::future<QImage>> drawings;
    for (int i = 0; i < 4; ++i)
        drawings.push_back(std::async(std::launch::async, draw));
    const QImage want = image.convertToFormat(QImage::Format_RGB32);
    for (auto& f : drawings)
        QCOMPARE(f.get(), want);
    QCOMPARE(draw(), want);
    QCOMPARE(made.load(), 1);
    QVERIFY(maker.load() != std::this_thread::get_id());

    // One drawn from here first is made here.
    const pictures::Picture here = pictures::deferredPicture(QSizeF(1, 0.5), [&] {
        maker = std::this_thread::get_id();
        return pictures::rasterPicture(image);
    });
    QCOMPARE(pictures::renderPart(*here, QSizeF(96, 48), QRectF(0, 0, 96, 48), 1.0, Qt::black), want);
    QVERIFY(maker.load() == std::this_thread::get_id());

    // Nothing made, nothing drawn; no size, no picture.
    const pictures::Picture none = pictures::deferredPicture(QSizeF(1, 1), [] { return pictures::Picture(); });
    QImage black(10, 10, QImage::Format_RGB32);
    black.fill(Qt::black);
    QCOMPARE(pictures::renderPart(*none, QSizeF(10, 10), QRectF(0, 0, 10, 10), 1.0, Qt::black), black);
    QVERIFY(!pictures::deferredPicture(QSizeF(), [&] { return pictures::rasterPicture(image); }));
}

// The part stands where it belongs in the whole, at any scale; nothing is drawn around it.
void TestPictures::partPictureDrawsWhereItsPartBelongs()
{
    QImage red(100, 50, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    const pictures::Picture p = pictures::partPicture(QSizeF(400, 200), QRect(100, 50, 100, 50), red);
    QVERIFY(p);
    QCOMPARE(p->logicalSize(96), QSizeF(400, 200));
    QCOMPARE(p->logicalSize(192), QSizeF(400, 200));
    for (const qreal scale : {1.0, 0.5, 2.0}) {
        QImage shown(QSizeF(400 * scale, 200 * scale).toSize(), QImage::Format_RGB32);
        shown.fill(Qt::blue);
        QPainter painter(&shown);
        p->render(painter, QRectF(QPointF(0, 0), QSizeF(400, 200) * scale));
        painter.end();
        const auto at = [&](double x, double y) { return shown.pixelColor(QPointF(x * scale, y * scale).toPoint()); };
        QCOMPARE(at(150, 75), QColor(Qt::red));
        QCOMPARE(at(102, 52), QColor(Qt::red));
        QCOMPARE(at(196, 96), QColor(Qt::red));
        QCOMPARE(at(96, 75), QColor(Qt::blue));
        QCOMPARE(at(204, 75), QColor(Qt::blue));
        QCOMPARE(at(150, 46), QColor(Qt::blue));
        QCOMPARE(at(150, 104), QColor(Qt::blue));
    }
}

void TestPictures::partPictureRefusesWhatDoesNotFit_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QRect>("part");
    QTest::addColumn<bool>("image");
    QTest::newRow("part beyond the right edge") << QSizeF(100, 100) << QRect(50, 0, 51, 10) << true;
    QTest::newRow("part before the top") << QSizeF(100, 100) << QRect(0, -1, 10, 10) << true;
    QTest::newRow("empty part") << QSizeF(100, 100) << QRect(0, 0, 0, 10) << true;
    QTest::newRow("empty picture") << QSizeF(0, 100) << QRect(0, 0, 1, 1) << true;
    QTest::newRow("no image") << QSizeF(100, 100) << QRect(0, 0, 10, 10) << false;
}

void TestPictures::partPictureRefusesWhatDoesNotFit()
{
    QFETCH(QSizeF, size);
    QFETCH(QRect, part);
    QFETCH(bool, image);
    QImage img(10, 10, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::red);
    QVERIFY(!pictures::partPicture(size, part, image ? img : QImage()));
    QVERIFY(pictures::partPicture(QSizeF(100, 100), QRect(90, 90, 10, 10), img));
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
