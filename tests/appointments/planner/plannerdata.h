#pragma once

#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "testdatabase.h"
#include "ui/scriptedprompt.h"

#include <QLocale>
#include <QTest>

#include <memory>

// A data directory with the shared test database, the data module on it with
// the main window's flags, the planner's tables open as at main-window
// creation, a scripted prompt, a fixed "today" (Monday 2 September 2024), and a
// side connection for setting up and reading back rows.
class PlannerData
{
public:
    PlannerData()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        data = std::make_unique<DataModule>(db.dataDirectory());
        data->setSessionState(&flags);
        data->locations()->open();
        data->events()->setFiltered(true);
        data->events()->open();
        Prompts::install(&prompt);
    }
    ~PlannerData()
    {
        Prompts::install(nullptr);
        data.reset();
    }

    bool exec(const QString &sql, const QVariantList &values = {}) { return db.exec(sql, values); }

    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        return db.scalar(sql, values);
    }

    // An event record; times as "yyyy-MM-dd HH:mm".
    void addEvent(int location, const QString &key, const QString &start, const QString &end,
                  qint64 color = 0x00FF00, bool invoiced = false, bool group = false)
    {
        exec(QStringLiteral("INSERT INTO plandb (LOCATIONKEY, PLANNERKEY, CUSTOMERunique, "
                            "INVOICEnumber, INVOICEbarcode, STARTTIME, ENDTIME, SUBJECT, NOTES, "
                            "COLOR, INVOICERAISED, GroupEventFlag) "
                            "VALUES (?, ?, 1, '', '12345678', ?, ?, 'YOGA', ?, ?, ?, ?)"),
             {location, key, start + QStringLiteral(":00"), end + QStringLiteral(":00"),
              QStringLiteral("YOGA at HALL\rfor ACME\rBRING MATS"), color, invoiced, group});
    }

    QString startOf(const QString &key)
    {
        return scalar(QStringLiteral("SELECT STARTTIME FROM plandb WHERE PLANNERKEY = ?"), {key})
            .toString();
    }
    QString endOf(const QString &key)
    {
        return scalar(QStringLiteral("SELECT ENDTIME FROM plandb WHERE PLANNERKEY = ?"), {key})
            .toString();
    }
    int count(const QString &key)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM plandb WHERE PLANNERKEY = ?"), {key})
            .toInt();
    }

    TestDatabase db;
    const QTemporaryDir &dir = db.folder();
    ClockOverride clock{QDateTime(QDate(2024, 9, 2), QTime(8, 30))};
    SessionState flags;
    std::unique_ptr<DataModule> data;
    ScriptedPrompt prompt;
};
