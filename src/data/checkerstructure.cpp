// Bringing one table to its definition: verify it, create it when missing,
// change it to a new structure (in place, or through a copy when there is room
// on the disk for one) and rebuild its indexes.
#include "data/checker.h"

#include <QDir>
#include <QStorageInfo>

#include <limits>
#include <utility>

namespace {

// When a probe is set, freeSpace asks it instead of the volume; an empty probe makes freeSpace ask
// QStorageInfo again.
Checker::FreeSpaceProbe freeSpaceProbe;

// Bytes free on the volume that holds directory. QStorageInfo gives -1 when it cannot tell, and
// checkRoom takes any negative answer as no limit.
qint64 freeSpace(const QString &directory)
{
    return freeSpaceProbe ? freeSpaceProbe(directory) : QStorageInfo(directory).bytesAvailable();
}

} // namespace

// The probe is one file-level global, so setting it changes the answer for every Checker; an empty
// function restores the real volume query.
void Checker::setFreeSpaceProbe(FreeSpaceProbe probe)
{
    freeSpaceProbe = std::move(probe);
}

// Reads the stored catalog, compares it with def, examines the stored rows, then takes the one
// branch the difference calls for. Unless the run is thorough, examine is limited to
// FullCheckRowLimit rows, and it gets the table's entry in scanFrom, which it can read and update.
CheckerDb::Result Checker::bringToDefinition(int current, const TableDef &def)
{
    const QString &file = def.fileName;
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    CheckerDb::Catalog catalog;
    CheckerDb::Result r = CheckerDb::readCatalog(db, &catalog);
    if (!r.ok)
        return r;
    const CheckerDb::Difference diff = CheckerDb::compare(def, catalog);
    // A missing table has no rows, so only an existing one is examined.
    if (diff != CheckerDb::Difference::Missing) {
        r = CheckerDb::examine(db, def,
                               thorough ? std::numeric_limits<qint64>::max() : FullCheckRowLimit,
                               &scanFrom[def.name]);
        if (!r.ok)
            return r;
    }
    QStringList notes;
    switch (diff) {
    case CheckerDb::Difference::None:
        break;
    case CheckerDb::Difference::Missing:
        // A false answer from report (the user stopped) skips the creation and returns the ok
        // result of readCatalog.
        if (report(StatusCreate, current, file, QStringLiteral("Creating %1").arg(file)))
            r = CheckerDb::create(db, def);
        break;
    case CheckerDb::Difference::Structure:
        if (!report(StatusModify, current, file,
                    QStringLiteral("Changing %1 to its new structure").arg(file)))
            break;
        {
            // A table copied into a new structure is backed up first (once a run).
            const CheckerDb::StoredTable &stored = catalog.value(def.name.toLower());
            // A change that cannot be made in place goes through a copy: the disk room is checked
            // first, then the database is backed up, and only then is the table restructured. A
            // failure at either step stops the ones after it. copiedTable stays true once any copy
            // has passed the check and the backup.
            if (!CheckerDb::detail::canChangeInPlace(
                    def, stored, CheckerDb::detail::columnsOf(db, stored.name))) {
                r = checkRoom(def);
                if (r.ok)
                    r = CheckerDb::backup(db, database, stamp());
                copiedTable = copiedTable || r.ok;
            }
            if (r.ok)
                r = CheckerDb::restructure(db, def, stored, stamp(), &notes);
        }
        if (!r.ok ||
            !report(StatusModify, current, file,
                    QStringLiteral("%1 changed: %2").arg(file, notes.join(QStringLiteral("; ")))))
            break;
        // A change made in place keeps the stored indexes: one missing or
        // changed as well is rebuilt in the same run.
        r = CheckerDb::readCatalog(db, &catalog);
        if (r.ok && CheckerDb::compare(def, catalog) == CheckerDb::Difference::Indexes)
            r = rebuildIndexes(current, def, catalog.value(def.name.toLower()));
        break;
    case CheckerDb::Difference::Indexes:
        r = rebuildIndexes(current, def, catalog.value(def.name.toLower()));
        break;
    }
    return r;
}

// A default Result counts as success, because checkRoom sets ok to false explicitly. So when the
// user refuses the report, the rebuild is skipped without an error.
CheckerDb::Result Checker::rebuildIndexes(int current, const TableDef &def,
                                          const CheckerDb::StoredTable &stored)
{
    const QString &file = def.fileName;
    if (!report(StatusRedo, current, file,
                QStringLiteral("Rebuilding the indexes of %1").arg(file)))
        return {};
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    QStringList notes;
    const CheckerDb::Result r = CheckerDb::syncIndexes(db, def, stored, stamp(), &notes);
    // The closing report lists syncIndexes' notes joined by commas. Its answer is ignored, and the
    // result of the sync is returned.
    if (r.ok)
        report(StatusRedo, current, file,
               QStringLiteral("%1: %2").arg(file, notes.join(QStringLiteral(", "))));
    return r;
}

// Compares the bytes copyRoom asks for with the free space of the data directory. Example: needed
// 150 MB plus one byte is shown as 151 MB, since it is rounded up; 100.5 MB free is shown as 100,
// since it is rounded down.
CheckerDb::Result Checker::checkRoom(const TableDef &def)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    const qint64 needed = CheckerDb::copyRoom(db, def.name);
    const qint64 available = freeSpace(dataDirectory);
    if (available < 0 || available >= needed)
        return {};
    constexpr qint64 MB = 1024 * 1024;
    CheckerDb::Result r;
    r.ok = false;
    r.error = QStringLiteral("There is not enough free disk space to change %1 to its new "
                             "structure: it needs about %2 MB in %3, and %4 MB are free")
                  .arg(def.fileName)
                  .arg((needed + MB - 1) / MB)
                  .arg(QDir::toNativeSeparators(dataDirectory))
                  .arg(available / MB);
    return r;
}
