/*
 * Wraps a TestDatabase and a DataModule opened on its data folder. The seeding helpers build
 * column maps and pass them to the TestDatabase insert; a failed insert is logged and its negative
 * id returned. count and row read back through the same database, independent of the tables the
 * module has open.
 */
#include "customerdb.h"

#include <QUuid>

CustomerDb::CustomerDb()
{
    cm = std::make_unique<DataModule>(db.dataDirectory());
    // ready records whether the module connected, and tests check it through ok() before anything
    // else.
    ready = cm->isConnected();
}

CustomerDb::~CustomerDb()
{
    // Releases the module explicitly, before the TestDatabase member is destroyed.
    cm.reset();
}

bool CustomerDb::openTables()
{
    // The opens short-circuit: once one table fails to open, the later ones are not tried.
    return cm->customers()->open() && cm->bookingDefaults()->open() && cm->extraEmails()->open();
}

qint64 CustomerDb::insert(const QString &table, const QVariantMap &fields)
{
    const qint64 id = db.insert(table, fields);
    // A negative id marks a failed insert; it is logged and still returned to the caller.
    if (id < 0)
        qWarning("fixture SQL failed: %s", qPrintable(db.lastError()));
    return id;
}

qint64 CustomerDb::addCustomer(const QString &name, const QVariantMap &more)
{
    QVariantMap fields = TestRows::customer(name);
    // QVariantMap::insert with a map replaces existing keys, so values in more override the
    // defaults from TestRows::customer.
    fields.insert(more);
    return insert(QStringLiteral("customer"), fields);
}

qint64 CustomerDb::addDefaults(qint64 customer, const QString &subject, const QString &venue,
                               const QString &color, qint64 cost)
{
    return insert(QStringLiteral("custextras"), {{QStringLiteral("BusinessUnique"), customer},
                                                 {QStringLiteral("Subject"), subject},
                                                 {QStringLiteral("Venue"), venue},
                                                 {QStringLiteral("Color"), color},
                                                 {QStringLiteral("CostPerSession"), cost}});
}

qint64 CustomerDb::addExtraEmail(qint64 customer, const QString &email)
{
    return insert(QStringLiteral("emailextras"),
                  {{QStringLiteral("BusinessUnique"), customer}, {QStringLiteral("Email"), email}});
}

void CustomerDb::addEvent(qint64 customer, const QString &invoiceNumber, const QDateTime &start,
                          bool invoiced, qint64 cost, const QString &subject)
{
    QVariantMap fields =
        TestRows::event(1, QUuid::createUuid().toString(), customer, start, start.addSecs(3600));
    fields.insert(QStringLiteral("INVOICEnumber"), invoiceNumber);
    fields.insert(QStringLiteral("SUBJECT"), subject);
    fields.insert(QStringLiteral("COSTperSESSION"), cost);
    fields.insert(QStringLiteral("EXPENSES"), 0);
    // The invoiced flag is stored as 1 or 0, and the id of this insert is not passed back.
    fields.insert(QStringLiteral("INVOICERAISED"), invoiced ? 1 : 0);
    insert(QStringLiteral("plandb"), fields);
}

int CustomerDb::count(const QString &table, const QString &where, const QVariantList &values)
{
    return db.count(table, where, values);
}

QVariantMap CustomerDb::row(const QString &table, const QString &where, const QVariantList &values)
{
    return db.row(table, where, values);
}
