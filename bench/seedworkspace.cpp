/*
 * Builds, checks and reads a seeded benchmark workspace on SQLite through Qt SQL. seedWorkspace
 * makes the file with the program's table check and then calls fill. fill drops the secondary
 * indexes, turns off journaling and syncing, and runs the SeedDetail seeders inside one
 * transaction, passing them a shared Context. It then rebuilds the indexes and restores the
 * journal mode. The marker file is written only after all of that succeeds, and ensureWorkspace
 * trusts a workspace only when the marker text matches the requested sizes. RowWriter gives the
 * seeders one prepared INSERT on the raw sqlite3 handle, reused for every row.
 */
#include "seedworkspace.h"

#include "data/checktables.h"
#include "data/datalocation.h"
#include "data/schema.h"
#include "seedinternal.h"

#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <sqlite3.h>

namespace SeedDetail {

// Prepares one INSERT for the table and columns given. On any failure, message holds the reason
// and no statement is prepared.
RowWriter::RowWriter(const QSqlDatabase &db, const QString &table, const QStringList &columns)
    : columnCount(int(columns.size()))
{
    // The driver's handle is a QVariant that wraps the native pointer. Its type name is checked
    // before the cast so that a non-SQLite driver is never reinterpreted.
    const QVariant driverHandle = db.driver()->handle();
    if (qstrcmp(driverHandle.typeName(), "sqlite3*") == 0)
        handle = *static_cast<sqlite3 *const *>(driverHandle.data());
    if (!handle) {
        message = QStringLiteral("Not an SQLite connection");
        return;
    }
    // Table and column names are quoted as identifiers. For example, table x with columns a and b
    // gives INSERT INTO "x" ("a","b") VALUES (?,?), with one placeholder per column.
    QStringList quoted;
    for (const QString &c : columns)
        quoted << QLatin1Char('"') + c + QLatin1Char('"');
    const QByteArray sql =
        QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
            .arg(table, quoted.join(QLatin1Char(',')),
                 QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')))
            .toUtf8();
    // Prepared once here. Each write() then only binds, steps and resets this statement.
    if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &statement, nullptr) !=
        SQLITE_OK)
        message = table + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(handle));
}

// sqlite3_finalize accepts a null statement, so a writer whose prepare failed is also destroyed
// without trouble.
RowWriter::~RowWriter()
{
    sqlite3_finalize(statement);
}

// Values must come in the same number and order as the constructor's columns. A count mismatch
// fails before anything is bound.
bool RowWriter::write(std::initializer_list<Value> values)
{
    if (!statement)
        return false;
    if (int(values.size()) != columnCount) {
        message = QStringLiteral("%1 values for %2 columns").arg(values.size()).arg(columnCount);
        return false;
    }
    int i = 0;
    int rc = SQLITE_OK;
    for (const Value &v : values) {
        // SQLite parameters are 1-based, so i is raised before binding. The first value therefore
        // goes to parameter 1.
        ++i;
        if (const auto *n = std::get_if<qint64>(&v)) {
            rc = sqlite3_bind_int64(statement, i, *n);
        } else if (const auto *d = std::get_if<double>(&v)) {
            rc = sqlite3_bind_double(statement, i, *d);
        } else if (const auto *s = std::get_if<QString>(&v)) {
            // The UTF-8 bytes are a local buffer that dies with this branch, so SQLITE_TRANSIENT
            // makes SQLite take its own copy.
            const QByteArray utf8 = s->toUtf8();
            rc = sqlite3_bind_text(statement, i, utf8.constData(), int(utf8.size()),
                                   SQLITE_TRANSIENT);
        } else if (const auto *l = std::get_if<const char *>(&v)) {
            // With length -1, SQLite reads the text up to its terminating NUL. SQLITE_STATIC means
            // SQLite keeps the pointer instead of copying the text.
            rc = sqlite3_bind_text(statement, i, *l, -1, SQLITE_STATIC);
        } else if (const auto *b = std::get_if<std::string_view>(&v)) {
            // A string_view need not end in NUL, so its size is passed explicitly and the text is
            // copied.
            rc = sqlite3_bind_text(statement, i, b->data(), int(b->size()), SQLITE_TRANSIENT);
        } else {
            // Any alternative not handled above binds SQL NULL.
            rc = sqlite3_bind_null(statement, i);
        }
        if (rc != SQLITE_OK)
            break;
    }
    // The row is stepped only when every bind succeeded. A failed bind's code goes straight to the
    // error check below.
    if (rc == SQLITE_OK)
        rc = sqlite3_step(statement);
    // The statement is reset after both success and failure, so the next write() can step it
    // again.
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE && rc != SQLITE_OK) {
        message = QString::fromUtf8(sqlite3_errmsg(handle));
        return false;
    }
    return true;
}

} // namespace SeedDetail

