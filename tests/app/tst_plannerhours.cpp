#include "app/plannerhours.h"

#include <QTest>

class TestPlannerHours : public QObject
{
    Q_OBJECT
private slots:
    void hours_data();
    void hours();
};

void TestPlannerHours::hours_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("displayStart");
    QTest::addColumn<int>("displayEnd");
    QTest::addColumn<int>("workingStart");
    QTest::addColumn<int>("workingEnd");

    // 08:00 to 18:00 shown, 09:00 to 17:00 working.
    QTest::newRow("nine to five") << 9 << 17 << 30 << 16 << 36 << 2 << 18;
    QTest::newRow("nine to five, 15 minutes") << 9 << 17 << 15 << 32 << 72 << 4 << 36;
    // Hour 0: nothing before midnight; the range starts at 00:00 and still
    // covers the working hours.
    QTest::newRow("midnight start") << 0 << 8 << 30 << 0 << 18 << 0 << 16;
    // Hour 23: the range ends at 24:00.
    QTest::newRow("late end") << 20 << 23 << 30 << 38 << 48 << 2 << 8;
    QTest::newRow("whole day") << 0 << 23 << 30 << 0 << 48 << 0 << 46;
    // No settings record: both hours read as 0.
    QTest::newRow("no settings") << 0 << 0 << 30 << 0 << 2 << 0 << 0;
    // An end before the start: no working time, never a negative range.
    QTest::newRow("end before start") << 17 << 9 << 30 << 32 << 36 << 2 << 2;
}

void TestPlannerHours::hours()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, unit);
    const PlannerHours h = plannerHours(start, end, unit);
    QTEST(h.displayStart, "displayStart");
    QTEST(h.displayEnd, "displayEnd");
    QTEST(h.workingStart, "workingStart");
    QTEST(h.workingEnd, "workingEnd");
    QVERIFY(h.displayStart < h.displayEnd);
    // The working hours lie inside the shown range.
    QVERIFY(h.workingStart >= 0);
    QVERIFY(h.displayStart + h.workingEnd <= h.displayEnd);
}

QTEST_GUILESS_MAIN(TestPlannerHours)
#include "tst_plannerhours.moc"
