/*
 * Builds WAVE files in memory for the sound tests. Little-endian fields go into chunks, chunks go
 * into a RIFF container, and sine or square-wave samples fill the data chunk. toneWave turns a
 * duration into a byte count for toneWaveOfSize, which trims it to whole frames; writeFile and
 * readFile move the bytes to and from disk.
 */
#include "wavebuilder.h"

#include <QFile>
#include <QtEndian>

#include <cmath>

namespace wavebuilder {

void putLe(QByteArray& out, quint32 value, int bytes)
{
    char le[4];
    qToLittleEndian(value, le);
    out.append(le, bytes);
}

QByteArray chunk(const char* id, const QByteArray& body, quint32 declared)
{
    QByteArray out(id, 4);
    // A declared size of zero means the body's own size; any other value lets a header state a
    // length the body does not have.
    putLe(out, declared ? declared : quint32(body.size()), 4);
    out += body;
    // An odd-sized body gets one pad byte that its size does not count.
    if (body.size() % 2)
        out += '\0';
    return out;
}

QByteArray fmtChunk(quint32 format, quint32 channels, quint32 rate, quint32 bits, quint32 blockAlign)
{
    // Zero derives the frame size, e.g. 2 channels of 16 bits give 4 bytes, so the byte rate is
    // rate × 4.
    if (!blockAlign)
        blockAlign = channels * bits / 8;
    QByteArray body;
    putLe(body, format, 2);
    putLe(body, channels, 2);
    putLe(body, rate, 4);
    putLe(body, rate * blockAlign, 4);
    putLe(body, blockAlign, 2);
    putLe(body, bits, 2);
    return chunk("fmt ", body);
}

QByteArray riff(const QByteArray& chunks, const char* type)
{
    QByteArray out("RIFF");
    // The RIFF size counts the 4-byte type plus all chunks.
    putLe(out, quint32(4 + chunks.size()), 4);
    return out + QByteArray(type, 4) + chunks;
}

QByteArray toneSamples(int rate, int channels, int bits, qsizetype bytes, double amplitude, double frequency)
{
    const qsizetype frameBytes = channels * bits / 8;
    // Trims to whole frames: 10 bytes of 16-bit stereo become 8.
    QByteArray out(bytes - bytes % frameBytes, Qt::Uninitialized);
    char* p = out.data();
    for (qsizetype frame = 0; frame < out.size() / frameBytes; ++frame) {
        const double v = amplitude * std::sin(2 * M_PI * frequency * double(frame) / rate);
        for (int c = 0; c < channels; ++c) {
            // 8-bit samples are unsigned around 128; 16-bit ones are signed.
            if (bits == 8) {
                *p++ = char(quint8(std::lround(128 + 127 * v)));
            } else {
                qToLittleEndian(qint16(std::lround(32767 * v)), p);
                p += 2;
            }
        }
    }
    return out;
}

QByteArray toneWaveOfSize(int rate, int channels, int bits, qsizetype bytes, double amplitude)
{
    return riff(fmtChunk(1, quint32(channels), quint32(rate), quint32(bits))
                + chunk("data", toneSamples(rate, channels, bits, bytes, amplitude)));
}

QByteArray toneWave(int rate, int channels, int bits, int milliseconds, double amplitude)
{
    // 22050 Hz, mono, 16 bits, 120 ms gives 2646 frames, so 5292 bytes.
    return toneWaveOfSize(rate, channels, bits, qsizetype(rate) * milliseconds / 1000 * channels * bits / 8,
                          amplitude);
}

QByteArray oddLengthU8Wave()
{
    QByteArray samples(22050, Qt::Uninitialized);
    for (int i = 0; i < samples.size(); ++i)
        samples[i] = char((i / 25) % 2 ? 168 : 88);
    return riff(fmtChunk(1, 1, 22050, 8) + chunk("data", samples));
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // True only when every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace wavebuilder
