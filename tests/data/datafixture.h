#pragma once

#include "testdatabase.h"

#include <QTest>

// A data directory with quillory.db holding the ten empty tables, and a side
// connection for setting up and reading back rows without going through the
// code under test. Set-up SQL that fails ends the test run.
class DataFixture
{
public:
    QString path() const { return db.dataDirectory(); }

    void exec(const QString &sql, const QVariantList &values = {})
    {
        if (!db.exec(sql, values))
            qFatal("fixture SQL failed: %s", qPrintable(db.lastError()));
    }

    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        return db.scalar(sql, values);
    }

    // Inserts one row: columns and values side by side.
    void insert(const QString &table, const QStringList &columns, const QVariantList &values)
    {
        if (db.insert(table, columns, values) < 0)
            qFatal("fixture SQL failed: %s", qPrintable(db.lastError()));
    }

private:
    TestDatabase db;
};
