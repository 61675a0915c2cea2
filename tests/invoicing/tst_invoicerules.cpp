/*
 * Runs Qt Test cases against the invoice money rules, the invoice status rules, invoice-number
 * counting and the method-name lists. Each *_data slot fills a table of rows, and its matching
 * slot fetches one row's columns, calls a single InvoiceRules or InvoiceNumbering function and
 * compares the result with the expected columns. Amounts are built from decimal text through m, so
 * table values are exact and a mistyped amount stops the run. Status rows are judged against the
 * fixed noon moment, so their dates are written relative to it. The no-midnight cases switch the
 * local zone through LocalZone for their body only.
 */
#include "invoicing/invoicenumbering.h"
#include "invoicing/invoicerules.h"
#include "localzone.h"

#include <QtTest>

using InvoiceRules::Status;
using StatusList = QList<Status>;

// These declarations let QTest::addColumn and QFETCH carry InvoiceRecord values and lists of
// EventCharge in data tables; without them those columns do not compile.
Q_DECLARE_METATYPE(InvoiceRecord)
Q_DECLARE_METATYPE(InvoiceRules::EventCharge)

namespace {

// Parses a decimal amount into Money and ends the whole run with qFatal on unreadable text, so a
// typo in a table fails at once and cannot quietly become a zero amount.
Money m(const char *text)
{
    bool ok = false;
    const Money value = Money::fromString(QString::fromLatin1(text), &ok);
    if (!ok)
        qFatal("bad amount %s", text);
    return value;
}

// A new invoice as creation leaves it: unpaid, undelivered, no reminders,
// flags at their table defaults.
InvoiceRecord newInvoice(const QDate &due)
{
    InvoiceRecord r;
    // The invoice date is placed 30 days before the due date, so a due date of today gives an
    // invoice dated a month back.
    r.date = due.addDays(-30);
    r.overdueDate = due;
    // Every optional date starts at InvoiceRules::unsetDate(), the placeholder that methodCodes
    // pins down, rather than at a null QDate.
    r.deliveryDate = r.paidDate = r.reminderDate = r.finalReminderDate = InvoiceRules::unsetDate();
    return r;
}

// The fixed "now" for the status table. Every expected list in status_data is worked out for this
// moment, so moving it shifts every row.
const QDateTime noon(QDate(2024, 5, 15), QTime(12, 0));

} // namespace

// QTest runs the private slots in declaration order, and each foo_data slot supplies the rows for
// the slot foo that follows it.
class TestInvoiceRules : public QObject
{
    Q_OBJECT
private slots:
    void creationTotals_data();
    void creationTotals();
    void recomputedVat_data();
    void recomputedVat();
    void vatRate_data();
    void vatRate();
    void percentageChargesBuildOnEachOther();
    void chargesAccumulateAndTotal();
    void discountAccumulatesNegative();
    void status_data();
    void status();
    void statusFollowsTheClock();
    void statusOnADayWithoutMidnight_data();
    void statusOnADayWithoutMidnight();
    void counterStep_data();
    void counterStep();
    void methodCodes();
};

