/*
 * Converts between QString and StatusRecord's 256-byte text fields, where byte 0 holds the length
 * and bytes 1 to 255 the Latin-1 characters, so longer text is cut to 255.
 */
#include "data/statusrecord.h"

#include <cstring>

void setShortText(unsigned char (&field)[256], const QString &text)
{
    const QByteArray bytes = text.toLatin1().left(255);
    std::memset(field, 0, sizeof field);
    field[0] = static_cast<unsigned char>(bytes.size());
    std::memcpy(field + 1, bytes.constData(), size_t(bytes.size()));
}

QString shortText(const unsigned char (&field)[256])
{
    return QString::fromLatin1(reinterpret_cast<const char *>(field + 1), field[0]);
}
