// The invoice list's SQL: each status filter selects exactly the invoices the
// invoice record's status test passes, and the store reads them from the
// partial indexes; the unpaid value, the customer and venue lookup and the
// not-invoiced list in its SQLite form.
#include "data/datamodule.h"
#include "data/namedquery.h"
#include "invoicing/invoicelistqueries.h"
#include "invoicing/invoicerules.h"
#include "invoicing/invoicestore.h"
#include "localzone.h"
#include "records/invoicerecord.h"
#include "testdatabase.h"

#include <QSet>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using InvoiceRules::Status;

// Checks the invoice list's queries against both the record-level status rules and SQLite itself.
// Most tests insert rows through TestDatabase, then run a status filter's condition and bound
// values through selected and compare the ids with those whose records pass
// InvoiceRules::hasStatus when read back through DataModule. Others read the query plan, the
// switch mappings, the unpaid total, the customer and venue lookup, or the two forms of the
// not-invoiced query. init gives each test a new TestDatabase and cleanup drops it. The metatype
// declaration lets Status be a column in the partial-index test's data table.
Q_DECLARE_METATYPE(Status)

namespace {

// A fixed day keeps the due and reminder offsets, and the timestamps expected in the not-invoiced
// test, the same on every run.
const QDate Today(2024, 6, 15);

QString day(int offset)
{
    // Returns the ISO date text of Today plus offset days; for example, day(-2) gives 2024-06-13.
    return Today.addDays(offset).toString(Qt::ISODate);
}

// The seven statuses the list can filter by. The switch test checks that each maps to a switch
// index and back.
const QList<Status> AllStatuses{Status::Unpaid,      Status::Overdue,       Status::FinalOverdue,
                                Status::Undelivered, Status::DueForWarning, Status::Late,
                                Status::Credited};

} // namespace

class TestInvoiceListQueries : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void filtersMatchTheStatusTests_data();
    void filtersMatchTheStatusTests();
    void filtersMatchOnADayWithoutMidnight_data();
    void filtersMatchOnADayWithoutMidnight();
    void filtersReadTheirPartialIndex_data();
    void filtersReadTheirPartialIndex();
    void switchesLegendsAndStatuses();
    void costTotalAddsTheFilteredInvoicesExactly();
    void customerAndVenueOfOneCustomer();
    void uninvoicedStoreFormGivesTheSameRows_data();
    void uninvoicedStoreFormGivesTheSameRows();

private:
    // An invoice with the fields a new one has, changed by the overrides.
    qint64 addInvoice(const QString &number, const QVariantMap &overrides = {});
    // Builds SELECT InvID ... WHERE from the filter's condition and returns the set of matching
    // ids.
    QSet<qint64> selected(const SqlFilter &filter);

    std::unique_ptr<TestDatabase> db;
};

void TestInvoiceListQueries::init()
{
    db = std::make_unique<TestDatabase>();
}

void TestInvoiceListQueries::cleanup()
{
    db.reset();
}

qint64 TestInvoiceListQueries::addInvoice(const QString &number, const QVariantMap &overrides)
{
    const QVariantMap row = TestRows::raisedInvoice(
        number, Today.addDays(-30), QStringLiteral("11111111"), 1, 100'0000, overrides);
    const qint64 id = db->insert(QStringLiteral("invoices"), row);
    // qFatal is used because QVERIFY cannot be used in a function that returns a value.
    if (id < 0)
        qFatal("cannot add invoice %s: %s", qPrintable(number), qPrintable(db->lastError()));
    return id;
}

QSet<qint64> TestInvoiceListQueries::selected(const SqlFilter &filter)
{
    QSqlQuery q(db->sideDatabase());
    q.prepare(QStringLiteral("SELECT InvID FROM invoices WHERE ") + filter.condition);
    // Values bind in order to the condition's placeholders, so their order must match the order of
    // the ? marks.
    for (const QVariant &v : filter.values)
        q.addBindValue(v);
    if (!q.exec())
        qFatal("filter failed: %s", qPrintable(filter.condition));
    QSet<qint64> ids;
    while (q.next())
        ids.insert(q.value(0).toLongLong());
    return ids;
}

void TestInvoiceListQueries::filtersMatchTheStatusTests_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("overdueTerm");

    QTest::newRow("mid-morning, term 7") << QDateTime(Today, QTime(10, 0)) << 7;
    // Midnight itself, the millisecond after it and the last millisecond of the day before test
    // the filters right where the date changes.
    QTest::newRow("exactly midnight, term 7") << QDateTime(Today, QTime(0, 0)) << 7;
    QTest::newRow("first millisecond, term 0") << QDateTime(Today, QTime(0, 0, 0, 1)) << 0;
    QTest::newRow("last millisecond of the day before, term 1")
        << QDateTime(Today.addDays(-1), QTime(23, 59, 59, 999)) << 1;
    QTest::newRow("evening, term 14") << QDateTime(Today, QTime(20, 0)) << 14;
    QTest::newRow("a week on at midnight, term 14")
        << QDateTime(Today.addDays(7), QTime(0, 0)) << 14;
}

