// The booking rules and the staging table without a screen: time boxes,
// charges, counted faults, the date list, staging batches, SAVE EVENTS
// writing all or nothing, linking, unlinking and group deletion on a real
// quillory.db.
#include "appointments/booking/bookingrules.h"
#include "appointments/booking/eventedits.h"
#include "appointments/booking/stagedevents.h"
#include "appointments/planner/daysource.h"
#include "bookingdata.h"
#include "data/namedquery.h"

using namespace BookingRules;

namespace {
// Builds a staged event for one customer at 09:00 to 10:00, so tests can fill the staging table
// without going through Staging::plan.
StagedEvent staged(const QDate &date, const QString &barcode)
{
    StagedEvent e;
    e.date = date;
    e.customerName = "A";
    e.customerKey = 1;
    e.barcode = barcode;
    e.start = QTime(9, 0);
    e.end = QTime(10, 0);
    return e;
}
} // namespace

class BookingLogicTest : public QObject
{
    Q_OBJECT

private slots:
    // The date texts checked later, such as "02/09/2024", follow this UK locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    void timeBoxes_data();
    void timeBoxes();
    void charges_data();
    void charges();
    void countedFaults_data();
    void countedFaults();
    void questionsCountTheWaitingEvents();
    void dateListStopsAt52();

    void stagingPlans_data();
    void stagingPlans();
    void separateInvoicesAvoidTakenCodes();
    void saveEventsWritesEveryFieldAndEmptiesStaging();
    void saveEventsIsAllOrNothing();
    void savedEditIsWrittenByKey();
    void linkAndUnlink();
    void linkWithAMissingEventChangesNothing();
    void linkCandidates();
    void groupDeletion();
};

// NotATime rows have parts that are not plain digits, such as blanks, letters or a sign; Invalid
// rows are digits in the wrong shape or out of range, such as hour 24, minute 60, one-digit parts
// or a dot.
void BookingLogicTest::timeBoxes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("check");
    QTest::newRow("morning") << "09:30" << int(TimeCheck::Valid);
    QTest::newRow("last minute") << "23:59" << int(TimeCheck::Valid);
    QTest::newRow("hour 24") << "24:00" << int(TimeCheck::Invalid);
    QTest::newRow("minute 60") << "12:60" << int(TimeCheck::Invalid);
    QTest::newRow("short") << "9:5" << int(TimeCheck::Invalid);
    QTest::newRow("no colon") << "12.30" << int(TimeCheck::Invalid);
    QTest::newRow("blank mask") << "  :  " << int(TimeCheck::NotATime);
    QTest::newRow("letters") << "ab:cd" << int(TimeCheck::NotATime);
    QTest::newRow("signed hour") << "-1:30" << int(TimeCheck::NotATime);
}

void BookingLogicTest::timeBoxes()
{
    QFETCH(QString, text);
    QFETCH(int, check);
    QCOMPARE(int(checkTime(text)), check);
    // readTime gives a value exactly for the texts that checkTime calls Valid.
    QCOMPARE(readTime(text).has_value(), check == int(TimeCheck::Valid));
    // The second argument picks the start or end wording; NotATime uses the same text for both.
    const QString startMessage = timeMessage(TimeCheck(check), true);
    const QString endMessage = timeMessage(TimeCheck(check), false);
    switch (TimeCheck(check)) {
    case TimeCheck::Valid:
        QVERIFY(startMessage.isEmpty());
        break;
    case TimeCheck::NotATime:
        QCOMPARE(startMessage, "The entry is not a valid time.");
        QCOMPARE(endMessage, "The entry is not a valid time.");
        break;
    case TimeCheck::Invalid:
        QCOMPARE(startMessage,
                 "The start time entry is invalid.\nPlease correct with a valid entry.");
        QCOMPARE(endMessage, "The end time entry is invalid.\nPlease correct with a valid entry.");
        break;
    }
}

void BookingLogicTest::charges_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("perHour");
    QTest::addColumn<qint64>("cost");
    QTest::addColumn<int>("length");
    // Per hour charges each started hour: 90 minutes is two hours, 2 × 250000 = 500000, and 45
    // minutes is one hour, 250000; per session charges 250000 whatever the length.
    QTest::newRow("1h30 per hour") << "09:00"
                                   << "10:30" << true << qint64(500000) << 90;
    QTest::newRow("2h per hour") << "09:00"
                                 << "11:00" << true << qint64(500000) << 120;
    QTest::newRow("45min per hour") << "09:00"
                                    << "09:45" << true << qint64(250000) << 45;
    QTest::newRow("1h30 per session") << "09:00"
                                      << "10:30" << false << qint64(250000) << 90;
}

