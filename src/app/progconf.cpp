/*
 * Reads and writes the version record. encode pads the three fields to fixed widths, then
 * scrambles each byte with the key and a position offset. decode reverses this after taking the
 * key from the first three bytes. readVersion and writeFile wrap the two around the file in the
 * start directory, and writeFile draws a fresh key each time.
 */
#include "app/progconf.h"

#include "common/regularfile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>

namespace ProgConf {

namespace {

// Each character is mixed with one key byte and shifted by a position-dependent
// amount drawn from the next key byte, so equal characters never look alike.
quint8 offset(int position, const std::array<quint8, 3> &key)
{
    // Wraps modulo 256. For example, offset 0 is key[1], offset 1 is 37 plus key[2], and offset 2
    // is 74 plus key[0].
    return quint8(position * 37 + key[(position + 1) % KeySize]);
}

bool printable(char c)
{
    return c >= 0x20 && c <= 0x7e;
}

} // namespace

QByteArray encode(const Fields &fields, const std::array<quint8, 3> &key, QString *error)
{
    const QString values[3] = {fields.product, fields.version, fields.release};
    QByteArray plain;
    for (int f = 0; f < 3; ++f) {
        const QByteArray text = values[f].toLatin1();
        if (values[f].size() > FieldSizes[f]) {
            if (error)
                *error = QStringLiteral("Field %1 is longer than %2 characters")
                             .arg(f + 1)
                             .arg(FieldSizes[f]);
            return {};
        }
        for (int i = 0; i < values[f].size(); ++i) {
            // The code-point test comes first because toLatin1 turns characters outside Latin-1
            // into '?', which is printable. text has one byte per character, so at(i) stays in
            // range.
            if (values[f].at(i).unicode() > 0x7e || !printable(text.at(i))) {
                if (error)
                    *error = QStringLiteral("Field %1 holds a character that cannot be stored")
                                 .arg(f + 1);
                return {};
            }
        }
        // Padding puts the fields at offsets 0, 6 and 21, which makes 41 bytes; with the three key
        // bytes the record is exactly FileSize.
        plain += text.leftJustified(FieldSizes[f], ' ');
    }
    QByteArray out;
    out.reserve(FileSize);
    for (quint8 k : key)
        out.append(char(k));
    for (int i = 0; i < plain.size(); ++i)
        out.append(char(quint8((quint8(plain.at(i)) ^ key[i % KeySize]) + offset(i, key))));
    return out;
}

bool decode(const QByteArray &bytes, Fields *fields)
{
    // Only the first 44 bytes are used, and anything after them is ignored.
    if (bytes.size() < FileSize)
        return false;
    const std::array<quint8, 3> key = {quint8(bytes.at(0)), quint8(bytes.at(1)),
                                       quint8(bytes.at(2))};
    QByteArray plain;
    for (int i = 0; i < FileSize - KeySize; ++i) {
        const char c =
            char(quint8(quint8(bytes.at(KeySize + i)) - offset(i, key)) ^ key[i % KeySize]);
        // This is the only integrity test: a damaged record is rejected only if some byte
        // unscrambles to a value outside printable ASCII.
        if (!printable(c))
            return false;
        plain.append(c);
    }
    Fields out;
    // The fields keep their space padding here; versionText trims it.
    out.product = QString::fromLatin1(plain.mid(0, FieldSizes[0]));
    out.version = QString::fromLatin1(plain.mid(FieldSizes[0], FieldSizes[1]));
    out.release = QString::fromLatin1(plain.mid(FieldSizes[0] + FieldSizes[1], FieldSizes[2]));
    if (fields)
        *fields = out;
    return true;
}

QString versionText(const Fields &fields)
{
    return fields.version.trimmed() + QLatin1Char(' ') + fields.release.trimmed();
}

ReadResult readVersion(const QString &startDirectory)
{
    const QString path = startDirectory.trimmed() + QDir::separator() + QLatin1String(FileName);
    // A missing file is not an error. It yields the default version, while a file that cannot be
    // opened or decoded yields "unknown".
    if (!QFile::exists(path))
        return {ReadStatus::Missing, QString::fromLatin1(DefaultVersion)};
    QFile file(path);
    Fields fields;
    // At most FileSize bytes are read, and a shorter file fails in decode.
    if (!RegularFile::openForReading(file) || !decode(file.read(FileSize), &fields))
        return {ReadStatus::Unreadable, QString::fromLatin1(UnknownVersion)};
    return {ReadStatus::Ok, versionText(fields)};
}

bool writeFile(const QString &path, const Fields &fields, QString *error)
{
    const quint32 r = QRandomGenerator::system()->generate();
    // The three low bytes of one random 32-bit value become the key, which is stored in the clear
    // at the front of the record.
    const std::array<quint8, 3> key = {quint8(r), quint8(r >> 8), quint8(r >> 16)};
    const QByteArray bytes = encode(fields, key, error);
    if (bytes.isEmpty())
        return false;
    // QSaveFile replaces the target only on commit, so a failed write leaves any earlier file as
    // it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace ProgConf
