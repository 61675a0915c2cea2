#pragma once

#include "data/datamodule.h"

#include "testdatabase.h"

#include <QDateTime>
#include <QVariantMap>

#include <memory>

// A real quillory.db in a temporary folder (the shared test database) and the
// data module opened on it. Rows seeded here go in through SQL of their own,
// as another window would have stored them.
class CustomerDb
{
public:
    CustomerDb();
    ~CustomerDb();

    bool ok() const { return ready; }
    DataModule *data() const { return cm.get(); }
    QString dataDirectory() const { return db.dataDirectory(); }

    // Opens the customer, booking-defaults and extra-address tables as the main
    // window does at creation.
    bool openTables();

    qint64 addCustomer(const QString &name, const QVariantMap &more = {});
    qint64 addDefaults(qint64 customer, const QString &subject, const QString &venue,
                       const QString &color, qint64 cost);
    qint64 addExtraEmail(qint64 customer, const QString &email);
    void addEvent(qint64 customer, const QString &invoiceNumber, const QDateTime &start,
                  bool invoiced, qint64 cost = 0, const QString &subject = QString());

    int count(const QString &table, const QString &where = QString(),
              const QVariantList &values = {});
    // One row of a table as column -> value (the first row matching).
    QVariantMap row(const QString &table, const QString &where, const QVariantList &values = {});

private:
    qint64 insert(const QString &table, const QVariantMap &fields);

    TestDatabase db;
    std::unique_ptr<DataModule> cm;
    bool ready = false;
};
