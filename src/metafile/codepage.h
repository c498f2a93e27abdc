#pragma once

#include <QByteArray>
#include <QString>

namespace metafile::detail {

// Text in records is 8-bit, in the Western code page of the time.
QString decodeText(const uchar* bytes, qsizetype size);
// Characters the code page lacks become '?'.
QByteArray encodeText(const QString& text);

}  // namespace metafile::detail
