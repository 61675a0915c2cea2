/*
 * Runs crash drills on the program's database. prepare builds a prepared data directory once, and
 * copyFolder resets a working copy from it before every run, so each run starts from the same
 * state. runWorker starts the crash worker as a separate process, then either lets it finish or
 * kills it after a given time, and reads its "committed" lines. verify then runs the table check,
 * the SQLite integrity check and the counts for that kind of work. run times one uninterrupted run
 * first and spreads the kill times over that length. Every database access here goes through a
 * short-lived Side connection, which is closed before the worker or a raw file write touches the
 * file.
 */
#include "crashdrill.h"

#include "data/checktables.h"
#include "data/datalocation.h"
#include "data/datamodule.h"
#include "data/schema.h"

#include <algorithm>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace CrashDrill {

namespace {

// Set as the page size of the repair database before anything is written. It is also the unit of
// the byte offset used when prepare overwrites a page.
constexpr int RepairPageSize = 1024;

// Statements and single values on a database file, through a connection of
// its own that is closed again at once.
class Side
{
public:
    // Each Side registers a connection named after its own address, so two Sides alive at once
    // never share a name. An open failure is not reported here; it shows up as an error on the
    // first exec or value call.
    explicit Side(const QString &file)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.open();
    }
    // The handle from database(name, false) is a temporary, so no copy of the connection remains
    // when removeDatabase runs.
    ~Side()
    {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    // On failure, error holds the statement and the driver's message, replacing any earlier error.
    bool exec(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(name, false));
        if (q.exec(sql))
            return true;
        error = sql + QStringLiteral(": ") + q.lastError().text();
        return false;
    }
    // Returns the first column of the first row. An empty result and a failing statement both give
    // an invalid QVariant, which toLongLong turns into 0 and toString into an empty string.
    QVariant value(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(name, false));
        if (q.exec(sql) && q.next())
            return q.value(0);
        error = sql + QStringLiteral(": ") + q.lastError().text();
        return QVariant();
    }
    QString error;

private:
    QString name = QStringLiteral("crashdrill-") + QString::number(quintptr(this));
};

// Answers yes to every question the check asks, so any repair it offers goes ahead.
bool answerYes(StatusRecord *)
{
    return true;
}

// Returns the CheckTablesError message, or an empty string when the check passes.
QString check(const QString &dataDirectory)
{
    try {
        CheckTables(checkOptions(dataDirectory, &answerYes));
    } catch (const CheckTablesError &e) {
        return e.message();
    }
    return QString();
}

// The intact locations of the repair's table: each name starts with "R" and its key.
const QString IntactLocations = QStringLiteral(
    "SELECT count(*) FROM resource WHERE ResName LIKE 'R' || ResourceUnique || '-%'");

// The events table as an older version stored it: without IMAGE, so every
// row is copied into the new structure.
bool oldEventsTable(Side &db, int events)
{
    // Starts from the current plandb definition and dereferences the find result, so plandb must
    // exist in the schema.
    TableDef old = *Schema::find(QStringLiteral("plandb"));
    old.fields.removeAt(old.fieldIndex(QStringLiteral("IMAGE")));
    // Speed indexes over fields the older structure lacks are left out.
    old.extraIndexes.removeIf([&old](const IndexDef &index) {
        // An index is dropped when any of its field numbers exceeds the shortened field count. For
        // example, 12 fields become 11 once IMAGE is removed, so an index naming field 12 is left
        // out.
        return std::any_of(index.fields.cbegin(), index.fields.cend(),
                           [&old](int n) { return n > old.fields.size(); });
    });
    // The chained ok stops at the first failing statement, so db.error names that statement.
    bool ok = db.exec(QStringLiteral("DROP TABLE plandb")) && db.exec(Schema::createTableSql(old));
    for (const QString &sql : Schema::createIndexSql(old))
        ok = ok && db.exec(sql);
    // Generates rows 1 to events. Row 7 gets LOCATIONKEY 2, PLANNERKEY '{7}' and NOTES 'note 7',
    // which is the pairing verify checks later.
    return ok && db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                        "FROM n WHERE i < %1) INSERT INTO plandb (LOCATIONKEY, "
                                        "PLANNERKEY, NOTES) SELECT i % 5, '{' || i || '}', "
                                        "'note ' || i FROM n")
                             .arg(events));
}

