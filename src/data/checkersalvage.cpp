// Rebuilding a damaged database file from the rows that can still be read.
#include "data/checkerdb.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <sqlite3.h>

#include <cstring>
#include <limits>

namespace CheckerDb {

using namespace detail;

namespace {

// Reads rows from the damaged file on a connection of their own, so a read
// that meets damage never disturbs the transaction that writes the new file.
class RowCopier
{
public:
    RowCopier(QSqlDatabase &damaged, QSqlDatabase &fresh, const QString &table, int columns)
        : ids(damaged), row(damaged), insert(fresh)
    {
        ids.setForwardOnly(true);
        row.setForwardOnly(true);
        // NOT INDEXED: the rows come from the table's own pages, so a damaged
        // index (any index holds every rowid) never hides them.
        ids.prepare(QStringLiteral(
                        "SELECT rowid FROM %1 NOT INDEXED WHERE rowid >= ? ORDER BY rowid LIMIT %2")
                        .arg(quoted(table))
                        .arg(Batch));
        row.prepare(
            QStringLiteral("SELECT * FROM %1 NOT INDEXED WHERE rowid = ?").arg(quoted(table)));
        QStringList marks;
        for (int i = 0; i < columns; ++i)
            marks << QStringLiteral("?");
        insert.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                           .arg(quoted(table), marks.join(QLatin1Char(','))));
    }

    // Walks the rows in rowid order; where a part of the table cannot be read
    // it jumps ahead in growing steps until reading works again, then narrows
    // back to the first place after the damage that reads.
    void copy(qint64 *copied, qint64 *lost)
    {
        using Limits = std::numeric_limits<qint64>;
        qint64 next = Limits::min();
        QList<qint64> batch;
        for (;;) {
            if (!probe(next, &batch) && !jump(next, &batch))
                return;
            for (qint64 id : batch)
                copyRow(id) ? ++*copied : ++*lost;
            if (batch.isEmpty() || batch.last() == Limits::max())
                return;
            next = batch.last() + 1;
            if (batch.size() < Batch) {
                // A short batch ends the table unless damage cut it short.
                QList<qint64> after;
                if (probe(next, &after) && after.isEmpty())
                    return;
            }
        }
    }

private:
    static constexpr int Batch = 512;

    // Up to Batch rowids from pos on; false when damage came before any.
    bool probe(qint64 pos, QList<qint64> *batch)
    {
        batch->clear();
        ids.addBindValue(pos);
        bool readable = ids.exec();
        while (readable && ids.next())
            batch->append(ids.value(0).toLongLong());
        if (ids.lastError().isValid())
            readable = false;
        ids.finish();
        return readable || !batch->isEmpty();
    }

    bool jump(qint64 from, QList<qint64> *batch)
    {
        using Limits = std::numeric_limits<qint64>;
        // Rowids are normally positive: a start that cannot be read goes on from 0.
        qint64 failed = from == Limits::min() ? 0 : from;
        qint64 at = failed, step = 1;
        for (;;) {
            if (at > Limits::max() - step)
                return false;
            at += step;
            if (probe(at, batch))
                break;
            failed = at;
            if (step < Limits::max() / 4)
                step *= 2;
        }
        while (at - failed > 1) {
            const qint64 mid = failed + (at - failed) / 2;
            if (probe(mid, batch))
                at = mid;
            else
                failed = mid;
        }
        return probe(at, batch);
    }

    bool copyRow(qint64 id)
    {
        row.addBindValue(id);
        if (!row.exec() || !row.next()) {
            row.finish();
            return false;
        }
        const int n = row.record().count();
        for (int i = 0; i < n; ++i)
            insert.addBindValue(row.value(i));
        row.finish();
        return insert.exec();
    }

    QSqlQuery ids, row, insert;
};

struct StoredObject
{
    QString type, name, sql;
};

} // namespace

// Copies every readable row of damagedFile into a new freshFile; false in
// *readable when not even the list of tables could be read.
static Result copyReadable(const QString &damagedFile, const QString &freshFile, QStringList *notes,
                           bool *readable)
{
    const QString tag = QUuid::createUuid().toString();
    const QString damagedName = QStringLiteral("quillory-damaged-") + tag;
    const QString freshName = QStringLiteral("quillory-rebuild-") + tag;
    const QString what = QStringLiteral("The database could not be rebuilt");
    Result r;
    QFile::remove(freshFile);
    {
        QSqlDatabase damaged = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), damagedName);
        damaged.setDatabaseName(damagedFile);
        damaged.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlDatabase fresh = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), freshName);
        fresh.setDatabaseName(freshFile);

        QList<StoredObject> objects;
        if (damaged.open()) {
            QSqlQuery list(damaged);
            // Lets the store read a file cut short instead of refusing it whole;
            // the connection is read-only, so nothing is written.
            list.exec(QStringLiteral("PRAGMA writable_schema=ON"));
            if (list.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE sql IS "
                                         "NOT NULL AND name NOT LIKE 'sqlite%'")))
                while (list.next())
                    objects.append({list.value(0).toString(), list.value(1).toString(),
                                    list.value(2).toString()});
        }
        *readable = !objects.isEmpty();

        if (objects.isEmpty()) {
            // nothing to copy: the caller tries another way in
        } else if (!fresh.open()) {
            r = failure(what, fresh.lastError());
        } else {
            for (const StoredObject &o : objects) {
                if (o.type != QLatin1String("table"))
                    continue;
                Result ignored;
                if (!fresh.transaction() || !run(fresh, o.sql, &ignored, what)) {
                    fresh.rollback();
                    notes->append(QStringLiteral("%1 could not be made again").arg(o.name));
                    continue;
                }
                QSqlQuery cols(fresh);
                cols.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(o.name)));
                int columns = 0;
                while (cols.next())
                    ++columns;
                cols.finish();
                qint64 copied = 0, lost = 0;
                RowCopier(damaged, fresh, o.name, columns).copy(&copied, &lost);
                if (!fresh.commit()) {
                    r = failure(what, fresh.lastError());
                    fresh.rollback();
                    break;
                }
                notes->append(lost ? QStringLiteral("%1: %2 rows saved, %3 unreadable")
                                         .arg(o.name)
                                         .arg(copied)
                                         .arg(lost)
                                   : QStringLiteral("%1: %2 rows saved").arg(o.name).arg(copied));
            }
            for (const StoredObject &o : objects) {
                Result ignored;
                if (r.ok && o.type == QLatin1String("index"))
                    run(fresh, o.sql, &ignored, what); // the check puts missing indexes back
            }
            // Numbering goes on after the highest number ever given.
            QSqlQuery seq(damaged);
            if (r.ok && seq.exec(QStringLiteral("SELECT name, seq FROM sqlite_sequence"))) {
                QSqlQuery up(fresh), add(fresh);
                up.prepare(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE "
                                          "name = ?"));
                add.prepare(
                    QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"));
                while (seq.next()) {
                    up.addBindValue(seq.value(1));
                    up.addBindValue(seq.value(0));
                    if (up.exec() && up.numRowsAffected() == 0) {
                        add.addBindValue(seq.value(0));
                        add.addBindValue(seq.value(1));
                        add.exec();
                    }
                }
            }
        }
        fresh.close();
        damaged.close();
    }
    QSqlDatabase::removeDatabase(damagedName);
    QSqlDatabase::removeDatabase(freshName);
    return r;
}

