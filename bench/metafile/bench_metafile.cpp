// Rendering the built-in pictures: at their own size, the part a full-HD
// window shows of them, and as thumbnails; and the costliest drawings we could
// build, at their own size and as a small part of a huge picture: the time the most
// work an outside file is given takes. Each prints the work it was charged.
#include "backgrounds/backgrounds.h"
#include "metafile/writer.h"
#include "pictures/picture.h"
#include "worstdrawings.h"

#include <QPainter>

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
    void worstPart_data();
    void worstPart();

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

namespace {

// Once for each row, not for every run of the benchmark.
void report(const metafile::Played& played)
{
    static QSet<QByteArray> done;
    if (done.contains(QTest::currentDataTag()))
        return;
    done.insert(QTest::currentDataTag());
    qInfo("work %.3g (%.0f%% of the most), %d shapes drawn, %d left out", played.work,
          100 * played.work / metafile::kMaxOutsideWork, played.shapes, played.leftOut);
}

}  // namespace

void BenchMetafile::worst()
{
    QFETCH(QByteArray, file);
    const metafile::Metafile m = metafile::Metafile::load(file);
    QVERIFY(m.isValid());
    const QSize size = (m.sizeInInches() * kDpi).toSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    metafile::Played played;
    QBENCHMARK {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        played = m.play(painter, image.rect());
    }
    report(played);
}

// A zigzag filled across a picture far taller than the part of it drawn: the antialiasing
// rasteriser walks every row of every edge.
void BenchMetafile::worstPart_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<qreal>("height");
    for (int points : {573, 4000})
        for (qreal height : {1000.0, 131072.0, 4194304.0})
            QTest::addRow("%d points, %g px high", points, height) << points << height;
}

void BenchMetafile::worstPart()
{
    QFETCH(int, points);
    QFETCH(qreal, height);
    metafile::Writer w(QRect(0, 0, 32000, 32000), 96);
    w.selectObject(w.createBrush(Qt::blue));
    QPolygon zigzag;
    for (int i = 0; i < points; ++i)
        zigzag << QPoint(i * 32000 / points, i % 2 ? 32000 : 0);
    w.polygon(zigzag);
    const metafile::Metafile m = metafile::Metafile::load(w.finish());
    QVERIFY(m.isValid());
    QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
    metafile::Played played;
    QBENCHMARK {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(-32, -(height - 48) / 2);
        played = m.play(painter, QRectF(0, 0, 64, height));
    }
    report(played);
}

QTEST_MAIN(BenchMetafile)
#include "bench_metafile.moc"
