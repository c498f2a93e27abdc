#include "sound/wavefile.h"

#include <QFile>
#include <QScopeGuard>
#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

template <typename T>
T le(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<T>(bytes.data() + at);
}

bool readFormat(QByteArrayView body, Format* format)
{
    if (body.size() < 16)
        return false;
    const auto tag = le<quint16>(body, 0);
    if (tag == kExtensible) {
        // cbSize, valid bits and channel mask before the sub-format; only PCM is taken.
        if (body.size() < 40 || le<quint16>(body, 16) < 22
            || body.sliced(24, 16) != QByteArrayView(kPcmSubFormat, 16))
            return false;
    } else if (tag != kPcm) {
        return false;
    }
    format->channels = le<quint16>(body, 2);
    format->rate = le<quint32>(body, 4);
    format->blockAlign = le<quint16>(body, 12);
    format->bits = le<quint16>(body, 14);
    return format->channels >= 1 && format->channels <= 8 && format->rate >= 1000
        && format->rate <= 192000 && (format->bits == 8 || format->bits == 16)
        && format->blockAlign == format->channels * format->bits / 8;
}

QByteArray writePlain(const Format& f, QByteArrayView samples)
{
    const qsizetype pad = samples.size() & 1;
    QByteArray out(44 + samples.size() + pad, '\0');
    char* p = out.data();
    memcpy(p, "RIFF", 4);
    qToLittleEndian<quint32>(quint32(out.size() - 8), p + 4);
    memcpy(p + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, p + 16);
    qToLittleEndian<quint16>(kPcm, p + 20);
    qToLittleEndian<quint16>(f.channels, p + 22);
    qToLittleEndian<quint32>(f.rate, p + 24);
    qToLittleEndian<quint32>(f.rate * f.blockAlign, p + 28);
    qToLittleEndian<quint16>(f.blockAlign, p + 32);
    qToLittleEndian<quint16>(f.bits, p + 34);
    memcpy(p + 36, "data", 4);
    qToLittleEndian<quint32>(quint32(samples.size()), p + 40);
    memcpy(p + 44, samples.data(), size_t(samples.size()));
    return out;
}

}  // namespace

QByteArray plainWave(QByteArrayView file)
{
    if (file.size() < kRiffHeader || !file.startsWith("RIFF") || file.sliced(8, 4) != "WAVE")
        return {};
    Format format;
    bool haveFormat = false;
    qsizetype pos = kRiffHeader;
    for (int i = 0; i < kMaxChunks; ++i) {
        if (file.size() - pos < kChunkHeader)
            return {};
        const QByteArrayView id = file.sliced(pos, 4);
        const qint64 size = le<quint32>(file, pos + 4);
        pos += kChunkHeader;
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
            return writePlain(format, body);
        }
        pos += body.size() + (body.size() & 1);  // chunks are padded to even sizes
    }
    return {};
}

QByteArray readPlainWave(const QString& path)
{
    // Only a regular file is opened; O_NONBLOCK in case a FIFO is put in its place in between.
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxWaveBytes)
        return {};
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return {};
    // The file may have grown since the stat: one byte more tells.
    const QByteArray bytes = file.read(qint64(st.st_size) + 1);
    if (bytes.size() > kMaxWaveBytes)
        return {};
    return plainWave(bytes);
}

}  // namespace sound