namespace {

void putBigEndian(QByteArray *header, int at, quint32 value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        (*header)[at + i] = char(value & 0xff);
}

// The first 100 bytes of a database file for the given page size and length.
// The rest of page 1 (the list of tables) and every other page are untouched,
// so the store can read them again. Free pages are no longer listed.
QByteArray freshHeader(int pageSize, qint64 fileSize)
{
    QByteArray h(100, '\0');
    std::memcpy(h.data(), "SQLite format 3", 16);
    putBigEndian(&h, 16, pageSize == 65536 ? 1 : quint32(pageSize), 2);
    h[18] = 1; // rollback journal: the journal of the damaged file is not used
    h[19] = 1;
    h[21] = 64;
    h[22] = 32;
    h[23] = 32;
    putBigEndian(&h, 24, 1, 4);                            // change counter
    putBigEndian(&h, 28, quint32(fileSize / pageSize), 4); // pages
    putBigEndian(&h, 40, 1, 4);                            // schema cookie
    putBigEndian(&h, 44, 4, 4);                            // schema format
    putBigEndian(&h, 56, 1, 4);                            // UTF-8
    putBigEndian(&h, 92, 1, 4);                            // page count valid
    putBigEndian(&h, 96, quint32(sqlite3_libversion_number()), 4);
    return h;
}

// How many tables of file the store can count the rows of.
int readableTables(const QString &file)
{
    const QString name = QStringLiteral("quillory-header-") + QUuid::createUuid().toString();
    int readable = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            QStringList tables;
            if (q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
                while (q.next())
                    tables << q.value(0).toString();
            for (const QString &t : tables)
                if (q.exec(QStringLiteral("SELECT count(*) FROM %1 NOT INDEXED").arg(quoted(t))))
                    ++readable;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return readable;
}

// Writes a new header onto a copy of a file whose header is destroyed,
// trying each page size the file's length allows and keeping the one under
// which most tables read. False when none reads.
bool copyWithNewHeader(const QString &damagedFile, const QString &copy)
{
    const qint64 size = QFileInfo(damagedFile).size();
    QFile::remove(copy);
    if (size < 512 || !QFile::copy(damagedFile, copy))
        return false;
    auto writeHeader = [&](int pageSize) {
        QFile out(copy);
        return out.open(QIODevice::ReadWrite) && out.write(freshHeader(pageSize, size)) == 100;
    };
    int best = 0, bestTables = 0;
    for (int pageSize = 512; pageSize <= 65536; pageSize *= 2) {
        if (size % pageSize != 0 || !writeHeader(pageSize))
            continue;
        const int tables = readableTables(copy);
        if (tables > bestTables) {
            best = pageSize;
            bestTables = tables;
        }
    }
    return best && writeHeader(best);
}

} // namespace

Result salvage(const QString &damagedFile, const QString &freshFile, QStringList *notes)
{
    bool readable = false;
    Result r = copyReadable(damagedFile, freshFile, notes, &readable);
    if (!r.ok || readable)
        return r;
    // The list of tables is out of reach: most often the file's first bytes
    // are gone while its pages are whole.
    const QString copy = freshFile + QStringLiteral(".header");
    if (copyWithNewHeader(damagedFile, copy)) {
        r = copyReadable(copy, freshFile, notes, &readable);
        if (r.ok && readable)
            notes->prepend(QStringLiteral("the file header was rebuilt"));
    }
    QFile::remove(copy);
    QFile::remove(copy + QStringLiteral("-journal"));
    if (r.ok && !readable) {
        // Nothing to keep: an empty file, which the check fills with empty tables.
        QFile empty(freshFile);
        if (!empty.open(QIODevice::WriteOnly)) {
            r.ok = false;
            r.error = QStringLiteral("The database could not be rebuilt: ") + empty.errorString();
            return r;
        }
        notes->append(QStringLiteral("no table could be read from the damaged file"));
    }
    return r;
}

} // namespace CheckerDb