// A three-level locations table of small pages; returns the number of a
// leaf page in its middle (0 on failure).
qint64 locationsTable(Side &db, int locations)
{
    // Location i is named 'R', i, '-' and then x's cut to 22 minus the digit count of i. So 7
    // gives R7- and 21 x's, and 4000 gives R4000- and 18 x's, which keeps every row about the same
    // size. IntactLocations matches exactly this shape.
    if (!db.exec(QStringLiteral("INSERT INTO resource (ResourceUnique, ResNumber, ResName) WITH "
                                "RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                                "i < %1) SELECT i, i % 97, 'R' || i || '-' || substr('%2', 1, 22 "
                                "- length(i)) FROM n")
                     .arg(locations)
                     .arg(QString(30, QLatin1Char('x')))))
        return 0;
    // Skips 40 leaf pages in path order to pick one inside the tree rather than at its edge. If
    // there is no such page the result is 0, which prepare treats as failure.
    return db
        .value(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'resource' AND pagetype = "
                              "'leaf' ORDER BY path LIMIT 1 OFFSET 40"))
        .toLongLong();
}

// For a repair, the page size and user_version are written to the empty file before
// prepareDatabase builds the tables.
bool prepare(Work work, const Options &o, const QString &dir, QString *error)
{
    const QString file = databaseFile(dir);
    if (work == Work::Repair) {
        QDir().mkpath(dir);
        Side db(file);
        // The page size is kept once something is written.
        if (!db.exec(QStringLiteral("PRAGMA page_size=%1").arg(RepairPageSize)) ||
            !db.exec(QStringLiteral("PRAGMA user_version=0"))) {
            *error = db.error;
            return false;
        }
    }
    if (!prepareDatabase(dir, error))
        return false;
    qint64 page = 0;
    {
        Side db(file);
        // A repair needs a page number above 1, because SQLite's page 1 holds the file header and
        // schema. Save work needs nothing beyond prepareDatabase.
        const bool ok = work == Work::Restructure ? oldEventsTable(db, o.events)
                        : work == Work::Repair    ? (page = locationsTable(db, o.locations)) > 1
                                                  : true;
        if (!ok) {
            *error = db.error.isEmpty() ? QStringLiteral("no leaf page found") : db.error;
            return false;
        }
    }
    if (page > 1) {
        // Closed above, so the file holds every page before one is destroyed.
        QFile f(file);
        // Page n starts at byte (n-1)*1024, so page 41 starts at 40960. The whole page is
        // overwritten, and a short write counts as failure.
        if (!f.open(QIODevice::ReadWrite) || !f.seek((page - 1) * RepairPageSize) ||
            f.write(QByteArray(RepairPageSize, '\xA5')) != RepairPageSize) {
            *error = QStringLiteral("the page could not be destroyed: ") + f.errorString();
            return false;
        }
    }
    return true;
}

// Empties the target first so nothing from the previous run is left. Only plain files at the top
// level are copied.
bool copyFolder(const QString &from, const QString &to)
{
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    for (const QString &name : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)))
            return false;
    return true;
}

struct Run
{
    bool killed = false;
    int committed = 0; // batches the worker said were stored
    QString failure;
};

