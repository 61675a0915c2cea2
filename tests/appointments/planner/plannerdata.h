#pragma once

#include "data/checktables.h"
#include "data/clock.h"
#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "ui/scriptedprompt.h"

#include <QDir>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A data directory made by the start-up table check, the data module on it with
// the main window's flags, the planner's tables open as at main-window
// creation, a scripted prompt, a fixed "today" (Monday 2 September 2024), and a
// side connection for setting up and reading back rows.
class PlannerData
{
public:
    PlannerData()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        Clock::setSource([] { return QDateTime(QDate(2024, 9, 2), QTime(8, 30)); });
        QString error;
        if (!prepareDatabase(dir.path(), &error))
            qFatal("cannot prepare the database: %s", qPrintable(error));
        data = std::make_unique<DataModule>(dir.path());
        data->setSessionState(&flags);
        data->locations()->open();
        data->events()->setFiltered(true);
        data->events()->open();
        QSqlDatabase side = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), sideName);
        side.setDatabaseName(QDir(dir.path()).filePath(QStringLiteral("quillory.db")));
        if (!side.open())
            qFatal("cannot open the side connection");
        exec(QStringLiteral("PRAGMA synchronous=OFF"));
        Prompts::install(&prompt);
    }
    ~PlannerData()
    {
        Prompts::install(nullptr);
        Clock::setSource({});
        data.reset();
        QSqlDatabase::database(sideName).close();
        QSqlDatabase::removeDatabase(sideName);
    }

    bool exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(QSqlDatabase::database(sideName));
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        return q.exec();
    }

    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(QSqlDatabase::database(sideName));
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        return q.exec() && q.next() ? q.value(0) : QVariant();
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

    QTemporaryDir dir;
    SessionState flags;
    std::unique_ptr<DataModule> data;
    ScriptedPrompt prompt;

private:
    const QString sideName = QStringLiteral("planner-side");
};
