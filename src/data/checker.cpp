#include "data/checker.h"

#include "common/regularfile.h"
#include "data/checkerdb.h"
#include "data/checkerrepair.h"
#include "data/clock.h"
#include "data/datalocation.h"
#include "data/schema.h"
#include "data/sqlitestatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QUuid>

#include <cstring>
#include <limits>
#include <utility>

#include <sqlite3.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

Checker *instance = nullptr;
int pumpInterval = Checker::DefaultPumpInterval;
Checker::FreeSpaceProbe freeSpaceProbe;

qint64 freeSpace(const QString &directory)
{
    return freeSpaceProbe ? freeSpaceProbe(directory) : QStorageInfo(directory).bytesAvailable();
}

// Steps of the store's virtual machine between two looks at the clock.
constexpr int PumpSteps = 1000;

template <typename T> const T *valueAt(const DefRecord &record, int i)
{
    return i < record.size() ? std::get_if<T>(&record[i]) : nullptr;
}

// Where each large table's next slice starts, one "table rowid" line each.
QString scanFile(const QString &database)
{
    return database + QStringLiteral(".scan");
}

QHash<QString, qint64> readScanPositions(const QString &database)
{
    QHash<QString, qint64> positions;
    QFile f(scanFile(database));
    if (RegularFile::openForReading(f))
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QList<QByteArray> parts = line.trimmed().split(' ');
            if (parts.size() == 2)
                positions.insert(QString::fromUtf8(parts[0]), parts[1].toLongLong());
        }
    return positions;
}

// The file the database's name leads to. A database reached through a
// symbolic link is worked on where the link points: copies, backups and the
// renames that put a rebuilt or compacted file in place happen beside that
// file, so the file is replaced and the link stays. A link to a file not yet
// made leads to where that file is to be.
QString fileBehindLinks(const QString &file)
{
    QFileInfo info(file);
    if (!info.isSymLink())
        return file;
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    QString target = file;
    for (int hops = 0; hops < 40 && QFileInfo(target).isSymLink(); ++hops)
        target = QFileInfo(target).symLinkTarget();
    return target;
}

void writeScanPositions(const QString &database, const QHash<QString, qint64> &positions)
{
    QSaveFile f(scanFile(database));
    if (!f.open(QIODevice::WriteOnly))
        return;
    for (auto it = positions.cbegin(); it != positions.cend(); ++it)
        if (it.value() > 0)
            f.write(it.key().toUtf8() + ' ' + QByteArray::number(it.value()) + '\n');
    if (f.flush())
        f.commit();
}

} // namespace

Checker::Checker() : connection(QStringLiteral("quillory-check-") + QUuid::createUuid().toString())
{
    instance = this;
}

Checker::~Checker()
{
    closeDatabase();
    if (instance == this)
        instance = nullptr;
}

void Checker::setPumpInterval(int milliseconds)
{
    pumpInterval = milliseconds;
}

void Checker::setFreeSpaceProbe(FreeSpaceProbe probe)
{
    freeSpaceProbe = std::move(probe);
}

void Checker::installPump()
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (sqlite3 *handle = SqliteStatement::handle(db))
        sqlite3_progress_handler(
            handle, PumpSteps,
            [](void *checker) { return static_cast<Checker *>(checker)->pump() ? 0 : 1; }, this);
    sincePump.start();
}

bool Checker::pump()
{
    if (stopRequested || pumpFailure)
        return false;
    if (!haveLastReport || pumping || sincePump.elapsed() < pumpInterval)
        return true;
    pumping = true;
    bool goOn = false;
    // The callback runs inside the store's statement: nothing may unwind
    // through it. A failure stops the statement and is raised once it is out.
    try {
        goOn = callback(&lastReport);
    } catch (...) {
        pumpFailure = std::current_exception();
    }
    pumping = false;
    sincePump.restart();
    if (!goOn && !pumpFailure)
        stopRequested = true;
    return goOn;
}

bool Checker::running()
{
    return instance != nullptr;
}

void Checker::receive(const DefRecord &record)
{
    if (record.isEmpty())
        return;
    if (std::holds_alternative<bool>(record[0]))
        takeOptions(record);
    else if (std::holds_alternative<void *>(record[0]))
        takeRegistration(record);
    else if (const qint32 *n = valueAt<qint32>(record, 0)) {
        if (*n == DefStream::RunRecord)
            run();
        else if (decoder && decodeError.isEmpty() && !decoder->add(record, &decodeError))
            decodeError =
                decodeError.isEmpty() ? QStringLiteral("Bad definition record") : decodeError;
    }
}

