/*
 * Tests invoice creation and deletion directly on a RaisingData store, without any windows.
 * inputFaults counts form errors; gather collects a barcode's event group and its totals; store
 * writes the invoice, moves the counter and marks the events; deleteCurrent and deleteInvoice undo
 * this. Each test builds its own RaisingData, so the counter starts at 120 and group 11111111
 * holds K1, K2 and K3. Triggers that raise an abort force single steps to fail, and the tests then
 * check that nothing partial is left behind.
 */
#include "invoicing/invoicecreation.h"
#include "invoicing/invoicedeletion.h"
#include "invoicing/invoicelistqueries.h"
#include "invoicing/invoicenumbering.h"
#include "raisingdata.h"

#include <QtTest>

using namespace InvoiceCreation;

// Registers Input so it can travel through QTest data columns.
Q_DECLARE_METATYPE(InvoiceCreation::Input)

namespace {

// Every date is 2 September 2024 except the due date a month later; the default number equals the
// counter, 120.
Input validInput(const QString &number = QStringLiteral("120"))
{
    Input in;
    in.number = number;
    in.invoiceDate = QDate(2024, 9, 2);
    in.overdueDate = QDate(2024, 10, 2);
    in.deliveryDate = QDate(2024, 9, 2);
    in.paidDate = QDate(2024, 9, 2);
    return in;
}

EventGroup gathered(RaisingData &d, const QString &barcode = QStringLiteral("11111111"))
{
    EventGroup group;
    const Outcome ok = gather(*d.data, barcode, d.session.vatRegistered(), &group);
    // A gathering failure here means the fixture itself is broken, so it aborts the run.
    if (!ok)
        qFatal("gathering failed: %s", qPrintable(ok.message()));
    return group;
}

} // namespace

// The creation logic on a real store, without windows.
class TestInvoiceCreation : public QObject
{
    Q_OBJECT
private slots:
    void countsInputErrors_data();
    void countsInputErrors();
    void gathersTheWholeGroup_data();
    void gathersTheWholeGroup();
    void gatheringRefused_data();
    void gatheringRefused();
    void storesInvoiceCounterAndEvents();
    void counterAfterStoring_data();
    void counterAfterStoring();
    void refusedEventKeepsNothing();
    void vanishedEventIsReported();
    void deletionIsOneUnit_data();
    void deletionIsOneUnit();
    void eventsByKeyUnderEverySwitch_data();
    void eventsByKeyUnderEverySwitch();
};

void TestInvoiceCreation::countsInputErrors_data()
{
    QTest::addColumn<Input>("input");
    QTest::addColumn<QString>("message");
    const QString one = "There is 1 error.\rPlease correct and try again";
    const QString noFileName =
        "There is 1 error.\rThe invoice number \"%1\" cannot name its PDF file: a number may "
        "not hold \"/\", \"\\\", \":\", \"..\" or a control character.\rPlease correct "
        "and try again";
    const QString three = "There are 3 errors.\rPlease correct and try again";

    Input in = validInput();
    QTest::newRow("all in order") << in << QString();
    in.number = "INV 7A";
    QTest::newRow("letters and spaces are stored as typed") << in << QString();
    // Up to sixteen characters are accepted; seventeen count as one error.
    in.number = QString(16, '9');
    QTest::newRow("sixteen characters fit") << in << QString();
    in.number = QString(17, '9');
    QTest::newRow("seventeen characters do not") << in << one;
    in.number = "   ";
    QTest::newRow("blank number") << in << one;
    in.number = "12/3";
    QTest::newRow("separator cannot name the file") << in << noFileName.arg("12/3");
    in.number = "..";
    QTest::newRow("dots leave the folder") << in << noFileName.arg("..");
    // The number is trimmed before it appears in the message, so " 2024:1 " is reported as 2024:1.
    in.number = " 2024:1 ";
    QTest::newRow("drive colon, named trimmed") << in << noFileName.arg("2024:1");

    in = validInput();
    in.overdueDate = in.invoiceDate.addDays(-1);
    QTest::newRow("due before the invoice date") << in << one;

    in = validInput();
    // Marking the invoice paid requires it to be delivered as well, and delivery may not fall
    // after the paid date.
    in.paid = true;
    QTest::newRow("paid without delivery") << in << one;
    in.delivered = true;
    QTest::newRow("paid and delivered") << in << QString();
    in.deliveryDate = in.paidDate.addDays(1);
    QTest::newRow("delivered after payment") << in << one;

    in = validInput();
    in.paid = true;
    in.deliveryDate = QDate(2024, 9, 5);
    in.paidDate = QDate(2024, 9, 1);
    // Paid on 1 September is before both the invoice date and the 5 September delivery, and the
    // invoice is not delivered, giving three faults.
    QTest::newRow("paid before both dates, not delivered") << in << three;
    in.overdueDate = QDate(2024, 8, 1);
    in.number.clear();
    // A due date before the invoice date and an empty number bring the total to five.
    QTest::newRow("every rule broken")
        << in << QString("There are 5 errors.\rPlease correct and try again");
}

