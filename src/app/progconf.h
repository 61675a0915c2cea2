#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// "progconf.db": the installed version, read by the About window and written
// by the version tool at build and install time.
//
// Layout of the first 44 bytes: three key bytes, then three fields of 6, 15
// and 20 characters (product code, version, release label), padded with
// spaces and scrambled with the key. Only printable ASCII is stored.
namespace ProgConf {

constexpr int FileSize = 44;
constexpr int KeySize = 3;
constexpr std::array<int, 3> FieldSizes = {6, 15, 20};
inline constexpr char FileName[] = "progconf.db";
inline constexpr char DefaultVersion[] = "1.01.01";
inline constexpr char UnknownVersion[] = "unknown";

struct Fields
{
    QString product; // first field, not shown
    QString version; // second field
    QString release; // third field
};

// The 44 bytes for the fields under the key; empty with an error text when a
// field is too long or holds a character outside printable ASCII.
QByteArray encode(const Fields &fields, const std::array<quint8, 3> &key, QString *error);
// The fields of a 44-byte (or longer) record; false when it is shorter or
// unscrambles to anything but printable ASCII.
bool decode(const QByteArray &bytes, Fields *fields);

// The version text of decoded fields: second field trimmed, a space, third
// field trimmed.
QString versionText(const Fields &fields);

enum class ReadStatus
{
    Ok,
    Missing,
    Unreadable
};
struct ReadResult
{
    ReadStatus status = ReadStatus::Missing;
    QString version; // DefaultVersion when missing, UnknownVersion when unreadable
};
// Reads the file of that name from the start directory.
ReadResult readVersion(const QString &startDirectory);

// Writes the file with a fresh random key; false with an error text on failure.
bool writeFile(const QString &path, const Fields &fields, QString *error);

} // namespace ProgConf
