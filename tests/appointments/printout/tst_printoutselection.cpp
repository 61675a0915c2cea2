/*
 * Checks the print-out's end-date rule and the event selection behind it. PrintOutSelection::open
 * binds a period and a location onto the data module's printOutEvents NamedQuery, rows reads the
 * open query back as ListedEvent values, and release closes it. The query must be opened before
 * rows gives anything. One test runs the plain SQL text beside the selection's own SQLite form and
 * expects the same rows from both. Another asks SQLite for its query plan and expects the location
 * index to bound every read.
 */
#include "appointments/printout/printoutrules.h"
#include "appointments/printout/printoutselection.h"
#include "printoutfixture.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

class TestPrintOutSelection : public QObject
{
    Q_OBJECT
private slots:
    void endDateRule_data();
    void endDateRule();
    void selection_data();
    void selection();
    void sameRowsAsTheQueryText_data();
    void sameRowsAsTheQueryText();
    void selectionReadsOnlyItsPeriod();
    void releaseClosesTheSelection();
};

// When the picked end is before the start, the end kept is the start plus six days: 10 March gives
// 16 March, and 25 February 2024 gives 2 March, counting 29 February.
void TestPrintOutSelection::endDateRule_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("picked");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QDate>("kept");

    QTest::newRow("after the start")
        << QDate(2024, 3, 10) << QDate(2024, 3, 20) << true << QDate(2024, 3, 20);
    QTest::newRow("same day") << QDate(2024, 3, 10) << QDate(2024, 3, 10) << true
                              << QDate(2024, 3, 10);
    QTest::newRow("one day before")
        << QDate(2024, 3, 10) << QDate(2024, 3, 9) << false << QDate(2024, 3, 16);
    QTest::newRow("over a leap day")
        << QDate(2024, 2, 25) << QDate(2023, 12, 1) << false << QDate(2024, 3, 2);
}

void TestPrintOutSelection::endDateRule()
{
    QFETCH(QDate, start);
    QFETCH(QDate, picked);
    QFETCH(bool, ok);
    QFETCH(QDate, kept);

    const PrintOutRules::EndDateCheck check = PrintOutRules::checkEndDate(start, picked);
    QCOMPARE(check.ok, ok);
    QCOMPARE(check.end, kept);
    // The message is empty on success and fixed on refusal.
    QCOMPARE(check.message,
             ok ? QString() : QStringLiteral("END DATE cannot be before the START DATE"));
}

// An event is listed when it starts at or after midnight of the start date and ends at or before
// midnight of the end date. So in the week 10 to 16 March, "UP TO MIDNIGHT" (ends 16 00:00) is in,
// while "OVER MIDNIGHT" and "ON THE END DATE" (16 09:00) are out. Start equal to end lists nothing
// here, and location 7 holds no events.
void TestPrintOutSelection::selection_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<int>("location");
    QTest::addColumn<QStringList>("listed");

    QTest::newRow("a week") << QDate(2024, 3, 10) << QDate(2024, 3, 16) << 1
                            << QStringList{"AT START", "TUESDAY", "FRIDAY", "UP TO MIDNIGHT"};
    QTest::newRow("the end date itself is out")
        << QDate(2024, 3, 16) << QDate(2024, 3, 17) << 1 << QStringList{"ON THE END DATE"};
    QTest::newRow("start equals end")
        << QDate(2024, 3, 12) << QDate(2024, 3, 12) << 1 << QStringList{};
    QTest::newRow("other location")
        << QDate(2024, 3, 10) << QDate(2024, 3, 16) << 2 << QStringList{"ELSEWHERE"};
    QTest::newRow("deleted location")
        << QDate(2024, 3, 10) << QDate(2024, 3, 16) << 7 << QStringList{};
}

