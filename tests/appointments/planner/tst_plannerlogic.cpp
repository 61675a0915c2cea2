// The planner's rules that need no store: time scale, day navigation and its
// texts, placing overlapping events, and what the planner allows on an event.
#include "appointments/planner/boxcolor.h"
#include "appointments/planner/daylayout.h"
#include "appointments/planner/eventrules.h"
#include "appointments/planner/plannerdescription.h"
#include "appointments/planner/plannerevent.h"
#include "appointments/planner/plannernavigation.h"
#include "appointments/planner/plannerview.h"
#include "appointments/planner/timescale.h"
#include "palette/contrast.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTest>

// None of these tests builds a window or a store, so a GUI-less main is enough.
class PlannerLogicTest : public QObject
{
    Q_OBJECT

private slots:
    // A UK English locale fixes the day and month names and the day-first order that the expected
    // texts rely on.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void timeScale_data();
    void timeScale();

    void dayCountTexts_data();
    void dayCountTexts();
    void moveByShownDays();
    void headerZoom();
    void headerText();

    void overlappingEventsShareTheColumn();
    void badRecordsStillGetABox_data();
    void badRecordsStillGetABox();
    void crowdedDayCountsWhatIsNotDrawn();
    void eventsGoToTheirStartDayColumn();

    void deleteSteps_data();
    void deleteSteps();
    void moveKeepsDuration();

    void boxTextReadsOnItsColour_data();
    void boxTextReadsOnItsColour();

    void focusFrameStandsOut_data();
    void focusFrameStandsOut();
    void describesTheKeyboardPlace_data();
    void describesTheKeyboardPlace();

    void keyboardWalksEverySlotAndEvent_data();
    void keyboardWalksEverySlotAndEvent();
    void keyboardFromSlotsUnderAnEvent();
};

void PlannerLogicTest::timeScale_data()
{
    // Display and active values count slots of one unit: display from midnight, active from the
    // display start. The minute columns count from midnight.
    QTest::addColumn<int>("startHour");
    QTest::addColumn<int>("endHour");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("displayStart");
    QTest::addColumn<int>("displayEnd");
    QTest::addColumn<int>("activeStart");
    QTest::addColumn<int>("activeEnd");
    QTest::addColumn<int>("firstMinute");
    QTest::addColumn<int>("activeStartMinute");
    QTest::addColumn<int>("activeEndMinute");

    // 09:00 to 17:00 at 30 minutes: 08:00 to 18:00 shown, 09:00 to 17:00 working.
    QTest::newRow("9-17 at 30") << 9 << 17 << 30 << 16 << 36 << 2 << 18 << 480 << 540 << 1020;
    // At 15 minutes there are four slots an hour: 08:00 is slot 32 and 18:00 is slot 72. 09:00 is
    // 4 slots after 08:00 and 17:00 is 36.
    QTest::newRow("9-17 at 15") << 9 << 17 << 15 << 32 << 72 << 4 << 36 << 480 << 540 << 1020;
    // An end time of 17:30 counts by its hour.
    QTest::newRow("9-17:30") << 9 << 17 << 30 << 16 << 36 << 2 << 18 << 480 << 540 << 1020;
    // Hour 0 and hour 23 stop at midnight instead of wrapping.
    QTest::newRow("start at 0") << 0 << 8 << 30 << 0 << 18 << 0 << 16 << 0 << 0 << 480;
    // The display runs from 19:00, slot 38, to midnight, slot 48, not 24:00 plus one. The band
    // starts 2 slots in (20:00) and ends at slot 8 (23:00).
    QTest::newRow("end at 23") << 20 << 23 << 30 << 38 << 48 << 2 << 8 << 1140 << 1200 << 1380;
    // All 96 quarter hours are shown. The band ends at 23:00, slot 92, because no hour is added
    // past 23.
    QTest::newRow("whole day") << 0 << 23 << 15 << 0 << 96 << 0 << 92 << 0 << 0 << 1380;
    // No usable hours (an end time never entered reads 0): the whole day, no band.
    QTest::newRow("end not after start") << 9 << 0 << 30 << 0 << 48 << 0 << 0 << 0 << 0 << 0;
    // The whole day is 96 slots at 15 minutes and 48 at 30, which is why these rows differ only in
    // displayEnd.
    QTest::newRow("equal hours") << 12 << 12 << 15 << 0 << 96 << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("end before start") << 17 << 9 << 30 << 0 << 48 << 0 << 0 << 0 << 0 << 0;
    // No settings record: both hours read as 0.
    QTest::newRow("no settings record") << 0 << 0 << 30 << 0 << 48 << 0 << 0 << 0 << 0 << 0;
    // An unknown unit of 20 gives exactly the 30-minute values.
    QTest::newRow("unknown unit") << 9 << 17 << 20 << 16 << 36 << 2 << 18 << 480 << 540 << 1020;
}