void TestInvoiceCreation::countsInputErrors()
{
    QFETCH(Input, input);
    QFETCH(QString, message);
    const Faults faults = inputFaults(input);
    // countErrors must agree with the count that inputFaults reports.
    QCOMPARE(faults.count == 0 ? QString() : errorCountMessage(faults), message);
    QCOMPARE(countErrors(input), faults.count);
}

void TestInvoiceCreation::gathersTheWholeGroup_data()
{
    QTest::addColumn<bool>("vat");
    QTest::addColumn<qint64>("vatCount");
    QTest::newRow("not VAT registered") << false << qint64(0);
    // 63.10 x 17.5 % = 11.0425, to pence.
    QTest::newRow("VAT registered") << true << qint64(110400);
}

void TestInvoiceCreation::gathersTheWholeGroup()
{
    QFETCH(bool, vat);
    QFETCH(qint64, vatCount);
    RaisingData d;
    d.session.setVatRegistered(vat);
    if (vat)
        d.registerForVat();
    const EventGroup group = gathered(d);
    // Future events and one already marked belong to the group as well.
    QCOMPARE(group.count, 3);
    // Keys come newest first, and subject and notes are taken from the newest event, K3.
    QCOMPARE(group.eventKeys, QStringList({"K3", "K2", "K1"}));
    QCOMPARE(group.subject, QStringLiteral("YOGA K3"));
    QCOMPARE(group.notes, QStringLiteral("MATS K3"));
    QCOMPARE(group.customerName, QStringLiteral("JONES LTD"));
    QCOMPARE(group.customer, d.customer);
    QCOMPARE(group.start, QDateTime(QDate(2024, 12, 2), QTime(10, 0)));
    // 25.00 + 25.00 + 9.60 = 59.60 as count 596000; the only expense is K2's 3.50.
    QCOMPARE(group.cost.count(), 596000);
    QCOMPARE(group.expenses.count(), 35000);
    QCOMPARE(group.vatApplies, vat);
    QCOMPARE(group.vat.count(), vatCount);
    // The window's list reads the group query, left open on the newest event.
    QVERIFY(d.data->eventGroup()->isOpen());
    QCOMPARE(d.data->eventGroup()->recNo(), 0);
}

void TestInvoiceCreation::gatheringRefused_data()
{
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<bool>("deleteCustomer");
    QTest::addColumn<QString>("vatRate");
    QTest::addColumn<QString>("message");
    QTest::newRow("customer deleted") << "11111111" << true << QString() << GroupEmpty;
    QTest::newRow("no such group") << "99999999" << false << QString() << GroupEmpty;
    // The VAT rate is only parsed when VAT applies, so these rows also mark the session as
    // registered.
    QTest::newRow("VAT rate of letters") << "11111111" << false << "abc" << PrepareFailed;
    QTest::newRow("VAT rate with a comma") << "11111111" << false << "17,5" << PrepareFailed;
}

void TestInvoiceCreation::gatheringRefused()
{
    QFETCH(QString, barcode);
    QFETCH(bool, deleteCustomer);
    QFETCH(QString, vatRate);
    QFETCH(QString, message);
    RaisingData d;
    if (deleteCustomer)
        QVERIFY(d.db.exec("DELETE FROM customer"));
    if (!vatRate.isEmpty()) {
        d.registerForVat(vatRate);
        d.session.setVatRegistered(true);
    }
    EventGroup group;
    const Outcome ok = gather(*d.data, barcode, d.session.vatRegistered(), &group);
    QCOMPARE(ok.message(), message);
    // Whatever the refusal, the group query is left closed.
    QVERIFY(!d.data->eventGroup()->isOpen());
}