// Every status filter against the record's own status test, over invoices on
// both sides of each date limit and with blank flags and dates.
void TestInvoiceListQueries::filtersMatchTheStatusTests()
{
    QFETCH(QDateTime, now);
    QFETCH(int, overdueTerm);

    // Due dates 0, 1, 7 and 8 days from Today fall on each side of a 7-day term.
    addInvoice("due today", {{"InvOverdueDate", day(0)}});
    addInvoice("due tomorrow", {{"InvOverdueDate", day(1)}});
    addInvoice("due in 7 days", {{"InvOverdueDate", day(7)}});
    addInvoice("due in 8 days", {{"InvOverdueDate", day(8)}});
    addInvoice("paid", {{"InvPaidYN", 1}, {"InvPaidDate", day(-2)}, {"InvPaidMethodID", 0}});
    addInvoice("late", {{"InvLatePaidYN", 1},
                        {"InvOverdueDate", day(-40)},
                        {"InvReminderYN", 1},
                        {"InvReminderDate", day(-20)}});
    addInvoice("late and paid", {{"InvLatePaidYN", 1}, {"InvPaidYN", 1}, {"InvPaidMethodID", 2}});
    // Reminder dates 0, 1, 13, 14 and 15 days ago, on invoices that fell due 30 days ago.
    for (int daysAgo : {0, 1, 13, 14, 15})
        addInvoice(QStringLiteral("reminded %1 days ago").arg(daysAgo),
                   {{"InvOverdueDate", day(-30)},
                    {"InvReminderYN", 1},
                    {"InvReminderDate", day(-daysAgo)}});
    addInvoice("reminded, date blank", {{"InvReminderYN", 1}, {"InvReminderDate", QVariant()}});
    addInvoice("warned", {{"InvWarningYN", 1}, {"InvOverdueDate", day(3)}});
    addInvoice("delivered", {{"InvDeliveredYN", 1}, {"InvDeliveryDate", day(-29)}});
    addInvoice("credited", {{"InvCancelledYN", 1}, {"InvPaidYN", 1}, {"InvPaidMethodID", 4}});
    addInvoice("cancelled, paid by BACS",
               {{"InvCancelledYN", 1}, {"InvPaidYN", 1}, {"InvPaidMethodID", 2}});
    // NULL flags, and the NULL due date below, must be classed the same way by the SQL and by the
    // record's test.
    addInvoice("flags blank", {{"InvPaidYN", QVariant()},
                               {"InvDeliveredYN", QVariant()},
                               {"InvLatePaidYN", QVariant()},
                               {"InvWarningYN", QVariant()}});
    addInvoice("due date blank", {{"InvOverdueDate", QVariant()}});

    DataModule data(db->dataDirectory());
    Table *invoices = data.invoices();
    QVERIFY(invoices->open());
    // 19 rows: four due dates, paid, late, late and paid, five reminders, the blank reminder date,
    // warned, delivered, credited, cancelled, blank flags and blank due date.
    QCOMPARE(invoices->recordCount(), 19);
    for (Status status : AllStatuses) {
        QSet<qint64> expected;
        for (invoices->first(); !invoices->eof(); invoices->next()) {
            const InvoiceRecord record = InvoiceStore::fromTable(*invoices);
            // The expected ids come from the record rule, evaluated row by row for this status,
            // term and now.
            if (InvoiceRules::hasStatus(record, status, overdueTerm, now))
                expected.insert(record.id);
        }
        const SqlFilter filter = InvoiceListQueries::statusFilter(status, now, overdueTerm);
        QVERIFY(filter.error.isEmpty());
        // Set equality means the SQL may neither miss an id the rule passes nor add one it
        // rejects.
        QCOMPARE(selected(filter), expected);
    }
}

