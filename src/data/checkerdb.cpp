/*
 * Does the SQLite work of the table check over a Qt connection: opening and test-writing the
 * database file, reading its catalog of tables and indexes, comparing that catalog with a table
 * definition, and examining rows for damage. It also creates tables, brings indexes into line with
 * the definition and takes backups. Each step returns a Result whose error names the action, adds
 * a plain reason for busy, read-only or full-disk codes, and marks corruption as damaged so the
 * caller can repair instead of failing. Rows that cannot stay in a table go to side tables named
 * with the run's stamp, which setAsideSummary lists afterwards.
 */
#include "data/checkerdb.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <limits>

namespace CheckerDb {

namespace {

int primaryCode(const QSqlError &error)
{
    // The native code is SQLite's extended result code; its low byte is the primary code, so every
    // busy variant still reads as BUSY.
    return error.nativeErrorCode().toInt() & 0xff;
}

bool isDamage(const QSqlError &error)
{
    const int full = error.nativeErrorCode().toInt();
    const int code = full & 0xff;
    // Damage is a corrupt or not-a-database primary code, or exactly the short-read I/O code.
    // Every other failure is reported as a plain error.
    return code == 11 /*CORRUPT*/ || code == 26 /*NOTADB*/ || full == 522 /*IOERR_SHORT_READ*/;
}

QString describe(const QSqlError &error)
{
    // The store's own wording is preferred whenever the driver supplied it.
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

// What follows the table name in a CREATE TABLE statement: the same body means
// the same structure, whatever the stored name's letter case or quoting.
QString tableBody(const QString &sql)
{
    const int open = sql.indexOf(QLatin1Char('('));
    // Without a parenthesis the whole text is compared. simplified makes runs of whitespace equal,
    // so CREATE TABLE "Cust" (a INT,  b TEXT) and CREATE TABLE cust (a INT, b TEXT) give the same
    // body.
    return open < 0 ? sql : sql.mid(open).simplified();
}

struct ExpectedIndex
{
    QString name;
    QString sql;
    IndexDef index;
};

QList<ExpectedIndex> expectedIndexes(const TableDef &def)
{
    // Each index is paired with its statement by position, so createIndexSql must list the
    // statements for indexes and then extraIndexes, in that order.
    const QStringList statements = Schema::createIndexSql(def);
    const QList<IndexDef> all = def.indexes + def.extraIndexes;
    QList<ExpectedIndex> out;
    for (int i = 0; i < all.size(); ++i)
        out.append({Schema::indexSqlName(def, all[i]), statements.at(i), all[i]});
    return out;
}

} // namespace

namespace detail {

Result failure(const QString &what, const QSqlError &error)
{
    Result r;
    r.ok = false;
    r.damaged = isDamage(error);
    // The kinds a user can put right are named; the store's own words follow.
    QString kind;
    switch (primaryCode(error)) {
    case 5: /*BUSY*/
    case 6: /*LOCKED*/
        kind = QStringLiteral("the database is locked by another program");
        break;
    case 8: /*READONLY*/
        kind = QStringLiteral("the database cannot be written to");
        break;
    case 13: /*FULL*/
        kind = QStringLiteral("the disk is full");
        break;
    default:
        break;
    }
    // An unnamed kind gives just the action and the store's text after a colon; a named kind goes
    // between them, with the store's text in parentheses.
    r.error = kind.isEmpty() ? what + QStringLiteral(": ") + describe(error)
                             : QStringLiteral("%1: %2 (%3)").arg(what, kind, describe(error));
    return r;
}

// Runs one statement; on failure fills the result.
bool run(QSqlDatabase &db, const QString &sql, Result *result, const QString &what)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    *result = failure(what, q.lastError());
    return false;
}

bool createIndexes(QSqlDatabase &db, const TableDef &def, Result *r)
{
    // Stops at the first index that fails, leaving that failure in r; the caller's transaction
    // rolls back the indexes already made.
    for (const ExpectedIndex &e : expectedIndexes(def))
        if (!run(db, e.sql, r, QStringLiteral("Index %1 could not be created").arg(e.name)))
            return false;
    return true;
}

bool setAsideRepeatedKeys(QSqlDatabase &db, const TableDef &def, const IndexDef &index,
                          const QString &stamp, QStringList *notes, Result *r)
{
    // Field numbers in an index are 1-based positions in def.fields.
    QStringList cols, blanks;
    for (int n : index.fields) {
        cols << quoted(def.fields[n - 1].name);
        blanks << cols.last() + QStringLiteral(" IS NULL");
    }
    // Grouping counts blanks as equal; the earliest row of each group stays.
    const QString repeated =
        QStringLiteral("rowid IN (SELECT r FROM (SELECT rowid AS r, row_number() OVER "
                       "(PARTITION BY %1 ORDER BY rowid) AS n FROM %2 WHERE %3) WHERE n > 1)")
            .arg(cols.join(QStringLiteral(", ")), quoted(def.name),
                 blanks.join(QStringLiteral(" OR ")));
    const QString what =
        QStringLiteral("Rows of %1 repeating a key could not be set aside").arg(def.fileName);
    QSqlQuery q(db);
    // Counting first means no side table is created when no key repeats.
    if (!q.exec(
            QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(quoted(def.name), repeated)) ||
        !q.next()) {
        *r = failure(what, q.lastError());
        return false;
    }
    const qint64 count = q.value(0).toLongLong();
    q.finish();
    if (count == 0)
        return true;
    // The side table's name carries the stamp and is made unique, so several set-asides in one run
    // do not collide.
    const QString side = uniqueTableName(db, def.name + QStringLiteral("_rejected_") + stamp);
    // The rows are copied and then deleted inside the caller's transaction, so if either step
    // fails the rollback leaves them where they were.
    if (!run(db,
             QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2 WHERE %3")
                 .arg(quoted(side), quoted(def.name), repeated),
             r, what) ||
        !run(db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoted(def.name), repeated), r,
             what))
        return false;
    notes->append(QStringLiteral("%1 rows repeating the key of another kept unchanged in %2")
                      .arg(count)
                      .arg(side));
    return true;
}

QString uniqueTableName(QSqlDatabase &db, const QString &base)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ? COLLATE NOCASE"));
    QString name = base;
    // Tries base, then base_2, base_3 and so on until no table or index has the name in any letter
    // case; a failed query also returns the current candidate.
    for (int n = 2;; ++n) {
        q.addBindValue(name);
        if (!q.exec() || !q.next())
            return name;
        name = base + QLatin1Char('_') + QString::number(n);
    }
}

