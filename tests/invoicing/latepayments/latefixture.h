/*
 * Sets up one invoice under late-payment management in a test database, for tests that credit it,
 * reverse its credit or charge it. Construction fixes the clock, writes the settings, customer and
 * event rows with SQL, and appends the invoice through the invoice store. It then opens the
 * settings, invoices and late-charges tables so the data module sees them as the late-payment
 * window would. The helpers read the store back with plain SQL. invariantFault() checks that the
 * charges, their penalty events and the invoice's other charges agree, and snapshot() gives text
 * that tests compare before and after a step that must change nothing.
 */
#pragma once

#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "data/table.h"
#include "invoicing/invoicerules.h"
#include "invoicing/invoicestore.h"
#include "invoicing/latepayments.h"
#include "records/invoicerecord.h"
#include "testdatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

// A business charging VAT at 17.5 %, a customer, an event group of two events
// and its invoice 1043 under late-payment management on a real store: cost
// 100.00, expenses 10.00, VAT 19.25, no charges, delivered on 21 March 2024,
// due on the given date. Today is 10 May 2024. The invoice is current in
// invoices(), and lateCharges() is filtered to it as the late-payment window
// does.
struct LateFixture
{
    // Declared first, so it is constructed before the database and the session and destroyed after
    // them; every member therefore sees the fixed time for its whole life.
    ClockOverride clock{QDateTime(today(), QTime(12, 0))};
    TestDatabase db;
    SessionState session;
    InvoiceRecord invoice;

    static QDate today() { return QDate(2024, 5, 10); }

    explicit LateFixture(const QDate &overdue = QDate(2024, 4, 19),
                         const QString &vatNumber = QStringLiteral("GB 123 4567 89"))
    {
        // The tests look for credit-note files under db.path(), so the session starts in the
        // database's folder.
        session.startDirectory = db.path();
        db.insert("settings", {"CompanyName", "VATregNumber", "VATRate", "PayeeName"},
                  {"HARBOUR TUTORS", vatNumber, "17.5", "HARBOUR TUTORS LTD"});
        db.insert("customer", {"BusinessName", "Reference", "Firstname", "Surname"},
                  {"ACME WIDGETS", "PO-77", "JANE", "DOE"});
        // Amounts are counts of ten-thousandths: 60.00 and 10.00 expenses plus 40.00 give the
        // invoice's cost of 100.00 and expenses of 10.00. Each event carries invoice number 1043
        // and barcode 12345678.
        addEvent("{EV-1}", QDateTime(QDate(2024, 3, 4), QTime(9, 30)), "PIANO LESSON ONE", 600000,
                 100000);
        addEvent("{EV-2}", QDateTime(QDate(2024, 3, 11), QTime(9, 30)), "PIANO LESSON TWO", 400000,
                 0);
        // 17.5 % of 110.00 is 19.25, stored as 192500, so the invoice totals 129.25 (1292500). The
        // overdue date defaults to 19 April, which is 21 days before today.
        invoice = TestRows::invoiceRecord(
            TestRows::raisedInvoice("1043", QDate(2024, 3, 20), "12345678", 1, 1000000,
                                    {{"InvNumberSessions", 2},
                                     {"InvExpensesTotal", 100000},
                                     {"InvVATTotal", 192500},
                                     {"InvOverdueDate", overdue.toString(Qt::ISODate)},
                                     {"InvDeliveredYN", 1},
                                     {"InvDeliveryDate", "2024-03-21"},
                                     {"InvDeliveryMethodID", 0},
                                     {"InvLatePaidYN", 1}}));
        DataModule &cm = db.module();
        // QVERIFY in a constructor only returns from it. A failed step marks the test failed but
        // leaves the fixture half built.
        QVERIFY(cm.settings()->open());
        QVERIFY(cm.invoices()->open());
        QVERIFY(InvoiceStore::append(*cm.invoices(), invoice));
        // The late charges are opened and filtered only after the append, while invoice 1043 is
        // the current row of invoices().
        QVERIFY(cm.lateCharges()->open());
        QVERIFY(cm.lateCharges()->setFiltered(true));
    }
    DataModule &cm() { return db.module(); }