void PlannerLogicTest::timeScale()
{
    QFETCH(int, startHour);
    QFETCH(int, endHour);
    QFETCH(int, unit);
    const TimeScale s = TimeScales::compute(startHour, endHour, unit);
    QTEST(s.displayStart, "displayStart");
    QTEST(s.displayEnd, "displayEnd");
    QTEST(s.activeStart, "activeStart");
    QTEST(s.activeEnd, "activeEnd");
    QTEST(s.firstMinute(), "firstMinute");
    // The minute values of rows without a band are listed as 0 but never checked, because only
    // hasActiveBand rows reach these lines.
    if (s.hasActiveBand()) {
        QTEST(s.activeStartMinute(), "activeStartMinute");
        QTEST(s.activeEndMinute(), "activeEndMinute");
        // The shown range always covers the working hours.
        QVERIFY(s.firstMinute() <= s.activeStartMinute());
        QVERIFY(s.endMinute() >= s.activeEndMinute());
    }
    // Every row, including those with no usable hours, must show at least one slot.
    QVERIFY(s.displayEnd > s.displayStart);
}

void PlannerLogicTest::dayCountTexts_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("nextHint");
    QTest::addColumn<QString>("prevHint");
    QTest::newRow("1") << 1 << "display 1 day in editor"
                       << " 1 Day Selected to view"
                       << "click to move 1 day forward"
                       << "click to move 1 day backward";
    QTest::newRow("5") << 5 << "display 5 days in editor"
                       << " 5 Days Selected to view"
                       << "click to move 5 days forward"
                       << "click to move 5 days backward";
    QTest::newRow("7") << 7 << "display 7 days in editor"
                       << " 7 Days Selected to view"
                       << "click to move 7 days forward"
                       << "click to move 7 days backward";
    QTest::newRow("14") << 14 << "display 14 days in editor"
                        << " 14 Days Selected to view"
                        << "click to move 14 days forward"
                        << "click to move 14 days backward";
    QTest::newRow("28") << 28 << "display 28 days in editor"
                        << " 28 Days Selected to view"
                        << "click to move 28 days forward"
                        << "click to move 28 days backward";
    // Only the offered counts 1, 5, 7, 14 and 28 get texts. Any other count gives four empty
    // strings.
    QTest::newRow("not offered") << 3 << ""
                                 << ""
                                 << ""
                                 << "";
}

void PlannerLogicTest::dayCountTexts()
{
    QFETCH(int, days);
    const DayCountTexts t = PlannerView::textsFor(days);
    QTEST(t.hint, "hint");
    QTEST(t.title, "title");
    QTEST(t.nextHint, "nextHint");
    QTEST(t.prevHint, "prevHint");
}

