// The checker's files: the data directory, the database file behind any links
// to it, opening and closing it, rebuilding it when damaged, giving back the
// space of copied tables, and where the next slice of each large table's check
// starts.
#include "data/checker.h"

#include "common/regularfile.h"
#include "data/checkerrepair.h"
#include "data/datalocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <limits>

#include <sqlite3.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Where each large table's next slice starts, one "table rowid" line each.
QString scanFile(const QString &database)
{
    return database + QStringLiteral(".scan");
}

QHash<QString, qint64> readScanPositions(const QString &database)
{
    QHash<QString, qint64> positions;
    QFile f(scanFile(database));
    if (RegularFile::openForReading(f))
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QList<QByteArray> parts = line.trimmed().split(' ');
            if (parts.size() == 2)
                positions.insert(QString::fromUtf8(parts[0]), parts[1].toLongLong());
        }
    return positions;
}

void writeScanPositions(const QString &database, const QHash<QString, qint64> &positions)
{
    QSaveFile f(scanFile(database));
    if (!f.open(QIODevice::WriteOnly))
        return;
    for (auto it = positions.cbegin(); it != positions.cend(); ++it)
        if (it.value() > 0)
            f.write(it.key().toUtf8() + ' ' + QByteArray::number(it.value()) + '\n');
    if (f.flush())
        f.commit();
}

// The file the database's name leads to. A database reached through a
// symbolic link is worked on where the link points: copies, backups and the
// renames that put a rebuilt or compacted file in place happen beside that
// file, so the file is replaced and the link stays. A link to a file not yet
// made leads to where that file is to be.
QString fileBehindLinks(const QString &file)
{
    QFileInfo info(file);
    if (!info.isSymLink())
        return file;
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    QString target = file;
    for (int hops = 0; hops < 40 && QFileInfo(target).isSymLink(); ++hops)
        target = QFileInfo(target).symLinkTarget();
    return target;
}

} // namespace

bool Checker::ensureDataDirectory()
{
    const QFileInfo info(dataDirectory);
    if (info.exists() && !info.isDir()) {
        error = QStringLiteral("The data directory %1 is not a folder").arg(dataDirectory);
        return false;
    }
    if (!info.exists() && !QDir().mkpath(dataDirectory)) {
        error = QStringLiteral("The data directory %1 could not be created").arg(dataDirectory);
        return false;
    }
    QTemporaryFile probe(dataDirectory + QStringLiteral("/.quillory-write-test-XXXXXX"));
    if (!probe.open()) {
        error = QStringLiteral("The data directory %1 is not writable (%2)")
                    .arg(dataDirectory, probe.errorString());
        return false;
    }
    return true;
}

bool Checker::openDatabase()
{
    database = fileBehindLinks(databaseFile(dataDirectory));
    const QString &file = database;
    if (QFileInfo(file).isDir()) {
        error = QStringLiteral("The database %1 is a folder, not a file").arg(file);
        return false;
    }
    QString note;
    const CheckerDb::Result resumed = CheckerRepair::resume(file, &note);
    if (!resumed.ok) {
        error = resumed.error;
        return false;
    }
    if (!note.isEmpty() && !report(StatusRedo, 1, QFileInfo(file).fileName(), note))
        return false;
    // The session marks damage beside the name it opens, the link's when
    // the database is reached through one.
    thorough = QFileInfo(file + QStringLiteral("-wal")).size() > 0 ||
               QFile::exists(damageSeenFile(databaseFile(dataDirectory)));
    scanFrom = readScanPositions(file);
    const CheckerDb::Result r = CheckerDb::open(connection, file);
    if (r.ok) {
        installPump();
        return true;
    }
    closeDatabase();
    if (r.damaged)
        return repair(1, QFileInfo(file).fileName(), r.error);
    error = r.error;
    return false;
}

void Checker::closeDatabase()
{
    if (!QSqlDatabase::contains(connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    // Give the pages the check cached back to the system, not only to the
    // allocator, so the session runs at its normal size afterwards.
    sqlite3_release_memory(std::numeric_limits<int>::max());
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

bool Checker::repair(int current, const QString &name, const QString &problem)
{
    const QString &file = database;
    QString aside = file + QStringLiteral(".damaged-") + stamp();
    for (int n = 2; QFile::exists(aside); ++n)
        aside =
            file + QStringLiteral(".damaged-") + stamp() + QLatin1Char('-') + QString::number(n);
    if (repaired) { // a second fault after one rebuild: stop rather than loop
        error = problem;
        return false;
    }
    if (!report(StatusDamaged, current, name,
                QStringLiteral("%1. The database will be rebuilt from every readable row; the "
                               "damaged file is kept as %2")
                    .arg(problem, QFileInfo(aside).fileName())))
        return false;
    closeDatabase();
    QStringList notes;
    const CheckerDb::Result r = CheckerRepair::rebuild(file, aside, &notes);
    if (!r.ok) {
        error = r.error;
        return false;
    }
    repaired = true;
    if (!report(StatusRedo, current, name,
                QStringLiteral("Database rebuilt (%1); damaged file kept as %2")
                    .arg(notes.join(QStringLiteral("; ")), QFileInfo(aside).fileName())))
        return false;
    const CheckerDb::Result reopened = CheckerDb::open(connection, file);
    if (!reopened.ok)
        error = reopened.error;
    else
        installPump();
    return reopened.ok;
}

void Checker::reclaimSpace()
{
    // No report of its own: the window goes on showing the last one. The
    // tables are complete either way; space not given back now (the disk
    // full, a stop, the file open elsewhere) is used again as tables grow.
    CheckerDb::Result r;
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        r = CheckerDb::writeCompactCopy(db, database);
    }
    if (r.ok) {
        closeDatabase();
        CheckerRepair::useCompactCopy(database);
    }
}

void Checker::saveScanPositions()
{
    writeScanPositions(database, scanFrom);
}