// The columns are the events' cost and expense pairs, the VAT-registered flag, the rate, and the
// expected cost, expenses and VAT totals.
void TestInvoiceRules::creationTotals_data()
{
    QTest::addColumn<QList<InvoiceRules::EventCharge>>("events");
    QTest::addColumn<bool>("vat");
    QTest::addColumn<double>("rate");
    QTest::addColumn<Money>("cost");
    QTest::addColumn<Money>("expenses");
    QTest::addColumn<Money>("vatTotal");

    // Cost is 25.00 + 25.00 + 9.60 = 59.60 and expenses are 3.50, so the VAT base is 63.10.
    const QList<InvoiceRules::EventCharge> three{
        {m("25.00"), m("0")}, {m("25.00"), m("0")}, {m("9.60"), m("3.50")}};
    // 63.10 x 17.5 % = 11.0425, stored to pence.
    QTest::newRow("registered") << three << true << 17.5 << m("59.60") << m("3.50") << m("11.04");
    // When the business is not registered, VAT is zero whatever the rate.
    QTest::newRow("not registered") << three << false << 17.5 << m("59.60") << m("3.50") << m("0");
    // Expenses are stored to pence; the cost total is not rounded.
    QTest::newRow("expenses to pence")
        << QList<InvoiceRules::EventCharge>{{m("10.0050"), m("1.0049")}, {m("0"), m("1.0002")}}
        << false << 17.5 << m("10.0050") << m("2.01") << m("0");
    // The VAT is taken over the expenses as the events hold them:
    // 10.0275 x 20 % = 2.0055, stored as 2.01 (over 10.024 + 0.00 it would be
    // 2.0048, stored as 2.00).
    QTest::newRow("VAT over the unrounded expenses")
        << QList<InvoiceRules::EventCharge>{{m("10.024"), m("0.0035")}} << true << 20.0
        << m("10.024") << m("0") << m("2.01");
    // No events gives zero totals rather than a failure.
    QTest::newRow("no events") << QList<InvoiceRules::EventCharge>{} << true << 17.5 << m("0")
                               << m("0") << m("0");
}

void TestInvoiceRules::creationTotals()
{
    QFETCH(QList<InvoiceRules::EventCharge>, events);
    QFETCH(bool, vat);
    QFETCH(double, rate);
    // The returned totals carry cost, expenses and vat fields, which QTEST compares against the
    // row's columns of the same meaning.
    const auto totals = InvoiceRules::creationTotals(events, vat, rate);
    QTEST(totals.cost, "cost");
    QTEST(totals.expenses, "expenses");
    QTEST(totals.vat, "vatTotal");
}

// Recomputes VAT from a record's cost, other charges and stored discount. Unlike the creation
// totals, the result keeps four decimal places and rounds a tie to the even neighbour.
void TestInvoiceRules::recomputedVat_data()
{
    QTest::addColumn<Money>("cost");
    QTest::addColumn<Money>("other");
    QTest::addColumn<Money>("discount");
    QTest::addColumn<double>("rate");
    QTest::addColumn<Money>("vat");

    // 8.5971 x 17.5 % = 1.50449..., kept to 1/10000, not to pence.
    QTest::newRow("to 1/10000") << m("8.00") << m("0.5971") << m("0") << 17.5 << m("1.5045");
    // 63.10 x 17.5 % = 11.0425 is kept whole here, while creationTotals stores the same VAT as
    // 11.04.
    QTest::newRow("63.10 unrounded") << m("59.60") << m("3.50") << m("0") << 17.5 << m("11.0425");
    // The discount enters with its stored negative sign.
    QTest::newRow("discount lowers the base")
        << m("100.00") << m("0") << m("-10.00") << 20.0 << m("18.00");
    // 0.0003 x 50 % = 0.00015: a tie goes to the even neighbour.
    QTest::newRow("tie to even") << m("0.0003") << m("0") << m("0") << 50.0 << m("0.0002");
    // 0.0001 x 50 % = 0.00005 lies halfway between 0 and 0.0001, and the even neighbour is 0.
    QTest::newRow("tie to even down") << m("0.0001") << m("0") << m("0") << 50.0 << m("0");
}

void TestInvoiceRules::recomputedVat()
{
    QFETCH(Money, cost);
    QFETCH(Money, other);
    QFETCH(Money, discount);
    QFETCH(double, rate);
    InvoiceRecord r;
    r.costTotal = cost;
    r.otherCharges = other;
    r.discountTotal = discount;
    QTEST(InvoiceRules::recomputedVat(r, true, rate), "vat");
    // When not registered, the result is a default Money whatever the record holds.
    QCOMPARE(InvoiceRules::recomputedVat(r, false, rate), Money());
}

