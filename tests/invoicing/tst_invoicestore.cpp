/*
 * Tests how InvoiceStore writes invoice records into a Table on a fresh TestDatabase and reads
 * them back. Each test opens its table before any append, then checks the stored columns directly
 * with SQL and compares what InvoiceStore::current returns. Further tests check that update
 * rewrites only the located row and that an index orders invoice numbers as text. counterAfterSave
 * checks that InvoiceNumbering::advanceCounter moves the saved counter only as the number and the
 * user's answer allow.
 */
#include "data/table.h"
#include "invoicing/invoicenumbering.h"
#include "invoicing/invoicerules.h"
#include "invoicing/invoicestore.h"
#include "records/invoicerecord.h"
#include "testdatabase.h"

#include <QtTest>

namespace {

// Sets each field here away from its unset state, with a negative discount and every flag true, so
// that a column dropped or swapped on the way to the table shows in the round-trip comparison.
InvoiceRecord fullInvoice()
{
    InvoiceRecord r;
    r.date = QDate(2024, 3, 1);
    r.number = QStringLiteral("1043");
    r.barcode = QStringLiteral("12345678");
    r.sessions = 3;
    r.customer = 7;
    r.costTotal = Money::fromCount(596000);
    r.expensesTotal = Money::fromCount(35000);
    r.vatTotal = Money::fromCount(110425);
    r.discounted = true;
    // Discounts are held as negative amounts: updateRewritesTheCurrentRecord adds a discount of
    // 50000 and reads -50000 from the table.
    r.discountTotal = Money::fromCount(-50000);
    r.delivered = true;
    r.deliveryDate = QDate(2024, 3, 2);
    r.deliveryMethod = 2;
    r.overdueDate = QDate(2024, 3, 31);
    r.paid = true;
    r.paidDate = QDate(2024, 4, 2);
    r.paidMethod = 3;
    r.warned = true;
    r.warningDate = QDate(2024, 3, 24);
    r.warningMethod = 1;
    r.reminded = true;
    r.reminderDate = QDate(2024, 4, 1);
    r.finalReminded = true;
    r.finalReminderDate = QDate(2024, 4, 1);
    r.latePaid = true;
    r.cancelled = true;
    r.partPayValue = Money::fromCount(10000);
    r.fixedCharges = Money::fromCount(20000);
    r.percentageCharges = Money::fromCount(12345);
    // A single count is stored as InvAdditionalCharges3 = 1, the one charge with that value, so
    // the column mapping can be checked.
    r.otherCharges = Money::fromCount(1);
    return r;
}

// A new invoice as creation writes it: the fields it leaves alone are unset.
InvoiceRecord createdInvoice(const QString &number)
{
    InvoiceRecord r;
    r.date = QDate(2024, 3, 1);
    r.number = number;
    r.barcode = QStringLiteral("87654321");
    r.overdueDate = QDate(2024, 3, 31);
    // Delivery, payment and reminder dates take InvoiceRules::unsetDate, stored as 2000-01-01 as
    // the next test reads, while the warning date stays invalid and is stored as NULL.
    r.deliveryDate = r.paidDate = r.reminderDate = r.finalReminderDate = InvoiceRules::unsetDate();
    return r;
}

} // namespace

class TestInvoiceStore : public QObject
{
    Q_OBJECT
private slots:
    void everyFieldRoundTrips();
    void creationLeavesTableDefaultsAndBlankWarning();
    void updateRewritesTheCurrentRecord();
    void counterAfterSave_data();
    void counterAfterSave();
    void numbersSortAsText();
};