void PlannerLogicTest::moveByShownDays()
{
    PlannerViewState v;
    // From 26 February, five days forward passes 27, 28, 29 February and 1 March to reach 2 March.
    // Two steps back, 10 days, reach 21 February.
    v.setFirstDay(QDate(2024, 2, 26));
    QVERIFY(v.setDays(5));
    v.next();
    QCOMPARE(v.firstDay(), QDate(2024, 3, 2)); // over the leap day
    v.previous();
    v.previous();
    QCOMPARE(v.firstDay(), QDate(2024, 2, 21));
    // Six days is not an offered count: setDays refuses it and the view keeps five.
    QVERIFY(!v.setDays(6));
    QCOMPARE(v.days(), 5);
}

void PlannerLogicTest::headerZoom()
{
    PlannerViewState v;
    v.setFirstDay(QDate(2024, 9, 2));
    // With one day shown there is nothing to zoom into, so the first day stays.
    QVERIFY(!v.zoomInto(0)); // one day shown: nothing happens
    QCOMPARE(v.firstDay(), QDate(2024, 9, 2));

    v.setDays(7);
    QVERIFY(!v.zoomInto(7)); // outside the shown columns
    // Column 3 of a week starting on the 2nd is the 5th. Zooming shows just that day.
    QVERIFY(v.zoomInto(3));
    QCOMPARE(v.firstDay(), QDate(2024, 9, 5));
    QCOMPARE(v.days(), 1);
}

void PlannerLogicTest::headerText()
{
    // The day is zero-padded, the month is written in full, and there is no year. resourceTitle
    // trims the name's spaces and puts a single space before the title.
    QCOMPARE(PlannerView::headerText(QDate(2024, 9, 5)), QStringLiteral("05 September"));
    QCOMPARE(PlannerView::headerText(QDate(2025, 12, 31)), QStringLiteral("31 December"));
    QCOMPARE(PlannerView::resourceTitle(QStringLiteral("  KITCHEN ")),
             QStringLiteral(" Appointments Editor - KITCHEN"));
}

namespace {
// Builds an item on day from "HH:mm" times. endDayOffset moves only the end date, to make records
// that pass midnight or end before they start.
PlannerItem at(const QDate &day, const QString &from, const QString &to, int endDayOffset = 0)
{
    PlannerItem it;
    it.start = QDateTime(day, QTime::fromString(from, QStringLiteral("HH:mm")));
    it.end = QDateTime(day.addDays(endDayOffset), QTime::fromString(to, QStringLiteral("HH:mm")));
    return it;
}

// Indices 0 to n - 1, so every item in the list is laid out in the one column.
QVector<int> all(int n)
{
    QVector<int> v;
    for (int i = 0; i < n; ++i)
        v.append(i);
    return v;
}
} // namespace

void PlannerLogicTest::overlappingEventsShareTheColumn()
{
    const QDate d(2024, 9, 5);
    // 09-11 and 10-12 overlap; 11-12 fits under the first; 14-15 stands alone.
    const QVector<PlannerItem> items{at(d, "09:00", "11:00"), at(d, "10:00", "12:00"),
                                     at(d, "11:00", "12:00"), at(d, "14:00", "15:00")};
    // Times are in minutes from midnight and the unit is 30. 11:00 to 12:00 reuses lane 0 because
    // 09:00 to 11:00 ends as it starts. The overlapping three share 2 lanes, and 14:00 stands
    // alone at 840 to 900.
    const DayColumnLayout l = DayLayout::layoutDay(items, all(4), d, 30);
    QCOMPARE(l.hidden, 0);
    QCOMPARE(l.placed.size(), 4);
    QHash<int, PlacedEvent> byItem;
    for (const PlacedEvent &p : l.placed)
        byItem[p.item] = p;
    QCOMPARE(byItem[0].lane, 0);
    QCOMPARE(byItem[1].lane, 1);
    QCOMPARE(byItem[2].lane, 0);
    QCOMPARE(byItem[0].lanes, 2);
    QCOMPARE(byItem[2].lanes, 2);
    QCOMPARE(byItem[3].lanes, 1);
    QCOMPARE(byItem[3].top, 14 * 60);
    QCOMPARE(byItem[3].bottom, 15 * 60);
}

