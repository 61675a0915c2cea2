/*
 * Each test gets its own database, copied from a store that the table check prepares once per
 * process. A SQLite side connection is opened on the copy. exec, scalar, row, count and insert all
 * go through run(), which prepares the SQL, binds the positional values and keeps any failure
 * text. failed() stores that text and warns in a project logging category, which projectwarnings
 * turns into a test failure. The data module is made lazily over the data directory and is
 * destroyed before the side connection is closed and removed. TestRows builds column maps in
 * stored form, and invoiceRecord turns such a map into a typed record through the schema.
 */
#include "testdatabase.h"

#include "data/checktables.h"
#include "data/fieldconvert.h"
#include "data/schema.h"
#include "projectwarnings.h"
#include "records/invoicerecord.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The "quillory." prefix brings this category under failOnProjectWarnings(), so a failed set-up
// statement fails the running test.
Q_LOGGING_CATEGORY(lcTestDatabase, "quillory.testdatabase")

// The table check runs once per test process; every test database starts
// from a copy of its result.
QString checkedStore()
{
    // These are function-local statics, so the folder and the prepared file live until the process
    // exits. The lambda runs only on the first call; later calls return the same path.
    static QTemporaryDir prepared;
    static const QString file = [] {
        QString error;
        // If the folder cannot be made or the tables cannot be prepared, the whole process stops,
        // since no test could run without the store.
        if (!prepared.isValid() || !prepareDatabase(prepared.path(), &error))
            qFatal("cannot prepare the test database: %s", qPrintable(error));
        return QDir(prepared.path()).filePath(QStringLiteral("quillory.db"));
    }();
    return file;
}

// Prepares the SQL on the named connection and binds the values in order to its "?" placeholders.
// On a failed exec it writes the SQL and the driver's message to *error; otherwise it leaves
// *error untouched, so callers clear it first. The query is returned so callers can step through
// rows or read lastInsertId().
QSqlQuery run(const QString &connection, const QString &sql, const QVariantList &values,
              QString *error)
{
    QSqlQuery q(QSqlDatabase::database(connection));
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        *error = sql + QStringLiteral(": ") + q.lastError().text();
    return q;
}

} // namespace

// Warning failures are switched on first, so a failing set-up statement below already fails the
// running test.
TestDatabase::TestDatabase(Layout l, const QString &sideConnection) : layout(l)
{
    TestSupport::failOnProjectWarnings();
    // The counter is shared by all instances, so default side connections get distinct names:
    // test-side-0, then test-side-1, and so on.
    static QAtomicInt counter;
    side = sideConnection.isEmpty()
               ? QStringLiteral("test-side-%1").arg(counter.fetchAndAddRelaxed(1))
               : sideConnection;
    // The one-time table check happens here, on the first TestDatabase of the process; later ones
    // only copy its file.
    const QString source = checkedStore();
    // For Layout::StartDirectory, mkpath creates the "data" folder. For Flat, the data directory
    // is the temporary folder itself, which already exists.
    if (!dir.isValid() || !QDir().mkpath(dataDirectory()) || !QFile::copy(source, filePath()))
        qFatal("cannot copy the test database into %s", qPrintable(dataDirectory()));
    // A copy is read-only when the original was.
    QFile::setPermissions(filePath(), QFile::ReadOwner | QFile::WriteOwner);
    // A QSQLITE connection under the side name, opened at once so that exec() works from here on.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), side);
    db.setDatabaseName(filePath());
    if (!db.open())
        qFatal("cannot open the test database: %s", qPrintable(db.lastError().text()));
    // Setting up rows needs no durability.
    exec(QStringLiteral("PRAGMA synchronous=OFF"));
}

