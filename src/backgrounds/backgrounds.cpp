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

metafile::Drawing builtInPicture(int k)
{
    static std::array<metafile::Drawing, kBuiltInCount> cache;
    if (k < 1 || k > kBuiltInCount)
        return {};
    metafile::Drawing& p = cache[size_t(k - 1)];
    if (p.isNull())
        p = metafile::Drawing::fromData(builtIn(k), nullptr, metafile::Origin::Own);
    return p;
}

}  // namespace backgrounds
