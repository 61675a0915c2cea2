#pragma once

#include <QByteArray>
#include <QString>

// Reading a picture file chosen as the business logo. The file is refused when
// it is missing, not a picture, or too big to be a logo (documents print it at
// about 200 x 200 pixels); the size is read from the header before anything
// is decoded.
namespace LogoFile {

constexpr qint64 MaxBytes = 8 * 1024 * 1024;
constexpr int MaxSide = 4000;

enum class Status
{
    Ok,
    Missing,
    NotAPicture,
    TooBig
};

struct Result
{
    Status status = Status::Missing;
    QByteArray bytes; // the file as it is, when Ok
    QString reason;   // a sentence for the user when not Ok
};

Result read(const QString &path);

} // namespace LogoFile
