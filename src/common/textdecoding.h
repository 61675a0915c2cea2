#pragma once

#include <QByteArray>
#include <QString>

// The bytes of a text file that a user may have saved in another program:
// UTF-8 when they are valid UTF-8 (a byte-order mark is dropped), otherwise
// the Windows code page 1252 that older texts were saved in. Qt may be built
// without that code page, so its table is our own.
QString decodeUtf8OrWindows1252(const QByteArray &bytes);