// Whitespace around the number is accepted (" 20 " reads as 20) and "0" is a readable zero rate,
// while letters, a percent sign or blank text give no value.
void TestInvoiceRules::vatRate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<double>("rate");
    QTest::newRow("decimal") << "17.5" << true << 17.5;
    QTest::newRow("whole") << " 20 " << true << 20.0;
    QTest::newRow("default") << "0" << true << 0.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("percent sign") << "20%" << false << 0.0;
    QTest::newRow("blank") << "" << false << 0.0;
}

void TestInvoiceRules::vatRate()
{
    QFETCH(QString, text);
    QFETCH(bool, readable);
    const auto rate = InvoiceRules::vatRate(text);
    QCOMPARE(rate.has_value(), readable);
    // The rate is read only when a value is present, because dereferencing an empty std::optional
    // is undefined.
    if (readable)
        QTEST(*rate, "rate");
}

// Each percentage charge is taken over a base that includes the percentage charges already added:
// 100.00 x 10 % = 10.00, then 110.00 x 10 % = 11.00, for 21.00 in all.
void TestInvoiceRules::percentageChargesBuildOnEachOther()
{
    InvoiceRecord r;
    r.costTotal = m("100.00");
    InvoiceRules::addPercentageCharge(r, 10);
    QCOMPARE(r.percentageCharges, m("10.00"));
    InvoiceRules::addPercentageCharge(r, 10);
    QCOMPARE(r.percentageCharges, m("21.00")); // the second adds 11.00

    // The base holds the fixed charge as just updated and the other charges.
    InvoiceRecord s;
    s.costTotal = m("33.33");
    // The expenses count in the base too: 33.33 + 0.01 + 1.00 + 0.0033 = 34.3433.
    s.expensesTotal = m("0.01");
    InvoiceRules::addFixedCharge(s, m("1.00"));
    InvoiceRules::addOtherCharge(s, m("0.0033"));
    InvoiceRules::addPercentageCharge(s, 7); // 34.3433 x 7 % = 2.404031
    // 2.404031 is kept to four decimal places, giving 2.4040.
    QCOMPARE(s.percentageCharges, m("2.4040"));
}

void TestInvoiceRules::chargesAccumulateAndTotal()
{
    InvoiceRecord r;
    r.costTotal = m("100.00");
    r.expensesTotal = m("10.00");
    r.vatTotal = m("19.25");
    InvoiceRules::addFixedCharge(r, m("2.00"));
    InvoiceRules::addFixedCharge(r, m("3.00"));
    InvoiceRules::addOtherCharge(r, m("2.50"));
    QCOMPARE(r.fixedCharges, m("5.00"));
    // Charges are the fixed 5.00 plus the other 2.50.
    QCOMPARE(InvoiceRules::charges(r), m("7.50"));
    // 100.00 cost + 10.00 expenses + 19.25 VAT + 7.50 charges = 136.75.
    QCOMPARE(InvoiceRules::grandTotal(r), m("136.75"));
    InvoiceRules::addDiscount(r, m("6.75"));
    // The discount is stored as -6.75, so the grand total falls to 130.00.
    QCOMPARE(InvoiceRules::grandTotal(r), m("130.00"));
    r.partPayValue = m("30.00");
    // The part payment of 30.00 comes off the 130.00 grand total.
    QCOMPARE(InvoiceRules::creditTotal(r), m("100.00"));
}

// Each addDiscount adds its amount to the discount as a negative sum and sets the discounted flag;
// clearDiscount resets both.
void TestInvoiceRules::discountAccumulatesNegative()
{
    InvoiceRecord r;
    InvoiceRules::addDiscount(r, m("5"));
    QCOMPARE(r.discountTotal, m("-5.00"));
    QVERIFY(r.discounted);
    InvoiceRules::addDiscount(r, m("3"));
    QCOMPARE(r.discountTotal, m("-8.00"));
    InvoiceRules::clearDiscount(r);
    QCOMPARE(r.discountTotal, Money());
    QVERIFY(!r.discounted);
    // A discount stored positive by an older program still grows in size.
    r.discountTotal = m("2.00");
    // The size of 2.00 plus 1 gives 3, stored as -3.00.
    InvoiceRules::addDiscount(r, m("1"));
    QCOMPARE(r.discountTotal, m("-3.00"));
}

