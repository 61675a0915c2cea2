// The planner grid heard by a screen reader that was listening before the
// first window existed: the grid is a list whose one child is the keyboard's
// place, and every arrow key tells where the place went.
#include "accessibilityrecorder.h"
#include "appointments/planner/plannerpage.h"
#include "appointments/planner/plannerwidget.h"
#include "plannerdata.h"

// Both rows run on the one recorder started in initTestCase. Each row clears it before pressing
// its key, so only that key's announcements count.
class PlannerAccessibleTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { AccessibilityRecorder::start(); }
    void arrowsTellTheNewPlace_data();
    void arrowsTellTheNewPlace();
};

void PlannerAccessibleTest::arrowsTellTheNewPlace_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("place");
    QTest::newRow("down to the event")
        << int(Qt::Key_Down)
        << "Monday 2 September 2024, 10:00 to 11:00, YOGA at HALL, for ACME, BRING MATS";
    QTest::newRow("right to the next day")
        << int(Qt::Key_Right) << "Tuesday 3 September 2024, 09:30 to 10:00, free";
}

void PlannerAccessibleTest::arrowsTellTheNewPlace()
{
    QFETCH(int, key);
    QFETCH(QString, place);
    PlannerData db;
    // One event for location 1, keyed {B}, on the day the page shows.
    db.addEvent(1, "{B}", "2024-09-02 10:00", "2024-09-02 11:00");
    PlannerPage page(db.data->events(), db.data->connectionName(), &db.flags);
    page.setWorkingHours(9, 17);
    page.resize(1100, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.showDay(Clock::today());
    // Five days are shown, so the Right key has a next day column to move to.
    page.btndaysClick(5);
    PlannerWidget *grid = page.planner();

    // Key clicks move the keyboard place only when the grid has focus in an active window, so the
    // test waits for both.
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    grid->setFocus(Qt::TabFocusReason);
    QVERIFY(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Down); // 09:00 to 09:30, free
    // Clearing here drops the announcements from showing the page and from the first Down, leaving
    // only the row's key.
    AccessibilityRecorder::clear();
    QTest::keyClick(grid, Qt::Key(key));

    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(grid);
    // The grid reports itself as a list with a single child, the keyboard's place, not one child
    // per slot or event.
    QCOMPARE(iface->role(), QAccessible::List);
    QCOMPARE(iface->childCount(), 1);
    QStringList told;
    // Only focus events from the grid are kept. Exactly one announcement is expected, so a key
    // that announced twice or not at all fails.
    for (const AccessibilityRecorder::Heard &h : AccessibilityRecorder::heard())
        if (h.object == grid && h.type == QAccessible::Focus)
            told << h.name;
    QCOMPARE(told, QStringList{place});
    // The focus child's name must match what was announced.
    QCOMPARE(iface->focusChild()->text(QAccessible::Name), place);
}

QTEST_MAIN(PlannerAccessibleTest)
#include "tst_planneraccessible.moc"