void Checker::takeOptions(const DefRecord &record)
{
    const QString *dir = valueAt<QString>(record, 1);
    void *const *proc = valueAt<void *>(record, 2);
    if (record.size() != 3 || !dir || !proc) {
        error = QStringLiteral("The table check options are incomplete");
        return;
    }
    haveOptions = true;
    dataDirectory = *dir;
    callback = reinterpret_cast<ProgressCallback>(*proc);
}

void Checker::takeRegistration(const DefRecord &record)
{
    void *const *proc = valueAt<void *>(record, 0);
    const QString *file = valueAt<QString>(record, 1);
    if (record.size() != 2 || !*proc || !file || file->isEmpty()) {
        error = QStringLiteral("A table registration is incomplete");
        return;
    }
    registrations.append({reinterpret_cast<TableDefinitionProc>(*proc), *file});
}

void Checker::run()
{
    if (!error.isEmpty())
        return;
    if (!haveOptions || dataDirectory.isEmpty()) {
        error = QStringLiteral("The table check was started without a data directory");
        return;
    }
    if (registrations.isEmpty()) {
        error = QStringLiteral("The table check was started without tables");
        return;
    }
    stopRequested = false;
    if (report(StatusStart, 0, QString(), QStringLiteral("Starting the table check")))
        checkAll();
    const bool wasStopped = stopRequested;
    report(StatusFinish, int(registrations.size()), QString(),
           wasStopped ? QStringLiteral("Table check stopped")
                      : (error.isEmpty() ? QStringLiteral("Table check finished")
                                         : QStringLiteral("Table check failed")));
    closeDatabase();
    if ((stopRequested || wasStopped) && error.isEmpty())
        error = QStringLiteral("The table check was stopped by the user");
}

void Checker::checkAll()
{
    if (!ensureDataDirectory())
        return;
    database = fileBehindLinks(databaseFile(dataDirectory));
    if (!openDatabase())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        CheckerDb::readCatalog(db, &tablesBefore);
    }
    for (int i = 0; i < registrations.size(); ++i)
        if (!checkTable(i + 1, registrations[i]))
            return;
    writeScanPositions(database, scanFrom);
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        setAside = CheckerDb::setAsideSummary(db, database, stamp(), tablesBefore);
    }
    if (thorough)
        QFile::remove(damageSeenFile(databaseFile(dataDirectory)));
    if (copiedTable)
        reclaimSpace();
}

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

void Checker::reclaimSpace()
{
    // No report of its own: the window goes on showing the last one. The
    // tables are complete either way; space not given back now (the disk
    // full, a stop, the file open elsewhere) is used again as tables grow.
    CheckerDb::Result r;
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        r = CheckerDb::writeCompactCopy(db, database);
    }
    if (r.ok) {
        closeDatabase();
        CheckerRepair::useCompactCopy(database);
    }
}

bool Checker::ensureDataDirectory()
{
    const QFileInfo info(dataDirectory);
    if (info.exists() && !info.isDir()) {
        error = QStringLiteral("The data directory %1 is not a folder").arg(dataDirectory);
        return false;
    }
    if (!info.exists() && !QDir().mkpath(dataDirectory)) {
        error = QStringLiteral("The data directory %1 could not be created").arg(dataDirectory);
        return false;
    }
    QTemporaryFile probe(dataDirectory + QStringLiteral("/.quillory-write-test-XXXXXX"));
    if (!probe.open()) {
        error = QStringLiteral("The data directory %1 is not writable (%2)")
                    .arg(dataDirectory, probe.errorString());
        return false;
    }
    return true;
}

bool Checker::openDatabase()
{
    const QString &file = database;
    if (QFileInfo(file).isDir()) {
        error = QStringLiteral("The database %1 is a folder, not a file").arg(file);
        return false;
    }
    QString note;
    const CheckerDb::Result resumed = CheckerRepair::resume(file, &note);
    if (!resumed.ok) {
        error = resumed.error;
        return false;
    }
    if (!note.isEmpty() && !report(StatusRedo, 1, QFileInfo(file).fileName(), note))
        return false;
    // The session marks damage beside the name it opens, the link's when
    // the database is reached through one.
    thorough = QFileInfo(file + QStringLiteral("-wal")).size() > 0 ||
               QFile::exists(damageSeenFile(databaseFile(dataDirectory)));
    scanFrom = readScanPositions(file);
    const CheckerDb::Result r = CheckerDb::open(connection, file);
    if (r.ok) {
        installPump();
        return true;
    }
    closeDatabase();
    if (r.damaged)
        return repair(1, QFileInfo(file).fileName(), r.error);
    error = r.error;
    return false;
}

