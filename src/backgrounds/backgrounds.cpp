/*
 * Serves the 26 built-in background metafiles from resources. It offers the raw bytes by number, a
 * parsed drawing cached per number behind a single mutex, and the size read from the header.
 */
#include "backgrounds/backgrounds.h"

#include <QFile>

#include <array>
#include <mutex>

namespace backgrounds {

QByteArray builtIn(int k)
{
    if (k < 1 || k > kBuiltInCount)
        return {};
    // The number is zero-padded to two digits: k = 3 gives bg03.wmf, k = 26 gives bg26.wmf.
    QFile f(QStringLiteral(":/backgrounds/bg%1.wmf").arg(k, 2, 10, QChar('0')));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

metafile::Drawing builtInPicture(int k)
{
    static std::array<metafile::Drawing, kBuiltInCount> cache;
    static std::mutex guard;
    if (k < 1 || k > kBuiltInCount)
        return {};
    // The lock covers both the check and the fill, so concurrent first calls for one k parse it
    // only once.
    const std::lock_guard lock(guard);
    metafile::Drawing& p = cache[size_t(k - 1)];
    if (p.isNull())
        p = metafile::Drawing::fromData(builtIn(k), nullptr, metafile::Origin::Own);
    return p;
}

QSizeF builtInSizeInInches(int k) { return metafile::Metafile::placeableSizeInInches(builtIn(k)); }

}  // namespace backgrounds