bool isWithoutRowid(const QString &sql)
{
    // Anchored at the end: only a closing parenthesis followed by WITHOUT ROWID, in any case and
    // spacing, marks such a table.
    static const QRegularExpression tail(QStringLiteral("\\)\\s*WITHOUT\\s+ROWID\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return tail.match(sql).hasMatch();
}

QString storedSql(QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    q.addBindValue(table);
    // Returns an empty string when the table is absent or the query fails.
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

} // namespace detail

using namespace detail;

QString quoted(const QString &identifier)
{
    QString s = identifier;
    // Embedded quotes are doubled so the name stays one identifier; for example, a"b becomes
    // "a""b".
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

bool isBusy(const QSqlError &error)
{
    const int code = primaryCode(error);
    return code == 5 /*BUSY*/ || code == 6 /*LOCKED*/;
}

Result open(const QString &connectionName, const QString &file)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(file);
    // A statement waits up to 250 ms for another program's lock before it reports BUSY.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=250"));
    const QString what =
        QStringLiteral("The database %1 could not be opened").arg(QFileInfo(file).fileName());
    if (!db.open())
        return failure(what, db.lastError());
    QSqlQuery q(db);
    // Write-ahead logging is set first; its -wal file is the journal that the length test below
    // looks for.
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
        return failure(what, q.lastError());
    // A file cut short: the header counts more pages than the file holds and
    // no journal makes up for it.
    if (q.exec(QStringLiteral("PRAGMA page_count")) && q.next()) {
        const qint64 pages = q.value(0).toLongLong();
        q.exec(QStringLiteral("PRAGMA page_size"));
        const qint64 pageSize = q.next() ? q.value(0).toLongLong() : 0;
        const QFileInfo wal(file + QStringLiteral("-wal"));
        // The test applies only when the -wal file is missing or empty. For example, 10 pages of
        // 4096 bytes need 40960 bytes, so a 32768-byte file with no journal is reported as
        // damaged.
        if ((!wal.exists() || wal.size() == 0) && pages * pageSize > QFileInfo(file).size()) {
            Result r;
            r.ok = false;
            r.damaged = true;
            r.error = QStringLiteral("%1 is shorter than its contents say")
                          .arg(QFileInfo(file).fileName());
            return r;
        }
    }
    Catalog catalog;
    const Result r = readCatalog(db, &catalog);
    if (!r.ok)
        return r;
    // A file the store can only read (or a full disk, or another program's
    // lock) would pass every read and fail every save: write once now.
    // Setting the user version to what it is changes no data.
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return failure(what, q.lastError());
    const qint64 version = q.value(0).toLongLong();
    q.finish();
    if (!q.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)))
        return failure(what, q.lastError());
    return {};
}