void PlannerLogicTest::badRecordsStillGetABox_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("endDayOffset");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    // A record that ends before or at its start gets one 30-minute box from its start: 900 to 930.
    QTest::newRow("end before start") << "15:00"
                                      << "14:00" << 0 << 900 << 930;
    QTest::newRow("no length") << "15:00"
                               << "15:00" << 0 << 900 << 930;
    // A record that passes midnight is cut at the end of the day: 1320 to 1440.
    QTest::newRow("over midnight") << "22:00"
                                   << "02:00" << 1 << 1320 << 1440;
    // An end on the day before also falls back to one unit from the start: 600 to 630.
    QTest::newRow("ends on an earlier day") << "10:00"
                                            << "11:00" << -1 << 600 << 630;
}

void PlannerLogicTest::badRecordsStillGetABox()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, endDayOffset);
    const QDate d(2024, 9, 5);
    const QVector<PlannerItem> items{at(d, from, to, endDayOffset)};
    const DayColumnLayout l = DayLayout::layoutDay(items, all(1), d, 30);
    QCOMPARE(l.placed.size(), 1);
    QTEST(l.placed[0].top, "top");
    QTEST(l.placed[0].bottom, "bottom");
}

void PlannerLogicTest::crowdedDayCountsWhatIsNotDrawn()
{
    const QDate d(2024, 9, 5);
    QVector<PlannerItem> items;
    // 3000 events at the same hour fill MaxLanes lanes. The rest are counted as hidden, and the
    // 12:00 event, apart from them, is still placed.
    for (int i = 0; i < 3000; ++i)
        items.append(at(d, "09:00", "10:00"));
    items.append(at(d, "12:00", "13:00"));
    const DayColumnLayout l = DayLayout::layoutDay(items, all(int(items.size())), d, 30);
    QCOMPARE(l.placed.size(), DayLayout::MaxLanes + 1);
    QCOMPARE(l.hidden, 3000 - DayLayout::MaxLanes);
    for (const PlacedEvent &p : l.placed)
        QVERIFY(p.lane < p.lanes && p.lanes <= DayLayout::MaxLanes);
}

void PlannerLogicTest::eventsGoToTheirStartDayColumn()
{
    const QDate first(2024, 9, 2);
    // Item 0 starts on the third day and item 2 on the first. Item 1 starts the day before the
    // range and item 3 one day past its last column, so both are left out, as is the item with no
    // start.
    QVector<PlannerItem> items{at(first.addDays(2), "09:00", "10:00"),
                               at(first.addDays(-1), "09:00", "10:00"), at(first, "09:00", "10:00"),
                               at(first.addDays(7), "09:00", "10:00")};
    items.append(PlannerItem()); // no start time at all
    const auto columns = DayLayout::byColumn(items, first, 7);
    QCOMPARE(columns.size(), 7);
    QCOMPARE(columns[0], QVector<int>{2});
    QCOMPARE(columns[2], QVector<int>{0});
    int placed = 0;
    for (const auto &c : columns)
        placed += int(c.size());
    QCOMPARE(placed, 2);
}

void PlannerLogicTest::deleteSteps_data()
{
    // The checks run in a fixed order: no selection first, then an invoiced event is refused
    // before any group question. So an invoiced group row is refused outright.
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("invoiced");
    QTest::addColumn<bool>("group");
    QTest::addColumn<int>("step");
    QTest::newRow("nothing selected")
        << false << false << false << int(EventRules::DeleteStep::NoSelection);
    QTest::newRow("invoiced") << true << true << false
                              << int(EventRules::DeleteStep::RefuseInvoiced);
    QTest::newRow("invoiced group")
        << true << true << true << int(EventRules::DeleteStep::RefuseInvoiced);
    QTest::newRow("group") << true << false << true << int(EventRules::DeleteStep::AskGroup);
    QTest::newRow("alone") << true << false << false << int(EventRules::DeleteStep::Confirm);
}