void TestInvoiceCreation::storesInvoiceCounterAndEvents()
{
    RaisingData d;
    Input in = validInput();
    in.delivered = true;
    in.deliveryMethod = 2;
    in.paid = true;
    in.paidMethod = 3;
    // The callback aborts the run if called, because 120 equals the counter and so no lower-number
    // question should come.
    const Stored stored = store(*d.data, gathered(d), in, [](const QString &) {
        qFatal("no question for a number at the counter");
        return false;
    });
    QVERIFY(stored.stored);
    QCOMPARE(stored.messages, QStringList());
    const QVariantMap row = d.db.row("invoices");
    QCOMPARE(row["InvNumber"].toString(), QStringLiteral("120"));
    QCOMPARE(row["InvBarCode"].toString(), QStringLiteral("11111111"));
    QCOMPARE(row["InvNumberSessions"].toInt(), 3);
    QCOMPARE(row["InvCustomerUnique"].toLongLong(), d.customer);
    QCOMPARE(row["InvCostTotal"].toLongLong(), 596000);
    QCOMPARE(row["InvExpensesTotal"].toLongLong(), 35000);
    QCOMPARE(row["InvVATTotal"].toLongLong(), 0);
    QCOMPARE(row["InvDate"].toString(), QStringLiteral("2024-09-02"));
    QCOMPARE(row["InvOverdueDate"].toString(), QStringLiteral("2024-10-02"));
    QCOMPARE(row["InvDeliveredYN"].toInt(), 1);
    QCOMPARE(row["InvDeliveryMethodID"].toInt(), 2);
    QCOMPARE(row["InvPaidYN"].toInt(), 1);
    QCOMPARE(row["InvPaidMethodID"].toInt(), 3);
    QCOMPARE(row["InvReminderYN"].toInt(), 0);
    // Reminder dates start at 2000-01-01, while the warning date is left null.
    QCOMPARE(row["InvReminderDate"].toString(), QStringLiteral("2000-01-01"));
    QCOMPARE(row["InvFinalReminderDate"].toString(), QStringLiteral("2000-01-01"));
    QCOMPARE(row["InvLatePaidYN"].toInt(), 0);
    QVERIFY(row["InvWarningDate"].isNull());
    // Storing number 120 moves the counter to 121. All three group events carry the number, and
    // K9, under the other barcode, stays uninvoiced.
    QCOMPARE(d.counter(), 121);
    QCOMPARE(d.eventNumbers(), QStringList({"120", "120", "120"}));
    QCOMPARE(d.uninvoiced(), 0);
    QCOMPARE(d.db.count("plandb", "PLANNERKEY = 'K9' AND INVOICERAISED = 0"), 1);
    // The new invoice is the current record, and the group query is closed.
    QCOMPARE(d.data->invoices()->field("InvID").toLongLong(), stored.invoice.id);
    QVERIFY(!d.data->eventGroup()->isOpen());
}

void TestInvoiceCreation::counterAfterStoring_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<qint64>("counter");
    QTest::addColumn<QStringList>("messages");
    // A number above the counter moves it to number + 1 without asking. A lower number asks: Yes
    // sets the counter to number + 1, No keeps 120. Letters leave the counter alone and add the
    // update-failed message, yet the invoice is still stored.
    QTest::newRow("above the counter") << "130" << false << false << qint64(131) << QStringList();
    QTest::newRow("below, Yes") << "100" << true << true << qint64(101) << QStringList();
    QTest::newRow("below, No") << "100" << false << true << qint64(120) << QStringList();
    QTest::newRow("letters") << "A100" << true << false << qint64(120)
                             << QStringList{InvoiceNumbering::updateFailedMessage()};
}

