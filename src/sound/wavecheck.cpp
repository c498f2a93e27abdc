/*
 * Checks a wave file's headers by seeking through a random-access device, without reading the
 * samples. It walks the chunk list from byte 12, reads the format chunk's fields when it meets
 * one, and stops at the first data chunk, which must lie whole within the file. The path overload
 * opens the file read-only and runs the same walk.
 */
#include "sound/wavecheck.h"

#include <QFile>
#include <QtEndian>

namespace sound {
namespace {

constexpr int kMaxChunks = 64;

bool readExactly(QIODevice& device, char* data, qint64 size)
{
    return device.read(data, size) == size;
}

}  // namespace

bool isPlayableWave(QIODevice& device)
{
    // Sequential devices are refused because the walk seeks from chunk to chunk.
    if (device.isSequential() || !device.seek(0))
        return false;
    const qint64 fileSize = device.size();

    char riff[12];
    if (!readExactly(device, riff, sizeof riff) || qstrncmp(riff, "RIFF", 4) != 0
        || qstrncmp(riff + 8, "WAVE", 4) != 0)
        return false;

    bool haveFormat = false;
    quint16 blockAlign = 0;
    qint64 pos = sizeof riff;
    for (int i = 0; i < kMaxChunks; ++i) {
        char head[8];
        if (!device.seek(pos) || !readExactly(device, head, sizeof head))
            return false;
        const qint64 size = qFromLittleEndian<quint32>(head + 4);
        const qint64 body = pos + qint64(sizeof head);
        // A chunk must end inside the file: with pos 12, a size of 100 and a file of 110 bytes, 20
        // + 100 > 110 rejects it.
        if (body + size > fileSize)
            return false;
        if (qstrncmp(head, "fmt ", 4) == 0) {
            char fmt[16];
            if (size < qint64(sizeof fmt) || !readExactly(device, fmt, sizeof fmt))
                return false;
            const auto format = qFromLittleEndian<quint16>(fmt);
            const auto channels = qFromLittleEndian<quint16>(fmt + 2);
            const auto rate = qFromLittleEndian<quint32>(fmt + 4);
            blockAlign = qFromLittleEndian<quint16>(fmt + 12);
            const auto bits = qFromLittleEndian<quint16>(fmt + 14);
            if (format != 1 || channels < 1 || channels > 8 || rate < 1000 || rate > 192000
                || (bits != 8 && bits != 16) || blockAlign != channels * bits / 8)
                return false;
            haveFormat = true;
        } else if (qstrncmp(head, "data", 4) == 0) {
            // haveFormat is tested first, so blockAlign already holds the checked nonzero value
            // when the modulo runs.
            return haveFormat && size > 0 && size % blockAlign == 0;
        }
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return false;
}

bool isPlayableWave(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && isPlayableWave(file);
}

}  // namespace sound