// A negative killAfterMs waits for the end. Otherwise the worker gets that many milliseconds and
// is killed if still running. The later waitForFinished(-1) collects the process so its output can
// be read. Later "committed" lines overwrite earlier ones, so committed ends as the last count
// reported. A killed run never counts as a failure.
Run runWorker(Work work, const Options &o, const QString &dir, int killAfterMs)
{
    QProcess worker;
    QStringList args;
    if (work == Work::Save)
        args << QStringLiteral("save") << dir << QString::number(o.batches)
             << QString::number(o.rowsPerBatch);
    else
        args << QStringLiteral("check") << dir;
    worker.start(o.worker, args);
    Run run;
    if (!worker.waitForStarted()) {
        run.failure = QStringLiteral("the worker did not start: ") + worker.errorString();
        return run;
    }
    if (killAfterMs >= 0 && !worker.waitForFinished(killAfterMs)) {
        worker.kill(); // SIGKILL
        run.killed = true;
    }
    worker.waitForFinished(-1);
    for (const QByteArray &line : worker.readAllStandardOutput().split('\n'))
        if (line.startsWith("committed "))
            run.committed = line.mid(10).toInt();
    if (!run.killed && (worker.exitStatus() != QProcess::NormalExit || worker.exitCode() != 0))
        run.failure = QStringLiteral("the worker failed: ") +
                      QString::fromLocal8Bit(worker.readAllStandardError()).trimmed();
    return run;
}

// What is wrong with the data directory after a run; empty when nothing.
QStringList verify(Work work, const Options &o, const QString &dir, const Run &run,
                   qint64 expectedLocations)
{
    QStringList faults;
    const QString checkError = check(dir);
    // A failed check is returned as the only fault, and nothing else is examined.
    if (!checkError.isEmpty())
        return {QStringLiteral("the next check failed: ") + checkError};
    const QString file = databaseFile(dir);
    Side db(file);
    // integrity_check gives "ok" when the file is sound; otherwise the first line of its report is
    // kept.
    const QString integrity = db.value(QStringLiteral("PRAGMA integrity_check")).toString();
    if (integrity != QLatin1String("ok"))
        faults << QStringLiteral("integrity check: ") + integrity;
    switch (work) {
    case Work::Restructure: {
        // For '{7}', substr from position 2 with length 3-2=1 gives '7', which must match 'note
        // 7'.
        const qint64 kept =
            db.value(QStringLiteral("SELECT count(*) FROM plandb WHERE NOTES = 'note ' || "
                                    "substr(PLANNERKEY, 2, length(PLANNERKEY) - 2)"))
                .toLongLong();
        if (kept != o.events)
            faults << QStringLiteral("%1 of %2 events kept").arg(kept).arg(o.events);
        // The table counts as restructured only if its stored CREATE statement matches, character
        // for character, the one the schema writes now.
        if (db.value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'plandb'"))
                .toString() != Schema::createTableSql(*Schema::find(QStringLiteral("plandb"))))
            faults << QStringLiteral("the events table is not in its new structure");
        break;
    }
    case Work::Repair: {
        const qint64 intact = db.value(IntactLocations).toLongLong();
        // The target is what the uninterrupted repair kept, so a kill must lose nothing beyond
        // that.
        if (intact != expectedLocations)
            faults << QStringLiteral("%1 locations kept, %2 readable before")
                          .arg(intact)
                          .arg(expectedLocations);
        break;
    }
    case Work::Save: {
        // Each batch whole or not at all, every batch said to be stored
        // there, and every row readable through the program's own table.
        const qint64 rows = db.value(QStringLiteral("SELECT count(*) FROM plandb")).toLongLong();
        const qint64 batches =
            db.value(QStringLiteral("SELECT count(DISTINCT CUSTOMERunique) FROM plandb"))
                .toLongLong();
        // With 10 rows per batch, 23 distinct CUSTOMERunique values must mean 230 rows; 227 rows
        // shows a partly stored batch.
        if (rows != batches * o.rowsPerBatch)
            faults << QStringLiteral("%1 rows in %2 batches: a batch is incomplete")
                          .arg(rows)
                          .arg(batches);
        // More batches than reported is allowed, since a commit can land before its line is
        // printed. Fewer means committed data was lost.
        if (batches < run.committed)
            faults << QStringLiteral("%1 batches stored, %2 were committed")
                          .arg(batches)
                          .arg(run.committed);
        DataModule data(dir);
        Table *events = data.events();
        // If the table fails to open or the count differs, the row check is skipped.
        if (!events->open() || events->recordCount() != rows) {
            faults << QStringLiteral("the program reads %1 of %2 events: %3")
                          .arg(events->recordCount())
                          .arg(rows)
                          .arg(events->lastError());
            break;
        }
        // Stops at the first wrong row, so one bad reading gives one fault.
        for (int row = 0; row < rows; ++row) {
            const QString key = events->fieldAt(row, QStringLiteral("PLANNERKEY")).toString();
            if (events->fieldAt(row, QStringLiteral("NOTES")).toString() !=
                QStringLiteral("note ") + key) {
                faults << QStringLiteral("event %1 reads wrong").arg(key);
                break;
            }
        }
        break;
    }
    }
    return faults;
}

} // namespace

