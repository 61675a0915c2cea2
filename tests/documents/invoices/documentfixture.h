#pragma once

#include "data/datamodule.h"
#include "invoicedb.h"
#include "invoicing/invoicerules.h"
#include "invoicing/invoicestore.h"
#include "records/invoicerecord.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

// A business, a customer, an event group of three events and its invoice on a
// real store: cost 100.00, expenses 10.00, VAT 19.25, charges 5.00 + 0 + 2.50.
struct DocumentFixture
{
    InvoiceDb db;
    InvoiceRecord invoice;

    static QByteArray logoPng()
    {
        QImage logo(240, 240, QImage::Format_RGB32);
        logo.fill(Qt::white);
        QPainter p(&logo);
        p.fillRect(20, 20, 200, 200, QColor(30, 90, 160));
        p.fillRect(70, 70, 100, 100, QColor(240, 200, 40));
        p.end();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "PNG");
        return png;
    }

    explicit DocumentFixture(const QString &reference = QStringLiteral("PO-77"),
                             const QString &companyNumber = QStringLiteral("0456123"),
                             const QString &vatNumber = QStringLiteral("GB 123 4567 89"))
    {
        db.insert("settings",
                  {"CompanyName", "CompanyNumber", "VATregNumber", "VATRate", "Address1",
                   "Address2", "Address3", "PostCode", "PayeeName", "TermsandCondShort",
                   "TermsandConditions", "Logo", "InvoiceNumberSaved"},
                  {"HARBOUR TUTORS", companyNumber, vatNumber, "17.5", "1 QUAY ROAD", "OLD TOWN",
                   "PORTSEA", "PO1 2AB", "HARBOUR TUTORS LTD",
                   "<p>Payment within <b>30 days</b> please.</p>", "<p>Full terms of business.</p>",
                   logoPng(), 1044});
        db.insert("customer",
                  {"BusinessName", "Reference", "Firstname", "Surname", "Address1", "Address2",
                   "Address3", "Postcode"},
                  {"ACME WIDGETS", reference, " JANE ", "DOE ", "5 MILL LANE", "NEWTOWN",
                   "SOUTHSEA", "PO4 9ZZ"});
        addEvent(QDateTime(QDate(2024, 3, 4), QTime(9, 30)), "PIANO LESSON ONE", 500000, 50000);
        addEvent(QDateTime(QDate(2024, 3, 11), QTime(9, 30)), "PIANO LESSON TWO", 300000, 50000);
        addEvent(QDateTime(QDate(2024, 3, 18), QTime(9, 30)), "PIANO LESSON THREE", 200000, 0);

        invoice.date = QDate(2024, 3, 20);
        invoice.number = QStringLiteral("1043");
        invoice.barcode = QStringLiteral("12345678");
        invoice.sessions = 3;
        invoice.customer = 1;
        invoice.costTotal = Money::fromCount(1000000);
        invoice.expensesTotal = Money::fromCount(100000);
        invoice.vatTotal = Money::fromCount(192500);
        invoice.fixedCharges = Money::fromCount(50000);
        invoice.otherCharges = Money::fromCount(25000);
        invoice.overdueDate = QDate(2024, 4, 19);
        invoice.deliveryDate = invoice.paidDate = invoice.reminderDate = invoice.finalReminderDate =
            InvoiceRules::unsetDate();
        QVERIFY(db.module().invoices()->open());
        QVERIFY(InvoiceStore::append(*db.module().invoices(), invoice));
    }

    void addEvent(const QDateTime &start, const QString &subject, qint64 cost, qint64 expenses,
                  int location = 1)
    {
        static int key = 0;
        db.insert(
            "plandb",
            {"LOCATIONKEY", "PLANNERKEY", "CUSTOMERunique", "INVOICEnumber", "INVOICEbarcode",
             "STARTTIME", "ENDTIME", "SUBJECT", "COSTperSESSION", "EXPENSES", "INVOICERAISED"},
            {location, QStringLiteral("{key-%1}").arg(++key), 1, "1043", "12345678",
             start.toString("yyyy-MM-dd HH:mm:ss"),
             start.addSecs(3600).toString("yyyy-MM-dd HH:mm:ss"), subject, cost, expenses, 1});
    }
};
