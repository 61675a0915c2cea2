#include "appointments/printout/printoutrules.h"
#include "appointments/printout/printoutselection.h"
#include "printoutfixture.h"

#include <QtTest>

class TestPrintOutSelection : public QObject
{
    Q_OBJECT
private slots:
    void endDateRule_data();
    void endDateRule();
    void selection_data();
    void selection();
    void releaseClosesTheSelection();
};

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
    QCOMPARE(check.message,
             ok ? QString() : QStringLiteral("END DATE cannot be before the START DATE"));
}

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
    fixture.addEvent(1, "2024-03-16 09:00", "2024-03-16 10:00", "ON THE END DATE");
    fixture.addEvent(1, "2024-03-10 00:00", "2024-03-10 01:00", "AT START");
    fixture.addEvent(1, "2024-03-09 23:00", "2024-03-10 00:30", "STARTS THE DAY BEFORE");
    fixture.addEvent(1, "2024-03-15 23:00", "2024-03-16 00:00", "UP TO MIDNIGHT");
    fixture.addEvent(1, "2024-03-15 23:30", "2024-03-16 00:30", "OVER MIDNIGHT");
    fixture.addEvent(1, "2024-03-12 10:00", "2024-03-12 11:00", "TUESDAY");
    fixture.addEvent(2, "2024-03-12 10:00", "2024-03-12 11:00", "ELSEWHERE");

    NamedQuery &query = *fixture.data->printOutEvents();
    QString error;
    QVERIFY2(PrintOutSelection::open(query, start, end, location, &error), qPrintable(error));
    const QList<ListedEvent> rows = PrintOutSelection::rows(query);
    QStringList subjects;
    for (const ListedEvent &row : rows)
        subjects << row.subject;
    QCOMPARE(subjects, listed);
    QCOMPARE(query.recordCount(), listed.size());

    if (listed.contains("FRIDAY")) {
        const ListedEvent &friday = rows.at(listed.indexOf("FRIDAY"));
        QCOMPARE(friday.start, QDateTime(QDate(2024, 3, 15), QTime(14, 0)));
        QCOMPARE(friday.end, QDateTime(QDate(2024, 3, 15), QTime(15, 0)));
        QCOMPARE(friday.notesExtra, QStringLiteral("NOTE"));
        QCOMPARE(friday.venue, QStringLiteral("HALL"));
    }
}

void TestPrintOutSelection::releaseClosesTheSelection()
{
    PrintOutFixture fixture;
    fixture.addEvent(1, "2024-03-12 10:00", "2024-03-12 11:00", "TUESDAY");
    NamedQuery &query = *fixture.data->printOutEvents();
    QVERIFY(PrintOutSelection::open(query, QDate(2024, 3, 10), QDate(2024, 3, 16), 1));
    QVERIFY(query.isOpen());
    PrintOutSelection::release(query);
    QVERIFY(!query.isOpen());
    QVERIFY(PrintOutSelection::rows(query).isEmpty());
    // Opens again after being released.
    QVERIFY(PrintOutSelection::open(query, QDate(2024, 3, 10), QDate(2024, 3, 16), 1));
    QCOMPARE(query.recordCount(), 1);
}

QTEST_MAIN(TestPrintOutSelection)
#include "tst_printoutselection.moc"
