/*
 * Opens a real test database in the flat layout under one named connection and hands out Table
 * objects opened on that same connection, so rows added through exec or addEvent are visible to
 * the tables under test. The fixture owns every table it hands out, and they stay valid until it
 * is destroyed.
 */
#pragma once

#include "data/table.h"
#include "testdatabase.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QTest>

#include <memory>

// A real quillory.db in a temporary folder (the shared test database) and
// table objects on it, on the same connection that sets up the rows.
class PlannerFixture
{
public:
    explicit PlannerFixture(const QString &connection = QStringLiteral("planner-test"))
        : database(TestDatabase::Layout::Flat, connection), name(connection)
    {}
    // Tables are cleared before any member is destroyed, so no Table outlives the database
    // connection it was opened on.
    ~PlannerFixture() { tables.clear(); }

    QString connection() const { return name; }
    QSqlDatabase db() const { return database.sideDatabase(); }

    bool exec(const QString &sql, const QVariantList &values = {})
    {
        if (database.exec(sql, values))
            return true;
        // A failed statement only logs a warning; callers that need the row check the returned
        // bool.
        qWarning("%s", qPrintable(database.lastError()));
        return false;
    }

    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        return database.scalar(sql, values);
    }

    // An open table object on the test database.
    Table *table(const QString &file)
    {
        // Each call adds a new Table; the vector holds unique_ptrs, so earlier returned pointers
        // stay valid when it grows.
        tables.push_back(std::make_unique<Table>(file));
        Table *t = tables.back().get();
        t->setConnectionName(name);
        // qFatal aborts the whole test run, not only the current test function.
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
        // Times gain ":00", so "2024-09-02 10:00" is stored as "2024-09-02 10:00:00";
        // CUSTOMERunique is always 1, INVOICEnumber empty, and NOTES is the subject followed by "
        // at HALL\rfor ACME\rNOTE".
        exec(QStringLiteral("INSERT INTO plandb (LOCATIONKEY, PLANNERKEY, CUSTOMERunique, "
                            "INVOICEnumber, INVOICEbarcode, STARTTIME, ENDTIME, SUBJECT, NOTES, "
                            "COLOR, INVOICERAISED, GroupEventFlag) "
                            "VALUES (?, ?, 1, '', ?, ?, ?, ?, ?, ?, ?, ?)"),
             {location, key, barcode, start + QStringLiteral(":00"), end + QStringLiteral(":00"),
              subject, subject + QStringLiteral(" at HALL\rfor ACME\rNOTE"), color, invoiced,
              group});
    }

private:
    TestDatabase database;
    QString name;
    std::vector<std::unique_ptr<Table>> tables;
};
