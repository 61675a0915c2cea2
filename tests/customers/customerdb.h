#pragma once

#include "data/datamodule.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

// A real quillory.db in a temporary folder, made by the table check, and the
// data module opened on it. Rows
// seeded here go in through SQL of their own, as another window would have
// stored them.
class CustomerDb
{
public:
    CustomerDb();
    ~CustomerDb();

    bool ok() const { return ready; }
    DataModule *data() const { return cm.get(); }
    QString dataDirectory() const { return dir.path(); }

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
    QSqlQuery exec(const QString &sql, const QVariantList &values);

    QTemporaryDir dir;
    QString connection;
    std::unique_ptr<DataModule> cm;
    bool ready = false;
};