void TestInvoiceCreation::counterAfterStoring()
{
    QFETCH(QString, number);
    QFETCH(bool, yes);
    QFETCH(bool, asked);
    QFETCH(qint64, counter);
    QFETCH(QStringList, messages);
    RaisingData d;
    QStringList questions;
    QString inPlace;
    const Stored stored =
        store(*d.data, gathered(d), validInput(number), [&](const QString &question) {
            // Records the invoice number current at the moment of the question.
            questions << question;
            inPlace = d.data->invoices()->field("InvNumber").toString();
            return yes;
        });
    QCOMPARE(questions,
             asked ? QStringList{InvoiceNumbering::lowerNumberQuestion()} : QStringList());
    // The invoice is in place when the question comes.
    QCOMPARE(inPlace, asked ? number : QString());
    QVERIFY(stored.stored);
    QCOMPARE(stored.messages, messages);
    QCOMPARE(d.counter(), counter);
    QCOMPARE(d.db.count("invoices", "InvNumber = ?", {number}), 1);
    QCOMPARE(d.eventNumbers(), QStringList({number, number, number}));
}

void TestInvoiceCreation::refusedEventKeepsNothing()
{
    RaisingData d;
    const EventGroup group = gathered(d);
    // Only K1's update is refused; uninvoiced() returning 2 afterwards is the starting state,
    // since the fixture marks K2 as invoiced.
    QVERIFY(d.db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON plandb WHEN NEW.PLANNERKEY = 'K1' "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    bool asked = false;
    const Stored stored = store(*d.data, group, validInput("100"), [&](const QString &) {
        asked = true;
        return true;
    });
    QVERIFY(asked); // the counter had been set back before the refusal
    QVERIFY(!stored.stored);
    QCOMPARE(stored.messages, QStringList{InsertFailed});
    QCOMPARE(d.db.count("invoices"), 0);
    // The counter, the events, the invoice table and the open settings record are all back at
    // their starting values.
    QCOMPARE(d.counter(), 120);
    QCOMPARE(d.uninvoiced(), 2);
    QCOMPARE(d.db.count("plandb", "INVOICEnumber = '100'"), 0);
    QVERIFY(d.data->invoices()->isEmpty());
    QCOMPARE(d.data->settings()->field("InvoiceNumberSaved").toLongLong(), 120);
}

void TestInvoiceCreation::vanishedEventIsReported()
{
    RaisingData d;
    const EventGroup group = gathered(d);
    // K2 is removed after gathering, so store misses one key: the invoice is still stored,
    // EventsNotFound is reported, and only two events carry the number.
    QVERIFY(d.db.exec("DELETE FROM plandb WHERE PLANNERKEY = 'K2'"));
    const Stored stored = store(*d.data, group, validInput(), [](const QString &) { return true; });
    QVERIFY(stored.stored);
    QCOMPARE(stored.messages, QStringList{EventsNotFound});
    QCOMPARE(d.eventNumbers(), QStringList({"120", "120"}));
    QCOMPARE(d.db.count("invoices"), 1);
}

void TestInvoiceCreation::deletionIsOneUnit_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("message");
    const int del = int(InvoiceDeletion::Mode::DeleteEvents);
    const int ret = int(InvoiceDeletion::Mode::ReturnEvents);
    QTest::newRow("invoice refused")
        << del << "BEFORE DELETE ON invoices" << InvoiceDeletion::InvoiceNotDeleted;
    QTest::newRow("second event refused")
        << del << "BEFORE DELETE ON plandb WHEN OLD.PLANNERKEY = 'K2'"
        << InvoiceDeletion::EventsNotDeleted;
    QTest::newRow("event not returned")
        << ret << "BEFORE UPDATE ON plandb WHEN OLD.PLANNERKEY = 'K1'"
        << InvoiceDeletion::EventsNotReturned;
}

