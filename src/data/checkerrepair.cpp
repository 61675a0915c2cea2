#include "data/checkerrepair.h"

#include "common/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace CheckerRepair {

namespace {

const QString Wal = QStringLiteral("-wal");
const QString Shm = QStringLiteral("-shm");

CheckerDb::Result failed(const QString &text)
{
    CheckerDb::Result r;
    r.ok = false;
    r.error = text;
    return r;
}

// Forces a file's contents (or a folder's list of names) to the disk.
bool flush(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Replaces to with from in one step (QFile::rename never replaces a file).
bool replaceFile(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool flushFolderOf(const QString &file)
{
    return flush(QFileInfo(file).absolutePath());
}

// A full copy, made under a temporary name so a copy cut short never
// carries the final name.
bool copyFile(const QString &from, const QString &to)
{
    const QString part = to + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(from, part) || !flush(part) || !QFile::rename(part, to)) {
        QFile::remove(part);
        return false;
    }
    return true;
}

// A second name for the same file where the file system allows it (instant,
// no space), else a full copy. Only for a file nobody writes to any more.
bool keepCopy(const QString &from, const QString &to)
{
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ||
           copyFile(from, to);
}

QString readMarker(const QString &database)
{
    QFile f(markerFile(database));
    if (!RegularFile::openForReading(f))
        return QString();
    return QString::fromUtf8(f.readAll()).trimmed();
}

bool writeMarker(const QString &database, const QString &aside)
{
    QSaveFile f(markerFile(database));
    return f.open(QIODevice::WriteOnly) && f.write(QFileInfo(aside).fileName().toUtf8()) >= 0 &&
           f.flush() && f.commit() && flushFolderOf(database);
}

// The complete new file replaces the damaged one. The damaged file's journal
// goes first: left beside the new file it would be read as part of it.
CheckerDb::Result putInPlace(const QString &database)
{
    QFile::remove(database + Wal);
    QFile::remove(database + Shm);
    if (QFile::exists(database + Wal))
        return failed(QStringLiteral("The journal of the damaged database could not be removed"));
    if (!flushFolderOf(database) || !replaceFile(builtFile(database), database))
        return failed(QStringLiteral("The rebuilt database could not be put in place"));
    QFile::remove(markerFile(database));
    flushFolderOf(database);
    return {};
}

QString newestDamagedCopy(const QString &database)
{
    const QFileInfo info(database);
    const QStringList names = QDir(info.absolutePath())
                                  .entryList({info.fileName() + QStringLiteral(".damaged-*")},
                                             QDir::Files, QDir::Name | QDir::Reversed);
    for (const QString &name : names)
        if (!name.endsWith(Wal) && !name.endsWith(Shm) && !name.endsWith(QLatin1String(".part")))
            return QDir(info.absolutePath()).filePath(name);
    return QString();
}

} // namespace

QString markerFile(const QString &database)
{
    return database + QStringLiteral(".repair");
}

QString buildingFile(const QString &database)
{
    return database + QStringLiteral(".rebuild");
}

QString builtFile(const QString &database)
{
    return database + QStringLiteral(".rebuilt");
}

CheckerDb::Result rebuild(const QString &database, const QString &aside, QStringList *notes)
{
    const QString building = buildingFile(database);
    QFile::remove(building);
    QFile::remove(builtFile(database));
    if (!writeMarker(database, aside))
        return failed(QStringLiteral("The repair could not be started: %1 could not be written")
                          .arg(markerFile(database)));

    // The damaged file, with its journal, is kept as it was.
    const bool walKept = !QFile::exists(database + Wal) || keepCopy(database + Wal, aside + Wal);
    if (!walKept || !keepCopy(database, aside)) {
        QFile::remove(aside + Wal);
        QFile::remove(markerFile(database));
        return failed(QStringLiteral("The damaged database could not be kept as %1").arg(aside));
    }

    CheckerDb::Result r = CheckerDb::salvage(aside, building, notes);
    QFile::remove(aside + Shm);
    if (r.ok && (!flush(building) || !replaceFile(building, builtFile(database))))
        r = failed(QStringLiteral("The rebuilt database could not be written to the disk"));
    if (!r.ok) {
        // The damaged file is still in place: the next start offers the repair again.
        QFile::remove(building);
        QFile::remove(markerFile(database));
        return r;
    }
    return putInPlace(database);
}

bool useCompactCopy(const QString &database)
{
    const QString copy = CheckerDb::compactFile(database);
    if (QFile::exists(database + Wal) || !flush(copy) || !replaceFile(copy, database)) {
        QFile::remove(copy);
        return false;
    }
    flushFolderOf(database);
    return true;
}

CheckerDb::Result resume(const QString &database, QString *note)
{
    note->clear();
    // A compact copy cut short; the database itself was never touched.
    QFile::remove(CheckerDb::compactFile(database));
    if (QFile::exists(markerFile(database))) {
        const QString aside = readMarker(database);
        if (QFile::exists(builtFile(database))) {
            const CheckerDb::Result r = putInPlace(database);
            if (r.ok)
                *note = QStringLiteral("An interrupted repair was completed; the damaged file is "
                                       "kept as %1")
                            .arg(aside);
            return r;
        }
        QFile::remove(buildingFile(database));
        QFile::remove(markerFile(database));
        *note = QStringLiteral("An unfinished repair was set aside; the database is checked again");
    }
    if (!QFile::exists(database)) {
        QFile::remove(buildingFile(database));
        const QString copy = newestDamagedCopy(database);
        if (copy.isEmpty())
            return {};
        QFile::remove(database + Wal);
        QFile::remove(database + Shm);
        // The check writes to the database: it gets a copy of its own.
        if ((QFile::exists(copy + Wal) && !copyFile(copy + Wal, database + Wal)) ||
            !copyFile(copy, database))
            return failed(QStringLiteral("The database is missing and its damaged copy %1 could "
                                         "not be taken back")
                              .arg(QFileInfo(copy).fileName()));
        *note = QStringLiteral("The database was missing; its damaged copy %1 is checked again")
                    .arg(QFileInfo(copy).fileName());
    }
    return {};
}

} // namespace CheckerRepair