void PlannerLogicTest::deleteSteps()
{
    QFETCH(bool, selected);
    QFETCH(bool, invoiced);
    QFETCH(bool, group);
    PlannerItem it;
    it.invoiceRaised = invoiced;
    it.groupEvent = group;
    // A null item stands for having nothing selected.
    QTEST(int(EventRules::deleteStep(selected ? &it : nullptr)), "step");
}

void PlannerLogicTest::moveKeepsDuration()
{
    PlannerItem it = at(QDate(2024, 9, 5), "09:15", "10:45");
    // The 90-minute event moved to 23:00 keeps its length and ends at 00:30 the next day.
    const PlannerItem m = EventRules::moved(it, QDateTime(QDate(2024, 9, 6), QTime(23, 0)));
    QCOMPARE(m.start, QDateTime(QDate(2024, 9, 6), QTime(23, 0)));
    QCOMPARE(m.end, QDateTime(QDate(2024, 9, 7), QTime(0, 30)));
}

void PlannerLogicTest::focusFrameStandsOut_data()
{
    // The focus colour is kept for the frame when it reaches 3:1 against the box beneath it.
    // Otherwise the frame is black or white, whichever the rows expect.
    QTest::addColumn<QColor>("focus");
    QTest::addColumn<QColor>("under");
    QTest::addColumn<QColor>("frame");

    const QColor blue(48, 140, 198); // a usual platform focus colour
    const QColor working(255, 255, 225);
    const QColor outside(228, 228, 228);
    QTest::newRow("working slot") << blue << working << blue;
    // On the grey of the hours outside work that blue reaches only 2.8:1.
    QTest::newRow("slot outside working hours") << blue << outside << QColor(Qt::black);
    // The selection is the focus colour made lighter: too close to it.
    QTest::newRow("selected slot") << blue << blue.lighter(160) << QColor(Qt::black);
    // A frame in the box's own colour would have a ratio of 1:1, so black is used.
    QTest::newRow("box of the focus colour") << blue << blue << QColor(Qt::black);
    // Dark blue on navy is too close, and white stands out.
    QTest::newRow("dark focus on a navy box")
        << QColor(0, 0, 100) << QColor(0, 0, 128) << QColor(Qt::white);
    QTest::newRow("lime box") << blue << QColor(0, 255, 0) << QColor(Qt::black);
    // An invalid focus colour falls back to black.
    QTest::newRow("no focus colour") << QColor() << working << QColor(Qt::black);
}

void PlannerLogicTest::focusFrameStandsOut()
{
    QFETCH(QColor, focus);
    QFETCH(QColor, under);
    const QColor frame = BoxColors::focusFrame(focus, under);
    QTEST(frame, "frame");
    QVERIFY2(Contrast::ratio(frame, under) >= 3.0,
             qPrintable(QString::number(Contrast::ratio(frame, under))));
}

void PlannerLogicTest::describesTheKeyboardPlace_data()
{
    // A null notes value sends the row to slotSpan for free or covered slots. An empty but
    // non-null string, as in the last row, goes through event().
    QTest::addColumn<QString>("notes"); // null: free slots
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("free");
    QTest::addColumn<QString>("text");

    QTest::newRow("free slot") << QString() << QString() << "2026-12-14 09:00"
                               << "2026-12-14 09:30" << true
                               << "Monday 14 December 2026, 09:00 to 09:30, free";
    QTest::newRow("slots over an event")
        << QString() << QString() << "2026-12-14 09:30"
        << "2026-12-14 11:00" << false << "Monday 14 December 2026, 09:30 to 11:00, occupied";
    // A span that ends at midnight is named by its start day and ends at 00:00.
    QTest::newRow("last slot of the day")
        << QString() << QString() << "2026-12-15 23:30"
        << "2026-12-16 00:00" << true << "Tuesday 15 December 2026, 23:30 to 00:00, free";
    QTest::newRow("event box lines")
        << "PIANO LESSON\rJANE DOE"
        << "PIANO"
        << "2026-12-14 10:00"
        << "2026-12-14 11:00" << false
        << "Monday 14 December 2026, 10:00 to 11:00, PIANO LESSON, JANE DOE";
    // Runs of spaces are collapsed, \r and \r\n both split lines, and blank lines are dropped.
    QTest::newRow("blank and spaced lines")
        << "  PIANO   LESSON \r\n\rJANE DOE\r"
        << "PIANO"
        << "2026-12-14 10:00"
        << "2026-12-14 11:00" << false
        << "Monday 14 December 2026, 10:00 to 11:00, PIANO LESSON, JANE DOE";
    // Box text that is only blank falls back to the subject.
    QTest::newRow("blank box text: the caption text")
        << " "
        << "STAFF MEETING"
        << "2026-12-18 16:00"
        << "2026-12-18 16:15" << false << "Friday 18 December 2026, 16:00 to 16:15, STAFF MEETING";
    // With neither notes nor subject, only the day and times are said.
    QTest::newRow("no texts at all")
        << ""
        << ""
        << "2026-12-18 16:00"
        << "2026-12-18 17:00" << false << "Friday 18 December 2026, 16:00 to 17:00";
}