void Checker::closeDatabase()
{
    if (!QSqlDatabase::contains(connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    // Give the pages the check cached back to the system, not only to the
    // allocator, so the session runs at its normal size afterwards.
    sqlite3_release_memory(std::numeric_limits<int>::max());
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

bool Checker::repair(int current, const QString &name, const QString &problem)
{
    const QString &file = database;
    QString aside = file + QStringLiteral(".damaged-") + stamp();
    for (int n = 2; QFile::exists(aside); ++n)
        aside =
            file + QStringLiteral(".damaged-") + stamp() + QLatin1Char('-') + QString::number(n);
    if (repaired) { // a second fault after one rebuild: stop rather than loop
        error = problem;
        return false;
    }
    if (!report(StatusDamaged, current, name,
                QStringLiteral("%1. The database will be rebuilt from every readable row; the "
                               "damaged file is kept as %2")
                    .arg(problem, QFileInfo(aside).fileName())))
        return false;
    closeDatabase();
    QStringList notes;
    const CheckerDb::Result r = CheckerRepair::rebuild(file, aside, &notes);
    if (!r.ok) {
        error = r.error;
        return false;
    }
    repaired = true;
    if (!report(StatusRedo, current, name,
                QStringLiteral("Database rebuilt (%1); damaged file kept as %2")
                    .arg(notes.join(QStringLiteral("; ")), QFileInfo(aside).fileName())))
        return false;
    const CheckerDb::Result reopened = CheckerDb::open(connection, file);
    if (!reopened.ok)
        error = reopened.error;
    else
        installPump();
    return reopened.ok;
}

bool Checker::decode(const Registration &registration, TableDef *def)
{
    DefStream::TableDecoder tableDecoder;
    decoder = &tableDecoder;
    decodeError.clear();
    registration.procedure();
    decoder = nullptr;
    if (decodeError.isEmpty() && !tableDecoder.complete())
        decodeError =
            QStringLiteral("The definition of %1 is incomplete").arg(registration.fileName);
    if (decodeError.isEmpty() &&
        tableDecoder.table().fileName.compare(registration.fileName, Qt::CaseInsensitive) != 0)
        decodeError = QStringLiteral("The definition procedure of %1 defines %2")
                          .arg(registration.fileName, tableDecoder.table().fileName);
    if (!decodeError.isEmpty()) {
        error = decodeError;
        return false;
    }
    *def = tableDecoder.table();
    // Indexes kept for speed are not part of the records.
    if (const TableDef *known = Schema::find(def->fileName))
        def->extraIndexes = known->extraIndexes;
    return true;
}

bool Checker::checkTable(int current, const Registration &registration)
{
    TableDef def;
    if (!decode(registration, &def))
        return false;
    const QString &file = registration.fileName;
    if (!report(StatusVerify, current, file, QStringLiteral("Verifying %1").arg(file)))
        return false;

    for (int attempt = 0; attempt < 2; ++attempt) {
        const CheckerDb::Result r = bringToDefinition(current, def);
        if (pumpFailure)
            std::rethrow_exception(std::exchange(pumpFailure, nullptr));
        if (r.ok)
            return !stopRequested;
        if (stopRequested)
            return false;
        if (!r.damaged) {
            error = r.error;
            return false;
        }
        if (!repair(current, file, r.error))
            return false;
    }
    return true;
}

CheckerDb::Result Checker::bringToDefinition(int current, const TableDef &def)
{
    const QString &file = def.fileName;
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    CheckerDb::Catalog catalog;
    CheckerDb::Result r = CheckerDb::readCatalog(db, &catalog);
    if (!r.ok)
        return r;
    const CheckerDb::Difference diff = CheckerDb::compare(def, catalog);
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
    if (r.ok)
        report(StatusRedo, current, file,
               QStringLiteral("%1: %2").arg(file, notes.join(QStringLiteral(", "))));
    return r;
}

bool Checker::report(StatusKind kind, int current, const QString &name, const QString &action)
{
    if (!callback)
        return true;
    StatusRecord record;
    std::memset(&record, 0, sizeof record);
    record.kind = kind;
    record.total = std::int32_t(registrations.size());
    record.current = current;
    setShortText(record.tableName, name);
    setShortText(record.action, action);
    lastReport = record;
    haveLastReport = kind != StatusStart && kind != StatusFinish && kind != StatusDamaged;
    sincePump.restart();
    if (callback(&record))
        return true;
    stopRequested = true;
    return false;
}

QString Checker::stamp() const
{
    if (runStamp.isEmpty())
        runStamp = Clock::now().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    return runStamp;
}

int GET(unsigned char *buffer, int capacity)
{
    const QByteArray text =
        (instance ? instance->errorText() : QString()).toUtf8().left(qBound(0, capacity, 255));
    buffer[0] = static_cast<unsigned char>(text.size());
    std::memcpy(buffer + 1, text.constData(), size_t(text.size()));
    return int(text.size());
}
