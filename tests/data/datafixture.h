#pragma once

#include "schema.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// A data directory with quillory.db holding the ten empty tables, made straight
// from their definitions, and a side connection for setting up and reading back
// rows without going through the code under test.
class DataFixture
{
public:
    DataFixture() : side(QStringLiteral("fixture-%1").arg(quintptr(this)))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), side);
        db.setDatabaseName(QDir(dir.path()).filePath(QStringLiteral("quillory.db")));
        if (!db.open())
            qFatal("cannot open the fixture database");
        // Set-up needs no durability; one transaction keeps it quick.
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        exec(QStringLiteral("PRAGMA synchronous=OFF"));
        exec(QStringLiteral("BEGIN"));
        for (const TableDef &t : Schema::tables()) {
            exec(Schema::createTableSql(t));
            for (const QString &s : Schema::createIndexSql(t))
                exec(s);
        }
        exec(QStringLiteral("COMMIT"));
    }
    ~DataFixture()
    {
        QSqlDatabase::database(side).close();
        QSqlDatabase::removeDatabase(side);
    }

    QString path() const { return dir.path(); }

    void exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(QSqlDatabase::database(side));
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            qFatal("fixture SQL failed: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }

    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(QSqlDatabase::database(side));
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec() || !q.next())
            return QVariant();
        return q.value(0);
    }

    // Inserts one row: columns and values side by side.
    void insert(const QString &table, const QStringList &columns, const QVariantList &values)
    {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        exec(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                 .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
             values);
    }

private:
    QTemporaryDir dir;
    QString side;
};
