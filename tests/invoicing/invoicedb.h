/*
 * Gives each test its own copy of a database that is prepared only once per process, a DataModule
 * opened on that copy, and a separate SQLite connection for raw SQL. The destructor releases the
 * module first, then closes and removes the side connection. exec stops the process on any SQL
 * error, while scalar returns an empty QVariant instead.
 */
#pragma once

#include "data/checktables.h"
#include "data/datamodule.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A data directory with a copy of one freshly checked quillory.db, the data
// module over it, and a side connection for setting up rows and reading them
// back without the code under test. The checked database is made once per
// test process.
class InvoiceDb
{
public:
    // The connection name comes from the object's address, so two InvoiceDb objects alive at once
    // never share a connection.
    InvoiceDb() : side(QStringLiteral("invoicedb-%1").arg(quintptr(this)))
    {
        if (!QFile::copy(QDir(templateDir()).filePath(QStringLiteral("quillory.db")),
                         QDir(dir.path()).filePath(QStringLiteral("quillory.db"))))
            qFatal("cannot copy the checked database");
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), side);
        db.setDatabaseName(QDir(dir.path()).filePath(QStringLiteral("quillory.db")));
        if (!db.open())
            qFatal("cannot open the test database");
        data = std::make_unique<DataModule>(dir.path());
    }
    ~InvoiceDb()
    {
        // The module goes first, while the side connection it shares the file with is still
        // registered.
        data.reset();
        QSqlDatabase::database(side).close();
        // By this point the temporary QSqlDatabase handle from the line above has been destroyed,
        // so the connection can be removed.
        QSqlDatabase::removeDatabase(side);
    }

    QString path() const { return dir.path(); }
    DataModule &module() { return *data; }

    void exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(QSqlDatabase::database(side));
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            qFatal("test SQL failed: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(QSqlDatabase::database(side));
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        // A failed query and a query with no rows both give an invalid QVariant.
        if (!q.exec() || !q.next())
            return QVariant();
        return q.value(0);
    }
    void insert(const QString &table, const QStringList &columns, const QVariantList &values)
    {
        QStringList marks;
        // One placeholder per column, so three columns give "?,?,?". Values are bound in order and
        // must match the columns one for one.
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        exec(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                 .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
             values);
    }

private:
    static QString templateDir()
    {
        static QTemporaryDir once;
        // A static local initialiser runs once, so later instances copy from the directory already
        // prepared.
        static const bool prepared = [] {
            QString error;
            if (!prepareDatabase(once.path(), &error))
                qFatal("cannot prepare the test database: %s", qPrintable(error));
            return true;
        }();
        Q_UNUSED(prepared);
        return once.path();
    }

    // Declared first, so it is destroyed last, after the connection name and the module.
    QTemporaryDir dir;
    QString side;
    std::unique_ptr<DataModule> data;
};
