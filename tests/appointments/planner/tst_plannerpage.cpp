// The Appointments Editor page on the offscreen platform: the real buttons,
// picker, scale switch, grid and popup menu pressed with QTest, over a real
// quillory.db made by the table check.
#include "appointments/planner/daysource.h"
#include "appointments/planner/eventrules.h"
#include "appointments/planner/plannerpage.h"
#include "appointments/planner/plannerwidget.h"
#include "palette/contrast.h"
#include "plannerdata.h"

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

class PlannerPageTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dayCountButtons_data();
    void dayCountButtons();
    void datePickerChoosesTheFirstDay();
    void headerClickZoomsIntoTheDay();
    void scaleSwitch();
    void showsTheCurrentLocationsEventsAsBoxes();
    void deleteEvent_data();
    void deleteEvent();
    void deleteWithoutSelection();
    void recolourEvenWhenInvoiced();
    void dragMovesABookedEventKeepingItsLength();
    void keyboardMoves();
    void invoicedEventsDoNotMove();
    void resizeIsRefused();
    void doubleClick();
    void insertFromFreeSlots();
    void arrowsWalkThroughTheSlotsAndEventsOfADay();
    void arrowsCrossTheDays();
    void keysActOnTheSelectedEvent_data();
    void keysActOnTheSelectedEvent();
    void menuKeyOpensThePopupOverTheSelectedEvent_data();
    void menuKeyOpensThePopupOverTheSelectedEvent();
    void insertAndPrintButtons();
    void crowdedDayAndOddRecordsAreDrawn();
    void focusShowsAndTellsTheKeyboardPlace_data();
    void focusShowsAndTellsTheKeyboardPlace();
    void focusFrameOnlyWithTheFocus();
    void tabbingInScrollsToThePlace();
    void actionKeysTakeTheFocusPlace_data();
    void actionKeysTakeTheFocusPlace();

private:
    template <class T> T *control(const QString &name)
    {
        T *c = page->findChild<T *>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    void click(const QString &button)
    {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }
    QRect box(const QString &key) { return grid()->itemRect(key); }
    PlannerWidget *grid() { return page->planner(); }
    void selectEvent(const QString &key);
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(grid(), key, modifiers);
    }
    // The slot selection as start and end times, or the selected event's key.
    QString selection()
    {
        if (const PlannerItem *event = page->selectedEvent())
            return event->key;
        if (!grid()->hasSlotSelection())
            return QString();
        return page->selectionStartTime().toString("HH:mm") + "-" +
               page->selectionEndTime().toString("HH:mm");
    }

    // Gives the grid the keyboard focus as Tab does, in the active window.
    void tabIntoGrid()
    {
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        grid()->setFocus(Qt::TabFocusReason);
        QVERIFY(grid()->hasFocus());
    }

    std::unique_ptr<PlannerData> db;
    std::unique_ptr<PlannerPage> page;
};

// Builds a fresh database and page before every test, so no test sees the moves, deletions or
// colour changes of another.
void PlannerPageTest::init()
{
    // Five events: {B} booked on Monday at location 1, {G} grouped, {I} invoiced on Tuesday, {K}
    // at location 2, and {L} a week later; the later flags are read from the tests, {I} refusing
    // edits and deletes and {G} sending deletion to the group window.
    db = std::make_unique<PlannerData>();
    // Monday 2 September 2024 is today.
    db->addEvent(1, "{B}", "2024-09-02 10:00", "2024-09-02 11:00");
    db->addEvent(1, "{G}", "2024-09-02 14:00", "2024-09-02 16:00", 0x00FF00, false, true);
    db->addEvent(1, "{I}", "2024-09-03 09:00", "2024-09-03 10:30", 0xFF0000, true);
    db->addEvent(2, "{K}", "2024-09-02 12:00", "2024-09-02 13:00");
    db->addEvent(1, "{L}", "2024-09-09 09:00", "2024-09-09 10:00");
    // The page works on the database's events table and connection, and reads the current location
    // from the shared flags.
    page =
        std::make_unique<PlannerPage>(db->data->events(), db->data->connectionName(), &db->flags);
    // Working hours 09:00 to 17:00; the tests' slot numbers assume that, the first shown slot
    // being 08:00 and the last 17:30.
    page->setWorkingHours(9, 17);
    page->resize(1100, 800);
    // The window must be exposed before the grid lays out, or the item and slot rectangles the
    // tests click on would not yet be known.
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    page->showDay(Clock::today());
}

// The page is destroyed first, while the table and connection it was built on are still alive.
void PlannerPageTest::cleanup()
{
    page.reset();
    db.reset();
}

// Clicks the centre of the event's box; the box must be drawn, so the event has to lie in the
// shown days and the current location.
void PlannerPageTest::selectEvent(const QString &key)
{
    QVERIFY2(!box(key).isEmpty(), qPrintable(key));
    QTest::mouseClick(grid(), Qt::LeftButton, {}, box(key).center());
    QCOMPARE(page->selectedEvent()->key, key);
}

// One row per day-count button; each button's name ends in its day count.
void PlannerPageTest::dayCountButtons_data()
{
    QTest::addColumn<int>("days");
    QTest::newRow("1") << 1;
    QTest::newRow("5") << 5;
    QTest::newRow("7") << 7;
    QTest::newRow("14") << 14;
    QTest::newRow("28") << 28;
}

