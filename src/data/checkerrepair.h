#pragma once

#include "data/checkerdb.h"

#include <QString>
#include <QStringList>

// Rebuilding a damaged quillory.db without ever leaving the data directory
// without it. The new file is built beside the damaged one and takes its
// place in one rename only once it is complete; a marker file names the repair
// while it runs, so a start after a kill or a full disk can finish or undo it.
//
// Files beside quillory.db while a repair runs:
//   quillory.db.repair    the marker: the name of the kept damaged copy
//   quillory.db.rebuild   the new file while rows are copied into it
//   quillory.db.rebuilt   the new file, complete, waiting to be put in place
namespace CheckerRepair {

QString markerFile(const QString &database);
QString buildingFile(const QString &database);
QString builtFile(const QString &database);

// Keeps the damaged file as aside (a backup named by the caller), builds the
// new file from every readable row and puts it in place. On failure the
// damaged file stays where it was and nothing half-made is left.
CheckerDb::Result rebuild(const QString &database, const QString &aside, QStringList *notes);

// Looks for the traces of an earlier repair before the database is opened:
// a complete rebuild is put in place; an unfinished one is thrown away so the
// damaged file is checked (and its repair offered) again; a database that is
// missing while a damaged copy exists gets that copy back, so the check never
// starts on an empty file. Says what it did in note (empty when nothing).
CheckerDb::Result resume(const QString &database, QString *note);

// Replaces the database by its compact copy (see CheckerDb::writeCompactCopy)
// in one rename. Only when no journal is left beside the database: a journal
// means a connection still has it open, and it would be read as part of the
// new file. Without that, or when anything fails, the copy is removed and the
// database stays as it is; false then.
bool useCompactCopy(const QString &database);

} // namespace CheckerRepair
