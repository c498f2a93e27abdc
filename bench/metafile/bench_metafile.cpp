// Rendering the built-in pictures: at their own size, the part a full-HD
// window shows of them, and as thumbnails; and the costliest drawings we could
// build, at their own size.
#include "backgrounds/backgrounds.h"
#include "pictures/picture.h"
#include "worstdrawings.h"

#include <QtTest>

class BenchMetafile : public QObject {
    Q_OBJECT

private slots:
    void read_data() { pictures(); }
    void read();
    void ownSize_data() { pictures(); }
    void ownSize();
    void windowPart_data() { pictures(); }
    void windowPart();
    void thumbnail_data() { pictures(); }
    void thumbnail();
    void worst_data();
    void worst();

private:
    static void pictures()
    {
        QTest::addColumn<int>("k");
        for (int k = 1; k <= backgrounds::kBuiltInCount; ++k)
            QTest::addRow("picture %02d", k) << k;
    }
};

constexpr qreal kDpi = 96;

void BenchMetafile::read()
{
    QFETCH(int, k);
    const QByteArray data = backgrounds::builtIn(k);
    QBENCHMARK {
        QVERIFY(metafile::Metafile::load(data).isValid());
    }
}

void BenchMetafile::ownSize()
{
    QFETCH(int, k);
    const metafile::Drawing p = backgrounds::builtInPicture(k);
    const QSize size = p.logicalSize(kDpi).toSize();
    QBENCHMARK {
        QVERIFY(!p.render(size).isNull());
    }
}

void BenchMetafile::windowPart()
{
    QFETCH(int, k);
    const metafile::Drawing p = backgrounds::builtInPicture(k);
    const QSizeF size = p.logicalSize(kDpi);
    const QRectF visible = QRectF(0, 0, 1920, 1080).intersected(QRectF(QPointF(0, 0), size));
    const pictures::Picture picture = pictures::drawingPicture(p);
    QBENCHMARK {
        QVERIFY(!pictures::renderPart(*picture, size, visible, 1.0).isNull());
    }
}

void BenchMetafile::thumbnail()
{
    QFETCH(int, k);
    const metafile::Drawing p = backgrounds::builtInPicture(k);
    const QSizeF own = p.sizeInInches();
    const QSize size(100, qMax(1, int(100 * own.height() / own.width())));
    QBENCHMARK {
        QVERIFY(!p.render(size).isNull());
    }
}

void BenchMetafile::worst_data()
{
    QTest::addColumn<QByteArray>("file");
    for (const auto& [name, file] : worstDrawings())
        QTest::newRow(name) << file;
}

void BenchMetafile::worst()
{
    QFETCH(QByteArray, file);
    const metafile::Drawing p = metafile::Drawing::fromData(file);
    QVERIFY(!p.isNull());
    const QSize size = p.logicalSize(kDpi).toSize();
    QBENCHMARK {
        QVERIFY(!p.render(size).isNull());
    }
}

QTEST_MAIN(BenchMetafile)
#include "bench_metafile.moc"