void BookingLogicTest::charges()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(bool, perHour);
    QFETCH(qint64, cost);
    QFETCH(int, length);
    // A base of 250000 counts is 25.00, so every count here is in ten-thousandths.
    const Charge c = charge(*readTime(start), *readTime(end), Money::fromCount(250000), perHour);
    QCOMPARE(c.cost.count(), cost);
    QCOMPARE(c.sessionLength, length);
    QCOMPARE(c.perHour, perHour);
}

void BookingLogicTest::countedFaults_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("venue");
    QTest::addColumn<bool>("customer");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("end");
    // With no date list counted the single heading is used, and a count of 0 counts the empty list
    // as a fault under the multiple heading.
    QTest::addColumn<int>("dates"); // -1: not counted
    QTest::addColumn<QString>("message");
    const QString one = "UNABLE TO SAVE EVENT DETAILS\nThere is 1 error";
    QTest::newRow("complete") << "YOGA"
                              << "HALL" << true << "25"
                              << "10:30" << -1 << QString();
    QTest::newRow("end equals start") << "YOGA"
                                      << "HALL" << true << "25"
                                      << "09:00" << -1 << one;
    // A title of one space counts as missing, so the blank title, empty venue and absent customer
    // make three faults and the plural wording.
    QTest::newRow("title venue customer")
        << " "
        << "" << false << "25"
        << "10:30" << -1 << "UNABLE TO SAVE EVENT DETAILS\nThere are 3 errors";
    QTest::newRow("cost with letters") << "YOGA"
                                       << "HALL" << true << "25a"
                                       << "10:30" << -1 << one;
    QTest::newRow("cost with comma") << "YOGA"
                                     << "HALL" << true << "1,000"
                                     << "10:30" << -1 << one;
    // Costs with letters, a comma or a minus sign each count as one fault, while "25.50" in the
    // next row is accepted.
    QTest::newRow("negative cost") << "YOGA"
                                   << "HALL" << true << "-5"
                                   << "10:30" << -1 << one;
    QTest::newRow("empty date list")
        << "YOGA"
        << "HALL" << true << "25.50"
        << "10:30" << 0 << "UNABLE TO ADD EVENT DETAILS\nThere is 1 error";
}

void BookingLogicTest::countedFaults()
{
    QFETCH(QString, title);
    QFETCH(QString, venue);
    QFETCH(bool, customer);
    QFETCH(QString, cost);
    QFETCH(QString, end);
    QFETCH(int, dates);
    QFETCH(QString, message);
    EntryInput in;
    in.title = title;
    in.venue = venue;
    in.customerChosen = customer;
    in.cost = cost;
    in.expenses = "0";
    in.start = "09:00";
    in.end = end;
    // A negative dates value means no list was counted, passed as nullopt.
    const int faults = countFaults(in, dates < 0 ? std::nullopt : std::optional<int>(dates));
    if (message.isEmpty()) {
        QCOMPARE(faults, 0);
        return;
    }
    QCOMPARE(faultMessage(dates < 0 ? SingleHeading : MultipleHeading, faults), message);
}

void BookingLogicTest::questionsCountTheWaitingEvents()
{
    // The question names the count and adds an s for more than one event.
    QCOMPARE(saveQuestion(1), "Are you sure you wish to add the\n1 new event to the Planner?");
    QCOMPARE(saveQuestion(2), "Are you sure you wish to add the\n2 new events to the Planner?");
    QCOMPARE(cancelQuestion(3), "3 new appointment(s) are waiting to be \n"
                                "added (NOTE: new event entries will be deleted)\n\n"
                                "Are you sure you wish to cancel?");
}

void BookingLogicTest::dateListStopsAt52()
{
    DateList list;
    const QDate first(2024, 9, 2);
    // Fifty-two weekly dates fill the list; add reports false once it is full and leaves the count
    // at 52.
    for (int i = 0; i < 52; ++i)
        QVERIFY(list.add(first.addDays(7 * i)));
    QVERIFY(list.isFull());
    QVERIFY(!list.add(first));
    QCOMPARE(list.count(), 52);
    QVERIFY(list.removeAt(0));
    // A removal frees one slot, and the new date goes at the end even though it repeats and comes
    // before the others.
    QVERIFY(list.add(first)); // duplicates and any order are kept
    QCOMPARE(list.all().last(), first);
    QCOMPARE(list.texts().last(), "02/09/2024");
}

