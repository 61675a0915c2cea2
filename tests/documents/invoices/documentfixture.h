/*
 * Sets up one shared database state for the invoice document tests. The constructor fills the
 * settings and customer rows, adds three events tied to invoice 1043 and barcode 12345678, then
 * appends the matching invoice record to the store. The three event costs 500000 + 300000 + 200000
 * sum to the invoice's 1000000, which is 100.00, so amounts are kept in ten-thousandths.
 */
#pragma once

#include "data/datamodule.h"
#include "invoicing/invoicerules.h"
#include "invoicing/invoicestore.h"
#include "records/invoicerecord.h"
#include "testdatabase.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTest>

// A business, a customer, an event group of three events and its invoice on a
// real store: cost 100.00, expenses 10.00, VAT 19.25, charges 5.00 + 0 + 2.50.
struct DocumentFixture
{
    TestDatabase db;
    InvoiceRecord invoice;

    // Draws a 240 by 240 image in memory, white with a blue square and a yellow square inside it,
    // and returns its PNG bytes for the Logo setting.
    static QByteArray logoPng()
    {
        QImage logo(240, 240, QImage::Format_RGB32);
        logo.fill(Qt::white);
        QPainter p(&logo);
        p.fillRect(20, 20, 200, 200, QColor(30, 90, 160));
        p.fillRect(70, 70, 100, 100, QColor(240, 200, 40));
        // The painter is ended before the image is saved, so every fill is in the saved picture.
        p.end();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "PNG");
        return png;
    }

    // Tests can pass another reference, company number or VAT number and keep the rest of the
    // setup.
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

        invoice = TestRows::invoiceRecord(
            TestRows::raisedInvoice("1043", QDate(2024, 3, 20), "12345678", 1, 1000000,
                                    {{"InvNumberSessions", 3},
                                     {"InvExpensesTotal", 100000},
                                     {"InvVATTotal", 192500},
                                     {"InvAdditionalCharges1", 50000},
                                     {"InvAdditionalCharges3", 25000}}));
        // A QVERIFY failure here records the failure and returns from the constructor only,
        // leaving invoice unstored.
        QVERIFY(db.module().invoices()->open());
        QVERIFY(InvoiceStore::append(*db.module().invoices(), invoice));
    }

    void addEvent(const QDateTime &start, const QString &subject, qint64 cost, qint64 expenses,
                  int location = 1)
    {
        // The counter is static, so it keeps rising across every fixture in the process and each
        // PLANNERKEY stays unique, starting at {key-1}.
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
