/*
 * Checks a chosen logo file from the cheapest test to the costliest and hands back its bytes
 * unchanged. Existence comes first, then the byte size, then the pixel size from the header, and a
 * full decode last. Each refusal sets a status and a sentence for the user, and any bytes already
 * read are cleared.
 */
#include "settings/logofile.h"

#include "common/regularfile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace LogoFile {

Result read(const QString &path)
{
    Result r;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        r.status = Status::Missing;
        return r;
    }
    QFile file(path);
    QString error;
    if (!RegularFile::openForReading(file, &error)) {
        r.status = Status::NotAPicture;
        r.reason = QStringLiteral("The file cannot be read: %1").arg(error);
        return r;
    }
    // The byte limit is tested before readAll, so an oversized file is never loaded. With MaxBytes
    // at 8 MiB, the message reads "8 MB".
    if (file.size() > MaxBytes) {
        r.status = Status::TooBig;
        r.reason =
            QStringLiteral("The picture is larger than %1 MB.").arg(MaxBytes / (1024 * 1024));
        return r;
    }
    r.bytes = file.readAll();
    file.close();

    // The bytes read are what is looked at: the file is not opened again.
    QBuffer buffer(&r.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!reader.canRead()) {
        r.status = Status::NotAPicture;
        r.reason = QStringLiteral("The file is not a picture.");
        r.bytes.clear();
        return r;
    }
    // A header that gives no size leaves size invalid and skips this test; the full decode below
    // still runs.
    if (size.isValid() && (size.width() > MaxSide || size.height() > MaxSide)) {
        r.status = Status::TooBig;
        r.reason = QStringLiteral("The picture is larger than %1 x %1 pixels.").arg(MaxSide);
        r.bytes.clear();
        return r;
    }
    // Decoded once to be sure the whole file is a picture, not just its header.
    QImage image;
    if (!image.loadFromData(r.bytes)) {
        r.status = Status::NotAPicture;
        r.reason = QStringLiteral("The file is not a picture.");
        r.bytes.clear();
        return r;
    }
    r.status = Status::Ok;
    return r;
}

} // namespace LogoFile