Result readCatalog(QSqlDatabase &db, Catalog *catalog)
{
    catalog->clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Sorting type in descending order reads tables before indexes, so each index finds its table
    // already in the catalog.
    if (!q.exec(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                               "WHERE type IN ('table', 'index') ORDER BY type DESC")))
        return failure(QStringLiteral("The list of tables could not be read"), q.lastError());
    while (q.next()) {
        const QString type = q.value(0).toString();
        const QString name = q.value(1).toString();
        if (type == QLatin1String("table")) {
            (*catalog)[name.toLower()] = StoredTable{name, q.value(3).toString(), {}};
        } else if (!q.value(3).isNull()) { // automatic indexes have no statement
            // Keys are lower-cased table names; an index whose table is not in the catalog is left
            // out.
            auto it = catalog->find(q.value(2).toString().toLower());
            if (it != catalog->end())
                it->index.insert(name.toLower(), q.value(3).toString());
        }
    }
    return {};
}

Difference compare(const TableDef &def, const Catalog &catalog)
{
    const auto it = catalog.constFind(def.name.toLower());
    if (it == catalog.constEnd())
        return Difference::Missing;
    // The tests run in the order missing, structure, indexes, and the first difference is
    // returned, so Structure hides any index difference.
    if (tableBody(it->sql) != tableBody(Schema::createTableSql(def)))
        return Difference::Structure;
    const auto expected = expectedIndexes(def);
    // The counts are compared first so an extra stored index is caught. After that, each expected
    // statement must match exactly, while names are matched in lower case.
    if (expected.size() != it->index.size())
        return Difference::Indexes;
    for (const ExpectedIndex &e : expected)
        if (it->index.value(e.name.toLower()) != e.sql)
            return Difference::Indexes;
    return Difference::None;
}