void TestInvoiceListQueries::filtersMatchOnADayWithoutMidnight_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("day"); // its clocks go from 00:00 straight to 01:00
    QTest::addColumn<int>("daysBefore");
    QTest::addColumn<QTime>("time"); // now: this time on the day, or so many days before

    // Each zone gets rows for the evening before, the first valid moment, one second later and the
    // evening of that day.
    for (const auto &[zone, day] : {std::pair{"America/Santiago", QDate(2026, 9, 6)},
                                    std::pair{"America/Sao_Paulo", QDate(2018, 11, 4)}}) {
        const QByteArray z(zone);
        QTest::addRow("%s, the evening before", zone) << z << day << 1 << QTime(23, 59, 59);
        QTest::addRow("%s, the first moment", zone) << z << day << 0 << QTime(1, 0);
        QTest::addRow("%s, a second on", zone) << z << day << 0 << QTime(1, 0, 1);
        QTest::addRow("%s, the evening", zone) << z << day << 0 << QTime(20, 0);
    }
}

// The filters and the record's status tests agree on a day without midnight.
void TestInvoiceListQueries::filtersMatchOnADayWithoutMidnight()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, day);
    QFETCH(int, daysBefore);
    QFETCH(QTime, time);
    // The zone object stays alive to the end of the test, so now, the dates and both checks are
    // all built while it exists.
    const LocalZone local(zone);
    const QDateTime now(day.addDays(-daysBefore), time);
    // now must be a real local time in that zone.
    QVERIFY(now.isValid());
    auto on = [&day](int offset) {
        return day.addDays(offset).toString(Qt::ISODate);
    };
    // Due dates a day either side of the skipped midnight, and around a week after it.
    for (int offset : {-1, 0, 1, 6, 7, 8})
        addInvoice(QStringLiteral("due %1").arg(offset), {{"InvOverdueDate", on(offset)}});
    // Reminder dates 12 to 14 days before the day, around the term of 14 that both checks use.
    for (int offset : {-14, -13, -12})
        addInvoice(
            QStringLiteral("reminded %1").arg(offset),
            {{"InvOverdueDate", on(-30)}, {"InvReminderYN", 1}, {"InvReminderDate", on(offset)}});

    DataModule data(db->dataDirectory());
    Table *invoices = data.invoices();
    QVERIFY(invoices->open());
    // Nine rows: six due dates and three reminders.
    QCOMPARE(invoices->recordCount(), 9);
    for (Status status : AllStatuses) {
        QSet<qint64> expected;
        for (invoices->first(); !invoices->eof(); invoices->next()) {
            const InvoiceRecord record = InvoiceStore::fromTable(*invoices);
            if (InvoiceRules::hasStatus(record, status, 14, now))
                expected.insert(record.id);
        }
        const SqlFilter filter = InvoiceListQueries::statusFilter(status, now, 14);
        QVERIFY(filter.error.isEmpty());
        QCOMPARE(selected(filter), expected);
    }
}

void TestInvoiceListQueries::filtersReadTheirPartialIndex_data()
{
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("index");

    QTest::newRow("unpaid") << Status::Unpaid << "invoices_byNumberUnpaid";
    QTest::newRow("overdue") << Status::Overdue << "invoices_byNumberUnpaid";
    QTest::newRow("final overdue") << Status::FinalOverdue << "invoices_byNumberUnpaid";
    // All four unpaid-based statuses read the same unpaid index.
    QTest::newRow("7 days") << Status::DueForWarning << "invoices_byNumberUnpaid";
    QTest::newRow("undelivered") << Status::Undelivered << "invoices_byNumberUndelivered";
    QTest::newRow("late") << Status::Late << "invoices_byNumberLate";
    QTest::newRow("credited") << Status::Credited << "invoices_byNumberCredited";
}

