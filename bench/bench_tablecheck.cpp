// The start-up table check: on an up-to-date database, and restructuring the
// events table of a copy whose structure differs, keeping its rows.

#include "benchworkspace.h"
#include "data/checktables.h"
#include "data/datalocation.h"
#include "data/schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

namespace {

// Seconds into the check at which the restructure of a table began and
// ended (from its progress reports), for the full-copy case's phases.
QElapsedTimer checkClock;
double modifyStarted = -1;
double modifyEnded = -1;

bool goOn(StatusRecord *record)
{
    if (record->kind == StatusStart) {
        checkClock.start();
        modifyStarted = modifyEnded = -1;
    } else if (record->kind == StatusModify) {
        (modifyStarted < 0 ? modifyStarted : modifyEnded) = checkClock.elapsed() / 1000.0;
    }
    return true;
}

// A figure of this process's memory from /proc/self/status, in MB (0 where
// the system has none).
double memoryMb(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Starts the count of the peak resident memory again from the present size.
void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

bool runCheck(const QString &dataDirectory, QString *error)
{
    try {
        CheckTables(checkOptions(dataDirectory, &goOn));
        return true;
    } catch (const CheckTablesError &e) {
        *error = e.message();
    } catch (const std::exception &e) {
        *error = QString::fromUtf8(e.what());
    }
    return false;
}

// Runs statements on a database file through a connection of its own.
bool execOn(const QString &file, const QStringList &statements, QString *error,
            qint64 *firstValue = nullptr)
{
    const QString name = QStringLiteral("bench-tablecheck");
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ok = db.open();
        if (!ok)
            *error = db.lastError().text();
        QSqlQuery query(db);
        for (const QString &sql : statements) {
            if (!ok)
                break;
            ok = query.exec(sql);
            if (!ok)
                *error = sql + QStringLiteral(": ") + query.lastError().text();
            else if (firstValue && query.next())
                *firstValue = query.value(0).toLongLong();
        }
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

void BM_CheckTables_UpToDate(benchmark::State &state)
{
    const QString dir = BenchWorkspace::dataDirectory();
    QString error;
    for (auto _ : state) {
        if (!runCheck(dir, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
}
BENCHMARK(BM_CheckTables_UpToDate)->Unit(benchmark::kMillisecond);

// A copy of the workspace database whose VENUE column of the events table is
// declared 40 characters wide instead of 50, as an older version of the
// program might have left it: the check must rebuild the table to the current
// definition and keep every one of its rows.
void BM_CheckTables_RestructureEvents(benchmark::State &state)
{
    const QString source = databaseFile(BenchWorkspace::dataDirectory());
    const QString dataDir =
        QDir(BenchWorkspace::scratchDirectory()).filePath(QStringLiteral("data"));
    const QString copy = databaseFile(dataDir);
    QString error;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(dataDir).removeRecursively();
        QDir().mkpath(dataDir);
        bool ready = QFile::copy(source, copy) &&
                     execOn(copy,
                            {QStringLiteral("PRAGMA writable_schema=ON"),
                             QStringLiteral("UPDATE sqlite_schema SET sql = replace(sql, "
                                            "'\"VENUE\" VARCHAR(50)', '\"VENUE\" VARCHAR(40)') "
                                            "WHERE type = 'table' AND name = 'plandb'"),
                             QStringLiteral("PRAGMA writable_schema=OFF")},
                            &error);
        if (!ready) {
            state.SkipWithError(qPrintable(QStringLiteral("No altered copy: ") + error));
            break;
        }
        state.ResumeTiming();

        const bool checked = runCheck(dataDir, &error);

        state.PauseTiming();
        qint64 rows = -1;
        qint64 venueWidth = 0;
        if (checked)
            execOn(copy, {QStringLiteral("SELECT COUNT(*) FROM plandb")}, &error, &rows);
        if (checked)
            execOn(copy,
                   {QStringLiteral("SELECT instr(sql, '\"VENUE\" VARCHAR(50)') FROM sqlite_schema "
                                   "WHERE name = 'plandb'")},
                   &error, &venueWidth);
        state.ResumeTiming();
        if (!checked || rows != BenchWorkspace::facts().events || venueWidth == 0) {
            state.SkipWithError(qPrintable(
                QStringLiteral("Restructuring failed (%1 rows kept): %2").arg(rows).arg(error)));
            break;
        }
    }
    QDir(dataDir).removeRecursively();
}
BENCHMARK(BM_CheckTables_RestructureEvents)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// Fresh copy of the workspace database in the scratch folder, with the given
// statements run on it (not timed).
bool scratchCopy(const QString &dataDir, const QStringList &statements, QString *error)
{
    QDir(dataDir).removeRecursively();
    QDir().mkpath(dataDir);
    return QFile::copy(databaseFile(BenchWorkspace::dataDirectory()), databaseFile(dataDir)) &&
           execOn(databaseFile(dataDir), statements, error);
}

// The events table stored with its key compared without case, a difference
// that no change in place can keep: the check copies every row into a table
// of the defined structure and builds its indexes again.
void BM_CheckTables_CopyEvents(benchmark::State &state)
{
    const QString dataDir =
        QDir(BenchWorkspace::scratchDirectory()).filePath(QStringLiteral("data"));
    QString error;
    for (auto _ : state) {
        state.PauseTiming();
        const bool ready =
            scratchCopy(dataDir,
                        {QStringLiteral("PRAGMA writable_schema=ON"),
                         QStringLiteral("UPDATE sqlite_schema SET sql = replace(sql, '\"SUBJECT\" "
                                        "VARCHAR(50)', '\"SUBJECT\" VARCHAR(50) COLLATE NOCASE') "
                                        "WHERE type = 'table' AND name = 'plandb'"),
                         QStringLiteral("PRAGMA writable_schema=OFF")},
                        &error);
        if (!ready) {
            state.SkipWithError(qPrintable(QStringLiteral("No altered copy: ") + error));
            break;
        }
        const double sizeBefore = double(QFileInfo(databaseFile(dataDir)).size());
        resetPeakMemory();
        state.ResumeTiming();
        const bool checked = runCheck(dataDir, &error);
        state.PauseTiming();
        // The backup, copy and indexes of the events table, and the rest of
        // the check (mostly the compact copy that gives the space back).
        state.counters["copy_s"] = modifyEnded - modifyStarted;
        state.counters["rest_s"] = checkClock.elapsed() / 1000.0 - modifyEnded;
        // Memory: the peak while the check ran and what stays once it is done;
        // the file's size after the check against before.
        state.counters["peak_MB"] = memoryMb("VmHWM");
        state.counters["after_MB"] = memoryMb("VmRSS");
        state.counters["file_growth"] =
            double(QFileInfo(databaseFile(dataDir)).size()) / sizeBefore;
        qint64 rows = -1;
        if (checked)
            execOn(databaseFile(dataDir), {QStringLiteral("SELECT COUNT(*) FROM plandb")}, &error,
                   &rows);
        state.ResumeTiming();
        if (!checked || rows != BenchWorkspace::facts().events) {
            state.SkipWithError(
                qPrintable(QStringLiteral("Copy failed (%1 rows kept): %2").arg(rows).arg(error)));
            break;
        }
    }
    QDir(dataDir).removeRecursively();
}
BENCHMARK(BM_CheckTables_CopyEvents)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The yardstick for the case above: the store's own copy of the events table
// into the defined structure and the rebuilding of its indexes, in one
// transaction, with nothing converted or checked.
void BM_SqliteCopyAndReindexEvents(benchmark::State &state)
{
    const QString dataDir =
        QDir(BenchWorkspace::scratchDirectory()).filePath(QStringLiteral("data"));
    const TableDef &def = *Schema::find(QStringLiteral("plandb"));
    QStringList job{QStringLiteral("PRAGMA journal_mode=WAL"),
                    QStringLiteral("BEGIN"),
                    Schema::createTableSql(def, QStringLiteral("plandb_copy")),
                    QStringLiteral("INSERT INTO plandb_copy SELECT * FROM plandb ORDER BY rowid"),
                    QStringLiteral("DROP TABLE plandb"),
                    QStringLiteral("ALTER TABLE plandb_copy RENAME TO plandb")};
    job << Schema::createIndexSql(def) << QStringLiteral("COMMIT");
    QString error;
    for (auto _ : state) {
        state.PauseTiming();
        if (!scratchCopy(dataDir, {}, &error)) {
            state.SkipWithError(qPrintable(QStringLiteral("No copy: ") + error));
            break;
        }
        state.ResumeTiming();
        if (!execOn(databaseFile(dataDir), job, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
    QDir(dataDir).removeRecursively();
}
BENCHMARK(BM_SqliteCopyAndReindexEvents)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