void PlannerLogicTest::describesTheKeyboardPlace()
{
    QFETCH(QString, notes);
    QFETCH(QString, subject);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(bool, free);
    // Times are given to the minute without seconds, matching the data rows.
    const QString form = QStringLiteral("yyyy-MM-dd HH:mm");
    const QDateTime from = QDateTime::fromString(start, form);
    const QDateTime to = QDateTime::fromString(end, form);
    if (notes.isNull()) {
        QTEST(PlannerDescription::slotSpan(from, to, free), "text");
        return;
    }
    PlannerItem item;
    item.start = from;
    item.end = to;
    item.subject = subject;
    item.notes = notes;
    QTEST(PlannerDescription::event(item), "text");
}

void PlannerLogicTest::boxTextReadsOnItsColour_data()
{
    QTest::addColumn<quint32>("color");
    // Every colour with a name, the palette's extra colours, a few picked by
    // hand near the middle grey, and system colours of a light and a dark scheme.
    for (const Colors::ColorIdent &c : Colors::colorIdents()) {
        // The entry equal to Colors::None is skipped, so every row is a real colour.
        if (c.value != Colors::None)
            QTest::newRow(c.ident) << quint32(c.value);
    }
    QTest::newRow("money green") << quint32(Colors::MoneyGreen);
    QTest::newRow("sky blue") << quint32(Colors::SkyBlue);
    QTest::newRow("cream") << quint32(Colors::Cream);
    QTest::newRow("medium grey") << quint32(Colors::MedGray);
    QTest::newRow("grey 75") << quint32(0x757575);
    QTest::newRow("grey 77") << quint32(0x777777);
    QTest::newRow("orange") << quint32(0x0080FF);
    QTest::newRow("stray high bits") << quint32(0x7F00FF00);
}

void PlannerLogicTest::boxTextReadsOnItsColour()
{
    QFETCH(quint32, color);
    for (const QPalette &scheme :
         {QPalette(QColor(0xEF, 0xEF, 0xEF)), QPalette(QColor(0x30, 0x30, 0x30))}) {
        // Each colour is resolved against a light and a dark palette built from a button colour.
        // The chosen text must be readable on the chosen fill in both.
        const BoxColor box = BoxColors::resolve(color, scheme);
        QVERIFY2(Contrast::readable(box.text, box.fill),
                 qPrintable(box.text.name() + QStringLiteral(" on ") + box.fill.name()));
    }
}

namespace {
// "item:first-end" per event, in layout order; slots end-exclusive.
QVector<EventSlots> slotsOf(const QString &text)
{
    // Splits on ':' or '-' into item, first slot and end slot. Skipping empty parts lets "" mean a
    // day with no events. Every entry needs all three parts.
    QVector<EventSlots> out;
    for (const QString &e : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = e.split(QRegularExpression(QStringLiteral("[:-]")));
        out.append({parts[0].toInt(), parts[1].toInt(), parts[2].toInt()});
    }
    return out;
}
// An event spot prints as "e" and its item number, and a slot prints as its number.
QString spotText(const PlannerSpot &s)
{
    return s.isEvent() ? QStringLiteral("e%1").arg(s.item) : QString::number(s.slot);
}
} // namespace

