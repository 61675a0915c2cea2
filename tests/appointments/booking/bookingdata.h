#pragma once

#include "appointments/planner/barcodegenerator.h"
#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "data/table.h"
#include "testdatabase.h"
#include "ui/scriptedprompt.h"

#include <QApplication>
#include <QLocale>
#include <QTest>
#include <QWidget>

#include <memory>

// A prompt whose boxes take the activation while they are shown, as a real
// message box does: the control that has the focus loses it to the box and
// gets it back when the box closes.
class BoxTakingPrompt : public ScriptedPrompt
{
public:
    Answer message(const MessageRequest &request) override
    {
        const Answer answer = ScriptedPrompt::message(request);
        QWidget *before = QApplication::activeWindow();
        QWidget box;
        box.setWindowTitle(request.caption);
        box.show();
        QApplication::setActiveWindow(&box);
        box.close();
        if (before)
            QApplication::setActiveWindow(before);
        return answer;
    }
};

// The shared test database with the data module on it and the tables open as
// the main window opens them, a scripted prompt, a fixed "now" (Monday 2
// September 2024, 08:30), barcodes drawn from a fixed digit sequence, and the
// side connection for setting up and reading back rows.
class BookingData
{
public:
    BookingData()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        data = std::make_unique<DataModule>(db.dataDirectory());
        data->setSessionState(&flags);
        data->events()->setFiltered(true);
        for (Table *t : {data->events(), data->settings(), data->stagedEvents(), data->customers(),
                         data->bookingDefaults(), data->locations()})
            t->open();
        data->customers()->setIndexName(QStringLiteral("idxBusinessName"));
        Prompts::install(&prompt);
        // Codes 10000000, 20000000, ... in turn.
        Barcodes::setDigitSource([n = 0]() mutable {
            const int code = n / 8, digit = n % 8;
            ++n;
            return digit == 0 ? (code % 8) + 1 : 0;
        });
    }
    ~BookingData()
    {
        Barcodes::setDigitSource({});
        Prompts::install(nullptr);
        data.reset();
    }

    qint64 addCustomer(const QString &name)
    {
        return db.insert("customer", TestRows::customer(name));
    }

    // An event at location 1; times as "yyyy-MM-dd HH:mm".
    void addEvent(const QString &key, qint64 customer, const QString &barcode, const QString &start,
                  const QString &end, bool group = false, bool invoiced = false, int location = 1)
    {
        QVariantMap row = TestRows::event(location, key, customer,
                                          QDateTime::fromString(start, "yyyy-MM-dd HH:mm"),
                                          QDateTime::fromString(end, "yyyy-MM-dd HH:mm"));
        row["INVOICEbarcode"] = barcode;
        row["GroupEventFlag"] = group;
        row["INVOICERAISED"] = invoiced;
        row["SUBJECT"] = "YOGA";
        row["NOTES"] = "YOGA at HALL\rfor ACME\rMATS";
        row["NOTESextra"] = "MATS";
        row["VENUE"] = "HALL";
        row["COSTperSESSION"] = 250000;
        row["EXPENSES"] = 0;
        row["SESSIONLENGTH"] = 60;
        row["COLOR"] = 0x00FF00;
        QVERIFY2(db.insert("plandb", row) >= 0, qPrintable(db.lastError()));
    }

    QVariantMap event(const QString &key) { return db.row("plandb", "PLANNERKEY = ?", {key}); }

    TestDatabase db;
    ClockOverride clock{QDateTime(QDate(2024, 9, 2), QTime(8, 30))};
    SessionState flags;
    std::unique_ptr<DataModule> data;
    ScriptedPrompt prompt;
};
