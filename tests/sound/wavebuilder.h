// Wave files built byte by byte, for the sound tests.
#pragma once

#include <QByteArray>
#include <QString>

namespace wavebuilder {

void putLe(QByteArray& out, quint32 value, int bytes);
// A RIFF chunk; declared is the size written in its header when it is not 0.
QByteArray chunk(const char* id, const QByteArray& body, quint32 declared = 0);
QByteArray fmtChunk(quint32 format, quint32 channels, quint32 rate, quint32 bits, quint32 blockAlign = 0);
QByteArray riff(const QByteArray& chunks, const char* type = "WAVE");

// PCM of a sine tone: `bytes` of samples (whole frames), every channel the same.
QByteArray toneSamples(int rate, int channels, int bits, qsizetype bytes, double amplitude = 0.5,
                       double frequency = 440);
// A plain PCM wave of a tone lasting the given time, or holding the given bytes of samples.
QByteArray toneWave(int rate, int channels, int bits, int milliseconds, double amplitude = 0.5);
QByteArray toneWaveOfSize(int rate, int channels, int bits, qsizetype bytes, double amplitude = 0.5);
// 8-bit mono at 22,050 Hz, 22,050 bytes of a square wave: a length that is no multiple of 4.
QByteArray oddLengthU8Wave();

bool writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

}  // namespace wavebuilder
