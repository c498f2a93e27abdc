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
    static Metafile load(const QByteArray& data, QString* error = nullptr);

    bool isValid() const;
    QRect boundingBox() const;   // in the drawing's own units
    int unitsPerInch() const;
    QSizeF sizeInInches() const;  // bounding box / units per inch
    int recordCount() const;      // records read, the end record included

    // Draws the bounding box of the drawing onto target, in the painter's
    // current coordinates. The painter's state is left as it was.
    void play(QPainter& painter, const QRectF& target) const;

private:
    std::shared_ptr<const detail::Program> program_;
};

// Limits that keep a hostile file from taking unbounded memory or time.
inline constexpr qsizetype kMaxFileBytes = 64 * 1024 * 1024;
inline constexpr qint64 kMaxBitmapPixels = 32LL * 1024 * 1024;      // one bitmap
inline constexpr qint64 kMaxTotalBitmapPixels = 64LL * 1024 * 1024; // all bitmaps of a file
inline constexpr int kMaxSaveDepth = 1024;

}  // namespace metafile
