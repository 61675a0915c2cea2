#pragma once

#include "data/schema.h"
#include "data/table.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A real quillory.db in a temporary folder with the tables the planner needs,
// created from the table definitions, and table objects on it.
class PlannerFixture
{
public:
    explicit PlannerFixture(const QString &connection = QStringLiteral("planner-test"))
        : name(connection)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(dir.filePath(QStringLiteral("quillory.db")));
        if (!db.open())
            qFatal("cannot open the test database");
        exec(QStringLiteral("PRAGMA synchronous=OFF")); // set-up needs no durability
        for (const char *t : {"plandb", "resource", "tempdb", "settings"}) {
            const TableDef *def = Schema::find(QString::fromLatin1(t));
            exec(Schema::createTableSql(*def));
            for (const QString &sql : Schema::createIndexSql(*def))
                exec(sql);
        }
    }
    ~PlannerFixture()
    {
        tables.clear();
        QSqlDatabase::database(name).close();
        QSqlDatabase::removeDatabase(name);
    }

    QString connection() const { return name; }
    QSqlDatabase db() const { return QSqlDatabase::database(name); }

    bool exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(db());
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec()) {
            qWarning("%s", qPrintable(sql));
            return false;
        }
        return true;
    }

    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(db());
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        return q.exec() && q.next() ? q.value(0) : QVariant();
    }

    // An open table object on the test database.
    Table *table(const QString &file)
    {
        tables.push_back(std::make_unique<Table>(file));
        Table *t = tables.back().get();
        t->setConnectionName(name);
        if (!t->open())
            qFatal("cannot open %s", qPrintable(file));
        return t;
    }

    // Adds an event record; times as "yyyy-MM-dd HH:mm".
    void addEvent(int location, const QString &key, const QString &start, const QString &end,
                  const QString &subject = QStringLiteral("EVENT"), qint64 color = 0xFF,
                  bool invoiced = false, bool group = false,
                  const QString &barcode = QStringLiteral("12345678"))
    {
        exec(QStringLiteral("INSERT INTO plandb (LOCATIONKEY, PLANNERKEY, CUSTOMERunique, "
                            "INVOICEnumber, INVOICEbarcode, STARTTIME, ENDTIME, SUBJECT, NOTES, "
                            "COLOR, INVOICERAISED, GroupEventFlag) "
                            "VALUES (?, ?, 1, '', ?, ?, ?, ?, ?, ?, ?, ?)"),
             {location, key, barcode, start + QStringLiteral(":00"), end + QStringLiteral(":00"),
              subject, subject + QStringLiteral(" at HALL\rfor ACME\rNOTE"), color, invoiced,
              group});
    }

private:
    QTemporaryDir dir;
    QString name;
    std::vector<std::unique_ptr<Table>> tables;
};
