#pragma once

#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "invoicing/invoicerules.h"
#include "invoicing/invoicestore.h"
#include "records/invoicerecord.h"
#include "testdatabase.h"

#include <QDir>
#include <QTest>

// One invoice on a real store, current in the invoices table, with its
// customer, two events and the settings record: number 1001, cost 100.00,
// expenses 20.00, dated 1 March 2024 and due 31 March 2024, delivered by post
// on 2 March, unpaid, no reminders, no charges. With VAT the business is
// registered at the given rate and the invoice carries 20 % VAT (24.00).
// Today is 10 April 2024.
struct EditFixture
{
    ClockOverride clock{QDateTime(today(), QTime(11, 0))};
    TestDatabase db;
    SessionState session;
    InvoiceRecord invoice;

    static QDate today() { return QDate(2024, 4, 10); }

    explicit EditFixture(bool vat = true, const QString &rate = QStringLiteral("20"))
    {
        db.insert(
            "settings",
            {"CompanyName", "VATregNumber", "VATRate", "PayeeName", "InvoiceNumberSaved"},
            {"HARBOUR TUTORS", vat ? "GB 123 4567 89" : "", rate, "HARBOUR TUTORS LTD", 1002});
        db.insert("customer", {"BusinessName", "Reference", "Firstname", "Surname"},
                  {"ACME WIDGETS", "PO-77", "JANE", "DOE"});
        addEvent(QDateTime(QDate(2024, 2, 20), QTime(9, 30)), "PIANO LESSON ONE", 1);
        addEvent(QDateTime(QDate(2024, 2, 27), QTime(9, 30)), "PIANO LESSON TWO", 2);

        invoice = TestRows::invoiceRecord(
            TestRows::raisedInvoice("1001", QDate(2024, 3, 1), "12345678", 1, 1000000,
                                    {{"InvNumberSessions", 2},
                                     {"InvExpensesTotal", 200000},
                                     {"InvVATTotal", vat ? 240000 : 0},
                                     {"InvDeliveredYN", 1},
                                     {"InvDeliveryDate", "2024-03-02"},
                                     {"InvDeliveryMethodID", 0}}));
        QVERIFY(data().invoices()->open());
        QVERIFY(InvoiceStore::append(*data().invoices(), invoice));
    }
    DataModule &data() { return db.module(); }

    void addEvent(const QDateTime &start, const QString &subject, int key)
    {
        db.insert("plandb",
                  {"LOCATIONKEY", "PLANNERKEY", "CUSTOMERunique", "INVOICEnumber", "INVOICEbarcode",
                   "STARTTIME", "ENDTIME", "SUBJECT", "VENUE", "COSTperSESSION", "EXPENSES",
                   "INVOICERAISED"},
                  {1, QStringLiteral("{key-%1}").arg(key), 1, "1001", "12345678",
                   start.toString("yyyy-MM-dd HH:mm:ss"),
                   start.addSecs(3600).toString("yyyy-MM-dd HH:mm:ss"), subject, "TOWN HALL",
                   500000, 100000, 1});
    }

    // Sets stored fields of the invoice behind the code's back, then lets the
    // table read them again.
    void store(const QString &assignments, const QVariantList &values = {})
    {
        db.exec(QStringLiteral("UPDATE invoices SET %1").arg(assignments), values);
        QVERIFY(data().invoices()->refresh());
    }
    // The stored invoice as the store holds it now.
    InvoiceRecord stored()
    {
        Table *invoices = data().invoices();
        invoices->refresh();
        return InvoiceStore::current(*invoices);
    }
    // Every later write to the invoices table fails.
    void refuseWrites()
    {
        db.exec("CREATE TRIGGER refuse_invoice_writes BEFORE UPDATE ON invoices "
                "BEGIN SELECT RAISE(ABORT, 'invoice writes refused'); END");
    }

    QString invoiceFile() const
    {
        return QDir(db.path()).filePath(QStringLiteral("PDF/INVOICES/inv1001.pdf"));
    }
};
