#pragma once

#include "data/checktables.h"
#include "data/schema.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// A data directory with quillory.db holding the ten empty tables, made by the
// start-up table check, and a side connection for setting up and reading back
// rows without going through the code under test.
class DataFixture
{
public:
    DataFixture() : side(QStringLiteral("fixture-%1").arg(quintptr(this)))
    {
        QString error;
        if (!prepareDatabase(dir.path(), &error))
            qFatal("cannot prepare the fixture database: %s", qPrintable(error));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), side);
        db.setDatabaseName(QDir(dir.path()).filePath(QStringLiteral("quillory.db")));
        if (!db.open())
            qFatal("cannot open the fixture database");
        // Setting up rows needs no durability.
        exec(QStringLiteral("PRAGMA synchronous=OFF"));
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
