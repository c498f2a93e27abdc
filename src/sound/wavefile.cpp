/*
 * Turns a wave file's bytes into samples for the output in three steps. readWave reads a regular
 * file whole and hands it to parseWave, which walks the chunks in memory and returns a Wave that
 * keeps the bytes and marks where the data chunk lies. toPcm16 makes 16-bit mono or stereo of
 * that, and converted resamples it to the output's rate and channel count. Each step returns an
 * empty value on bad input, and an empty value passed on stays empty.
 */
#include "sound/wavefile.h"

#include "files/littleendian.h"
#include "files/regularfile.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace sound {
namespace {

// A file of more chunks than this is not a recording.
constexpr int kMaxChunks = 64;
constexpr qsizetype kRiffHeader = 12;
constexpr qsizetype kChunkHeader = 8;
constexpr quint16 kPcm = 1;
constexpr quint16 kExtensible = 0xfffe;
// The KSDATAFORMAT_SUBTYPE_PCM GUID as it stands in the file.
constexpr char kPcmSubFormat[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, char(0x80), 0, 0, char(0xaa), 0, 0x38,
                                    char(0x9b), 0x71};

struct Format {
    quint16 channels = 0;
    quint32 rate = 0;
    quint16 blockAlign = 0;
    quint16 bits = 0;
};

using files::le16;
using files::le32;

// Reads the fields shared by plain and extensible format chunks from the same offsets once the tag
// is accepted; the ranges checked here are what parseWave and toPcm16 rely on, above all a nonzero
// blockAlign.
bool readFormat(QByteArrayView body, Format* format)
{
    if (body.size() < 16)
        return false;
    const auto tag = le16(body, 0);
    if (tag == kExtensible) {
        // cbSize, valid bits and channel mask before the sub-format; only PCM is taken.
        if (body.size() < 40 || le16(body, 16) < 22
            || body.sliced(24, 16) != QByteArrayView(kPcmSubFormat, 16))
            return false;
    } else if (tag != kPcm) {
        return false;
    }
    format->channels = le16(body, 2);
    format->rate = le32(body, 4);
    format->blockAlign = le16(body, 12);
    format->bits = le16(body, 14);
    return format->channels >= 1 && format->channels <= 8 && format->rate >= 1000
        && format->rate <= 192000 && (format->bits == 8 || format->bits == 16)
        && format->blockAlign == format->channels * format->bits / 8;
}

}  // namespace

Wave parseWave(QByteArray bytes)
{
    const QByteArrayView file(bytes);
    if (file.size() < kRiffHeader || !file.startsWith("RIFF") || file.sliced(8, 4) != "WAVE")
        return {};
    Format format;
    bool haveFormat = false;
    qsizetype pos = kRiffHeader;
    for (int i = 0; i < kMaxChunks; ++i) {
        // Eight bytes of chunk header must remain.
        if (file.size() - pos < kChunkHeader)
            return {};
        const QByteArrayView id = file.sliced(pos, 4);
        const qint64 size = le32(file, pos + 4);
        pos += kChunkHeader;
        // The body must fit in what is left after its header, so sliced() below stays inside the
        // buffer.
        if (size > file.size() - pos)
            return {};
        const QByteArrayView body = file.sliced(pos, qsizetype(size));
        if (id == "fmt ") {
            if (!readFormat(body, &format))
                return {};
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat || body.isEmpty() || body.size() % format.blockAlign != 0)
                return {};
            // The Wave takes the whole buffer and records the body's place in it: with a 16-byte
            // format chunk first, the data body starts at 12 + 8 + 16 + 8 = 44.
            return Wave{std::move(bytes), pos, body.size(), format.channels, int(format.rate), format.bits};
        }
        pos += body.size() + (body.size() & 1);  // chunks are padded to even sizes
    }
    return {};
}

Wave readWave(const QString& path)
{
    QByteArray bytes;
    if (files::readRegularFile(path, kMaxWaveBytes, &bytes) != files::FileError::None)
        return {};
    return parseWave(std::move(bytes));
}

Pcm toPcm16(const Wave& wave)
{
    if (!wave.isValid())
        return {};
    const int channels = wave.channels;
    const int bytesPerSample = wave.bits / 8;
    // The data holds whole frames, so this divides exactly: 400 bytes of 16-bit stereo give 100
    // frames.
    const qsizetype frames = wave.size / (qsizetype(channels) * bytesPerSample);
    const int outChannels = channels <= 2 ? channels : 1;
    const uchar* in = reinterpret_cast<const uchar*>(wave.file.constData()) + wave.offset;
    const auto sample = [&](qsizetype i) -> int {
        // 8-bit samples are unsigned around 128, so 0 becomes -32768 and 255 becomes 32512; 16-bit
        // ones are read as signed little-endian.
        return bytesPerSample == 1 ? (int(in[i]) - 128) * 256 : int(qint16(le16(in + 2 * i)));
    };
    Pcm pcm{QByteArray(frames * outChannels * 2, Qt::Uninitialized), outChannels, wave.rate};
    char* out = pcm.samples.data();
    if (outChannels == channels) {
        for (qsizetype i = 0; i < frames * channels; ++i, out += 2)
            qToLittleEndian(qint16(sample(i)), out);
    } else {
        for (qsizetype f = 0; f < frames; ++f, out += 2) {
            int sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += sample(f * channels + c);
            // The average of the channels fits one 16-bit sample: four channels of 1000, 2000,
            // 3000 and 4000 give 2500.
            qToLittleEndian(qint16(sum / channels), out);
        }
    }
    return pcm;
}

Pcm converted(const Pcm& pcm, int rate, int channels)
{
    const qsizetype inFrames = pcm.frames();
    if (inFrames == 0 || rate <= 0 || channels < 1 || channels > 2)
        return {};
    // At least one frame: 44100 frames at 44100 Hz become 48000 frames at 48000 Hz.
    const qint64 outFrames = std::max<qint64>(1, inFrames * rate / pcm.rate);
    if (outFrames > kMaxConvertedBytes / (2 * channels))
        return {};
    const auto at = [&](qsizetype frame, int channel) -> int {
        return qint16(le16(pcm.samples.constData()
                           + 2 * (frame * pcm.channels + std::min(channel, pcm.channels - 1))));
    };
    Pcm out{QByteArray(qsizetype(outFrames) * channels * 2, Qt::Uninitialized), channels, rate};
    char* p = out.samples.data();
    for (qint64 f = 0; f < outFrames; ++f) {
        // Position in the input, in 1/rate steps, so that no rounding error adds up.
        const qint64 scaled = f * pcm.rate;
        const qsizetype i = qsizetype(scaled / rate);
        // With 22050 Hz in and 44100 out, frame 3 gives scaled 66150, so i = 1 and t = 0.5,
        // halfway between input frames 1 and 2.
        const double t = double(scaled % rate) / rate;
        // The last input frame is paired with itself, so the end holds its final sample.
        const qsizetype next = std::min(i + 1, inFrames - 1);
        for (int c = 0; c < channels; ++c, p += 2) {
            int v;
            // Stereo to mono interpolates the mean of both channels.
            if (channels == 1 && pcm.channels == 2)
                v = int(std::lround(((1 - t) * (at(i, 0) + at(i, 1)) + t * (at(next, 0) + at(next, 1))) / 2));
            else
                v = int(std::lround((1 - t) * at(i, c) + t * at(next, c)));
            qToLittleEndian(qint16(v), p);
        }
    }
    return out;
}

}  // namespace sound
