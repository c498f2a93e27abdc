#pragma once

#include <QByteArray>
#include <QString>

namespace sound {

// Outside files are read whole before they play; our recordings are below one megabyte.
inline constexpr qint64 kMaxWaveBytes = 8 * 1024 * 1024;

// The samples of a checked wave file, where they lie in the file's bytes: PCM of 8 bits
// (unsigned) or 16 bits (signed, little-endian), 1 to 8 channels, in whole frames.
struct Wave {
    QByteArray file;
    qsizetype offset = 0;
    qsizetype size = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    bool isValid() const { return size > 0; }
};

// The one format handed to the sound output: 16-bit signed little-endian PCM, mono or stereo.
struct Pcm {
    QByteArray samples;
    int channels = 0;
    int rate = 0;
    qsizetype frames() const { return channels ? samples.size() / (2 * channels) : 0; }
    bool operator==(const Pcm&) const = default;
};

// The samples of a RIFF wave file. Invalid unless it holds PCM of 8 or 16 bits, plain or
// extensible, in a data chunk of whole frames that comes after the format and that the file holds
// whole; any other chunks are passed over.
Wave parseWave(QByteArray file);

// parseWave() of the regular file at path, read only when it is at most kMaxWaveBytes; invalid
// for anything else (missing, a folder, a FIFO or device, too large, unreadable).
Wave readWave(const QString& path);

// The wave's samples as 16-bit PCM: 8-bit samples widened, more than two channels mixed to one.
Pcm toPcm16(const Wave& wave);

// pcm at another rate and channel count (1 or 2), by linear interpolation; empty when the result
// would be larger than kMaxConvertedBytes.
inline constexpr qsizetype kMaxConvertedBytes = 64 * 1024 * 1024;
Pcm converted(const Pcm& pcm, int rate, int channels);

}  // namespace sound