// Each button sets the title, the Next and Previous hints and the day count, and Next and Previous
// step by that count.
void PlannerPageTest::dayCountButtons()
{
    QFETCH(int, days);
    const QString name = QStringLiteral("btndays%1").arg(days);
    const DayCountTexts texts = PlannerView::textsFor(days);
    QCOMPARE(control<QPushButton>(name)->toolTip(), texts.hint);
    click(name);
    QCOMPARE(page->title(), texts.title);
    QCOMPARE(control<QPushButton>("btnPlannerNext")->toolTip(), texts.nextHint);
    QCOMPARE(control<QPushButton>("btnPlannerPrevious")->toolTip(), texts.prevHint);
    QCOMPARE(grid()->days(), days);

    // With 7 days: Next goes from 2 to 9 September, and two Previous presses go back through 2 to
    // 26 August.
    click("btnPlannerNext");
    QCOMPARE(grid()->firstDay(), QDate(2024, 9, 2).addDays(days));
    QCOMPARE(control<QDateEdit>("PlannerDatePicker")->date(), QDate(2024, 9, 2).addDays(days));
    click("btnPlannerPrevious");
    click("btnPlannerPrevious");
    QCOMPARE(grid()->firstDay(), QDate(2024, 9, 2).addDays(-days));
    // Narrowed for a record, the table holds the shown days only.
    const int shownEvents = int(page->daySource()->items().size());
    QVERIFY(page->daySource()->narrowTable());
    QCOMPARE(db->data->events()->recordCount(), shownEvents);
}

// The picker sets the first shown day: from 9 September the week holds {L} and no longer holds
// Monday's {B}.
void PlannerPageTest::datePickerChoosesTheFirstDay()
{
    click("btndays7");
    auto *picker = control<QDateEdit>("PlannerDatePicker");
    QCOMPARE(picker->toolTip(), QStringLiteral("choose day to display in editor"));
    picker->setDate(QDate(2024, 9, 9));
    QCOMPARE(grid()->firstDay(), QDate(2024, 9, 9));
    QVERIFY(!box("{L}").isEmpty());
    QVERIFY(box("{B}").isEmpty());
}

// A header click on a multi-day view shows that day alone, and the picker, title and hints follow
// as if the 1 day button had been pressed.
void PlannerPageTest::headerClickZoomsIntoTheDay()
{
    // One day shown: a header click changes nothing.
    QTest::mouseClick(grid(), Qt::LeftButton, {}, grid()->headerRect(0).center());
    QCOMPARE(grid()->firstDay(), QDate(2024, 9, 2));
    QCOMPARE(page->title(), PlannerView::defaultTitle());

    click("btndays7");
    // Header 3 of the week from Monday 2 September is Thursday the 5th.
    QTest::mouseClick(grid(), Qt::LeftButton, {}, grid()->headerRect(3).center());
    QCOMPARE(grid()->firstDay(), QDate(2024, 9, 5));
    QCOMPARE(grid()->days(), 1);
    QCOMPARE(control<QDateEdit>("PlannerDatePicker")->date(), QDate(2024, 9, 5));
    QCOMPARE(page->title(), QStringLiteral(" 1 Day Selected to view"));
    QCOMPARE(control<QPushButton>("btnPlannerNext")->toolTip(),
             QStringLiteral("click to move 1 day forward"));
}

// Clicking the scale already chosen leaves the scale unchanged, and choosing 15 minutes rebuilds
// it from the same working hours.
void PlannerPageTest::scaleSwitch()
{
    QVERIFY(control<QRadioButton>("rbScale30")->isChecked());
    const TimeScale thirty = grid()->timeScale();
    QCOMPARE(thirty.displayStart, 16);
    QTest::mouseClick(control<QRadioButton>("rbScale30"), Qt::LeftButton);
    QCOMPARE(grid()->timeScale(), thirty);

    QTest::mouseClick(control<QRadioButton>("rbScale15"), Qt::LeftButton);
    QCOMPARE(page->scaleUnit(), 15);
    QCOMPARE(grid()->timeScale(), TimeScales::compute(9, 17, 15));
    // A box of one hour spans four 15-minute rows.
    QCOMPARE(box("{B}").height() + 2, 4 * grid()->rowHeight());
}

// Only events of the location held in the flags are drawn; {K} belongs to location 2.
void PlannerPageTest::showsTheCurrentLocationsEventsAsBoxes()
{
    QVERIFY(!box("{B}").isEmpty());
    QVERIFY(box("{K}").isEmpty()); // location 2
    const QRect b = box("{G}");
    const QImage shot = grid()->grab().toImage();
    // Filled in the event's colour (stored 0x00BBGGRR: lime), corners rounded.
    QCOMPARE(shot.pixelColor(b.center().x(), b.bottom() - 4), QColor(0, 255, 0));
    QVERIFY(shot.pixelColor(b.topLeft()) != QColor(0, 255, 0));
    // The header names each day.
    click("btndays5");
    // Five days from Monday: the fifth header is Friday, written as a two-digit day and the
    // month's name.
    QCOMPARE(PlannerView::headerText(grid()->firstDay().addDays(4)),
             QStringLiteral("06 September"));

    // Another location chosen: its events only.
    db->flags.setLocationKey("2");
    page->reloadItems();
    QVERIFY(!box("{K}").isEmpty());
    QVERIFY(box("{B}").isEmpty());
}