// Each expected list must follow the order of the all list in status(), because status() collects
// matches in that order.
void TestInvoiceRules::status_data()
{
    QTest::addColumn<InvoiceRecord>("invoice");
    QTest::addColumn<int>("overdueTerm");
    QTest::addColumn<StatusList>("expected"); // the statuses it has at noon on 15 May 2024

    const QDate today = noon.date();
    // Due 30 days ahead is neither overdue nor within the seven-day warning window.
    QTest::newRow("new, due in 30 days")
        << newInvoice(today.addDays(30)) << 7 << StatusList{Status::Unpaid, Status::Undelivered};
    // The due day counts as overdue from its start, so noon on the due date is already overdue.
    QTest::newRow("due today is overdue")
        << newInvoice(today) << 7
        << StatusList{Status::Unpaid, Status::Overdue, Status::Undelivered, Status::DueForWarning};
    QTest::newRow("due tomorrow") << newInvoice(today.addDays(1)) << 7
                                  << StatusList{Status::Unpaid, Status::Undelivered,
                                                Status::DueForWarning};
    // Seven days ahead is still inside the warning window, while eight days ahead is outside it.
    QTest::newRow("due in 7 days: 7-day reminder from today")
        << newInvoice(today.addDays(7)) << 7
        << StatusList{Status::Unpaid, Status::Undelivered, Status::DueForWarning};
    QTest::newRow("due in 8 days")
        << newInvoice(today.addDays(8)) << 7 << StatusList{Status::Unpaid, Status::Undelivered};

    // Recording the warning and the delivery removes DueForWarning and Undelivered, leaving only
    // Unpaid.
    InvoiceRecord warned = newInvoice(today.addDays(7));
    warned.warned = true;
    warned.warningDate = today;
    warned.delivered = true;
    QTest::newRow("7-day reminder recorded") << warned << 7 << StatusList{Status::Unpaid};

    // This invoice is 20 days past due, so it is always Overdue. FinalOverdue depends on how long
    // ago the reminder was sent compared with the term.
    InvoiceRecord reminded = newInvoice(today.addDays(-20));
    reminded.reminded = true;
    reminded.reminderDate = today.addDays(-1);
    reminded.delivered = true;
    reminded.warned = true;
    const StatusList overdue{Status::Unpaid, Status::Overdue};
    const StatusList finalOverdue{Status::Unpaid, Status::Overdue, Status::FinalOverdue};
    QTest::newRow("term 0, reminded yesterday") << reminded << 0 << finalOverdue;
    QTest::newRow("negative term counts as 0") << reminded << -3 << finalOverdue;
    reminded.reminderDate = today.addDays(-12);
    // With a term of 14, a reminder 12 days back is not yet final, but one 13 days back is.
    QTest::newRow("term 14, 12 days on") << reminded << 14 << overdue;
    reminded.reminderDate = today.addDays(-13);
    QTest::newRow("term 14, 13 days on") << reminded << 14 << finalOverdue;
    reminded.reminded = false;
    // Without the reminded flag, the reminder date has no effect even with a term of 0.
    QTest::newRow("no reminder flag, date ignored") << reminded << 0 << overdue;

    // The invoice is 40 days past due and was reminded, yet with latePaid set the rows expect no
    // Overdue or FinalOverdue.
    InvoiceRecord late = newInvoice(today.addDays(-40));
    late.delivered = true;
    late.latePaid = true;
    late.reminded = true;
    late.reminderDate = today.addDays(-30);
    QTest::newRow("late process stops the reminders")
        << late << 0 << StatusList{Status::Unpaid, Status::Late};
    late.paid = true;
    late.paidDate = today;
    late.paidMethod = 2;
    // Paying removes Unpaid but keeps Late.
    QTest::newRow("paid late stays late") << late << 0 << StatusList{Status::Late};

    // Credited needs the invoice to be both cancelled and paid by credit note.
    InvoiceRecord credited = newInvoice(today.addDays(-40));
    credited.delivered = true;
    credited.paid = true;
    credited.paidMethod = InvoiceMethods::CreditNote;
    credited.cancelled = true;
    QTest::newRow("credited") << credited << 7 << StatusList{Status::Credited};
    credited.paidMethod = 0;
    // Because the invoice is paid, it is not Unpaid either, so it has no status at all.
    QTest::newRow("cancelled but paid in cash is not credited") << credited << 7 << StatusList{};
}

