#pragma once

#include "data/checktables.h"
#include "data/datalocation.h"
#include "data/schema.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <algorithm>

// Runs the table check on a data directory, reporting progress to the given
// callback: the check's error message, or an empty text when it succeeded.
inline QString runCheck(const QString &dir, ProgressCallback callback)
{
    try {
        CheckTables(checkOptions(dir, callback));
    } catch (const CheckTablesError &e) {
        return e.message();
    }
    return QString();
}

// A plain connection of the test's own to a database file, for preparing the
// file before a check and reading back what the check left.
class FileConnection
{
public:
    explicit FileConnection(const QString &file)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.open();
    }
    ~FileConnection()
    {
        QSqlDatabase::database(name).close();
        QSqlDatabase::removeDatabase(name);
    }
    FileConnection(const FileConnection &) = delete;
    FileConnection &operator=(const FileConnection &) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(name); }
    // Runs one statement; a failure is logged with the store's message.
    bool exec(const QString &sql)
    {
        QSqlQuery q(db());
        if (q.exec(sql))
            return true;
        qWarning() << sql << q.lastError().text();
        return false;
    }
    // The first value of the first row; invalid when there is none.
    QVariant value(const QString &sql)
    {
        QSqlQuery q(db());
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }
    // The first value of every row.
    QStringList column(const QString &sql)
    {
        QStringList out;
        QSqlQuery q(db());
        q.exec(sql);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // Rows joined by ";", values by "|".
    QString rows(const QString &sql)
    {
        QSqlQuery q(db());
        if (!q.exec(sql))
            return QStringLiteral("error: ") + q.lastError().text();
        QStringList out;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            out << values.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(';'));
    }

private:
    QString name = QStringLiteral("test-") + QString::number(quintptr(this));
};

// Replaces one table of a checked database with an older structure of it and
// fills it with the given statements, as a database of an earlier version of
// the program holds it.
inline bool replaceTable(const QString &dir, TableDef old, const QStringList &rows)
{
    // Speed indexes over fields the older structure lacks are left out.
    old.extraIndexes.removeIf([&old](const IndexDef &index) {
        return std::any_of(index.fields.cbegin(), index.fields.cend(),
                           [&old](int n) { return n > old.fields.size(); });
    });
    FileConnection db(databaseFile(dir));
    bool ok = db.exec(QStringLiteral("DROP TABLE \"%1\"").arg(old.name)) &&
              db.exec(Schema::createTableSql(old));
    for (const QString &sql : Schema::createIndexSql(old))
        ok = ok && db.exec(sql);
    for (const QString &sql : rows)
        ok = ok && db.exec(sql);
    return ok;
}