void TestPrintOutSelection::selection()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(int, location);
    QFETCH(QStringList, listed);

    PrintOutFixture fixture;
    // Added out of order: the selection sorts by start.
    fixture.addEvent(1, "2024-03-15 14:00", "2024-03-15 15:00", "FRIDAY", "NOTE", "HALL");
    // Only the first event passes the optional notes and venue arguments; the others leave them at
    // their defaults.
    fixture.addEvent(1, "2024-03-16 09:00", "2024-03-16 10:00", "ON THE END DATE");
    fixture.addEvent(1, "2024-03-10 00:00", "2024-03-10 01:00", "AT START");
    fixture.addEvent(1, "2024-03-09 23:00", "2024-03-10 00:30", "STARTS THE DAY BEFORE");
    fixture.addEvent(1, "2024-03-15 23:00", "2024-03-16 00:00", "UP TO MIDNIGHT");
    fixture.addEvent(1, "2024-03-15 23:30", "2024-03-16 00:30", "OVER MIDNIGHT");
    fixture.addEvent(1, "2024-03-12 10:00", "2024-03-12 11:00", "TUESDAY");
    fixture.addEvent(2, "2024-03-12 10:00", "2024-03-12 11:00", "ELSEWHERE");

    // The query belongs to the data module, so a reference is taken and the query is not copied.
    NamedQuery &query = *fixture.data->printOutEvents();
    QString error;
    // On failure the error text is shown as the failure message.
    QVERIFY2(PrintOutSelection::open(query, start, end, location, &error), qPrintable(error));
    const QList<ListedEvent> rows = PrintOutSelection::rows(query);
    QStringList subjects;
    for (const ListedEvent &row : rows)
        subjects << row.subject;
    QCOMPARE(subjects, listed);
    // recordCount must agree with the rows read back, so no row is dropped while converting.
    QCOMPARE(query.recordCount(), listed.size());

    // The full field mapping is checked on one row only, and only in the cases that list it.
    if (listed.contains("FRIDAY")) {
        const ListedEvent &friday = rows.at(listed.indexOf("FRIDAY"));
        QCOMPARE(friday.start, QDateTime(QDate(2024, 3, 15), QTime(14, 0)));
        QCOMPARE(friday.end, QDateTime(QDate(2024, 3, 15), QTime(15, 0)));
        QCOMPARE(friday.notesExtra, QStringLiteral("NOTE"));
        QCOMPARE(friday.venue, QStringLiteral("HALL"));
    }
}

namespace {

// Old data holds events that end before they start. An event is listed when it
// starts on or after the start date and ends no later than the end date, so
// one starting after the period but ending before its end is listed as well.
void addOldData(PrintOutFixture &fixture)
{
    fixture.addEvent(1, "2024-03-12 10:00", "2024-03-12 11:00", "TUESDAY");
    fixture.addEvent(1, "2024-03-12 10:00", "2024-03-12 10:30", "SAME START");
    fixture.addEvent(1, "2024-03-09 23:00", "2024-03-10 00:30", "STARTS THE DAY BEFORE");
    fixture.addEvent(1, "2024-03-15 23:30", "2024-03-16 00:30", "OVER MIDNIGHT");
    fixture.addEvent(1, "2024-03-13 12:00", "2024-03-13 09:00", "BACKWARDS INSIDE");
    fixture.addEvent(1, "2024-03-20 10:00", "2024-03-12 11:00", "STARTS AFTER, ENDS INSIDE");
    fixture.addEvent(1, "2024-03-16 10:00", "2024-03-16 00:00", "ENDS AT THE END DATE");
    fixture.addEvent(1, "2030-01-01 09:00", "2024-01-01 10:00", "STARTS YEARS LATER");
    fixture.addEvent(1, "2024-03-09 10:00", "2024-03-08 10:00", "BACKWARDS BEFORE");
    fixture.addEvent(2, "2024-03-21 10:00", "2024-03-11 10:00", "BACKWARDS ELSEWHERE");
    fixture.addEvent(2, "2024-03-12 10:00", "2024-03-12 11:00", "ELSEWHERE");
    // Inserted by hand so that ENDTIME stays NULL; no case lists this event, which keeps the
    // expected counts below.
    if (!fixture.db.exec(QStringLiteral("INSERT INTO plandb (LOCATIONKEY, PLANNERKEY, "
                                        "STARTTIME, SUBJECT) VALUES (1, '{NO END}', "
                                        "'2024-03-12 15:00:00', 'NO END')")))
        qFatal("cannot add an event: %s", qPrintable(fixture.db.lastError()));
}

// Turns each row into ISO start, ISO end and subject, so that two row lists can be sorted and
// compared as text.
QStringList described(const QList<ListedEvent> &rows)
{
    QStringList out;
    for (const ListedEvent &row : rows)
        out << row.start.toString(Qt::ISODate) + QLatin1Char(' ') + row.end.toString(Qt::ISODate) +
                   QLatin1Char(' ') + row.subject;
    return out;
}

} // namespace

void TestPrintOutSelection::sameRowsAsTheQueryText_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<int>("location");
    QTest::addColumn<int>("count");

    // For loc 1 from 10 to 16 March, six events qualify: TUESDAY, SAME START, BACKWARDS INSIDE,
    // STARTS AFTER ENDS INSIDE, ENDS AT THE END DATE and STARTS YEARS LATER (it ends 1 January
    // 2024).
    QTest::newRow("a week") << QDate(2024, 3, 10) << QDate(2024, 3, 16) << 1 << 6;
    QTest::newRow("other location") << QDate(2024, 3, 10) << QDate(2024, 3, 16) << 2 << 2;
    QTest::newRow("start equals end") << QDate(2024, 3, 13) << QDate(2024, 3, 13) << 1 << 2;
    // Only STARTS YEARS LATER qualifies: it starts in 2030, after 16 March, and ends on 1 January,
    // before 10 March.
    QTest::newRow("start after end") << QDate(2024, 3, 16) << QDate(2024, 3, 10) << 1 << 1;
    QTest::newRow("a year before") << QDate(2023, 3, 10) << QDate(2023, 3, 16) << 1 << 0;
    // Up to midnight of 17 March, the events starting the day before, running over midnight and
    // running backwards before the period also count, which makes nine.
    QTest::newRow("the year up to the period") << QDate(2024, 1, 1) << QDate(2024, 3, 17) << 1 << 9;
}

