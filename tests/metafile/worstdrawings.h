/*
 * Returns the drawings as pairs of a name and the finished metafile bytes, in the order they are
 * added. The add helper gives each drawing its own Writer over the same 1900 × 1000 frame, lets
 * the drawing record into it, and keeps what finish returns. The zigzag helper supplies the
 * outline that several drawings fill or stroke at shifted places.
 */
#pragma once

// Drawings built to cost the most to draw, each 1900 × 1000 pixels at its own size: filled
// shapes whose edges all cross every row, wide and dashed pens, huge curves, stretched bitmaps and
// large turned text. Shared by the tests and the benchmark.
#include "metafile/writer.h"

#include <QImage>
#include <QList>

#include <functional>
#include <utility>

inline QList<std::pair<const char*, QByteArray>> worstDrawings()
{
    using metafile::Writer;
    QList<std::pair<const char*, QByteArray>> files;
    // Each drawing gets a new Writer, so nothing selected in one drawing reaches the next.
    auto add = [&files](const char* name, const std::function<void(Writer&)>& draw) {
        Writer w(QRect(0, 0, 1900, 1000), 96);
        draw(w);
        files.append({name, w.finish()});
    };
    // With 2000 points, x climbs almost one pixel a point and y flips between 0 and 1000, so every
    // edge spans the full height; with shift 7 the point i = 1999 lands at (1899 + 7) % 1900 = 6,
    // and the wrap adds an edge back across the whole width.
    auto zigzag = [](int shift) {
        QPolygon z;
        for (int i = 0; i < 2000; ++i)
            z << QPoint((i * 1900 / 2000 + shift) % 1900, i % 2 ? 1000 : 0);
        return z;
    };
    // One body makes two drawings named by count; a shift of 7 × k reaches 2093 at k = 299, which
    // the modulo in zigzag wraps.
    for (int count : {30, 300}) {
        add(count == 30 ? "30 polygons zigzagging across" : "300 polygons zigzagging across", [&](Writer& w) {
            w.selectObject(w.createBrush(Qt::blue));
            for (int k = 0; k < count; ++k)
                w.polygon(zigzag(7 * k));
        });
    }
    add("a poly-polygon of them", [&](Writer& w) {
        w.selectObject(w.createBrush(Qt::blue));
        QList<QPolygon> all;
        for (int k = 0; k < 30; ++k)
            all << zigzag(7 * k);
        w.polyPolygon(all);
    });
    add("wide zigzag lines", [&](Writer& w) {
        w.selectObject(w.createPen(Writer::Solid, 40, Qt::red));
        for (int k = 0; k < 30; ++k)
            w.polyline(zigzag(7 * k));
    });
    add("thin zigzag lines", [&](Writer& w) {
        w.selectObject(w.createPen(Writer::Solid, 1, Qt::red));
        for (int k = 0; k < 30; ++k)
            w.polyline(zigzag(7 * k));
    });
    add("thin dashed zigzag lines", [&](Writer& w) {
        w.selectObject(w.createPen(Writer::Dash | Writer::MiterJoin, 1, Qt::red));
        for (int k = 0; k < 30; ++k)
            w.polyline(zigzag(7 * k));
    });
    add("wide dashed lines reaching far beyond", [](Writer& w) {
        w.selectObject(w.createPen(Writer::DashDotDot, 40, Qt::red));
        for (int k = 0; k < 10000; ++k) {
            w.moveTo(QPoint(-32000, -32000 + k));
            w.lineTo(QPoint(32000, 32000 - k));
        }
    });
    add("many wide lines", [](Writer& w) {
        w.selectObject(w.createPen(Writer::Solid, 400, Qt::red));
        // Ends run at k % 1900 on top and k × 7 % 1900 below, so k = 300 joins (300, 0) to (200,
        // 1000).
        for (int k = 0; k < 30000; ++k) {
            w.moveTo(QPoint(k % 1900, 0));
            w.lineTo(QPoint(k * 7 % 1900, 1000));
        }
    });
    add("huge hatched ellipses", [](Writer& w) {
        // The 3000-wide pen strokes ellipses 64000 across, whose corners step over 700 columns and
        // 29 rows.
        w.selectObject(w.createPen(Writer::Solid, 3000, Qt::red));
        w.selectObject(w.createHatchBrush(Writer::Cross, Qt::green));
        for (int k = 0; k < 20000; ++k)
            w.ellipse(QRect(-32000 + k % 700, -32000 + k / 700, 64000, 64000));
    });
    add("mirrored stretched bitmaps", [](Writer& w) {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::red);
        for (int k = 0; k < 2000; ++k)
            w.stretchDIB(QRect(1900, 1000, -1900, -1000), image, 8);
    });
    add("large turned text", [](Writer& w) {
        Writer::Font f;
        f.height = -3000;
        f.escapement = 300;
        w.selectObject(w.createFont(f));
        for (int k = 0; k < 5000; ++k)
            w.textOut(QPoint(k % 1900, 500), QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"));
    });
    return files;
}