// The invoice list filtered by a status, in its order, walks only that
// status's index: on 100,000 invoices the other ways read them all.
void TestInvoiceListQueries::filtersReadTheirPartialIndex()
{
    QFETCH(Status, status);
    QFETCH(QString, index);

    const SqlFilter filter =
        InvoiceListQueries::statusFilter(status, QDateTime(Today, QTime(9, 0)), 7);
    QSqlQuery q(db->sideDatabase());
    // The ORDER BY is the list's own order, so the plan shows whether the index also returns rows
    // in that order.
    q.prepare(QStringLiteral("EXPLAIN QUERY PLAN SELECT rowid FROM invoices WHERE (") +
              filter.condition +
              QStringLiteral(") ORDER BY \"InvNumber\" COLLATE NOCASE DESC, rowid"));
    for (const QVariant &v : filter.values)
        q.addBindValue(v);
    QVERIFY(q.exec());
    QStringList plan;
    while (q.next())
        plan << q.value(3).toString();
    // Matching "INDEX " followed by the name accepts both USING INDEX and USING COVERING INDEX.
    QVERIFY2(plan.join(QLatin1Char(' ')).contains(QStringLiteral("INDEX ") + index),
             qPrintable(plan.join(QLatin1Char('\n'))));
    // No temporary B-tree means SQLite walked the index in order instead of sorting the result
    // afterwards.
    QVERIFY2(!plan.join(QLatin1Char(' ')).contains(QStringLiteral("TEMP B-TREE FOR ORDER BY")),
             qPrintable(plan.join(QLatin1Char('\n'))));
}

void TestInvoiceListQueries::switchesLegendsAndStatuses()
{
    const QStringList legends{"ALL RECORDS",   "UNPAID",        "OVERDUE",      "FINAL O/D",
                              "NOT DELIVERED", "7 DAY WARNING", "LATE PAYMENT", "CREDIT NOTES"};
    for (int flag = 0; flag < legends.size(); ++flag)
        QCOMPARE(InvoiceListQueries::legend(flag), legends[flag]);
    // Index 0 (ALL RECORDS) and index 8 (past the last legend) give no status.
    QCOMPARE(InvoiceListQueries::statusAt(0), std::nullopt);
    QCOMPARE(InvoiceListQueries::statusAt(8), std::nullopt);
    for (Status status : AllStatuses)
        QCOMPARE(InvoiceListQueries::statusAt(InvoiceListQueries::switchIndex(status)), status);
    QCOMPARE(InvoiceListQueries::switchIndex(Status::DueForWarning), 5);
    QCOMPARE(InvoiceListQueries::switchIndex(Status::Credited), 7);
}

