// Rebuilding a damaged database file from the rows that can still be read.
#include "checkerdb.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <limits>

namespace CheckerDb {

using namespace detail;

namespace {

// Copies the readable rows of one table when a plain copy fails: walks the
// rows in rowid order and, where a part of the table cannot be read, jumps
// ahead in growing steps until reading works again, then narrows back to the
// first place after the damage that reads.
qint64 copyReadableRows(QSqlDatabase &db, const QString &table, qint64 *lost)
{
    using Limits = std::numeric_limits<qint64>;
    const QString from = QStringLiteral("damaged.") + quoted(table);
    QSqlQuery ids(db), copy(db);
    ids.setForwardOnly(true);
    ids.prepare(
        QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ? ORDER BY rowid LIMIT 512").arg(from));
    copy.prepare(QStringLiteral("INSERT INTO main.%1 SELECT * FROM %2 WHERE rowid = ?")
                     .arg(quoted(table), from));
    // Reads up to 512 rowids from pos on; false when reading hit damage first.
    auto probe = [&ids](qint64 pos, QList<qint64> *batch) {
        batch->clear();
        ids.addBindValue(pos);
        bool readable = ids.exec();
        while (readable && ids.next())
            batch->append(ids.value(0).toLongLong());
        if (ids.lastError().isValid())
            readable = false;
        ids.finish();
        return readable || !batch->isEmpty();
    };

    qint64 copied = 0;
    qint64 next = Limits::min();
    QList<qint64> batch;
    for (;;) {
        if (!probe(next, &batch)) {
            // Jump over the damage; rowids are normally positive, so a start
            // that cannot be read goes on from 0.
            qint64 failed = next, step = 1, found = 0;
            bool ok = false;
            qint64 at = next == Limits::min() ? 0 : next;
            while (!ok) {
                if (at > Limits::max() - step)
                    break;
                at += step;
                step = step > Limits::max() / 4 ? step : step * 2;
                ok = probe(at, &batch);
                if (!ok)
                    failed = at;
                found = at;
            }
            if (!ok)
                break;
            while (found - failed > 1) { // narrow back towards the damage
                const qint64 mid = failed + (found - failed) / 2;
                if (probe(mid, &batch))
                    found = mid;
                else
                    failed = mid;
            }
            probe(found, &batch);
        }
        for (qint64 id : batch) {
            copy.addBindValue(id);
            if (copy.exec() && copy.numRowsAffected() == 1)
                ++copied;
            else
                ++*lost;
        }
        if (batch.size() < 512 || batch.last() == Limits::max()) {
            // A short batch ends the table unless damage cut it short.
            if (batch.isEmpty() || batch.last() == Limits::max())
                break;
            QList<qint64> after;
            next = batch.last() + 1;
            if (probe(next, &after) && after.isEmpty())
                break;
            continue;
        }
        next = batch.last() + 1;
    }
    return copied;
}

} // namespace

Result salvage(const QString &damagedFile, const QString &freshFile, QStringList *notes)
{
    const QString connection = QStringLiteral("quillory-salvage-") + QUuid::createUuid().toString();
    Result r;
    {
        QFile::remove(freshFile);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(freshFile);
        const QString what = QStringLiteral("The database could not be rebuilt");
        if (!db.open()) {
            r = failure(what, db.lastError());
        } else {
            QSqlQuery attach(db);
            attach.prepare(QStringLiteral("ATTACH DATABASE ? AS damaged"));
            attach.addBindValue(damagedFile);
            QStringList tables, indexes;
            bool sequence = false;
            QSqlQuery list(db);
            if (attach.exec() &&
                list.exec(QStringLiteral("SELECT type, name, sql FROM damaged.sqlite_master "
                                         "WHERE sql IS NOT NULL"))) {
                while (list.next()) {
                    const QString name = list.value(1).toString();
                    if (name == QLatin1String("sqlite_sequence"))
                        sequence = true;
                    else if (name.startsWith(QLatin1String("sqlite_")))
                        continue;
                    else if (list.value(0).toString() == QLatin1String("table"))
                        tables << name << list.value(2).toString();
                    else if (list.value(0).toString() == QLatin1String("index"))
                        indexes << list.value(2).toString();
                }
            }
            list.finish();
            if (tables.isEmpty())
                notes->append(QStringLiteral("no table could be read from the damaged file"));
            db.transaction();
            for (int i = 0; i < tables.size(); i += 2) {
                const QString &name = tables[i];
                Result ignored;
                if (!run(db, tables[i + 1], &ignored, what)) {
                    notes->append(QStringLiteral("%1 could not be read").arg(name));
                    continue;
                }
                QSqlQuery all(db);
                qint64 copied = 0, lost = 0;
                if (all.exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM damaged.%1")
                                 .arg(quoted(name)))) {
                    copied = all.numRowsAffected();
                } else {
                    all.finish();
                    copied = copyReadableRows(db, name, &lost);
                }
                notes->append(lost ? QStringLiteral("%1: %2 rows saved, %3 unreadable")
                                         .arg(name)
                                         .arg(copied)
                                         .arg(lost)
                                   : QStringLiteral("%1: %2 rows saved").arg(name).arg(copied));
            }
            for (const QString &sql : indexes) {
                Result ignored;
                run(db, sql, &ignored, what); // the check puts missing indexes back
            }
            if (sequence) {
                Result ignored;
                run(db,
                    QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) "
                                   "SELECT name, seq FROM damaged.sqlite_sequence WHERE name "
                                   "NOT IN (SELECT name FROM main.sqlite_sequence)"),
                    &ignored, what);
                run(db,
                    QStringLiteral(
                        "UPDATE main.sqlite_sequence SET seq = max(seq, coalesce((SELECT "
                        "d.seq FROM damaged.sqlite_sequence d WHERE d.name = "
                        "main.sqlite_sequence.name), seq))"),
                    &ignored, what);
            }
            if (!db.commit()) {
                r = failure(what, db.lastError());
                db.rollback();
            }
            Result ignored;
            run(db, QStringLiteral("DETACH DATABASE damaged"), &ignored, what);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return r;
}

} // namespace CheckerDb
