#pragma once

#include "data/checktables.h"
#include "data/datamodule.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A data directory made ready by the table check, the data module on it, and a
// side connection that adds events without going through the code under test.
class PrintOutFixture
{
public:
    PrintOutFixture() : side(QStringLiteral("printout-side-%1").arg(quintptr(this)))
    {
        QString error;
        if (!prepareDatabase(dir.path(), &error))
            qFatal("cannot prepare the test database: %s", qPrintable(error));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), side);
        db.setDatabaseName(QDir(dir.path()).filePath(QStringLiteral("quillory.db")));
        if (!db.open())
            qFatal("cannot open the test database");
        data = std::make_unique<DataModule>(dir.path());
    }
    ~PrintOutFixture()
    {
        data.reset();
        QSqlDatabase::database(side).close();
        QSqlDatabase::removeDatabase(side);
    }

    // Adds an event; times as "yyyy-MM-dd HH:mm".
    void addEvent(int location, const QString &start, const QString &end, const QString &subject,
                  const QString &notesExtra = QString(), const QString &venue = QString())
    {
        QSqlQuery q(QSqlDatabase::database(side));
        q.prepare(QStringLiteral(
            "INSERT INTO plandb (LOCATIONKEY, PLANNERKEY, CUSTOMERunique, INVOICEnumber, "
            "INVOICEbarcode, STARTTIME, ENDTIME, SUBJECT, NOTESextra, VENUE) "
            "VALUES (?, ?, 1, '', '12345678', ?, ?, ?, ?, ?)"));
        for (const QVariant &v : QVariantList{
                 location, QStringLiteral("{%1}").arg(++keys), start + QStringLiteral(":00"),
                 end + QStringLiteral(":00"), subject, notesExtra, venue})
            q.addBindValue(v);
        if (!q.exec())
            qFatal("cannot add an event: %s", qPrintable(q.lastError().text()));
    }

    QTemporaryDir dir;
    std::unique_ptr<DataModule> data;

private:
    QString side;
    int keys = 0;
};
