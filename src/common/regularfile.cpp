#include "common/regularfile.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace RegularFile {

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString notRegular(const QString &path)
{
    return QStringLiteral("%1 is not a regular file").arg(QFileInfo(path).fileName());
}

} // namespace

bool isRegular(const QString &path)
{
    return QFileInfo(path).isFile();
}

bool openForReading(QFile &file, QString *error)
{
    const QString path = file.fileName();
    // Files built into the program are what they are.
    if (path.startsWith(QLatin1Char(':'))) {
        if (file.open(QIODevice::ReadOnly))
            return true;
        setError(error, file.errorString());
        return false;
    }
#ifdef Q_OS_UNIX
    // Opened without waiting and looked at through the open handle, so what is
    // checked is what is read: a pipe put in place after a look at the name
    // cannot stall the reader.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        setError(error, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        setError(error, notRegular(path));
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        setError(error, file.errorString());
        return false;
    }
    return true;
#else
    if (QFileInfo::exists(path) && !isRegular(path)) {
        setError(error, notRegular(path));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, file.errorString());
        return false;
    }
    return true;
#endif
}

Read readAtMost(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *error)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Read::Missing;
    if (!info.isFile())
        return Read::NotRegular;
    if (info.size() > maxBytes)
        return Read::TooLarge;
    // Opened through the handle it checks, so a pipe put in place after the
    // look above cannot hold the reader.
    QFile file(path);
    if (!openForReading(file, error))
        return Read::Failed;
    *bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        setError(error, file.errorString());
        return Read::Failed;
    }
    return bytes->size() > maxBytes ? Read::TooLarge : Read::Ok;
}

} // namespace RegularFile