void TestInvoiceStore::everyFieldRoundTrips()
{
    TestDatabase db;
    Table &invoices = *db.module().invoices();
    QVERIFY(invoices.open());
    InvoiceRecord written = fullInvoice();
    QString error;
    // append sets written.id to the new row's key, which the following check and the final
    // comparison rely on; QVERIFY2 prints the store's error text on failure.
    QVERIFY2(InvoiceStore::append(invoices, written, &error), qPrintable(error));
    QVERIFY(written.id > 0);

    // Stored in the store's own forms, under the table's own names.
    QCOMPARE(db.scalar("SELECT InvVATTotal FROM invoices").toLongLong(), 110425);
    QCOMPARE(db.scalar("SELECT InvDiscountTotal FROM invoices").toLongLong(), -50000);
    // Dates are stored as ISO text.
    QCOMPARE(db.scalar("SELECT InvPaidDate FROM invoices").toString(),
             QStringLiteral("2024-04-02"));
    QCOMPARE(db.scalar("SELECT InvWarningMethodID FROM invoices").toInt(), 1);
    QCOMPARE(db.scalar("SELECT InvAdditionalCharges3 FROM invoices").toLongLong(), 1);

    // After the refresh the record read back must equal the appended one, id included.
    QVERIFY(invoices.refresh());
    QCOMPARE(InvoiceStore::current(invoices), written);
}

void TestInvoiceStore::creationLeavesTableDefaultsAndBlankWarning()
{
    TestDatabase db;
    Table &invoices = *db.module().invoices();
    QVERIFY(invoices.open());
    InvoiceRecord r = createdInvoice(QStringLiteral("120"));
    QVERIFY(InvoiceStore::append(invoices, r));

    // A warning never given leaves both its columns NULL, while the delivery method and date hold
    // -1 and 2000-01-01.
    QVERIFY(db.scalar("SELECT InvWarningDate IS NULL AND InvWarningMethodID IS NULL FROM invoices")
                .toBool());
    QCOMPARE(db.scalar("SELECT InvDeliveryMethodID FROM invoices").toInt(), -1);
    QCOMPARE(db.scalar("SELECT InvDeliveryDate FROM invoices").toString(),
             QStringLiteral("2000-01-01"));
    const InvoiceRecord read = InvoiceStore::current(invoices);
    // NULL reads back as InvoiceMethods::None and an invalid date, not as method 0.
    QCOMPARE(read.warningMethod, InvoiceMethods::None);
    QVERIFY(!read.warningDate.isValid());
    QVERIFY(!read.latePaid && !read.warned && !read.cancelled && !read.discounted);
    // The check time lies long past the overdue date, so the statuses cannot be absent only
    // because the invoice is not yet due.
    for (auto s : {InvoiceRules::Status::Late, InvoiceRules::Status::Credited})
        QVERIFY(!InvoiceRules::hasStatus(read, s, 7, QDateTime(QDate(2030, 1, 1), QTime(0, 0))));
}

void TestInvoiceStore::updateRewritesTheCurrentRecord()
{
    TestDatabase db;
    Table &invoices = *db.module().invoices();
    QVERIFY(invoices.open());
    InvoiceRecord first = createdInvoice(QStringLiteral("1"));
    InvoiceRecord second = createdInvoice(QStringLiteral("2"));
    QVERIFY(InvoiceStore::append(invoices, first));
    QVERIFY(InvoiceStore::append(invoices, second));
    // locate makes invoice "1" the current record; update must rewrite that row alone.
    QVERIFY(invoices.locate(QStringLiteral("InvNumber"), QStringLiteral("1")));

    InvoiceRecord changed = InvoiceStore::current(invoices);
    // A positive discount of 50000 is stored as -50000.
    InvoiceRules::addDiscount(changed, Money::fromCount(50000));
    changed.warned = true;
    changed.warningDate = QDate(2024, 3, 24);
    // Method 0 is a real value, stored as 0 rather than the NULL of a blank warning.
    changed.warningMethod = 0;
    QVERIFY(InvoiceStore::update(invoices, changed));

    QCOMPARE(db.scalar("SELECT InvDiscountTotal FROM invoices WHERE InvNumber='1'").toLongLong(),
             -50000);
    QCOMPARE(db.scalar("SELECT InvWarningMethodID FROM invoices WHERE InvNumber='1'").toInt(), 0);
    // Invoice "2" keeps a zero discount and the row count stays at 2, so update neither appended
    // nor touched the other row.
    QCOMPARE(db.scalar("SELECT InvDiscountTotal FROM invoices WHERE InvNumber='2'").toLongLong(),
             0);
    QCOMPARE(db.scalar("SELECT count(*) FROM invoices").toInt(), 2);
}