Result examine(QSqlDatabase &db, const TableDef &def, qint64 fullCheckRowLimit, qint64 *scanFrom)
{
    const QString what = QStringLiteral("Table %1 could not be read").arg(def.fileName);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // A table stored without rowids (not as this program creates them) is
    // counted instead; the restructure that follows gives it rowids again.
    const bool rowids = !isWithoutRowid(storedSql(db, def.name));
    // With rowids, max(rowid) stands in for the row count without a full scan; after deletions it
    // can exceed the real count and move a table to the lighter check sooner.
    if (!q.exec(rowids ? QStringLiteral("SELECT max(rowid) FROM %1").arg(quoted(def.name))
                       : QStringLiteral("SELECT count(*) FROM %1").arg(quoted(def.name))))
        return failure(what, q.lastError());
    const qint64 rows = q.next() ? q.value(0).toLongLong() : 0;
    q.finish();
    // Small tables get quick_check on that table, whose single row reads ok when nothing is wrong;
    // any other verdict counts as damage and is quoted in the message.
    if (rows <= fullCheckRowLimit) {
        if (!q.exec(QStringLiteral("PRAGMA quick_check('%1')").arg(def.name)))
            return failure(what, q.lastError());
        const QString verdict = q.next() ? q.value(0).toString() : QString();
        if (verdict != QLatin1String("ok")) {
            Result r;
            r.ok = false;
            r.damaged = true;
            r.error = QStringLiteral("Table %1 is damaged: %2").arg(def.fileName, verdict);
            return r;
        }
        return {};
    }
    // Reading the first and last row, by rowid or by the first column when there are no rowids,
    // touches both ends of the table. Errors met while stepping through rows count as well as
    // those at exec.
    for (const char *order : {"ASC", "DESC"}) {
        if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2 %3 LIMIT 1")
                        .arg(quoted(def.name),
                             rowids ? QStringLiteral("rowid") : QStringLiteral("1"),
                             QLatin1String(order))))
            return failure(what, q.lastError());
        while (q.next()) {
        }
        if (q.lastError().isValid())
            return failure(what, q.lastError());
    }
    // With no scan position only the two ends are read.
    if (!scanFrom)
        return {};
    // Walking the rowids of the window through the table's own pages loads
    // and checks every leaf and inner page that holds them.
    if (!q.exec(QStringLiteral("SELECT count(*), max(r) FROM (SELECT rowid AS r FROM %1 NOT "
                               "INDEXED WHERE rowid >= %2 ORDER BY rowid LIMIT %3)")
                    .arg(quoted(def.name))
                    .arg(*scanFrom)
                    .arg(ScanRows)) ||
        !q.next())
        return failure(what, q.lastError());
    const qint64 read = q.value(0).toLongLong(), last = q.value(1).toLongLong();
    *scanFrom = read < ScanRows ? 0 : last + 1;
    return {};
}

QString backupFile(const QString &databaseFile, const QString &stamp)
{
    return databaseFile + QStringLiteral(".backup-") + stamp;
}

Result backup(QSqlDatabase &db, const QString &databaseFile, const QString &stamp)
{
    const QString target = backupFile(databaseFile, stamp);
    if (QFileInfo::exists(target)) // one backup per check is enough
        return {};
    // The copy goes to a .part file and is renamed only once complete, so the target name never
    // holds a partial copy; single quotes are doubled for the SQL string literal.
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    Result r;
    QString path = part;
    path.replace(QLatin1Char('\''), QLatin1String("''"));
    if (!run(db, QStringLiteral("VACUUM INTO '%1'").arg(path), &r,
             QStringLiteral("The database could not be backed up to %1").arg(target)) ||
        !QFile::rename(part, target)) {
        QFile::remove(part);
        // A failed rename leaves r ok, so the message is set here without any store text.
        if (r.ok) {
            r.ok = false;
            r.error = QStringLiteral("The database could not be backed up to %1").arg(target);
        }
    }
    return r;
}