TestDatabase::~TestDatabase()
{
    // The data module goes first, while the side connection is still open.
    data.reset();
    {
        // The handle lives in its own block, so no QSqlDatabase copy is still alive when
        // removeDatabase() runs.
        QSqlDatabase db = QSqlDatabase::database(side, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(side);
}

QString TestDatabase::dataDirectory() const
{
    // Flat gives the temporary folder itself; StartDirectory gives its "data" subfolder.
    return layout == Layout::StartDirectory ? dir.filePath(QStringLiteral("data")) : dir.path();
}

QString TestDatabase::filePath() const
{
    return QDir(dataDirectory()).filePath(QStringLiteral("quillory.db"));
}

QSqlDatabase TestDatabase::sideDatabase() const
{
    return QSqlDatabase::database(side);
}

DataModule &TestDatabase::module()
{
    // Built on the first call over dataDirectory() and reused on every later call.
    if (!data)
        data = std::make_unique<DataModule>(dataDirectory());
    return *data;
}

bool TestDatabase::failed(const QString &message)
{
    // Keeps the message for lastError() and warns. It always returns false, so callers can write
    // "ok || failed(message)".
    error = message;
    qCWarning(lcTestDatabase, "Test SQL failed: %s", qPrintable(message));
    return false;
}

bool TestDatabase::exec(const QString &sql, const QVariantList &values)
{
    error.clear();
    run(side, sql, values, &error);
    // True when run() left the error empty; otherwise failed() warns and yields false.
    return error.isEmpty() || failed(error);
}

QVariant TestDatabase::scalar(const QString &sql, const QVariantList &values)
{
    error.clear();
    QSqlQuery q = run(side, sql, values, &error);
    // Returns an invalid QVariant when the SQL failed or gave no row; the failure text stays in
    // lastError().
    return error.isEmpty() && q.next() ? q.value(0) : QVariant();
}

QVariantMap TestDatabase::row(const QString &table, const QString &where,
                              const QVariantList &values)
{
    error.clear();
    // The table name is put in double quotes and the where text goes in as written. For example,
    // row("customer", "BusinessName = ?", {"ACME"}) runs SELECT * FROM "customer" WHERE
    // BusinessName = ? LIMIT 1.
    QSqlQuery q = run(side,
                      QStringLiteral("SELECT * FROM \"%1\"").arg(table) +
                          (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) +
                          QStringLiteral(" LIMIT 1"),
                      values, &error);
    QVariantMap map;
    // Only the first row is read, keyed by the column names the query record reports.
    if (error.isEmpty() && q.next())
        for (int i = 0; i < q.record().count(); ++i)
            map.insert(q.record().fieldName(i), q.value(i));
    return map;
}

int TestDatabase::count(const QString &table, const QString &where, const QVariantList &values)
{
    // Built the same way as row(), without the LIMIT; COUNT(*) gives exactly one row when the
    // query succeeds.
    const QVariant n = scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table) +
                                  (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                              values);
    // -1 marks a failed query, so 0 still means that no rows matched.
    return n.isValid() ? n.toInt() : -1;
}

qint64 TestDatabase::insert(const QString &table, const QVariantMap &fields)
{
    // QVariantMap gives keys() and values() in the same sorted key order, so each column lines up
    // with its value.
    return insert(table, fields.keys(), fields.values());
}

qint64 TestDatabase::insert(const QString &table, const QStringList &columns,
                            const QVariantList &values)
{
    QStringList quoted;
    for (const QString &c : columns)
        quoted << QLatin1Char('"') + c + QLatin1Char('"');
    // With no columns, DEFAULT VALUES inserts a row of defaults. Otherwise there is one "?" per
    // column, so columns {A, B} give INSERT INTO "t" ("A","B") VALUES (?,?).
    const QString sql =
        columns.isEmpty()
            ? QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(table)
            : QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                  .arg(table, quoted.join(QLatin1Char(',')),
                       QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    error.clear();
    QSqlQuery q = run(side, sql, values, &error);
    if (!error.isEmpty()) {
        failed(error);
        return -1;
    }
    // For SQLite, lastInsertId() is the rowid of the row just inserted.
    return q.lastInsertId().toLongLong();
}

namespace TestRows {

QString timestamp(const QDateTime &at)
{
    // Zero-padded, 24-hour fields, largest unit first, so the strings sort in time order.
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QVariantMap customer(const QString &name)
{
    return {{QStringLiteral("BusinessName"), name}};
}

QVariantMap event(int location, const QString &plannerKey, qint64 customer, const QDateTime &start,
                  const QDateTime &end)
{
    // An empty INVOICEnumber and an INVOICERAISED of 0 make the event one not yet invoiced.
    return {{QStringLiteral("LOCATIONKEY"), location},
            {QStringLiteral("PLANNERKEY"), plannerKey},
            {QStringLiteral("CUSTOMERunique"), customer},
            {QStringLiteral("INVOICEnumber"), QString()},
            {QStringLiteral("INVOICEbarcode"), QStringLiteral("12345678")},
            {QStringLiteral("STARTTIME"), timestamp(start)},
            {QStringLiteral("ENDTIME"), timestamp(end)},
            {QStringLiteral("INVOICERAISED"), 0}};
}

QVariantMap invoice(const QString &number, const QDate &date, const QString &barcode,
                    qint64 customer, qint64 costCount)
{
    const QString format = QStringLiteral("yyyy-MM-dd");
    // InvOverdueDate is the invoice date plus 30 days; both are stored as yyyy-MM-dd.
    return {{QStringLiteral("InvNumber"), number},
            {QStringLiteral("InvDate"), date.toString(format)},
            {QStringLiteral("InvBarCode"), barcode},
            {QStringLiteral("InvCustomerUnique"), customer},
            {QStringLiteral("InvNumberSessions"), 1},
            {QStringLiteral("InvCostTotal"), costCount},
            {QStringLiteral("InvOverdueDate"), date.addDays(30).toString(format)}};
}

QVariantMap raisedInvoice(const QString &number, const QDate &date, const QString &barcode,
                          qint64 customer, qint64 costCount, const QVariantMap &overrides)
{
    QVariantMap row = invoice(number, date, barcode, customer, costCount);
    // Every delivery, payment and reminder date gets the same fixed date and every method gets -1,
    // the state the header calls not yet delivered, paid or reminded.
    row.insert(QStringLiteral("InvDeliveryDate"), QStringLiteral("2000-01-01"));
    row.insert(QStringLiteral("InvDeliveryMethodID"), -1);
    row.insert(QStringLiteral("InvPaidDate"), QStringLiteral("2000-01-01"));
    row.insert(QStringLiteral("InvPaidMethodID"), -1);
    row.insert(QStringLiteral("InvReminderDate"), QStringLiteral("2000-01-01"));
    row.insert(QStringLiteral("InvFinalReminderDate"), QStringLiteral("2000-01-01"));
    // Overrides are applied last, so they replace a field set above or add a new one. For example,
    // {"InvPaidMethodID": 2} replaces the -1.
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

InvoiceRecord invoiceRecord(const QVariantMap &row)
{
    // Every key is checked against the schema's invoices table, and a key the table lacks stops
    // the run with qFatal.
    const TableDef *invoices = Schema::find(QStringLiteral("invoices"));
    QVariantMap stored;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        if (!invoices->field(it.key()))
            qFatal("the invoices table has no field %s", qPrintable(it.key()));
        // Keys are lowered so that the lookup below matches whatever case the caller or the schema
        // uses; "InvNumber" and "invnumber" meet.
        stored.insert(it.key().toLower(), it.value());
    }
    // fromFields asks for each field by name, and each value is converted from its stored form by
    // that field's definition. A name the row lacks looks up an invalid QVariant, which the header
    // says becomes blank.
    return InvoiceRecord::fromFields([&](const QString &name) {
        return FieldConvert::fromStorage(*invoices->field(name), stored.value(name.toLower()));
    });
}

} // namespace TestRows