void TestInvoiceStore::counterAfterSave_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("answer"); // -1: no question expected; 0 No; 1 Yes
    QTest::addColumn<qint64>("counter");
    QTest::addColumn<QString>("message");
    // The counter starts at 120: saving 120 makes it 121; a lower number asks first, and Yes sets
    // the counter one past it (100 gives 101) while No keeps 120; a number that is not whole keeps
    // 120 and returns the error message.
    QTest::newRow("proposed number advances") << "120" << -1 << qint64(121) << QString();
    QTest::newRow("lower, Yes: counter goes back") << "100" << 1 << qint64(101) << QString();
    QTest::newRow("lower, No: counter stays") << "100" << 0 << qint64(120) << QString();
    QTest::newRow("not a whole number")
        << "12a" << -1 << qint64(120) << "Error updating the invoice number [EI294:58]";
}

void TestInvoiceStore::counterAfterSave()
{
    QFETCH(QString, number);
    QFETCH(int, answer);
    TestDatabase db;
    db.exec("INSERT INTO settings (CompanyName, InvoiceNumberSaved) VALUES ('A', 120)");
    Table &settings = *db.module().settings();
    QVERIFY(settings.open());

    // The invoice is stored whatever happens to the counter.
    Table &invoices = *db.module().invoices();
    QVERIFY(invoices.open());
    InvoiceRecord r = createdInvoice(number);
    QVERIFY(InvoiceStore::append(invoices, r));

    QStringList asked;
    const Outcome outcome =
        InvoiceNumbering::advanceCounter(settings, number, [&](const QString &question) {
            asked << question;
            return answer == 1;
        });
    QCOMPARE(asked.size(), answer < 0 ? 0 : 1);
    if (!asked.isEmpty())
        QCOMPARE(asked.first(),
                 QStringLiteral("The stored invoice number is higher/equal to the\rone to be saved "
                                "and will overwrite it, with\rany created invoice starting at this "
                                "new position. \rThe possible consequence is that duplicate "
                                "invoices\rmay be created.\r\rSave it anyway: Are you Sure?"));
    QTEST(outcome.message(), "message");
    // ok holds exactly when the message is empty.
    QCOMPARE(outcome.ok(), outcome.message().isEmpty());
    QTEST(db.scalar("SELECT InvoiceNumberSaved FROM settings").toLongLong(), "counter");
    QCOMPARE(db.scalar("SELECT InvNumber FROM invoices").toString(), number);
}

void TestInvoiceStore::numbersSortAsText()
{
    TestDatabase db;
    Table &invoices = *db.module().invoices();
    QVERIFY(invoices.open());
    for (const char *n : {"100", "99", "1000", "101"}) {
        InvoiceRecord r = createdInvoice(QString::fromLatin1(n));
        QVERIFY(InvoiceStore::append(invoices, r));
    }
    QVERIFY(invoices.setIndexName(QStringLiteral("idxNumberDesc")));
    QStringList order;
    for (invoices.first(); !invoices.eof(); invoices.next())
        order << InvoiceStore::current(invoices).number;
    // Descending text order puts "99" first and "101" before "1000", which comes before its prefix
    // "100"; numeric order would give 1000, 101, 100, 99.
    QCOMPARE(order, QStringList({"99", "101", "1000", "100"}));
}

QTEST_GUILESS_MAIN(TestInvoiceStore)
#include "tst_invoicestore.moc"