void TestInvoiceRules::status()
{
    QFETCH(InvoiceRecord, invoice);
    QFETCH(int, overdueTerm);
    QFETCH(StatusList, expected);
    // This order fixes the order of every expected list in status_data.
    const StatusList all{Status::Unpaid,      Status::Overdue,       Status::FinalOverdue,
                         Status::Undelivered, Status::DueForWarning, Status::Late,
                         Status::Credited};
    StatusList has;
    for (Status s : all)
        if (InvoiceRules::hasStatus(invoice, s, overdueTerm, noon))
            has << s;
    QCOMPARE(has, expected);
}

// The due date turns overdue the moment the day begins: one second before midnight it is not
// overdue, and one second after it is.
void TestInvoiceRules::statusFollowsTheClock()
{
    const InvoiceRecord r = newInvoice(QDate(2024, 5, 15));
    // Now is the current date and time: from the first moment of the due date.
    QVERIFY(!InvoiceRules::hasStatus(r, Status::Overdue, 7,
                                     QDateTime(QDate(2024, 5, 14), QTime(23, 59, 59))));
    QVERIFY(InvoiceRules::hasStatus(r, Status::Overdue, 7,
                                    QDateTime(QDate(2024, 5, 15), QTime(0, 0, 1))));
}

// begun says whether the due day has started at the chosen moment. The zone column uses tz
// database names.
void TestInvoiceRules::statusOnADayWithoutMidnight_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("day"); // its clocks go from 00:00 straight to 01:00
    QTest::addColumn<int>("daysBefore");
    QTest::addColumn<QTime>("time"); // now: this time on the day, or so many days before
    QTest::addColumn<bool>("begun");

    const QDate santiago(2026, 9, 6);
    QTest::newRow("Santiago, the evening before")
        << QByteArray("America/Santiago") << santiago << 1 << QTime(23, 59, 59) << false;
    // At exactly 01:00 the day is not yet counted as begun, one second later it is, so the check
    // is strictly after the day's first moment.
    QTest::newRow("Santiago, the first moment")
        << QByteArray("America/Santiago") << santiago << 0 << QTime(1, 0) << false;
    QTest::newRow("Santiago, a second on")
        << QByteArray("America/Santiago") << santiago << 0 << QTime(1, 0, 1) << true;
    const QDate saoPaulo(2018, 11, 4);
    QTest::newRow("Sao Paulo, the evening before")
        << QByteArray("America/Sao_Paulo") << saoPaulo << 1 << QTime(23, 30) << false;
    QTest::newRow("Sao Paulo, the morning")
        << QByteArray("America/Sao_Paulo") << saoPaulo << 0 << QTime(9, 0) << true;
}