void PlannerLogicTest::keyboardWalksEverySlotAndEvent_data()
{
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("walk"); // Down from the first spot to the last
    QTest::newRow("empty day") << ""
                               << "0 1 2 3 4 5";
    // The event covering slots 2 and 3 is one stop, so those slots are passed over.
    QTest::newRow("one event") << "0:2-4"
                               << "0 1 e0 4 5";
    QTest::newRow("back to back") << "0:1-3,1:3-4"
                                  << "0 e0 e1 4 5";
    QTest::newRow("same times") << "0:2-4,1:2-4"
                                << "0 1 e0 e1 4 5";
    // Events over slots 1 to 4 are visited one after the other, and the walk goes on to slot 5
    // after them.
    QTest::newRow("overlapping") << "0:1-3,1:2-5"
                                 << "0 e0 e1 5";
    // Events inside a longer one are reached, and the walk never turns back.
    QTest::newRow("nested") << "0:1-6,1:2-3,2:3-4"
                            << "0 e0 e1 e2";
    // Slot 0 is covered, so the walk starts on the event.
    QTest::newRow("first slot taken") << "0:0-1"
                                      << "e0 1 2 3 4 5";
    QTest::newRow("last slot taken") << "0:5-6"
                                     << "0 1 2 3 4 e0";
}

void PlannerLogicTest::keyboardWalksEverySlotAndEvent()
{
    QFETCH(QString, events);
    QFETCH(QString, walk);
    const QVector<EventSlots> column = slotsOf(events);
    // The day in these rows has six slots, 0 to 5.
    constexpr int SlotCount = 6;
    QStringList down;
    PlannerSpot spot = PlannerNavigation::at(column, 0);
    for (;;) {
        down << spotText(spot);
        const PlannerSpot next = PlannerNavigation::below(column, SlotCount, spot);
        // below returns the same spot at the end of the day. The cap of 20 makes a walk that never
        // settles fail instead of looping forever.
        if (next == spot || down.size() > 20)
            break;
        spot = next;
    }
    QCOMPARE(down.join(QLatin1Char(' ')), walk);
    // Walking up from the last spot and prepending each one must give the same sequence as walking
    // down.
    QStringList up;
    for (;;) {
        up.prepend(spotText(spot));
        const PlannerSpot previous = PlannerNavigation::above(column, SlotCount, spot);
        if (previous == spot || up.size() > 20)
            break;
        spot = previous;
    }
    QCOMPARE(up.join(QLatin1Char(' ')), walk);
}

void PlannerLogicTest::keyboardFromSlotsUnderAnEvent()
{
    // A selection stretched over events ends in a slot under them.
    const QVector<EventSlots> column = slotsOf(QStringLiteral("0:1-6,1:2-3,2:3-4"));
    // Slot 3 lies under e0 (1 to 6) and e2 (3 to 4). Down with eight slots goes past e0 to slot 6,
    // and Up goes to e2, whose spot is its first slot 3 with item 2.
    QCOMPARE(PlannerNavigation::below(column, 8, {3, -1}), (PlannerSpot{6, -1}));
    QCOMPARE(PlannerNavigation::above(column, 8, {3, -1}), (PlannerSpot{3, 2}));
    // Arriving from the next day at a covered slot: the first event laid over it.
    QCOMPARE(PlannerNavigation::at(column, 2), (PlannerSpot{1, 0}));
    QCOMPARE(PlannerNavigation::at(column, 7), (PlannerSpot{7, -1}));
}

QTEST_GUILESS_MAIN(PlannerLogicTest)
#include "tst_plannerlogic.moc"
