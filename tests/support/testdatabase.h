#pragma once

#include "clockoverride.h"
#include "data/datamodule.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

struct InvoiceRecord;

// A real quillory.db for one test: a copy, in a temporary folder of its own, of
// the ten empty tables the table check made once for the whole test process;
// a side connection that sets up and reads back rows without going through
// the code under test; and, when asked for, the data module over it.
//
// Creating one also makes warnings of the program's own logging categories
// fail the running test (see projectwarnings.h). SQL of the test's own that
// fails on the side connection warns in such a category, so a set-up that
// did not happen fails the test too.
class TestDatabase
{
public:
    enum class Layout
    {
        Flat,          // quillory.db directly in the temporary folder
        StartDirectory // quillory.db in its "data" folder, as below a start directory
    };

    // The side connection takes the given name, or a unique one.
    explicit TestDatabase(Layout layout = Layout::Flat, const QString &sideConnection = QString());
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    // The temporary folder (the start directory with Layout::StartDirectory).
    QString rootPath() const { return dir.path(); }
    // The same folder, under the name the invoicing and document fixtures use
    // for their start directory.
    QString path() const { return rootPath(); }
    const QTemporaryDir &folder() const { return dir; }
    QString dataDirectory() const;
    QString filePath() const; // quillory.db

    QString sideConnection() const { return side; }
    QSqlDatabase sideDatabase() const;

    // The data module over the data directory, made when first asked for and
    // closed before the side connection.
    DataModule &module();

    // SQL on the side connection with positional "?" values. exec() is false
    // on failure, with the store's message in lastError().
    bool exec(const QString &sql, const QVariantList &values = {});
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    // The first row matching as column -> value; empty when there is none.
    QVariantMap row(const QString &table, const QString &where = QString(),
                    const QVariantList &values = {});
    int count(const QString &table, const QString &where = QString(),
              const QVariantList &values = {});
    QString lastError() const { return error; }

    // Inserts one row and returns its rowid (the autoincrement key where the
    // table has one); -1 on failure.
    qint64 insert(const QString &table, const QVariantMap &fields);
    qint64 insert(const QString &table, const QStringList &columns, const QVariantList &values);

private:
    bool failed(const QString &message);

    QTemporaryDir dir;
    Layout layout;
    QString side;
    QString error;
    std::unique_ptr<DataModule> data;
};

// Rows with the fields most tests need, as column -> stored value; change or
// add fields before inserting them with TestDatabase::insert().
namespace TestRows {
// Timestamps as stored: "yyyy-MM-dd HH:mm:ss".
QString timestamp(const QDateTime &at);

// customer: BusinessName.
QVariantMap customer(const QString &name);
// plandb: location, key, customer, start and end, not invoiced, barcode
// "12345678", no invoice number.
QVariantMap event(int location, const QString &plannerKey, qint64 customer, const QDateTime &start,
                  const QDateTime &end);
// invoices: number, date, barcode, customer, one session, the cost in
// 1/10000 and a due date 30 days on.
QVariantMap invoice(const QString &number, const QDate &date, const QString &barcode,
                    qint64 customer, qint64 costCount);
// invoices: an invoice as creation leaves it, not yet delivered, paid or
// reminded (the unset date, no method), changed by the overrides.
QVariantMap raisedInvoice(const QString &number, const QDate &date, const QString &barcode,
                          qint64 customer, qint64 costCount, const QVariantMap &overrides = {});
// The typed record of an invoices row (stored forms, names without case), as
// the stores take it; fields the row leaves out are blank.
InvoiceRecord invoiceRecord(const QVariantMap &row);
} // namespace TestRows