// A day whose clocks go forward at midnight begins at 01:00: the date tests
// count from then, not from the evening before.
void TestInvoiceRules::statusOnADayWithoutMidnight()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, day);
    QFETCH(int, daysBefore);
    QFETCH(QTime, time);
    QFETCH(bool, begun);
    // The next check confirms the zone is in effect, because startOfDay lands at 01:00 only where
    // the clocks skip midnight.
    const LocalZone local(zone);
    QCOMPARE(day.startOfDay().time(), QTime(1, 0));
    // now is built from a local date and wall time. isValid rejects a wall time that does not
    // exist in the zone.
    const QDateTime now(day.addDays(-daysBefore), time);
    QVERIFY(now.isValid());

    // All three date rules must flip at the same moment: overdue on the day, due for warning a
    // week ahead, and final with a term of 14 and a reminder 13 days back.
    const InvoiceRecord due = newInvoice(day);
    QCOMPARE(InvoiceRules::hasStatus(due, Status::Overdue, 7, now), begun);
    const InvoiceRecord dueInAWeek = newInvoice(day.addDays(7));
    QCOMPARE(InvoiceRules::hasStatus(dueInAWeek, Status::DueForWarning, 7, now), begun);
    InvoiceRecord reminded = newInvoice(day.addDays(-30));
    reminded.reminded = true;
    reminded.reminderDate = day.addDays(-13);
    QCOMPARE(InvoiceRules::hasStatus(reminded, Status::FinalOverdue, 14, now), begun);
}

// A typed number at or above the counter gives Advance, and a lower one gives Ask; both report the
// typed number + 1 as next. Text that is not a usable number gives Fail with next 0.
void TestInvoiceRules::counterStep_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<qint64>("counter");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("next");
    QTest::newRow("the proposed number")
        << "120" << qint64(120) << int(InvoiceNumbering::CounterStep::Advance) << qint64(121);
    QTest::newRow("above the counter")
        << " 200 " << qint64(120) << int(InvoiceNumbering::CounterStep::Advance) << qint64(201);
    QTest::newRow("below the counter asks")
        << "100" << qint64(120) << int(InvoiceNumbering::CounterStep::Ask) << qint64(101);
    QTest::newRow("one below asks")
        << "119" << qint64(120) << int(InvoiceNumbering::CounterStep::Ask) << qint64(120);
    QTest::newRow("letters fail") << "12a" << qint64(120)
                                  << int(InvoiceNumbering::CounterStep::Fail) << qint64(0);
    QTest::newRow("blank fails") << "" << qint64(120) << int(InvoiceNumbering::CounterStep::Fail)
                                 << qint64(0);
    // An eleven-digit number fails even though it is all digits.
    QTest::newRow("too big for the counter")
        << "99999999999" << qint64(120) << int(InvoiceNumbering::CounterStep::Fail) << qint64(0);
}

void TestInvoiceRules::counterStep()
{
    QFETCH(QString, number);
    QFETCH(qint64, counter);
    const auto step = InvoiceNumbering::counterStep(number, counter);
    // The kind is compared as an int because the column holds an int, which needs no metatype for
    // the enum.
    QTEST(int(step.kind), "kind");
    QTEST(step.next, "next");
}

void TestInvoiceRules::methodCodes()
{
    using namespace InvoiceMethods;
    QCOMPARE(deliveryMethods(), QStringList({"REGULAR POST", "BY EMAIL", "IN PERSON"}));
    QCOMPARE(paymentMethods(), QStringList({"CASH", "CHEQUE", "BACS", "OTHER", "CREDIT NOTE"}));
    QCOMPARE(deliveryMethodName(ByEmail), QStringLiteral("BY EMAIL"));
    QCOMPARE(paymentMethodName(CreditNote), QStringLiteral("CREDIT NOTE"));
    QCOMPARE(paymentMethodName(None), QString());
    QCOMPARE(yesNo(), QStringList({"NO", "YES"}));
    // unsetDate is the placeholder newInvoice gives every date not yet set.
    QCOMPARE(InvoiceRules::unsetDate(), QDate(2000, 1, 1));
}

// No application object is created because these tests build no widgets.
QTEST_APPLESS_MAIN(TestInvoiceRules)
#include "tst_invoicerules.moc"
