// Disk space for a restructure that copies a table: the room it needs,
// measured before it starts, and the compact copy that gives back the pages
// the old table used once it is done.
#include "data/checkerdb.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>

namespace CheckerDb {

using namespace detail;

qint64 copyRoom(QSqlDatabase &db, const QString &table)
{
    const qint64 pageSize = scalar(db, QStringLiteral("PRAGMA page_size"));
    const qint64 pages = scalar(db, QStringLiteral("PRAGMA page_count"));
    const qint64 free = scalar(db, QStringLiteral("PRAGMA freelist_count"));
    const qint64 live = (pages - free) * pageSize;
    // The pages of the table and of its indexes, counted by the store; the
    // whole file where it cannot count them.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT sum(pgsize) FROM dbstat('main', 1) WHERE name IN "
                             "(SELECT name FROM sqlite_master WHERE tbl_name = ? COLLATE NOCASE)"));
    q.addBindValue(table);
    const qint64 counted = q.exec() && q.next() ? q.value(0).toLongLong() : 0;
    const qint64 tableBytes = counted > 0 ? counted : live;
    // The backup of the live pages; then either the copy of the table with
    // the journal that holds it until it is written back, or, afterwards, the
    // compact copy of the database beside the file that still holds both.
    return live + tableBytes + std::max(tableBytes, live);
}

QString compactFile(const QString &databaseFile)
{
    return databaseFile + QStringLiteral(".compact");
}

Result writeCompactCopy(QSqlDatabase &db, const QString &databaseFile)
{
    const QString target = compactFile(databaseFile);
    QFile::remove(target);
    QString path = target;
    path.replace(QLatin1Char('\''), QLatin1String("''"));
    Result r;
    if (!run(db, QStringLiteral("VACUUM INTO '%1'").arg(path), &r,
             QStringLiteral("The space of the old table could not be given back")))
        QFile::remove(target);
    return r;
}

} // namespace CheckerDb
