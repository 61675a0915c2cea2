#pragma once

#include "data/clock.h"
#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "invoicedb.h"
#include "invoicing/invoicerules.h"
#include "invoicing/invoicestore.h"
#include "records/invoicerecord.h"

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
    InvoiceDb db;
    SessionState session;
    InvoiceRecord invoice;

    static QDate today() { return QDate(2024, 4, 10); }

    explicit EditFixture(bool vat = true, const QString &rate = QStringLiteral("20"))
    {
        Clock::setSource([] { return QDateTime(today(), QTime(11, 0)); });
        db.insert(
            "settings",
            {"CompanyName", "VATregNumber", "VATRate", "PayeeName", "InvoiceNumberSaved"},
            {"HARBOUR TUTORS", vat ? "GB 123 4567 89" : "", rate, "HARBOUR TUTORS LTD", 1002});
        db.insert("customer", {"BusinessName", "Reference", "Firstname", "Surname"},
                  {"ACME WIDGETS", "PO-77", "JANE", "DOE"});
        addEvent(QDateTime(QDate(2024, 2, 20), QTime(9, 30)), "PIANO LESSON ONE", 1);
        addEvent(QDateTime(QDate(2024, 2, 27), QTime(9, 30)), "PIANO LESSON TWO", 2);

        invoice.date = QDate(2024, 3, 1);
        invoice.number = QStringLiteral("1001");
        invoice.barcode = QStringLiteral("12345678");
        invoice.sessions = 2;
        invoice.customer = 1;
        invoice.costTotal = Money::fromCount(1000000);
        invoice.expensesTotal = Money::fromCount(200000);
        invoice.vatTotal = vat ? Money::fromCount(240000) : Money();
        invoice.overdueDate = QDate(2024, 3, 31);
        invoice.delivered = true;
        invoice.deliveryDate = QDate(2024, 3, 2);
        invoice.deliveryMethod = 0;
        invoice.paidDate = invoice.reminderDate = invoice.finalReminderDate =
            InvoiceRules::unsetDate();
        QVERIFY(data().invoices()->open());
        QVERIFY(InvoiceStore::append(*data().invoices(), invoice));
    }
    ~EditFixture() { Clock::setSource({}); }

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
