// Any bytes as a wave file beside the program, read as the player reads it: from a file on disk,
// into the plain copy Qt is given. The copy must be one that reads back to itself.
#include "sound/wavefile.h"

#include <QByteArrayView>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* why)
{
    qFatal("plain wave: %s", why);
}

void checkPlain(const QByteArray& plain)
{
    if (plain.size() < 46 || plain.size() % 2 != 0)
        fail("size");
    const QByteArrayView p(plain);
    if (!p.startsWith("RIFF") || p.sliced(8, 8) != "WAVEfmt " || p.sliced(36, 4) != "data")
        fail("layout");
    if (qFromLittleEndian<quint32>(p.data() + 4) != quint32(plain.size() - 8)
        || qFromLittleEndian<quint32>(p.data() + 16) != 16)
        fail("sizes");
    const auto samples = qFromLittleEndian<quint32>(p.data() + 40);
    if (samples == 0 || 44 + samples + (samples & 1) != quint32(plain.size()))
        fail("data size");
    if (sound::plainWave(plain) != plain)
        fail("not read back to itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("Lektion1Zeile1Velina.wav"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    const QByteArray plain = sound::readPlainWave(path);
    if (!plain.isEmpty())
        checkPlain(plain);
    return 0;
}
