#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace sound {

// Outside files are read whole before they play; our recordings are below one megabyte.
inline constexpr qint64 kMaxWaveBytes = 8 * 1024 * 1024;

// The sound of a wave file rewritten as a plain RIFF of just "fmt " (PCM, 16 bytes) and "data":
// the one layout Qt's sample loader reads to the end whatever else a file holds (it stalls for
// ever on some other chunks, and every sound after it waits too). Empty unless the file holds
// PCM of 8 or 16 bits, plain or extensible, in a data chunk that comes after the format and
// that the file holds whole.
QByteArray plainWave(QByteArrayView file);

// plainWave() of the regular file at path, read only when it is at most kMaxWaveBytes; empty
// for anything else (missing, a folder, a FIFO or device, too large, unreadable).
QByteArray readPlainWave(const QString& path);

}  // namespace sound