// The selection reads only the period through the location index; its rows are
// still exactly those of the query text run as it stands.
void TestPrintOutSelection::sameRowsAsTheQueryText()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(int, location);
    QFETCH(int, count);

    PrintOutFixture fixture;
    addOldData(fixture);

    NamedQuery &selection = *fixture.data->printOutEvents();
    // A second query, built from the same SQL lines on the same connection, runs the text as it
    // stands.
    NamedQuery text(selection.name());
    text.setConnectionName(fixture.data->connectionName());
    text.setSqlLines(selection.sqlLines());
    // The two must differ, or the comparison below would prove nothing.
    QVERIFY(text.sqliteSql() != selection.sqliteSql());

    QString error;
    QVERIFY2(PrintOutSelection::open(selection, start, end, location, &error), qPrintable(error));
    QVERIFY2(PrintOutSelection::open(text, start, end, location, &error), qPrintable(error));
    // Both queries must give the same columns for rows to read them alike.
    QCOMPARE(selection.fieldNames(), text.fieldNames());
    const QList<ListedEvent> listed = PrintOutSelection::rows(selection);
    QCOMPARE(listed.size(), count);
    // Equal starts may sit in either order, so only non-decreasing start order is required.
    for (int i = 1; i < listed.size(); ++i)
        QVERIFY2(listed[i - 1].start <= listed[i].start, "listed in start order");

    // Events starting together may come in either order.
    QStringList got = described(listed);
    QStringList wanted = described(PrintOutSelection::rows(text));
    got.sort();
    wanted.sort();
    QCOMPARE(got, wanted);
}

// Both ends of the start are bounded on the location index: a period early in
// a long diary does not read the events after it.
void TestPrintOutSelection::selectionReadsOnlyItsPeriod()
{
    PrintOutFixture fixture;
    const NamedQuery &selection = *fixture.data->printOutEvents();
    QString sql = selection.sqliteSql();
    // Named parameters become positional markers, so that one value per parameter can be bound in
    // order.
    sql.replace(QRegularExpression(QStringLiteral(":\\w+")), QStringLiteral("?"));
    QSqlQuery plan(fixture.db.sideDatabase());
    QVERIFY(plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql));
    for (qsizetype i = 0; i < selection.paramNames().size(); ++i)
        plan.addBindValue(QStringLiteral("2024-03-10 00:00:00"));
    QVERIFY2(plan.exec(), qPrintable(plan.lastError().text()));
    QStringList steps;
    while (plan.next())
        steps << plan.value(3).toString();
    const QStringList reads = steps.filter(QRegularExpression(QStringLiteral("^(SEARCH|SCAN) ")));
    // Exactly two table reads, each an index SEARCH keyed on LOCATIONKEY; a SCAN would read the
    // whole diary.
    QCOMPARE(reads.size(), 2);
    for (const QString &read : reads) {
        QVERIFY2(read.startsWith(QLatin1String("SEARCH ")), qPrintable(read));
        QVERIFY2(read.contains(QLatin1String("LOCATIONKEY=?")), qPrintable(read));
    }
    // Within the period, or among the few events that end before they start.
    QVERIFY2(reads.filter(QLatin1String("STARTTIME>? AND STARTTIME<?")).size() == 1,
             qPrintable(steps.join(QLatin1Char('\n'))));
    QVERIFY2(reads.filter(QLatin1String("plandb_byLocationReversed")).size() == 1,
             qPrintable(steps.join(QLatin1Char('\n'))));
}

void TestPrintOutSelection::releaseClosesTheSelection()
{
    PrintOutFixture fixture;
    fixture.addEvent(1, "2024-03-12 10:00", "2024-03-12 11:00", "TUESDAY");
    NamedQuery &query = *fixture.data->printOutEvents();
    // The error pointer is optional and is left out here.
    QVERIFY(PrintOutSelection::open(query, QDate(2024, 3, 10), QDate(2024, 3, 16), 1));
    QVERIFY(query.isOpen());
    PrintOutSelection::release(query);
    QVERIFY(!query.isOpen());
    // A closed query yields no rows and does not fail.
    QVERIFY(PrintOutSelection::rows(query).isEmpty());
    // Opens again after being released.
    QVERIFY(PrintOutSelection::open(query, QDate(2024, 3, 10), QDate(2024, 3, 16), 1));
    // After reopening, the single TUESDAY event is read again.
    QCOMPARE(query.recordCount(), 1);
}

QTEST_MAIN(TestPrintOutSelection)
#include "tst_printoutselection.moc"
