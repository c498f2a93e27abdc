#pragma once

#include <QByteArrayView>
#include <QtEndian>

// Numbers as outside files store them, least significant byte first. The caller has made sure
// that the bytes are there.
namespace files {

inline quint16 le16(const void* p) { return qFromLittleEndian<quint16>(p); }
inline quint32 le32(const void* p) { return qFromLittleEndian<quint32>(p); }
inline quint16 le16(QByteArrayView bytes, qsizetype at) { return le16(bytes.data() + at); }
inline quint32 le32(QByteArrayView bytes, qsizetype at) { return le32(bytes.data() + at); }

}  // namespace files