    void addEvent(const QString &key, const QDateTime &start, const QString &subject, qint64 cost,
                  qint64 expenses)
    {
        // LOCATIONKEY 1 keeps these ordinary events out of penaltyEvents(), which counts
        // LOCATIONKEY 9999. Each event lasts one hour from its start.
        db.insert("plandb",
                  {"LOCATIONKEY", "PLANNERKEY", "CUSTOMERunique", "INVOICEnumber", "INVOICEbarcode",
                   "STARTTIME", "ENDTIME", "SUBJECT", "VENUE", "COSTperSESSION", "EXPENSES",
                   "INVOICERAISED"},
                  {1, key, 1, "1043", "12345678", start.toString("yyyy-MM-dd HH:mm:ss"),
                   start.addSecs(3600).toString("yyyy-MM-dd HH:mm:ss"), subject, "MUSIC ROOM", cost,
                   expenses, 1});
    }

    // The fee stays text, as a user would type it. By default the charge is interest from the
    // overdue date of 19 April to today, entered today.
    static ChargeInput charge(const QString &fee, int type = PenaltyTypes::Interest,
                              const QDate &from = QDate(2024, 4, 19),
                              const QDate &to = QDate(2024, 5, 10))
    {
        ChargeInput in;
        in.entryDate = today();
        in.from = from;
        in.to = to;
        in.type = type;
        in.fee = fee;
        return in;
    }

    Money otherCharges()
    {
        // InvAdditionalCharges3 holds the sum of the charges that invariantFault() checks.
        return Money::fromCount(
            db.scalar("SELECT InvAdditionalCharges3 FROM invoices WHERE InvNumber = '1043'")
                .toLongLong());
    }
    int count(const QString &sql) { return db.scalar(sql).toInt(); }
    int penaltyEvents() { return count("SELECT COUNT(*) FROM plandb WHERE LOCATIONKEY = 9999"); }
    int charges() { return count("SELECT COUNT(*) FROM invoicecharges"); }

    // Why the charges, their penalty events and the invoice's other charges
    // are out of step; empty when they agree.
    QString invariantFault()
    {
        // Each charge must share its PLANNERKEY with exactly one penalty event. A charge with
        // none, or with two, both count here.
        if (count("SELECT COUNT(*) FROM invoicecharges c WHERE (SELECT COUNT(*) FROM plandb p "
                  "WHERE p.LOCATIONKEY = 9999 AND p.PLANNERKEY = c.PLANNERKEY) <> 1") != 0)
            return QStringLiteral("a charge without exactly one penalty event");
        // This is the converse check: a penalty event whose PLANNERKEY no charge carries.
        if (count("SELECT COUNT(*) FROM plandb p WHERE p.LOCATIONKEY = 9999 AND NOT EXISTS "
                  "(SELECT 1 FROM invoicecharges c WHERE c.PLANNERKEY = p.PLANNERKEY)") != 0)
            return QStringLiteral("a penalty event without its charge");
        // COALESCE turns the NULL sum of no charges into 0, which must then match other charges of
        // 0. For example, charges of 5.00 and 2.50 must match 75000.
        const qint64 sum =
            db.scalar("SELECT COALESCE(SUM(PenaltyCost), 0) FROM invoicecharges").toLongLong();
        if (sum != otherCharges().count())
            return QStringLiteral("other charges %1, charges add up to %2")
                .arg(otherCharges().count())
                .arg(sum);
        return QString();
    }

    // Every row of the charges, the penalty events and the invoice, as text.
    QString snapshot()
    {
        QStringList rows;
        // Charges and events are ordered by key, so two snapshots of the same rows compare equal.
        for (const char *sql :
             {"SELECT * FROM invoicecharges ORDER BY LateUnique",
              "SELECT * FROM plandb ORDER BY PLANNERKEY", "SELECT * FROM invoices"}) {
            // The query runs on the module's own connection, so it sees what the models wrote.
            QSqlQuery q(cm().database());
            q.exec(QString::fromLatin1(sql));
            while (q.next()) {
                QStringList values;
                // Columns are joined with '|' and rows with line breaks, so a change in any column
                // of any row changes the text.
                for (int i = 0; i < q.record().count(); ++i)
                    values << q.value(i).toString();
                rows << values.join(QLatin1Char('|'));
            }
        }
        return rows.join(QLatin1Char('\n'));
    }
};
