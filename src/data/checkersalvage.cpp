// Rebuilding a damaged database file from the rows that can still be read.
#include "data/checkerdb.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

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
        ids.prepare(QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ? ORDER BY rowid LIMIT %2")
                        .arg(quoted(table))
                        .arg(Batch));
        row.prepare(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(quoted(table)));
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

Result salvage(const QString &damagedFile, const QString &freshFile, QStringList *notes)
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
        if (objects.isEmpty())
            notes->append(QStringLiteral("no table could be read from the damaged file"));

        if (!fresh.open()) {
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

} // namespace CheckerDb