namespace Seed {

namespace {

const QString markerName = QStringLiteral("seeded.txt");

// Encodes every size, the three dates and the seed. ensureWorkspace compares the whole text, so
// changing any of these or this format forces a reseed. The defaults give "events=1000000
// locations=5 customers=20000 invoices=100000 days=2022-01-01..2026-12-31/2026-11-30
// seed=20260601".
QString markerText(const SeedSizes &s)
{
    return QStringLiteral("events=%1 locations=%2 customers=%3 invoices=%4 days=%5..%6/%7 "
                          "seed=%8\n")
        .arg(s.events)
        .arg(s.locations)
        .arg(s.customers)
        .arg(s.invoices)
        .arg(s.firstDay.toString(Qt::ISODate), s.lastDay.toString(Qt::ISODate),
             s.invoicedUntil.toString(Qt::ISODate))
        .arg(s.seed);
}

// Runs one statement. On failure the error gets the SQL text followed by the driver's message; a
// null error pointer is allowed.
bool run(QSqlDatabase &db, const QString &sql, QString *error)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    if (error)
        *error = sql + QStringLiteral(": ") + query.lastError().text();
    return false;
}

// Bulk loading is much faster with the secondary indexes built afterwards, in
// one sorted pass each; the same statements as the table check's put them back.
bool dropIndexes(QSqlDatabase &db, QString *error)
{
    // Both the regular and the extra indexes of every schema table are dropped. IF EXISTS keeps an
    // index that is already missing from failing the load.
    for (const TableDef &table : Schema::tables())
        for (const IndexDef &index : table.indexes + table.extraIndexes)
            if (!run(db,
                     QStringLiteral("DROP INDEX IF EXISTS \"%1\"")
                         .arg(Schema::indexSqlName(table, index)),
                     error))
                return false;
    return true;
}

// Recreates each index from the schema's own statements, after the bulk data is committed.
bool createIndexes(QSqlDatabase &db, QString *error)
{
    for (const TableDef &table : Schema::tables())
        for (const QString &sql : Schema::createIndexSql(table))
            if (!run(db, sql, error))
                return false;
    return true;
}

bool fill(QSqlDatabase &db, const SeedSizes &sizes, const Progress &progress, QString *error)
{
    QSqlQuery mode(db);
    QString journal = QStringLiteral("wal");
    if (mode.exec(QStringLiteral("PRAGMA journal_mode")) && mode.next())
        journal = mode.value(0).toString();
    mode.finish();
    // A half-seeded file is thrown away (no marker), so no journal is needed.
    if (!run(db, QStringLiteral("PRAGMA journal_mode=OFF"), error) ||
        !run(db, QStringLiteral("PRAGMA synchronous=OFF"), error) ||
        !run(db, QStringLiteral("PRAGMA cache_size=-262144"), error) ||
        !run(db, QStringLiteral("PRAGMA temp_store=MEMORY"), error) || !dropIndexes(db, error))
        return false;

    // One Context carries the connection, the sizes, a SeedRandom started from the seed and the
    // progress callback. The seeders draw from that single random source in a fixed order, so the
    // same seed repeats the same data.
    SeedDetail::Context context;
    context.db = db;
    context.sizes = sizes;
    context.random = SeedRandom(sizes.seed);
    context.progress = progress;
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    // The seeders run in this order and stop at the first failure. context.error then explains the
    // failure, and the whole transaction is rolled back.
    const bool filled = SeedDetail::seedSettingsAndResources(context) &&
                        SeedDetail::seedCustomers(context) &&
                        SeedDetail::seedEventsAndInvoices(context);
    if (!filled) {
        *error = context.error;
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        *error = db.lastError().text();
        return false;
    }
    context.step(QStringLiteral("indexes"));
    // Indexes are built only after the commit. synchronous goes back to FULL, which is a fixed
    // value; unlike the journal mode, its earlier value is not saved.
    return createIndexes(db, error) &&
           run(db, QStringLiteral("PRAGMA journal_mode=%1").arg(journal), error) &&
           run(db, QStringLiteral("PRAGMA synchronous=FULL"), error);
}

// A private connection for the duration of one call.
class Connection
{
public:
    // The UUID suffix gives each instance its own name in Qt's connection registry, so connections
    // never collide. A failed open() is not reported here; callers see it through db().isOpen().
    explicit Connection(const QString &file)
        : name(QStringLiteral("seed-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.open();
    }
    // Callers declare their QSqlDatabase copy after the Connection, so that copy is destroyed
    // first. This lets removeDatabase run with no handle still in use.
    ~Connection()
    {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    // The false argument fetches the connection without trying to open it again.
    QSqlDatabase db() const { return QSqlDatabase::database(name, false); }

private:
    QString name;
};

// Returns -1 when the query fails. readFacts then reports that as a count mismatch.
qint64 count(QSqlDatabase &db, const QString &table)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

} // namespace

QString workspaceDataDirectory(const QString &startDirectory)
{
    return QDir(startDirectory).filePath(QStringLiteral("data"));
}

bool seedWorkspace(const QString &startDirectory, const SeedSizes &sizes, QString *error,
                   const Progress &progress)
{
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    const QString dataDir = workspaceDataDirectory(startDirectory);
    const QString file = databaseFile(dataDir);
    // Refuses to seed over an existing database file.
    if (QFile::exists(file))
        return fail(file + QStringLiteral(" exists already"));
    if (progress)
        progress(QStringLiteral("table check"));
    QString message;
    // The file and its tables come from the program's own table check. fill only adds rows and
    // indexes.
    if (!prepareDatabase(dataDir, &message))
        return fail(message);
    {
        // The inner block closes and removes the connection before the marker is written.
        Connection connection(file);
        QSqlDatabase db = connection.db();
        if (!db.isOpen())
            return fail(db.lastError().text());
        if (!fill(db, sizes, progress, &message))
            return fail(message);
    }
    // The marker is written last, so its presence means the fill and index rebuild finished.
    QFile marker(QDir(startDirectory).filePath(markerName));
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        marker.write(markerText(sizes).toUtf8()) < 0)
        return fail(marker.errorString());
    return true;
}

bool ensureWorkspace(const QString &startDirectory, const SeedSizes &sizes, QString *error,
                     const Progress &progress)
{
    QFile marker(QDir(startDirectory).filePath(markerName));
    // A workspace is reused only when the marker is readable, its text equals markerText for these
    // sizes, and the database file exists.
    if (marker.open(QIODevice::ReadOnly) &&
        QString::fromUtf8(marker.readAll()) == markerText(sizes) &&
        QFile::exists(databaseFile(workspaceDataDirectory(startDirectory)))) {
        // A workspace seeded by an earlier build gets the indexes this one
        // keeps, as the program's start-up would give them.
        if (progress)
            progress(QStringLiteral("table check"));
        return prepareDatabase(workspaceDataDirectory(startDirectory), error);
    }
    // The marker is deleted before the data directory. An interrupted cleanup therefore never
    // leaves a marker beside partial data.
    marker.close();
    QFile::remove(marker.fileName());
    QDir(workspaceDataDirectory(startDirectory)).removeRecursively();
    QDir().mkpath(startDirectory);
    return seedWorkspace(startDirectory, sizes, error, progress);
}

bool readFacts(const QString &startDirectory, const SeedSizes &sizes, SeedFacts *facts,
               QString *error)
{
    Connection connection(databaseFile(workspaceDataDirectory(startDirectory)));
    QSqlDatabase db = connection.db();
    SeedFacts f;
    f.events = count(db, QStringLiteral("plandb"));
    f.customers = count(db, QStringLiteral("customer"));
    f.invoices = count(db, QStringLiteral("invoices"));
    if (f.events != sizes.events || f.customers != sizes.customers ||
        f.invoices != sizes.invoices) {
        if (error)
            *error = QStringLiteral("The workspace holds %1 events, %2 customers, %3 invoices")
                         .arg(f.events)
                         .arg(f.customers)
                         .arg(f.invoices);
        return false;
    }
    // Picks an invoice with five or more events, skipping the first invoices/4 of them in InvID
    // order. With the defaults that is 25000. The lookup fails if too few such invoices exist.
    QSqlQuery sample(db);
    sample.prepare(QStringLiteral("SELECT InvBarCode, InvNumber, InvCustomerUnique FROM invoices "
                                  "WHERE InvNumberSessions >= 5 ORDER BY InvID LIMIT 1 OFFSET ?"));
    sample.addBindValue(sizes.invoices / 4);
    if (!sample.exec() || !sample.next()) {
        if (error)
            *error = QStringLiteral("No invoice of five or more events");
        return false;
    }
    f.sampleBarcode = sample.value(0).toString();
    f.sampleInvoiceNumber = sample.value(1).toString();
    f.sampleCustomer = sample.value(2).toInt();
    QSqlQuery busiest(db);
    // Takes the location with the most events. If the query fails, busiestLocation keeps its
    // default of 1.
    if (busiest.exec(QStringLiteral("SELECT LOCATIONKEY FROM plandb GROUP BY LOCATIONKEY "
                                    "ORDER BY COUNT(*) DESC LIMIT 1")) &&
        busiest.next())
        f.busiestLocation = busiest.value(0).toInt();
    *facts = f;
    return true;
}

bool verifyWorkspace(const QString &startDirectory, QString *error)
{
    // Each check's query counts rows that break a rule, and every count must be zero.
    const struct
    {
        const char *fault;
        const char *sql;
    } checks[] = {
        {"event groups with more than one customer or location",
         "SELECT COUNT(*) FROM (SELECT INVOICEbarcode FROM plandb WHERE INVOICEbarcode <> "
         "'xxxxxxxx' GROUP BY INVOICEbarcode HAVING COUNT(DISTINCT CUSTOMERunique) > 1 OR "
         "COUNT(DISTINCT LOCATIONKEY) > 1)"},
        {"invoices whose count or totals differ from their events",
         "SELECT COUNT(*) FROM invoices i LEFT JOIN (SELECT INVOICEbarcode AS b, "
         "SUM(COSTperSESSION) AS c, SUM(EXPENSES) AS e, COUNT(*) AS n, MIN(INVOICEnumber) AS lo, "
         "MAX(INVOICEnumber) AS hi, MIN(INVOICERAISED) AS raised FROM plandb GROUP BY "
         "INVOICEbarcode) g ON g.b = i.InvBarCode WHERE g.b IS NULL OR g.c <> i.InvCostTotal OR "
         "g.e <> i.InvExpensesTotal OR g.n <> i.InvNumberSessions OR g.lo <> i.InvNumber OR "
         "g.hi <> i.InvNumber OR g.raised <> 1"},
        {"barcodes used by two invoices",
         "SELECT COUNT(*) - COUNT(DISTINCT InvBarCode) FROM invoices"},
        {"events ending before they start",
         "SELECT COUNT(*) FROM plandb WHERE ENDTIME <= STARTTIME"},
    };
    Connection connection(databaseFile(workspaceDataDirectory(startDirectory)));
    QSqlDatabase db = connection.db();
    // Stops at the first check that fails to run or finds faults. The error then names the count
    // and the fault, for example "3 events ending before they start".
    for (const auto &check : checks) {
        QSqlQuery query(db);
        if (!query.exec(QString::fromLatin1(check.sql)) || !query.next()) {
            if (error)
                *error = query.lastError().text();
            return false;
        }
        if (query.value(0).toLongLong() != 0) {
            if (error)
                *error = QStringLiteral("%1 %2")
                             .arg(query.value(0).toLongLong())
                             .arg(QLatin1String(check.fault));
            return false;
        }
    }
    return true;
}

} // namespace Seed