void BookingLogicTest::stagingPlans_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("barcodes");
    QTest::addColumn<bool>("group");
    QTest::addColumn<QStringList>("notes");
    const QStringList dates{"a", "b", "c"};
    // Same invoice gives every date the given code, sets the group flag and numbers each note as
    // Session i of n before the remembered note.
    QTest::newRow("same invoice") << int(BookingKind::SameInvoice) << QStringList(3, "55555555")
                                  << true
                                  << QStringList{"Session 1 of 3 MATS", "Session 2 of 3 MATS",
                                                 "Session 3 of 3 MATS"};
    // Separate invoices take a new code per date from newBarcode, 10000000 upwards on an empty
    // store, and leave notes unnumbered.
    QTest::newRow("separate invoices")
        << int(BookingKind::SeparateInvoices) << QStringList{"10000000", "20000000", "30000000"}
        << false << QStringList(3, "MATS");
    QTest::newRow("non-invoice") << int(BookingKind::NonInvoice) << QStringList(3, "xxxxxxxx")
                                 << false << QStringList(3, "MATS");
}

void BookingLogicTest::stagingPlans()
{
    QFETCH(int, kind);
    QFETCH(QStringList, barcodes);
    QFETCH(bool, group);
    QFETCH(QStringList, notes);
    BookingData db;
    StagingStore store(db.data.get());
    // The last flag is stored as AMOUNTflag and chooses per-hour charging: 09:00 to 10:30 at 25
    // costs 500000 here and 250000 in the save test, where it is false.
    EntryInput in{"YOGA",  "HALL", "MATS", "25", "1.5",       "09:00",
                  "10:30", true,   "ACME", 7,    Colors::Red, true};
    const QList<QDate> dates{QDate(2024, 9, 9), QDate(2024, 9, 2), QDate(2024, 9, 9)};
    // The callback hands code allocation to the store, which skips the codes already taken in this
    // batch.
    const StagingPlan plan =
        Staging::plan(BookingKind(kind), in, dates, 3, 0, "55555555", QString(),
                      [&](const QStringList &taken) { return store.newBarcode(taken); });
    QVERIFY(store.stage(plan.events));
    QCOMPARE(plan.rememberedNote, "MATS");
    QCOMPARE(plan.lastNote, notes.last());
    // plan.barcode reports the last code used, so separate invoices give the third date's code.
    QCOMPARE(plan.barcode, kind == int(BookingKind::SeparateInvoices) ? "30000000" : "55555555");

    const bool nonInvoice = kind == int(BookingKind::NonInvoice);
    QCOMPARE(db.db.count("tempdb"), 3);
    QSqlQuery q(db.db.sideDatabase());
    // Rows are read in rowid order, which is the order they were staged: the dates keep their
    // input order and the repeated date stays.
    QVERIFY(q.exec("SELECT EVENTdate, INVOICEbarcode, GroupEventFlag, NOTESextra, NOTES, "
                   "CUSTOMERname, CUSTOMERunique, COSTperSESSION, AMOUNTflag, EXPENSES, COLOR "
                   "FROM tempdb ORDER BY rowid"));
    for (int i = 0; i < 3; ++i) {
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDate(), dates[i]);
        QCOMPARE(q.value(1).toString(), barcodes[i]);
        QCOMPARE(q.value(2).toBool(), group);
        QCOMPARE(q.value(3).toString(), notes[i]);
        QCOMPARE(q.value(4).toString(),
                 nonInvoice ? "YOGA at HALL\r" + notes[i] : "YOGA at HALL\rfor ACME\r" + notes[i]);
        QCOMPARE(q.value(5).toString(), nonInvoice ? "NON INVOICED EVENT" : "ACME");
        // Non-invoice events keep no customer key and carry a fixed name.
        QCOMPARE(q.value(6).toLongLong(), nonInvoice ? 0 : 7);
        QCOMPARE(q.value(7).toLongLong(), 500000); // two started hours at 25.00
        QCOMPARE(q.value(8).toBool(), true);
        // Expenses of 1.5 become 15000 counts.
        QCOMPARE(q.value(9).toLongLong(), 15000);
        QCOMPARE(q.value(10).toLongLong(), qint64(Colors::Red));
    }
}

