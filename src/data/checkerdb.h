#pragma once

#include "data/schema.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

// The checker's work on quillory.db: reading what the file holds, comparing a
// table with its definition, creating, restructuring and repairing.
namespace CheckerDb {

// A table as the file holds it (from sqlite_master).
struct StoredTable
{
    QString name;                  // as stored (the case may differ from the definition)
    QString sql;                   // CREATE TABLE statement
    QHash<QString, QString> index; // lower-case index name -> CREATE INDEX statement
};

using Catalog = QHash<QString, StoredTable>; // lower-case table name -> table

struct Result
{
    bool ok = true;
    bool damaged = false; // the store reported a damaged file or table
    QString error;
};

enum class Difference
{
    None,
    Missing,
    Indexes,
    Structure
};

// Opens (creating when missing) the database file on a new connection with
// WAL journal and a short busy timeout. A file that is not a database, or whose
// header or catalogue cannot be read, comes back as damaged.
Result open(const QString &connectionName, const QString &file);
Result readCatalog(QSqlDatabase &db, Catalog *catalog);

Difference compare(const TableDef &def, const Catalog &catalog);

// Light or full look at one table. Tables with more rows than the limit get the
// light look (first and last row readable) so a large store still starts quickly;
// with scanFrom, the light look also walks the next ScanRows rows from that
// rowid on through the table's own pages, and scanFrom moves past them (back
// to 0 at the end), so the pages of a large table are all read over some starts
// (1,000,000 events in 40 starts, at a few milliseconds a start).
inline constexpr qint64 ScanRows = 25000;
Result examine(QSqlDatabase &db, const TableDef &def, qint64 fullCheckRowLimit,
               qint64 *scanFrom = nullptr);

Result create(QSqlDatabase &db, const TableDef &def);
// Brings the secondary indexes (defined and extra) to the definition. Rows
// that stop a unique index from being built (a repeated key) are moved
// unchanged into "<table>_rejected_<stamp>" first, and changes says so.
Result syncIndexes(QSqlDatabase &db, const TableDef &def, const StoredTable &stored,
                   const QString &stamp, QStringList *changes);

// Rebuilds a table in the defined structure, in one transaction, keeping each
// row: rows that cannot be converted or break a minimum or the key are moved
// unchanged into "<table>_rejected_<stamp>"; values of removed columns are kept
// with their rows in "<table>_dropped_<stamp>". Notes say what was kept where.
Result restructure(QSqlDatabase &db, const TableDef &def, const StoredTable &stored,
                   const QString &stamp, QStringList *notes);

// Builds a fresh database file at freshFile holding every readable row of
// every table of damagedFile (which is only read).
Result salvage(const QString &damagedFile, const QString &freshFile, QStringList *notes);

// A consistent copy of the whole database beside it, "quillory.db.backup-<stamp>",
// taken through the store (so it holds every committed row, journal included).
// Run outside any transaction, before a restructure that copies a table.
QString backupFile(const QString &databaseFile, const QString &stamp);
Result backup(QSqlDatabase &db, const QString &databaseFile, const QString &stamp);

// The free disk space a restructure that copies the table needs beyond what
// the database takes already: the backup, the table with its indexes written
// again and the journal holding them, then a compact copy of the database.
// Counted from the pages the table and its indexes use.
qint64 copyRoom(QSqlDatabase &db, const QString &table);

// After a restructure that copied a table, the old table's pages are free but
// still part of the file. A compact copy of the database, written beside it as
// "quillory.db.compact", leaves them out; CheckerRepair::useCompactCopy puts
// it in place once every connection is closed.
QString compactFile(const QString &databaseFile);
Result writeCompactCopy(QSqlDatabase &db, const QString &databaseFile);

// What a check with this stamp set aside, for one message to the user: each
// table of rows set aside ("<table>_rejected_<stamp>") or of values of removed
// fields ("<table>_dropped_<stamp>") with its row count, and the backup taken.
// Tables named in earlier are left out (they were there before the check).
// Empty when nothing was set aside.
QString setAsideSummary(QSqlDatabase &db, const QString &databaseFile, const QString &stamp,
                        const Catalog &earlier);

QString quoted(const QString &identifier);
bool isBusy(const QSqlError &error);

// Shared by the parts of the checker's store work.
namespace detail {
struct Column
{
    QString name;
    QString type;        // declared type, upper case
    int pk = 0;          // position in the primary key, 0 when not in it
    QString defaultText; // the DEFAULT expression as stored, empty without one
};
QList<Column> columnsOf(QSqlDatabase &db, const QString &table);
QString literal(const QVariant &value);
qint64 scalar(QSqlDatabase &db, const QString &sql, bool *ok = nullptr);

// Whether the rows can stay where they are: the stored fields come first in
// the same order with the same kinds of value and the same key, new fields
// outside the key follow them; only sizes, defaults and minimums differ.
bool canChangeInPlace(const TableDef &def, const StoredTable &stored, const QList<Column> &old);
Result changeInPlace(QSqlDatabase &db, const TableDef &def, const StoredTable &stored,
                     const QList<Column> &old, const QString &stamp, QStringList *notes);

// A larger page cache and sorting threads while a big table is copied.
class StoreTuning
{
public:
    explicit StoreTuning(QSqlDatabase &db);
    ~StoreTuning();

private:
    QSqlDatabase &db;
    qint64 cacheSize;
};
Result failure(const QString &what, const QSqlError &error);
bool run(QSqlDatabase &db, const QString &sql, Result *result, const QString &what);
bool createIndexes(QSqlDatabase &db, const TableDef &def, Result *result);
// Moves the rows that repeat the fields of a unique index of the table (blank
// fields counting as equal) into "<table>_rejected_<stamp>", keeping the
// earliest of each; notes says how many and where.
bool setAsideRepeatedKeys(QSqlDatabase &db, const TableDef &def, const IndexDef &index,
                          const QString &stamp, QStringList *notes, Result *result);
QString uniqueTableName(QSqlDatabase &db, const QString &base);
// Whether a CREATE TABLE statement stores its rows without rowids.
bool isWithoutRowid(const QString &sql);
// The CREATE TABLE statement of a stored table; empty when there is none.
QString storedSql(QSqlDatabase &db, const QString &table);
} // namespace detail

} // namespace CheckerDb