void TestInvoiceListQueries::costTotalAddsTheFilteredInvoicesExactly()
{
    DataModule data(db->dataDirectory());
    const SqlFilter unpaid =
        InvoiceListQueries::statusFilter(Status::Unpaid, QDateTime(Today, QTime(9, 0)), 7);
    // An empty table totals to a default Money.
    QCOMPARE(InvoiceListQueries::costTotal(data.database(), unpaid), Money());

    addInvoice("1", {{"InvCostTotal", 12'3456}});
    addInvoice("2", {{"InvCostTotal", 1}});
    addInvoice("3", {{"InvCostTotal", qint64(99'999'999'9999)}});
    addInvoice("paid", {{"InvCostTotal", 500'0000}, {"InvPaidYN", 1}});
    // The expected total is 12'3456 + 1 + 99'999'999'9999 = 100'000'012'3456 counts. The paid
    // invoice's 500'0000 is left out by the unpaid filter.
    QCOMPARE(InvoiceListQueries::costTotal(data.database(), unpaid),
             Money::fromCount(12'3456 + 1 + 99'999'999'9999));
}

void TestInvoiceListQueries::customerAndVenueOfOneCustomer()
{
    const qint64 acme = db->insert(QStringLiteral("customer"), TestRows::customer("ACME"));
    const qint64 quiet = db->insert(QStringLiteral("customer"), TestRows::customer("QUIET"));
    const QDateTime start(Today, QTime(9, 0));
    QVariantMap first = TestRows::event(1, "{1}", acme, start, start.addSecs(3600));
    first.insert(QStringLiteral("VENUE"), QStringLiteral("TOWN HALL"));
    // A second, zero-length event a day later at another venue; the lookup is expected to give the
    // first event's TOWN HALL.
    QVariantMap second = TestRows::event(1, "{2}", acme, start.addDays(1), start.addDays(1));
    second.insert(QStringLiteral("VENUE"), QStringLiteral("CHURCH"));
    QVERIFY(db->insert(QStringLiteral("plandb"), first) > 0);
    QVERIFY(db->insert(QStringLiteral("plandb"), second) > 0);

    DataModule data(db->dataDirectory());
    const auto found = InvoiceListQueries::customerVenue(data.database(), acme);
    QVERIFY(found);
    QCOMPARE(found->customerName, QStringLiteral("ACME"));
    QCOMPARE(found->venue, QStringLiteral("TOWN HALL"));
    // A customer without events, and one no longer on file, give no row.
    QVERIFY(!InvoiceListQueries::customerVenue(data.database(), quiet));
    QVERIFY(!InvoiceListQueries::customerVenue(data.database(), quiet + 100));
}

void TestInvoiceListQueries::uninvoicedStoreFormGivesTheSameRows_data()
{
    QTest::addColumn<bool>("descending");
    QTest::newRow("ascending") << false;
    QTest::newRow("descending") << true;
}

// The SQLite form written for speed and the list's own text give the same
// rows in the same order.
void TestInvoiceListQueries::uninvoicedStoreFormGivesTheSameRows()
{
    QFETCH(bool, descending);
    const QDateTime start(Today, QTime(9, 0));
    struct Event
    {
        const char *barcode;
        int hoursOn;
        QVariant raised;
    };
    // Keys run 1 to 7 in list order. Only events 2, 1, 7 and 5 come back: event 3 is raised, event
    // 6 has a NULL raised flag, and event 4 has the xxxxxxxx barcode.
    const QList<Event> events{{"10000001", 5, 0}, {"10000002", -30, 0}, {"10000003", 2, 1},
                              {"xxxxxxxx", 1, 0}, {"10000004", 48, 0},  {"10000005", 3, QVariant()},
                              {"10000001", 7, 0}};
    int key = 0;
    for (const Event &e : events) {
        // Every event belongs to customer 1, starts at Today 09:00 moved by hoursOn hours, and
        // lasts 1800 seconds. For example, -30 gives 2024-06-14T03:00.
        QVariantMap row = TestRows::event(1, QStringLiteral("{%1}").arg(++key), 1,
                                          start.addSecs(e.hoursOn * 3600),
                                          start.addSecs(e.hoursOn * 3600 + 1800));
        row.insert(QStringLiteral("INVOICEbarcode"), QString::fromLatin1(e.barcode));
        row.insert(QStringLiteral("INVOICERAISED"), e.raised);
        row.insert(QStringLiteral("SUBJECT"), QStringLiteral("EVENT %1").arg(key));
        QVERIFY2(db->insert(QStringLiteral("plandb"), row) > 0, qPrintable(db->lastError()));
    }

    DataModule data(db->dataDirectory());
    NamedQuery *q = data.uninvoicedEvents();
    // Formats each row as barcode, ISO start time and subject, read from whatever result q holds
    // at the time.
    auto rows = [q] {
        QStringList out;
        for (int r = 0; r < q->recordCount(); ++r)
            out << q->fieldAt(r, QStringLiteral("invoicebarcode")).toString() + QLatin1Char(' ') +
                       q->fieldAt(r, QStringLiteral("starttime"))
                           .toDateTime()
                           .toString(Qt::ISODate) +
                       QLatin1Char(' ') + q->fieldAt(r, QStringLiteral("subject")).toString();
        return out;
    };
    q->setSqlLines(InvoiceListQueries::uninvoicedLines(descending));
    QVERIFY2(q->open(), qPrintable(q->lastError()));
    const QStringList fromText = rows();
    // The rows and column names from the text form are kept for comparison with the store form
    // opened next.
    const QStringList columns = q->fieldNames();
    q->setStoreForm(InvoiceListQueries::uninvoicedStoreForm(descending));
    QVERIFY2(q->open(), qPrintable(q->lastError()));
    QCOMPARE(rows(), fromText);
    // Column names must match apart from case.
    QCOMPARE(q->fieldNames().join(',').toLower(), columns.join(',').toLower());

    QStringList expected{
        "10000002 2024-06-14T03:00:00 EVENT 2", "10000001 2024-06-15T14:00:00 EVENT 1",
        "10000001 2024-06-15T16:00:00 EVENT 7", "10000004 2024-06-17T09:00:00 EVENT 5"};
    if (descending)
        std::reverse(expected.begin(), expected.end());
    QCOMPARE(rows(), expected);
}

QTEST_GUILESS_MAIN(TestInvoiceListQueries)
#include "tst_invoicelistqueries.moc"
