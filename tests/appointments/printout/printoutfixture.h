#pragma once

#include "data/datamodule.h"
#include "testdatabase.h"

#include <QTest>

#include <memory>

// A data directory with the shared test database, the data module on it, and
// its side connection that adds events without going through the code under
// test.
class PrintOutFixture
{
public:
    PrintOutFixture() { data = std::make_unique<DataModule>(db.dataDirectory()); }
    ~PrintOutFixture() { data.reset(); }

    // Adds an event; times as "yyyy-MM-dd HH:mm".
    void addEvent(int location, const QString &start, const QString &end, const QString &subject,
                  const QString &notesExtra = QString(), const QString &venue = QString())
    {
        if (!db.exec(QStringLiteral("INSERT INTO plandb (LOCATIONKEY, PLANNERKEY, CUSTOMERunique, "
                                    "INVOICEnumber, INVOICEbarcode, STARTTIME, ENDTIME, SUBJECT, "
                                    "NOTESextra, VENUE) "
                                    "VALUES (?, ?, 1, '', '12345678', ?, ?, ?, ?, ?)"),
                     {location, QStringLiteral("{%1}").arg(++keys), start + QStringLiteral(":00"),
                      end + QStringLiteral(":00"), subject, notesExtra, venue}))
            qFatal("cannot add an event: %s", qPrintable(db.lastError()));
    }

    TestDatabase db;
    const QTemporaryDir &dir = db.folder();
    std::unique_ptr<DataModule> data;

private:
    int keys = 0;
};
