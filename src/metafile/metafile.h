#pragma once

#include <QByteArray>
#include <QRect>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;

namespace metafile {

namespace detail {
struct Program;
}

// Where a drawing comes from. One of the program's own is drawn whole, however long that takes;
// one from an outside file only as far as a fixed amount of work reaches.
enum class Origin { Outside, Own };

// What playing a drawing did. Work is counted in units of about a nanosecond of drawing on an
// ordinary machine, from the records and shapes alone: the same drawing on the same target
// always does the same.
struct Played {
    double work = 0;
    int shapes = 0;   // shapes drawn
    int leftOut = 0;  // shapes left out as too dear, or all that came after the work ran out
};

// A placeable metafile, read and checked completely when it is loaded, so that
// playing it cannot fail. Rectangles here are left/top plus width/height, the
// right and bottom edges being left + width and top + height.
class Metafile {
public:
    Metafile();  // an empty drawing; isValid() is false
    ~Metafile();
    Metafile(const Metafile&);
    Metafile& operator=(const Metafile&);
    Metafile(Metafile&&) noexcept;
    Metafile& operator=(Metafile&&) noexcept;

    // Reads a whole placeable file. On failure returns an invalid Metafile and
    // says why in *error.
    static Metafile load(const QByteArray& data, QString* error = nullptr, Origin origin = Origin::Outside);

    // The size its placeable header gives, read from that header alone; empty when the header
    // is not a placeable one. load() gives the same size for a file it reads.
    static QSizeF placeableSizeInInches(const QByteArray& data);

    bool isValid() const;
    QRect boundingBox() const;   // in the drawing's own units
    int unitsPerInch() const;
    QSizeF sizeInInches() const;  // bounding box / units per inch
    int recordCount() const;      // records read, the end record included

    // Draws the bounding box of the drawing onto target, in the painter's
    // current coordinates. The painter's state is left as it was.
    Played play(QPainter& painter, const QRectF& target) const;

private:
    std::shared_ptr<const detail::Program> program_;
};

// Limits that keep a hostile file from taking unbounded memory or time.
inline constexpr qsizetype kMaxFileBytes = 64 * 1024 * 1024;
inline constexpr qint64 kMaxBitmapPixels = 32LL * 1024 * 1024;      // one bitmap
inline constexpr qint64 kMaxTotalBitmapPixels = 64LL * 1024 * 1024; // all bitmaps of a file
inline constexpr int kMaxSaveDepth = 1024;
// The most work one drawing from an outside file is given, each time it is drawn.
inline constexpr double kMaxOutsideWork = 2e9;

}  // namespace metafile