QString setAsideSummary(QSqlDatabase &db, const QString &databaseFile, const QString &stamp,
                        const Catalog &earlier)
{
    QSqlQuery q(db);
    QStringList tables;
    // The underscores of the names are meant literally: escaped for LIKE.
    q.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                             "(name LIKE ? ESCAPE '\\' OR name LIKE ? ESCAPE '\\') ORDER BY name"));
    // Only tables stamped with this run's stamp match, and of those only names absent from the
    // catalog taken before the check are listed.
    q.addBindValue(QStringLiteral("%\\_rejected\\_") + stamp + QLatin1Char('%'));
    q.addBindValue(QStringLiteral("%\\_dropped\\_") + stamp + QLatin1Char('%'));
    if (q.exec())
        while (q.next())
            if (!earlier.contains(q.value(0).toString().toLower()))
                tables << q.value(0).toString();
    QStringList lines;
    for (const QString &t : tables) {
        const qint64 rows = scalar(db, QStringLiteral("SELECT count(*) FROM %1").arg(quoted(t)));
        // Empty side tables are left out of the summary.
        if (rows <= 0)
            continue;
        const bool dropped = t.contains(QLatin1String("_dropped_"));
        // The table's name is the part before the marker; for example, Cust_rejected_ followed by
        // the stamp gives Cust.
        const QString table =
            t.left(t.indexOf(dropped ? QLatin1String("_dropped_") : QLatin1String("_rejected_")));
        lines << (dropped
                      ? QStringLiteral("%1: values of removed fields of %2 rows kept in table %3")
                      : QStringLiteral("%1: %2 rows set aside in table %3"))
                     .arg(table)
                     .arg(rows)
                     .arg(t);
    }
    if (lines.isEmpty())
        return QString();
    lines.prepend(QStringLiteral("Rows that could not be kept in their tables were set aside in "
                                 "%1:")
                      .arg(QFileInfo(databaseFile).fileName()));
    const QString copy = backupFile(databaseFile, stamp);
    // The closing line says whether a backup with this run's stamp exists.
    lines << (QFileInfo::exists(copy)
                  ? QStringLiteral("The database as it was before is kept in %1").arg(copy)
                  : QStringLiteral("No backup was taken"));
    return lines.join(QLatin1Char('\n'));
}

Result create(QSqlDatabase &db, const TableDef &def)
{
    Result r;
    // The table and its indexes are made in one transaction, so a failed index leaves no
    // half-built table behind.
    if (!db.transaction())
        return failure(QStringLiteral("Table %1 could not be created").arg(def.fileName),
                       db.lastError());
    if (run(db, Schema::createTableSql(def), &r,
            QStringLiteral("Table %1 could not be created").arg(def.fileName)) &&
        createIndexes(db, def, &r) && db.commit())
        return r;
    // A failed commit leaves r ok, so the failure is read from the connection instead.
    if (r.ok)
        r = failure(QStringLiteral("Table %1 could not be created").arg(def.fileName),
                    db.lastError());
    db.rollback();
    return r;
}

Result syncIndexes(QSqlDatabase &db, const TableDef &def, const StoredTable &stored,
                   const QString &stamp, QStringList *changes)
{
    Result r;
    const QString what = QStringLiteral("The indexes of %1 could not be rebuilt").arg(def.fileName);
    if (!db.transaction())
        return failure(what, db.lastError());
    // Stored indexes are taken out of this copy as they are matched; whatever is left at the end
    // is not expected and gets dropped.
    QHash<QString, QString> left = stored.index;
    bool ok = true;
    for (const auto &[name, sql, index] : expectedIndexes(def)) {
        const QString have = left.take(name.toLower());
        if (have == sql)
            continue;
        // Before a unique index is built, rows repeating its key are moved aside so that creating
        // the index does not fail on them.
        if (index.unique)
            ok = ok && setAsideRepeatedKeys(db, def, index, stamp, changes, &r);
        if (!have.isNull()) {
            ok = ok && run(db, QStringLiteral("DROP INDEX %1").arg(quoted(name)), &r, what);
            changes->append(QStringLiteral("index %1 changed").arg(name));
        } else {
            changes->append(QStringLiteral("index %1 added").arg(name));
        }
        // ok short-circuits every later step, so the Result of the first failure is the one kept.
        ok = ok && run(db, sql, &r, what);
    }
    for (auto it = left.cbegin(); ok && it != left.cend(); ++it) {
        ok = run(db, QStringLiteral("DROP INDEX %1").arg(quoted(it.key())), &r, what);
        changes->append(QStringLiteral("index %1 dropped").arg(it.key()));
    }
    // All drops, set-asides and creations commit together or roll back together.
    if (ok && db.commit())
        return r;
    if (r.ok)
        r = failure(what, db.lastError());
    db.rollback();
    return r;
}

} // namespace CheckerDb