void TestInvoiceCreation::deletionIsOneUnit()
{
    QFETCH(int, mode);
    QFETCH(QString, trigger);
    QFETCH(QString, message);
    RaisingData d;
    QVERIFY(store(*d.data, gathered(d), validInput(), [](const QString &) { return true; }).stored);
    // The trigger clause comes from the row, so each row refuses a different step of the deletion.
    QVERIFY(d.db.exec("CREATE TRIGGER refuse " + trigger +
                      " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const Outcome deleted = InvoiceDeletion::deleteCurrent(*d.data, InvoiceDeletion::Mode(mode));
    QCOMPARE(deleted.message(), message);
    // Whichever step is refused, the invoice, all four events, their invoiced marks and the
    // current record stay as they were.
    QCOMPARE(d.db.count("invoices"), 1);
    QCOMPARE(d.db.count("plandb"), 4);
    QCOMPARE(d.uninvoiced(), 0);
    QCOMPARE(d.data->invoices()->recordCount(), 1);
    QCOMPARE(d.data->invoices()->field("InvNumber").toString(), QStringLiteral("120"));
}

void TestInvoiceCreation::eventsByKeyUnderEverySwitch_data()
{
    QTest::addColumn<int>("flag");
    // One row per flag value 0 to 7, each named by its legend.
    for (int flag = 0; flag < 8; ++flag)
        QTest::newRow(qPrintable(InvoiceListQueries::legend(flag))) << flag;
}

// Raising, returning and deleting write the group's events by their keys while
// the planner shows another location and the invoice list is filtered as the
// user left it: every other event and invoice stays as it was.
void TestInvoiceCreation::eventsByKeyUnderEverySwitch()
{
    QFETCH(int, flag);
    RaisingData d;
    const QDateTime elsewhere(QDate(2024, 9, 2), QTime(10, 0));
    // K20 is an event at location 2 and invoice 90 sits under another barcode; both must stay
    // untouched throughout.
    QVERIFY(d.db.insert("plandb", TestRows::event(2, "K20", d.customer, elsewhere,
                                                  elsewhere.addSecs(3600))) >= 0);
    QVERIFY(d.db.insert("invoices", TestRows::raisedInvoice("90", QDate(2024, 6, 1), "33333333",
                                                            d.customer, 100'0000)) > 0);
    // The planner is filtered to location 2, so its current row is K20 and not any event of the
    // group.
    d.session.setLocationKey("2");
    Table *planner = d.data->events();
    planner->setFiltered(true);
    QVERIFY(planner->open());
    QCOMPARE(planner->field("PLANNERKEY").toString(), QStringLiteral("K20"));
    // Flags that map to a status filter the invoice list by it, using Clock::now() and 14 days;
    // the others leave the list unfiltered.
    if (const std::optional<InvoiceRules::Status> status = InvoiceListQueries::statusAt(flag)) {
        d.data->invoices()->setFilterProvider(
            [status] { return InvoiceListQueries::statusFilter(*status, Clock::now(), 14); });
        QVERIFY(d.data->invoices()->setFiltered(true));
    }
    const QVariantMap others[] = {d.db.row("plandb", "PLANNERKEY = 'K9'"),
                                  d.db.row("plandb", "PLANNERKEY = 'K20'"),
                                  d.db.row("invoices", "InvNumber = '90'")};
    // Compares the untouched rows with their snapshots and checks that the planner has not moved
    // off K20.
    auto checkOthers = [&] {
        QCOMPARE(d.db.row("plandb", "PLANNERKEY = 'K9'"), others[0]);
        QCOMPARE(d.db.row("plandb", "PLANNERKEY = 'K20'"), others[1]);
        QCOMPARE(d.db.row("invoices", "InvNumber = '90'"), others[2]);
        QCOMPARE(planner->field("PLANNERKEY").toString(), QStringLiteral("K20"));
    };
    auto yes = [](const QString &) {
        return true;
    };

    const Stored raised = store(*d.data, gathered(d), validInput("120"), yes);
    QVERIFY(raised.stored);
    QCOMPARE(raised.messages, QStringList());
    QCOMPARE(d.eventNumbers(), QStringList({"120", "120", "120"}));
    QCOMPARE(d.uninvoiced(), 0);
    checkOthers();

    QVERIFY(InvoiceDeletion::deleteInvoice(*d.data, raised.invoice.id,
                                           InvoiceDeletion::Mode::ReturnEvents));
    QCOMPARE(d.uninvoiced(), 3);
    QCOMPARE(d.eventNumbers(), QStringList({"120", "120", "120"})); // the old number stays
    checkOthers();

    const Stored again = store(*d.data, gathered(d), validInput("121"), yes);
    QVERIFY(again.stored);
    QCOMPARE(d.eventNumbers(), QStringList({"121", "121", "121"}));
    QVERIFY(InvoiceDeletion::deleteInvoice(*d.data, again.invoice.id,
                                           InvoiceDeletion::Mode::DeleteEvents));
    // DeleteEvents removes every event of the group, and only invoice 90 remains.
    QCOMPARE(d.db.count("plandb", "INVOICEbarcode = '11111111'"), 0);
    QCOMPARE(d.db.count("invoices"), 1);
    checkOthers();
}

QTEST_GUILESS_MAIN(TestInvoiceCreation)
#include "tst_invoicecreation.moc"