// Each row gives the event, the reply the prompt will give, the one message expected, whether the
// record goes, and whether the group window is asked instead.
void PlannerPageTest::deleteEvent_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<bool>("groupWindow");
    QTest::newRow("booked, yes") << "{B}" << int(Answer::Yes) << EventRules::deleteConfirmQuestion()
                                 << true << false;
    QTest::newRow("booked, no") << "{B}" << int(Answer::No) << EventRules::deleteConfirmQuestion()
                                << false << false;
    QTest::newRow("invoiced") << "{I}" << int(Answer::Ok)
                              << QStringLiteral("This event cannot be deleted\n"
                                                "because an invoice has been raised.\n"
                                                "If necessary, go to the Invoices section\n"
                                                "where the event can be modified.")
                              << false << false;
    // A grouped event shows no message and is not deleted here; the page only signals the group
    // window.
    QTest::newRow("grouped") << "{G}" << int(Answer::Ok) << QString() << false << true;
}

// Drives the page's Delete action on a selected event; the reply is queued before the action,
// since the confirmation is asked while it runs.
void PlannerPageTest::deleteEvent()
{
    QFETCH(QString, key);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(bool, deleted);
    QFETCH(bool, groupWindow);
    click("btndays7");
    QString groupKey;
    // The handler checks the table's current record while the signal is being delivered, as a slot
    // in the page's user would see it.
    connect(page.get(), &PlannerPage::deleteGroupRequested, this, [&](const PlannerItem &event) {
        groupKey = event.key;
        // The group window finds the event where the table stands.
        QCOMPARE(db->data->events()->field("PLANNERKEY").toString(), event.key);
    });
    selectEvent(key);
    db->prompt.answer(Answer(answer));
    control<QAction>("DeleteEvent")->trigger();

    // An empty message in the row means no prompt at all.
    QCOMPARE(db->prompt.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(db->count(key), deleted ? 0 : 1);
    QCOMPARE(box(key).isEmpty(), deleted);
    QCOMPARE(groupKey, groupWindow ? key : QString());
}

// With nothing selected the action shows an error and leaves all five records.
void PlannerPageTest::deleteWithoutSelection()
{
    control<QAction>("DeleteEvent")->trigger();
    QCOMPARE(db->prompt.messages(), QStringList{"Before trying to delete ensure\n"
                                                "the event is highlighted by\n"
                                                "left clicking on it"});
    // The first recorded message call must be of the error kind, not a question.
    QCOMPARE(db->prompt.messageCalls().value(0).request.kind, MessageKind::Error);
    QCOMPARE(db->scalar("SELECT COUNT(*) FROM plandb").toInt(), 5);
}

// Recolouring stays open to invoiced events, unlike moving, editing and deleting.
void PlannerPageTest::recolourEvenWhenInvoiced()
{
    click("btndays5");
    selectEvent("{I}");
    // Red (255, 0, 0) is stored with blue in the high byte and red in the low byte, so it reads
    // back as 0x0000FF.
    db->prompt.chooseColor(QColor(255, 0, 0));
    control<QAction>("EventColour")->trigger();
    QCOMPARE(db->scalar("SELECT COLOR FROM plandb WHERE PLANNERKEY = '{I}'").toLongLong(),
             0x0000FF);
    // Cancelling the dialog keeps the colour.
    control<QAction>("EventColour")->trigger();
    QCOMPARE(db->scalar("SELECT COLOR FROM plandb WHERE PLANNERKEY = '{I}'").toLongLong(),
             0x0000FF);
    QVERIFY(db->prompt.messages().isEmpty());
}

// A drag one column right and two rows down moves the event a day and an hour, keeping its
// one-hour length and its location.
void PlannerPageTest::dragMovesABookedEventKeepingItsLength()
{
    click("btndays7");
    const QRect b = box("{B}");
    const QPoint from = b.center();
    // Column 1 is Tuesday; two 30-minute rows are one hour, so 10:00 on Monday becomes 11:00 on
    // Tuesday.
    const QPoint to(grid()->headerRect(1).center().x(), from.y() + 2 * grid()->rowHeight());
    QTest::mousePress(grid(), Qt::LeftButton, {}, from);
    QTest::mouseMove(grid(), to);
    QTest::mouseRelease(grid(), Qt::LeftButton, {}, to);
    QCOMPARE(db->startOf("{B}"), QStringLiteral("2024-09-03 11:00:00"));
    QCOMPARE(db->endOf("{B}"), QStringLiteral("2024-09-03 12:00:00"));
    QCOMPARE(db->scalar("SELECT LOCATIONKEY FROM plandb WHERE PLANNERKEY = '{B}'").toInt(), 1);
    QVERIFY(db->prompt.messages().isEmpty());
}

// Ctrl with the arrows moves the selected event: Down by one 30-minute row, Right by one day, the
// length kept each time.
void PlannerPageTest::keyboardMoves()
{
    click("btndays7");
    selectEvent("{B}");
    QTest::keyClick(grid(), Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(db->startOf("{B}"), QStringLiteral("2024-09-02 10:30:00"));
    QTest::keyClick(grid(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(db->startOf("{B}"), QStringLiteral("2024-09-03 10:30:00"));
    QCOMPARE(db->endOf("{B}"), QStringLiteral("2024-09-03 11:30:00"));
}

// Both a drag and Ctrl+Up are tried on the invoiced event; its start must stay at 09:00.
void PlannerPageTest::invoicedEventsDoNotMove()
{
    click("btndays7");
    const QRect b = box("{I}");
    const QPoint to(grid()->headerRect(2).center().x(), b.center().y() + grid()->rowHeight());
    QTest::mousePress(grid(), Qt::LeftButton, {}, b.center());
    QTest::mouseMove(grid(), to);
    QTest::mouseRelease(grid(), Qt::LeftButton, {}, to);
    QTest::keyClick(grid(), Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(db->startOf("{I}"), QStringLiteral("2024-09-03 09:00:00"));
    QVERIFY(db->prompt.messages().isEmpty()); // refused without a word
}

// Pressing one pixel inside the box's bottom edge grabs it for resizing; the drag is refused with
// a message and the end time stays.
void PlannerPageTest::resizeIsRefused()
{
    const QRect b = box("{B}");
    const QPoint edge(b.center().x(), b.bottom() - 1);
    QTest::mousePress(grid(), Qt::LeftButton, {}, edge);
    QTest::mouseMove(grid(), edge + QPoint(0, 40));
    QTest::mouseRelease(grid(), Qt::LeftButton, {}, edge + QPoint(0, 40));
    QCOMPARE(db->prompt.messages(), QStringList{"To change the size (time and length) of the\n"
                                                "event, please use the edit method by left\n"
                                                "clicking on the event in the planner."});
    QCOMPARE(db->endOf("{B}"), QStringLiteral("2024-09-02 11:00:00"));
}

// Double-clicking an invoiced event refuses with a message and emits nothing; on a booked event it
// asks for the editor.
void PlannerPageTest::doubleClick()
{
    click("btndays7");
    QString edited;
    connect(page.get(), &PlannerPage::editEventRequested, this, [&](const PlannerItem &event) {
        edited = event.key;
        // The table must stand on the event when the editor is asked for.
        QCOMPARE(db->data->events()->field("PLANNERKEY").toString(), event.key);
    });
    QTest::mouseDClick(grid(), Qt::LeftButton, {}, box("{I}").center());
    QCOMPARE(db->prompt.messages(), QStringList{"This event cannot be edited\n"
                                                "because an invoice has been raised."});
    QVERIFY(edited.isEmpty());

    QTest::mouseDClick(grid(), Qt::LeftButton, {}, box("{B}").center());
    QCOMPARE(edited, QStringLiteral("{B}"));
    // Still one message: the second double-click added none.
    QCOMPARE(db->prompt.messages().size(), 1);
}

// Insert on a free slot range signals its day, start and end; a range that touches an event is
// refused without a signal.
void PlannerPageTest::insertFromFreeSlots()
{
    QList<QVariantList> calls;
    connect(page.get(), &PlannerPage::insertFromGridRequested, this,
            [&](const QDate &d, const QTime &s, const QTime &e) {
                calls.append({d, s, e});
            });
    // 08:00 is the first shown slot; 13:00 is slot 10. Shift+Down takes 13:30 too.
    QTest::mouseClick(grid(), Qt::LeftButton, {}, grid()->slotRect(0, 10).center());
    QTest::keyClick(grid(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid(), Qt::Key_Insert);
    QCOMPARE(calls.size(), 1);
    // Slot 10 is 13:00, and one Shift+Down takes the 13:30 slot too, so the range ends at 14:00.
    QCOMPARE(calls[0], (QVariantList{QDate(2024, 9, 2), QTime(13, 0), QTime(14, 0)}));
    // The column of the selected slots is Monday, the only day shown.
    QCOMPARE(page->selectedColumnDate(), QDate(2024, 9, 2));

    // 09:30 to 10:30 runs into the 10:00 event: no insertion.
    QTest::mouseClick(grid(), Qt::LeftButton, {}, grid()->slotRect(0, 3).center());
    QTest::keyClick(grid(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid(), Qt::Key_Insert);
    // Still one call: the 09:30 to 10:30 range was refused.
    QCOMPARE(calls.size(), 1);
}

// Up and Down step through the 30-minute slots and stop once on each event; the day is Monday
// alone, with {B} from 10:00 to 11:00.
void PlannerPageTest::arrowsWalkThroughTheSlotsAndEventsOfADay()
{
    QList<QVariantList> inserts;
    connect(page.get(), &PlannerPage::insertFromGridRequested, this,
            [&](const QDate &d, const QTime &s, const QTime &e) {
                inserts.append({d, s, e});
            });
    // The grid takes the focus with no selection made.
    grid()->setFocus();
    // Nothing chosen yet: the keyboard stands on the start of the working day
    // and the first key goes on from there.
    press(Qt::Key_Down);
    QCOMPARE(selection(), QStringLiteral("09:30-10:00"));
    press(Qt::Key_Up);
    QCOMPARE(selection(), QStringLiteral("09:00-09:30"));
    press(Qt::Key_Down);
    QCOMPARE(selection(), QStringLiteral("09:30-10:00"));
    // The 10:00 to 11:00 event is the next stop, and the table stands on it.
    press(Qt::Key_Down);
    // An event covering the next slot is selected whole instead of its slots, and the slot
    // selection is cleared.
    QCOMPARE(selection(), QStringLiteral("{B}"));
    QCOMPARE(db->data->events()->field("PLANNERKEY").toString(), QStringLiteral("{B}"));
    QVERIFY(!grid()->hasSlotSelection());
    press(Qt::Key_Down);
    QCOMPARE(selection(), QStringLiteral("11:00-11:30"));
    press(Qt::Key_Up);
    QCOMPARE(selection(), QStringLiteral("{B}"));
    press(Qt::Key_Up);
    QCOMPARE(selection(), QStringLiteral("09:30-10:00"));

    // Shift stretches the slots, over the event too; Insert refuses that.
    press(Qt::Key_Down, Qt::ShiftModifier);
    press(Qt::Key_Down, Qt::ShiftModifier);
    // Two Shift+Down from 09:30 take 10:00 and 10:30, over {B}, ending at 11:00.
    QCOMPARE(selection(), QStringLiteral("09:30-11:00"));
    press(Qt::Key_Insert);
    QVERIFY(inserts.isEmpty());
    // From a stretch over the event, Down goes on after it.
    press(Qt::Key_Down);
    QCOMPARE(selection(), QStringLiteral("11:00-11:30"));
    press(Qt::Key_Down, Qt::ShiftModifier);
    press(Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(selection(), QStringLiteral("11:00-12:30"));
    // Shift+Up shortens the 11:00 to 12:30 stretch to 12:00, which is free and is inserted.
    press(Qt::Key_Up, Qt::ShiftModifier);
    press(Qt::Key_Insert);
    QCOMPARE(inserts, (QList<QVariantList>{{QDate(2024, 9, 2), QTime(11, 0), QTime(12, 0)}}));

    // The ends of the day hold the keyboard.
    for (int i = 0; i < 30; ++i)
        press(Qt::Key_Down);
    QCOMPARE(selection(), QStringLiteral("17:30-18:00"));
    // Forty presses up pass the first slot and stop at 08:00 to 08:30.
    for (int i = 0; i < 40; ++i)
        press(Qt::Key_Up);
    QCOMPARE(selection(), QStringLiteral("08:00-08:30"));
}

// Left and Right keep the time and change the day; an event covering that time on the new day is
// selected instead.
void PlannerPageTest::arrowsCrossTheDays()
{
    click("btndays7");
    grid()->setFocus();
    // From the start of Monday's working day: Tuesday's 09:00 to 10:30 event
    // covers 09:00.
    press(Qt::Key_Right);
    QCOMPARE(selection(), QStringLiteral("{I}"));
    // Wednesday 4 September has nothing at 09:00, so the slot is selected.
    press(Qt::Key_Right);
    QCOMPARE(selection(), QStringLiteral("09:00-09:30"));
    QCOMPARE(page->selectedColumnDate(), QDate(2024, 9, 4));
    // Two Left presses go back through {I} on Tuesday to Monday's 09:00 slot.
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    QCOMPARE(selection(), QStringLiteral("09:00-09:30"));
    QCOMPARE(page->selectedColumnDate(), QDate(2024, 9, 2));
    press(Qt::Key_Left); // the first shown day holds it
    QCOMPARE(page->selectedColumnDate(), QDate(2024, 9, 2));
    // Across from an event, the keyboard arrives at the event's start.
    selectEvent("{G}");
    press(Qt::Key_Right);
    QCOMPARE(selection(), QStringLiteral("14:00-14:30"));
    QCOMPARE(page->selectedColumnDate(), QDate(2024, 9, 3));
    press(Qt::Key_Left);
    QCOMPARE(selection(), QStringLiteral("{G}"));
}

// Each row gives what is selected, the key pressed, the reply queued, the one message expected,
// which event the editor and the group window get, and whether the record goes.
void PlannerPageTest::keysActOnTheSelectedEvent_data()
{
    QTest::addColumn<QString>("event"); // empty: a free slot is selected
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QString>("groupDeletion");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("Return opens the editor") << "{B}" << int(Qt::Key_Return) << int(Answer::Ok)
                                             << QString() << "{B}" << QString() << false;
    QTest::newRow("Enter as well") << "{G}" << int(Qt::Key_Enter) << int(Answer::Ok) << QString()
                                   << "{G}" << QString() << false;
    QTest::newRow("Return on an invoiced event")
        << "{I}" << int(Qt::Key_Return) << int(Answer::Ok)
        << "This event cannot be edited\nbecause an invoice has been raised." << QString()
        << QString() << false;
    QTest::newRow("Return on slots does nothing")
        << QString() << int(Qt::Key_Return) << int(Answer::Ok) << QString() << QString()
        << QString() << false;
    QTest::newRow("Delete asks, yes")
        << "{B}" << int(Qt::Key_Delete) << int(Answer::Yes) << EventRules::deleteConfirmQuestion()
        << QString() << QString() << true;
    QTest::newRow("Delete asks, no")
        << "{B}" << int(Qt::Key_Delete) << int(Answer::No) << EventRules::deleteConfirmQuestion()
        << QString() << QString() << false;
    QTest::newRow("Delete on a grouped event") << "{G}" << int(Qt::Key_Delete) << int(Answer::Ok)
                                               << QString() << QString() << "{G}" << false;
    QTest::newRow("Delete on an invoiced event")
        << "{I}" << int(Qt::Key_Delete) << int(Answer::Ok)
        << "This event cannot be deleted\nbecause an invoice has been raised.\nIf necessary, "
           "go to the Invoices section\nwhere the event can be modified."
        << QString() << QString() << false;
    QTest::newRow("Delete on slots") << QString() << int(Qt::Key_Delete) << int(Answer::Ok)
                                     << "Before trying to delete ensure\nthe event is highlighted "
                                        "by\nleft clicking on it"
                                     << QString() << QString() << false;
}

// Return, Enter and Delete act on the grid's selection as the double-click and the Delete action
// do.
void PlannerPageTest::keysActOnTheSelectedEvent()
{
    QFETCH(QString, event);
    QFETCH(int, key);
    QFETCH(int, answer);
    QFETCH(QString, message);
    click("btndays7");
    QString edited, groupDeletion;
    connect(page.get(), &PlannerPage::editEventRequested, this, [&](const PlannerItem &e) {
        edited = e.key;
        QCOMPARE(db->data->events()->field("PLANNERKEY").toString(), e.key);
    });
    connect(page.get(), &PlannerPage::deleteGroupRequested, this,
            [&](const PlannerItem &e) { groupDeletion = e.key; });
    // With no event named, slot 10 (13:00, free) on Monday is clicked instead.
    if (event.isEmpty())
        QTest::mouseClick(grid(), Qt::LeftButton, {}, grid()->slotRect(0, 10).center());
    else
        selectEvent(event);
    db->prompt.answer(Answer(answer));
    press(Qt::Key(key));

    QCOMPARE(db->prompt.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    // QTEST compares with the row's column of that name, so these two need no QFETCH.
    QTEST(edited, "edited");
    QTEST(groupDeletion, "groupDeletion");
    QFETCH(bool, deleted);
    if (!event.isEmpty())
        QCOMPARE(db->count(event), deleted ? 0 : 1);
    // The table starts with five records; one deletion leaves four.
    QCOMPARE(db->scalar("SELECT COUNT(*) FROM plandb").toInt(), deleted ? 4 : 5);
}

// Each row gives a key and modifiers; a key of 0 sends the context-menu event directly.
void PlannerPageTest::menuKeyOpensThePopupOverTheSelectedEvent_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    // What a desktop sends for the menu key: a menu event at the grid's centre.
    QTest::newRow("keyboard menu event") << 0 << 0;
}

// The menu key opens the popup over the selected event, at a point inside its box, and never over
// free slots.
void PlannerPageTest::menuKeyOpensThePopupOverTheSelectedEvent()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    auto *menu = control<QMenu>("PlannerPopup");
    QList<QPoint> opened;
    connect(grid(), &PlannerWidget::itemContextMenu, this,
            [&](const QString &, const QPoint &at) { opened.append(at); });
    // Key 0 sends a keyboard-reason context-menu event at the grid's centre, so the page must
    // place the menu by the selection, not by the event's position.
    auto menuKey = [&] {
        if (key) {
            press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        } else {
            const QPoint centre = grid()->rect().center();
            QContextMenuEvent e(QContextMenuEvent::Keyboard, centre, grid()->mapToGlobal(centre));
            QApplication::sendEvent(grid(), &e);
        }
    };

    // On free slots the menu stays shut, as a right-click there leaves it.
    grid()->setFocus();
    // From the start of the working day, one Down selects the free 09:30 slot.
    press(Qt::Key_Down);
    QCOMPARE(selection(), QStringLiteral("09:30-10:00"));
    menuKey();
    QVERIFY(opened.isEmpty());
    QVERIFY(!menu->isVisible());

    press(Qt::Key_Down);
    QCOMPARE(selection(), QStringLiteral("{B}"));
    menuKey();
    QCOMPARE(opened.size(), 1);
    // The signal gives a global point; mapped back it must lie inside {B}'s box, or the message
    // shows where it was.
    QVERIFY2(box("{B}").contains(grid()->mapFromGlobal(opened[0])),
             qPrintable(QStringLiteral("menu at %1,%2").arg(opened[0].x()).arg(opened[0].y())));
    QVERIFY(menu->isVisible());
    // Its entries act on that event.
    db->prompt.answer(Answer::No);
    control<QAction>("DeleteEvent")->trigger();
    menu->close();
    QCOMPARE(db->prompt.messages(), QStringList{EventRules::deleteConfirmQuestion()});
}

// Insert signals with no arguments, and Print signals a range of dates.
void PlannerPageTest::insertAndPrintButtons()
{
    QCOMPARE(control<QPushButton>("btnInsert")->toolTip(), QStringLiteral("Insert Appointment"));
    QCOMPARE(control<QPushButton>("btnPrint")->toolTip(), QStringLiteral("print out appointments"));
    int inserts = 0;
    QDate from, to;
    connect(page.get(), &PlannerPage::insertRequested, this, [&] { ++inserts; });
    connect(page.get(), &PlannerPage::printRequested, this, [&](const QDate &a, const QDate &b) {
        from = a;
        to = b;
    });
    click("btnInsert");
    click("btnPrint");
    QCOMPARE(inserts, 1);
    QCOMPARE(from, QDate(2024, 9, 2));
    // With one day shown, Print still gives the seven days from Monday 2 to Sunday 8 September.
    QCOMPARE(to, QDate(2024, 9, 8));
}

// Two thousand events in one slot, an end before its start, one past midnight and an unknown
// colour must all be laid out and drawn.
void PlannerPageTest::crowdedDayAndOddRecordsAreDrawn()
{
    for (int i = 0; i < 2000; ++i)
        db->addEvent(1, QStringLiteral("{X%1}").arg(i), "2024-09-04 09:00", "2024-09-04 10:00");
    // End before start, over midnight, a colour value no scheme knows.
    db->addEvent(1, "{R}", "2024-09-05 12:00", "2024-09-05 11:00");
    db->addEvent(1, "{M}", "2024-09-05 16:00", "2024-09-06 02:00");
    db->addEvent(1, "{U}", "2024-09-05 09:00", "2024-09-05 10:00", 0x7F00FF00);
    click("btndays7");
    // Column 2 of the week is Wednesday 4 September; the events past the lane limit are counted as
    // hidden, not drawn.
    QCOMPARE(grid()->hiddenCount(2), 2000 - DayLayout::MaxLanes);
    for (const char *key : {"{R}", "{M}", "{U}"})
        QVERIFY2(!box(key).isEmpty(), key);
    const QImage shot = grid()->grab().toImage();
    const QRect u = box("{U}");
    // The colour with its high byte set is drawn as white.
    QCOMPARE(shot.pixelColor(u.center().x(), u.bottom() - 4), QColor(Qt::white));
}

// Each row gives the day shown, the end of the working hours, what is chosen before tabbing in, a
// key, and the accessible name of the place before and after the key.
void PlannerPageTest::focusShowsAndTellsTheKeyboardPlace_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("endHour");    // working hours 09:00 to this hour
    QTest::addColumn<QString>("chosen"); // an event key, a slot ("slot 11") or nothing
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    const QDate monday(2024, 9, 2);
    const QString boxText = QStringLiteral("YOGA at HALL, for ACME, BRING MATS");
    QTest::newRow("nothing chosen: start of the working day")
        << monday << 17 << QString() << int(Qt::Key_Down) << 0
        << "Monday 2 September 2024, 09:00 to 09:30, free"
        << "Monday 2 September 2024, 09:30 to 10:00, free";
    QTest::newRow("nothing chosen: the event at the start")
        << QDate(2024, 9, 3) << 17 << QString() << int(Qt::Key_Down) << 0
        << "Tuesday 3 September 2024, 09:00 to 10:30, " + boxText
        << "Tuesday 3 September 2024, 10:30 to 11:00, free";
    // With working hours ending at 0 the keyboard starts at 00:00, and Right on a single day stays
    // on the same slot.
    QTest::newRow("nothing chosen, no working hours: the first slot")
        << monday << 0 << QString() << int(Qt::Key_Right) << 0
        << "Monday 2 September 2024, 00:00 to 00:30, free"
        << "Monday 2 September 2024, 00:00 to 00:30, free";
    QTest::newRow("selected event") << monday << 17 << "{B}" << int(Qt::Key_Down) << 0
                                    << "Monday 2 September 2024, 10:00 to 11:00, " + boxText
                                    << "Monday 2 September 2024, 11:00 to 11:30, free";
    // Slot 11 is 13:30; Shift+Down stretches to 14:30 over {G}'s 14:00 start, so the place is
    // named occupied.
    QTest::newRow("slots stretched over an event")
        << monday << 17 << "slot 11" << int(Qt::Key_Down) << int(Qt::ShiftModifier)
        << "Monday 2 September 2024, 13:30 to 14:00, free"
        << "Monday 2 September 2024, 13:30 to 14:30, occupied";
}

// Tabbing into the grid shows a focus frame and tells assistive tools the keyboard place, without
// changing the selection.
void PlannerPageTest::focusShowsAndTellsTheKeyboardPlace()
{
    QFETCH(QDate, day);
    QFETCH(int, endHour);
    QFETCH(QString, chosen);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, before);
    QFETCH(QString, after);
    // A fixed English and UK locale makes the weekday and month names match the expected text.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));

    page->setWorkingHours(9, endHour);
    page->showDay(day);
    if (chosen.startsWith("slot "))
        QTest::mouseClick(grid(), Qt::LeftButton, {},
                          grid()->slotRect(0, chosen.mid(5).toInt()).center());
    else if (!chosen.isEmpty())
        selectEvent(chosen);
    // Another control holds the focus, so the grid receives it afresh on tabbing in.
    control<QPushButton>("btndays1")->setFocus();
    const QString selectedBefore = selection();

    tabIntoGrid();
    // Taking the focus chooses nothing: the page's selection stays as it was.
    QCOMPARE(selection(), selectedBefore);

    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(grid());
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Planner"));
    // The focused child is the keyboard place; it is a list item, marked focused, and found again
    // through its parent by index.
    QAccessibleInterface *place = iface->focusChild();
    QVERIFY(place);
    QCOMPARE(place->text(QAccessible::Name), before);
    QCOMPARE(place->role(), QAccessible::ListItem);
    QVERIFY(place->state().focused);
    QCOMPARE(iface->child(iface->indexOfChild(place)), place);
    QCOMPARE(place->parent(), iface);

    // The frame stands out from the slot or box under it.
    const QRect at = grid()->focusRect();
    // The accessible rectangle is the focus rectangle in global coordinates.
    QCOMPARE(place->rect(), QRect(grid()->mapToGlobal(at.topLeft()), at.size()));
    const QImage shown = grid()->grab().toImage();
    // One pixel 3 inside the left edge lies on the frame; one 6 from the right and 5 from the
    // bottom lies on what is under it.
    const QColor frame = shown.pixelColor(at.left() + 3, at.center().y());
    const QColor under = shown.pixelColor(at.right() - 6, at.bottom() - 5);
    // The frame must contrast at least 3 to 1 with that pixel.
    QVERIFY2(Contrast::ratio(frame, under) >= 3.0,
             qPrintable(QStringLiteral("%1 on %2").arg(frame.name(), under.name())));

    // A key moves the place; the same focused child now names the new one.
    QTest::keyClick(grid(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The same accessible object is kept as the place moves; only its name changes.
    QCOMPARE(iface->focusChild(), place);
    QCOMPARE(place->text(QAccessible::Name), after);
}

// The grid's picture differs only while it has the focus, and tabbing in selects nothing.
void PlannerPageTest::focusFrameOnlyWithTheFocus()
{
    auto *other = control<QPushButton>("btndays1");
    page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
    other->setFocus();
    const QImage unfocused = grid()->grab().toImage();
    tabIntoGrid();
    QVERIFY(grid()->grab().toImage() != unfocused);
    QCOMPARE(selection(), QString());
    other->setFocus();
    // Losing the focus restores exactly the unfocused picture.
    QCOMPARE(grid()->grab().toImage(), unfocused);
    // A click takes the focus and selects; the frame then marks the selection.
    QTest::mouseClick(grid(), Qt::LeftButton, {}, grid()->slotRect(0, 10).center());
    QVERIFY(grid()->hasFocus());
    // After a click the frame lies on the clicked slot.
    QCOMPARE(grid()->focusRect(), grid()->slotRect(0, 10));
}

// Tabbing in scrolls the grid so that the focus rectangle lies in the scroll area's viewport.
void PlannerPageTest::tabbingInScrollsToThePlace()
{
    // A short window: scrolled to the evening, 09:00 lies above the visible part.
    page->resize(900, 300);
    auto *scroll = control<QScrollArea>("PlannerScroll");
    const auto visible = [&] {
        const QRect place = grid()->focusRect();
        // The viewport's origin mapped into the grid gives the part of the grid now visible.
        const QRect shown(grid()->mapFrom(scroll->viewport(), QPoint(0, 0)),
                          scroll->viewport()->size());
        return shown.contains(place);
    };
    // Events are processed so the resize reaches the scroll area before its range is read.
    QApplication::processEvents();
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QVERIFY(!visible());
    tabIntoGrid();
    QVERIFY(visible());
}

// Each row gives the day, the key, the selection expected afterwards, the insert signals and the
// message.
void PlannerPageTest::actionKeysTakeTheFocusPlace_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QList<QVariantList>>("inserts");
    QTest::addColumn<QString>("message");

    QTest::newRow("Insert on the first working slot")
        << QDate(2024, 9, 2) << int(Qt::Key_Insert) << "09:00-09:30"
        << QList<QVariantList>{{QDate(2024, 9, 2), QTime(9, 0), QTime(9, 30)}} << QString();
    QTest::newRow("Return on the event there")
        << QDate(2024, 9, 3) << int(Qt::Key_Return) << "{I}" << QList<QVariantList>{}
        << "This event cannot be edited\nbecause an invoice has been raised.";
}

// With no selection, an action key first takes the keyboard place as the selection: Insert inserts
// Monday's 09:00 slot, Return on Tuesday refuses the invoiced {I}.
void PlannerPageTest::actionKeysTakeTheFocusPlace()
{
    QFETCH(QDate, day);
    QFETCH(int, key);
    QList<QVariantList> inserts;
    connect(page.get(), &PlannerPage::insertFromGridRequested, this,
            [&](const QDate &d, const QTime &s, const QTime &e) {
                inserts.append({d, s, e});
            });
    page->showDay(day);
    tabIntoGrid();
    QCOMPARE(selection(), QString());
    press(Qt::Key(key));
    QTEST(selection(), "selected");
    QTEST(inserts, "inserts");
    QFETCH(QString, message);
    QCOMPARE(db->prompt.messages(), message.isEmpty() ? QStringList() : QStringList{message});
}

QTEST_MAIN(PlannerPageTest)
#include "tst_plannerpage.moc"