void BookingLogicTest::separateInvoicesAvoidTakenCodes()
{
    BookingData db;
    db.addEvent("{E}", 1, "10000000", "2024-09-01 10:00", "2024-09-01 11:00", false, false, 3);
    StagingStore store(db.data.get());
    QVERIFY(store.stage({staged(QDate(2024, 9, 2), "20000000")}));
    // 10000000 is an event's code at another location, 20000000 waits in the
    // staging table, and one date of the batch takes 30000000 before the next.
    QCOMPARE(store.newBarcode({}), "30000000");
    // A code passed as taken counts as used too, so the next one is 40000000.
    QCOMPARE(store.newBarcode({"30000000"}), "40000000");
}

void BookingLogicTest::saveEventsWritesEveryFieldAndEmptiesStaging()
{
    BookingData db;
    StagingStore store(db.data.get());
    EntryInput in{"YOGA",  "HALL", "MATS", "25", "2",          "09:00",
                  "10:30", true,   "ACME", 7,    Colors::Navy, false};
    // Same-invoice plans reuse the given code, so no allocation callback is passed.
    const StagingPlan plan =
        Staging::plan(BookingKind::SameInvoice, in, {QDate(2024, 9, 3), QDate(2024, 9, 10)}, 2, 0,
                      "12121212", QString(), {});
    QVERIFY(store.stage(plan.events));
    QDate last;
    // Writes every staged event at location 4 and reports the last date written.
    QVERIFY(store.saveAll(4, &last));
    QCOMPARE(last, QDate(2024, 9, 10));
    QCOMPARE(db.db.count("tempdb"), 0);
    // The staged-events query is refreshed after the table is emptied, so it lists no rows either.
    QCOMPARE(db.data->stagedEvents()->recordCount(), 0);
    QCOMPARE(db.db.count("plandb"), 2);
    // The second session is checked because its note carries the numbering and the last date.
    const QVariantMap e = db.db.row("plandb", "STARTTIME = ?", {"2024-09-10 09:00:00"});
    QCOMPARE(e["LOCATIONKEY"].toInt(), 4);
    QVERIFY(PlannerEvents::isPlannerKey(e["PLANNERKEY"].toString()));
    QCOMPARE(e["CUSTOMERunique"].toInt(), 7);
    QCOMPARE(e["INVOICEbarcode"].toString(), "12121212");
    QCOMPARE(e["GroupEventFlag"].toBool(), true);
    QCOMPARE(e["ENDTIME"].toString(), "2024-09-10 10:30:00");
    QCOMPARE(e["SUBJECT"].toString(), "YOGA");
    QCOMPARE(e["VENUE"].toString(), "HALL");
    QCOMPARE(e["NOTESextra"].toString(), "Session 2 of 2 MATS");
    QCOMPARE(e["NOTES"].toString(), "YOGA at HALL\rfor ACME\rSession 2 of 2 MATS");
    QCOMPARE(e["COLOR"].toLongLong(), qint64(Colors::Navy));
    // CAPTION, INVOICERAISED, IMAGE and INVOICEnumber are set by saveAll itself, not taken from
    // the entry.
    QCOMPARE(e["CAPTION"].toBool(), true);
    QCOMPARE(e["SESSIONLENGTH"].toInt(), 90);
    QCOMPARE(e["INVOICERAISED"].toBool(), false);
    // With the per-hour flag false, 90 minutes costs the flat 250000.
    QCOMPARE(e["COSTperSESSION"].toLongLong(), 250000);
    QCOMPARE(e["AMOUNTflag"].toBool(), false);
    QCOMPARE(e["EXPENSES"].toLongLong(), 20000);
    QCOMPARE(e["IMAGE"].toDouble(), 0.0);
    QCOMPARE(e["INVOICEnumber"].toString(), QString());
}

