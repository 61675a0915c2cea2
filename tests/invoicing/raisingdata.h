#pragma once

#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "data/table.h"
#include "testdatabase.h"

#include <QDir>
#include <QLocale>
#include <QTest>

#include <memory>

// A test database for raising and deleting invoices: the settings record
// (counter 120, 30 days to pay, no VAT number), the customer "JONES LTD" with
// a group of three events under barcode 11111111 (costs 25.00, 25.00 and 9.60,
// expenses 0, 0 and 3.50; the newest is in the future and one is already
// marked invoiced), a single event of its own under 22222222, the tables open
// as the invoices page leaves them and "now" fixed at
// Monday 2 September 2024, 08:30. The PDFs go below the temporary folder.
class RaisingData
{
public:
    RaisingData()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        QVERIFY(db.exec("INSERT INTO settings (CompanyName, InvoiceNumberSaved, InvoiceTerms, "
                        "InvoiceTerms2, VATregNumber, VATRate, PayeeName, TermsandCondShort) "
                        "VALUES ('ACME SERVICES', 120, 30, 14, '', '17.5', 'ACME', "
                        "'Pay within thirty days')"));
        customer = db.insert("customer", TestRows::customer("JONES LTD"));
        addEvent("K1", "11111111", "2024-08-05 10:00", 250000, 0);
        addEvent("K2", "11111111", "2024-08-12 10:00", 96000, 35000, true);
        addEvent("K3", "11111111", "2024-12-02 10:00", 250000, 0);
        addEvent("K9", "22222222", "2024-08-20 14:00", 400000, 0);
        session.startDirectory = db.rootPath();
        session.invoicesPageOpen = true;
        data = std::make_unique<DataModule>(db.dataDirectory());
        data->setSessionState(&session);
        data->settings()->open();
        data->invoices()->setIndexName(QStringLiteral("idxNumberDesc"));
        data->invoices()->open();
    }

    void addEvent(const QString &key, const QString &barcode, const QString &start, qint64 cost,
                  qint64 expenses, bool invoiced = false)
    {
        const QDateTime at = QDateTime::fromString(start, "yyyy-MM-dd HH:mm");
        QVariantMap row = TestRows::event(1, key, customer, at, at.addSecs(3600));
        row["INVOICEbarcode"] = barcode;
        row["INVOICERAISED"] = invoiced;
        row["INVOICEnumber"] = invoiced ? "77" : "";
        row["SUBJECT"] = "YOGA " + key;
        row["NOTESextra"] = "MATS " + key;
        row["VENUE"] = "HALL";
        row["COSTperSESSION"] = cost;
        row["EXPENSES"] = expenses;
        row["SESSIONLENGTH"] = 60;
        QVERIFY2(db.insert("plandb", row) >= 0, qPrintable(db.lastError()));
    }

    void registerForVat(const QString &rate = QStringLiteral("17.5"))
    {
        QVERIFY(
            db.exec("UPDATE settings SET VATregNumber = 'GB 123 4567 89', VATRate = ?", {rate}));
        data->settings()->refresh();
    }

    // Events of the group still offered for invoicing, and their invoice numbers.
    int uninvoiced(const QString &barcode = QStringLiteral("11111111"))
    {
        return db.count("plandb", "INVOICEbarcode = ? AND INVOICERAISED = 0", {barcode});
    }
    QStringList eventNumbers(const QString &barcode = QStringLiteral("11111111"))
    {
        QStringList numbers;
        for (const QString key : {"K1", "K2", "K3", "K9"}) {
            const QVariantMap row =
                db.row("plandb", "PLANNERKEY = ? AND INVOICEbarcode = ?", {key, barcode});
            if (!row.isEmpty())
                numbers << row["INVOICEnumber"].toString();
        }
        return numbers;
    }
    qint64 counter() { return db.scalar("SELECT InvoiceNumberSaved FROM settings").toLongLong(); }
    QString pdfPath(const QString &number) const
    {
        return QDir(db.rootPath()).filePath("PDF/INVOICES/inv" + number + ".pdf");
    }
    // Makes the invoice folder unusable: a plain file stands where it would be.
    void blockPdfFolder()
    {
        QFile blocker(QDir(db.rootPath()).filePath("PDF"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }

    TestDatabase db;
    ClockOverride clock{QDateTime(QDate(2024, 9, 2), QTime(8, 30))};
    SessionState session;
    std::unique_ptr<DataModule> data;
    qint64 customer = 0;
};
