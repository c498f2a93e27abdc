#include "backgrounds/backgrounds.h"

#include <QFile>

#include <array>

namespace backgrounds {

QByteArray builtIn(int k)
{
    if (k < 1 || k > kBuiltInCount)
        return {};
    QFile f(QStringLiteral(":/backgrounds/bg%1.wmf").arg(k, 2, 10, QChar('0')));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

metafile::Picture builtInPicture(int k)
{
    static std::array<metafile::Picture, kBuiltInCount> cache;
    if (k < 1 || k > kBuiltInCount)
        return {};
    metafile::Picture& p = cache[size_t(k - 1)];
    if (p.isNull())
        p = metafile::Picture::fromData(builtIn(k));
    return p;
}

}  // namespace backgrounds