void BookingLogicTest::saveEventsIsAllOrNothing()
{
    BookingData db;
    StagingStore store(db.data.get());
    QVERIFY(store.stage(
        {staged(QDate(2024, 9, 3), "11111111"), staged(QDate(2024, 9, 4), "11111111")}));
    // The store refuses the second event after the first was written.
    QVERIFY(db.db.exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON plandb "
        "WHEN NEW.STARTTIME LIKE '2024-09-04%' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const Outcome saved = store.saveAll(1);
    // The failed Outcome carries the database's error text.
    QVERIFY(!saved);
    QVERIFY(saved.message().contains("refused"));
    // No row in plandb shows the first insert was undone with the second.
    QCOMPARE(db.db.count("plandb"), 0);
    QCOMPARE(db.db.count("tempdb"), 2);
    // The staging table and its query keep both events in their order, so the batch can be saved
    // again.
    QCOMPARE(db.data->stagedEvents()->recordCount(), 2);
    QCOMPARE(store.all().at(1).date, QDate(2024, 9, 4));
}

// The planner writes the box; the rest goes to the event found by its key,
// though the new date is one the planner does not show and another event is
// current in its table.
void BookingLogicTest::savedEditIsWrittenByKey()
{
    BookingData db;
    db.addEvent("{A}", 1, "11111111", "2024-09-03 10:00", "2024-09-03 11:00");
    db.addEvent("{B}", 1, "22222222", "2024-09-03 12:00", "2024-09-03 13:00");
    PlannerDaySource planner(db.data->events(), db.data->connectionName(),
                             [&db] { return db.flags.locationKey; });
    planner.setShownDays(QDate(2024, 9, 3), 1);
    QVERIFY(planner.reload());
    // Copies the box before another event is made current, so the edit is tied to {A} and not to
    // the current row.
    const PlannerItem box = *planner.item("{A}");
    QVERIFY(planner.selectItem("{B}"));
    // A snapshot of {B} proves at the end that writing by key left it untouched.
    const QVariantMap other = db.event("{B}");

    EventEditor editor(db.data.get());
    const EventRecord before = editor.read("{A}");
    QCOMPARE(before.venue, "HALL");
    EditInput in;
    in.title = "PILATES";
    in.customerChosen = true;
    in.customerKey = 7;
    in.date = QDate(2024, 9, 10);
    in.start = "09:00";
    in.end = "10:30";
    in.notes = "PILATES at ANNEX\rfor ACME\rNEW NOTE";
    in.noteExtra = "NEW NOTE";
    in.color = Colors::Navy;
    in.venue = "ANNEX";
    in.cost = "30";
    in.expenses = "1.5";
    // Takes the planner, the drawn box, the record as read and the new input; the new date is
    // outside the single shown day.
    QVERIFY(editor.writeEdit(planner, box, before, in));

    const QVariantMap a = db.event("{A}");
    QCOMPARE(a["STARTTIME"].toString(), "2024-09-10 09:00:00");
    QCOMPARE(a["ENDTIME"].toString(), "2024-09-10 10:30:00");
    QCOMPARE(a["SUBJECT"].toString(), "PILATES");
    QCOMPARE(a["NOTES"].toString(), in.notes);
    QCOMPARE(a["COLOR"].toLongLong(), qint64(Colors::Navy));
    QCOMPARE(a["CUSTOMERunique"].toInt(), 7);
    QCOMPARE(a["VENUE"].toString(), "ANNEX");
    // 09:00 to 10:30 is 90 minutes; cost 30 is 300000 counts and expenses 1.5 are 15000.
    QCOMPARE(a["SESSIONLENGTH"].toInt(), 90);
    QCOMPARE(a["COSTperSESSION"].toLongLong(), 300000);
    QCOMPARE(a["EXPENSES"].toLongLong(), 15000);
    QCOMPARE(a["NOTESextra"].toString(), "NEW NOTE");
    QCOMPARE(a["AMOUNTflag"].toBool(), false); // never changed here
    QCOMPARE(a["INVOICEbarcode"].toString(), "11111111");
    QCOMPARE(db.event("{B}"), other);
}

void BookingLogicTest::linkAndUnlink()
{
    BookingData db;
    db.addEvent("{A}", 1, "11111111", "2024-09-03 10:00", "2024-09-03 11:00");
    db.addEvent("{B}", 1, "22222222", "2024-09-04 10:00", "2024-09-04 11:00", false, false, 2);
    EventEditor editor(db.data.get());
    // Linking gives {A} the code of {B} and flags both as a group.
    QVERIFY(editor.link("{A}", "{B}", "22222222"));
    QCOMPARE(db.event("{A}")["INVOICEbarcode"].toString(), "22222222");
    QCOMPARE(db.event("{A}")["GroupEventFlag"].toBool(), true);
    QCOMPARE(db.event("{B}")["GroupEventFlag"].toBool(), true);

    // Unlinking gives {A} the new code and clears only its flag; {B} keeps its flag though now
    // alone.
    QVERIFY(editor.unlink("{A}", "33333333"));
    QCOMPARE(db.event("{A}")["INVOICEbarcode"].toString(), "33333333");
    QCOMPARE(db.event("{A}")["GroupEventFlag"].toBool(), false);
    QCOMPARE(db.event("{B}")["GroupEventFlag"].toBool(), true);

    // An unknown key makes unlink fail with a fixed message.
    const Outcome missing = editor.unlink("{GONE}", "44444444");
    QCOMPARE(missing.message(), "Error updating event [AI337:47]");
}

void BookingLogicTest::linkWithAMissingEventChangesNothing()
{
    BookingData db;
    db.addEvent("{B}", 1, "22222222", "2024-09-04 10:00", "2024-09-04 11:00");
    EventEditor editor(db.data.get());
    const Outcome linked = editor.link("{GONE}", "{B}", "22222222");
    QCOMPARE(linked.message(), "Error while LINKING events [AI424]");
    // A failed link leaves the existing event without the group flag.
    QCOMPARE(db.event("{B}")["GroupEventFlag"].toBool(), false);
}

void BookingLogicTest::linkCandidates()
{
    BookingData db;
    db.addEvent("{SELF}", 1, "11111111", "2024-09-03 10:00", "2024-09-03 11:00");
    db.addEvent("{SAME}", 1, "11111111", "2024-09-01 10:00", "2024-09-01 11:00");
    db.addEvent("{LATE}", 1, "33333333", "2024-09-09 10:00", "2024-09-09 11:00", false, false, 2);
    db.addEvent("{EARLY}", 1, "22222222", "2024-09-02 10:00", "2024-09-02 11:00");
    db.addEvent("{BILLED}", 1, "44444444", "2024-09-02 12:00", "2024-09-02 13:00", false, true);
    db.addEvent("{OTHER}", 2, "55555555", "2024-09-02 12:00", "2024-09-02 13:00");
    db.addEvent("{FREE}", 1, "xxxxxxxx", "2024-09-02 12:00", "2024-09-02 13:00");
    EventEditor editor(db.data.get());
    EventRecord self;
    self.key = "{SELF}";
    self.customerKey = 1;
    self.barcode = "11111111";
    // Only {EARLY} and {LATE} qualify: {SAME} shares SELF's code, {OTHER} has another customer,
    // {BILLED} is marked by the seventh argument, and {FREE} has the non-invoice code. {LATE}
    // qualifies though it sits at location 2.
    NamedQuery *q = editor.openLinkCandidates(self);
    QVERIFY(q);
    QCOMPARE(q->recordCount(), 2);
    QCOMPARE(q->fieldAt(0, "plannerkey").toString(), "{EARLY}");
    QCOMPARE(q->fieldAt(1, "plannerkey").toString(), "{LATE}");
    QCOMPARE(q->fieldAt(1, "invoicebarcode").toString(), "33333333");
}

void BookingLogicTest::groupDeletion()
{
    BookingData db;
    const qint64 acme = db.addCustomer("ACME");
    db.addEvent("{A}", acme, "11111111", "2024-09-03 10:00", "2024-09-03 11:00", true);
    db.addEvent("{B}", acme, "11111111", "2024-09-04 10:00", "2024-09-04 11:00", true, false, 2);
    db.addEvent("{C}", acme, "11111111", "2024-09-05 10:00", "2024-09-05 11:00", true);
    db.addEvent("{D}", acme, "22222222", "2024-09-05 10:00", "2024-09-05 11:00", true);
    EventEditor editor(db.data.get());
    // The group is found by code across locations, so {B} at location 2 is included, newest start
    // first; {D} shares a date but not the code.
    const QStringList keys = editor.groupKeys("11111111");
    QCOMPARE(keys, (QStringList{"{C}", "{B}", "{A}"}));
    // deleteEvents returns the keys it could not delete, here only the unknown one; {D} is the row
    // left.
    QCOMPARE(editor.deleteEvents(keys + QStringList{"{GONE}"}), QStringList{"{GONE}"});
    QCOMPARE(db.db.count("plandb"), 1);
    // A group whose customer has gone lists no rows.
    QVERIFY(db.db.exec("DELETE FROM customer"));
    QVERIFY(editor.groupKeys("22222222").isEmpty());
}

QTEST_GUILESS_MAIN(BookingLogicTest)
#include "tst_bookinglogic.moc"