// Its result names the work folders, such as repair and repair-original.
QString name(Work work)
{
    switch (work) {
    case Work::Restructure:
        return QStringLiteral("restructure");
    case Work::Repair:
        return QStringLiteral("repair");
    case Work::Save:
        return QStringLiteral("save");
    }
    return QString();
}

Result run(Work work, const Options &o, const QString &workFolder)
{
    Result result;
    // The prepared original is built once, and every run works on a fresh copy of it in dir.
    const QString original = QDir(workFolder).filePath(name(work) + QStringLiteral("-original"));
    const QString dir = QDir(workFolder).filePath(name(work));
    QString error;
    QDir(original).removeRecursively();
    if (!prepare(work, o, original, &error)) {
        result.faults << error;
        return result;
    }
    // The rows the store can read before the repair: what it must keep.
    qint64 readable = 0;
    if (work == Work::Repair) {
        Side db(databaseFile(original));
        readable = db.value(IntactLocations).toLongLong();
    }

    // Once to the end: the length of the work, and a repair's result.
    if (!copyFolder(original, dir)) {
        result.faults << QStringLiteral("the prepared work could not be copied");
        return result;
    }
    QElapsedTimer clock;
    clock.start();
    const Run whole = runWorker(work, o, dir, -1);
    result.runMs = clock.elapsed();
    if (!whole.failure.isEmpty()) {
        result.faults << whole.failure;
        return result;
    }
    if (work == Work::Repair) {
        Side db(databaseFile(dir));
        const qint64 kept = db.value(IntactLocations).toLongLong();
        // The uninterrupted repair must keep every location readable before it. What it kept then
        // becomes the target for the killed runs.
        if (kept < readable)
            result.faults << QStringLiteral("the repair kept %1 of %2 readable locations")
                                 .arg(kept)
                                 .arg(readable);
        readable = kept;
    }
    for (const QString &fault : verify(work, o, dir, whole, readable))
        result.faults << QStringLiteral("without a kill: ") + fault;

    for (int point = 1; point <= o.points; ++point) {
        // A run that ended before its point (runs vary on a busy machine) is
        // tried again with an earlier one.
        int after = int(result.runMs * point / (o.points + 1));
        for (int attempt = 0; attempt < 3; ++attempt, after = after * 2 / 3) {
            if (!copyFolder(original, dir)) {
                result.faults << QStringLiteral("the prepared work could not be copied");
                return result;
            }
            const Run killed = runWorker(work, o, dir, after);
            if (!killed.failure.isEmpty())
                result.faults
                    << QStringLiteral("run killed after %1 ms: %2").arg(after).arg(killed.failure);
            for (const QString &fault : verify(work, o, dir, killed, readable))
                result.faults << QStringLiteral("killed after %1 ms: %2").arg(after).arg(fault);
            // Faults from every attempt are kept, including attempts that finished without a kill.
            // After three finished attempts, the point gives no kill.
            if (killed.killed) {
                ++result.kills;
                break;
            }
        }
    }
    // The folders are removed only when the drill reaches the end; the early returns leave them in
    // place.
    QDir(dir).removeRecursively();
    QDir(original).removeRecursively();
    return result;
}

} // namespace CrashDrill
