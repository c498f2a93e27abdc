// Any bytes as a wave file beside the program, taken as the player takes it: read from a file on
// disk, its samples converted to the 16-bit PCM the output is handed, and to another rate and
// channel count for a device that wants them. Every result must hold together.
#include "sound/wavefile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* why)
{
    qFatal("wave: %s", why);
}

void checkWave(const sound::Wave& wave)
{
    const int frameBytes = wave.channels * wave.bits / 8;
    if (wave.channels < 1 || wave.channels > 8 || (wave.bits != 8 && wave.bits != 16) || wave.rate < 1000
        || wave.rate > 192000)
        fail("format");
    if (wave.offset < 12 || wave.size <= 0 || wave.size > wave.file.size() - wave.offset
        || wave.size % frameBytes != 0)
        fail("samples outside the file");
}

void checkPcm(const sound::Wave& wave, const sound::Pcm& pcm)
{
    const qsizetype frames = wave.size / (wave.channels * wave.bits / 8);
    if (pcm.rate != wave.rate || pcm.channels != (wave.channels <= 2 ? wave.channels : 1))
        fail("pcm format");
    if (pcm.frames() != frames || pcm.samples.size() != frames * pcm.channels * 2)
        fail("pcm size");
    if (wave.channels > 2)
        return;
    // Channels kept: every sample is the file's, widened from 8 bits where it had 8.
    const char* in = wave.file.constData() + wave.offset;
    for (qsizetype i = 0; i < frames * wave.channels; ++i) {
        const int expected = wave.bits == 8 ? (int(quint8(in[i])) - 128) * 256 : qFromLittleEndian<qint16>(in + 2 * i);
        if (qFromLittleEndian<qint16>(pcm.samples.constData() + 2 * i) != expected)
            fail("sample");
    }
}

void checkConverted(const sound::Pcm& pcm, int rate, int channels)
{
    const sound::Pcm out = sound::converted(pcm, rate, channels);
    const qint64 frames = std::max<qint64>(1, qint64(pcm.frames()) * rate / pcm.rate);
    if (frames * channels * 2 > sound::kMaxConvertedBytes) {
        if (!out.samples.isEmpty())
            fail("converted beyond its bound");
        return;
    }
    if (out.rate != rate || out.channels != channels || out.frames() != frames
        || out.samples.size() != frames * channels * 2)
        fail("converted size");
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
    const sound::Wave wave = sound::readWave(path);
    const sound::Pcm pcm = sound::toPcm16(wave);
    if (!wave.isValid()) {
        if (!pcm.samples.isEmpty())
            fail("samples of an invalid wave");
        return 0;
    }
    checkWave(wave);
    checkPcm(wave, pcm);
    // A rate and channel count from the input's last bytes, as varied as the devices.
    static constexpr int kRates[] = {8000, 11025, 22050, 44100, 48000, 96000};
    checkConverted(pcm, kRates[data[size - 1] % 6], 1 + data[size - 2] % 2);
    return 0;
}
