// The event store on a real quillory.db: every field of the events table read
// and written through the typed record, events found and written by their key
// whatever the planner's table shows, only the changed fields written, and the
// store's writes undone with the unit they belong to.
#include "appointments/planner/eventstore.h"
#include "appointments/planner/plannerevent.h"
#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "data/table.h"
#include "data/transactionguard.h"
#include "testdatabase.h"

#include <QTest>

#include <memory>
#include <optional>

namespace {

// The record as "FIELD=value" lines, for failure messages.
QString describe(const EventRecord &r)
{
    // Each field that writeFields passes becomes NAME=value; the callback returns true for every
    // field.
    QStringList parts;
    r.writeFields([&parts](const QString &name, const QVariant &value) {
        parts << name + QLatin1Char('=') + value.toString();
        return true;
    });
    return parts.join(QLatin1Char(' '));
}

QDateTime at(const QString &text)
{
    // Expected times are parsed the same way stored timestamps are, so they compare equal to what
    // find returns.
    return PlannerEvents::parseStoredTimestamp(text);
}

// A row with every field of the events table set.
QVariantMap fullRow()
{
    // Values pair with fullRecord: COSTperSESSION 250000 is Money::fromCount(250000), AMOUNTflag 1
    // is perHour, CAPTION 0 is false and IMAGE 2.0 is image 2.
    return {{"LOCATIONKEY", 3},
            {"PLANNERKEY", "{FULL}"},
            {"CUSTOMERunique", 7},
            {"INVOICEnumber", "501"},
            {"INVOICEbarcode", "12345678"},
            {"GroupEventFlag", 1},
            {"STARTTIME", "2024-09-02 09:00:00"},
            {"ENDTIME", "2024-09-02 10:30:00"},
            {"NOTES", "YOGA at HALL\rfor ACME\rMATS"},
            {"NOTESextra", "MATS"},
            {"SUBJECT", "YOGA"},
            {"COLORNAME", "clRed"},
            {"COLOR", qint64(-2147483643)}, // a system colour: 0x80000005
            {"IMAGE", 2.0},
            {"CAPTION", 0},
            {"VENUE", "HALL"},
            {"COSTperSESSION", 250000},
            {"AMOUNTflag", 1},
            {"EXPENSES", 35000},
            {"SESSIONLENGTH", 90},
            {"INVOICERAISED", 1}};
}

// The same event as a record.
EventRecord fullRecord()
{
    EventRecord r;
    r.location = 3;
    r.key = "{FULL}";
    r.customerKey = 7;
    r.invoiceNumber = "501";
    r.barcode = "12345678";
    r.group = true;
    r.start = at("2024-09-02 09:00:00");
    r.end = at("2024-09-02 10:30:00");
    r.notes = "YOGA at HALL\rfor ACME\rMATS";
    r.noteExtra = "MATS";
    r.subject = "YOGA";
    r.colorName = "clRed";
    r.color = -2147483643;
    r.image = 2;
    r.caption = false;
    r.venue = "HALL";
    r.cost = Money::fromCount(250000);
    r.perHour = true;
    r.expenses = Money::fromCount(35000);
    r.sessionLength = 90;
    r.invoiceRaised = true;
    return r;
}

} // namespace

class TestEventStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsEveryField();
    void blankFieldsReadAsThePlannerDrawsThem();
    void appendStoresEveryFieldAndHandsItOn();
    void writesByKeyWhateverThePlannerShows_data();
    void writesByKeyWhateverThePlannerShows();
    void onlyTheChangedFieldsAreWritten();
    void missingEventsAreTold();
    void penaltyEventsByTrimmedKey();
    void rollbackUndoesTheStoresWrites_data();
    void rollbackUndoesTheStoresWrites();

private:
    // Events A and B at location 1 (Monday and Tuesday), C at location 2 and
    // the penalty event P.
    void addEvent(const QString &key, int location, const QString &day);
    // Gives an empty map when no row has the key; the remove checks rely on this.
    QVariantMap row(const QString &key) { return db->row("plandb", "PLANNERKEY = ?", {key}); }
    // A snapshot of every other event, used to prove that writes reach only the target.
    QMap<QString, QVariantMap> rowsBut(const QString &key);
    // Every table object of the module out of editing, on a record that exists.
    void verifyCursorsConsistent();

    std::unique_ptr<TestDatabase> db;
    SessionState session;
    // The module is built after the rows exist and reads its location from session.
    std::unique_ptr<DataModule> data;
};

void TestEventStore::init()
{
    db = std::make_unique<TestDatabase>();
    addEvent("{A}", 1, "2024-09-02");
    addEvent("{B}", 1, "2024-09-03");
    addEvent("{C}", 2, "2024-09-02");
    addEvent("{P}", int(EventRecord::PenaltyLocation), "2024-09-02");
    session.setLocationKey("1");
    // The four events are inserted before the module opens the data directory, so it starts over
    // existing rows.
    data = std::make_unique<DataModule>(db->dataDirectory());
    data->setSessionState(&session);
}

void TestEventStore::cleanup()
{
    data.reset();
    db.reset();
}

void TestEventStore::addEvent(const QString &key, int location, const QString &day)
{
    // Each event runs from 09:00 to 10:00 on the given day.
    const QDateTime start = QDateTime::fromString(day + " 09:00", "yyyy-MM-dd HH:mm");
    QVariantMap event = TestRows::event(location, key, 1, start, start.addSecs(3600));
    event["VENUE"] = "HALL";
    event["SUBJECT"] = "YOGA " + key;
    // insert returns a negative value on failure.
    QVERIFY2(db->insert("plandb", event) >= 0, qPrintable(db->lastError()));
}

QMap<QString, QVariantMap> TestEventStore::rowsBut(const QString &key)
{
    QMap<QString, QVariantMap> rows;
    for (const QString other : {"{A}", "{B}", "{C}", "{P}"})
        if (other != key)
            rows[other] = row(other);
    return rows;
}

void TestEventStore::verifyCursorsConsistent()
{
    // Every open table of the module must be in Browse state, and a non-empty one must sit on a
    // rowid that still exists, so no cursor is left editing or on a deleted or rolled-back row.
    const auto tables = data->findChildren<Table *>();
    for (Table *t : tables) {
        if (!t->isOpen())
            continue;
        QVERIFY2(t->state() == Table::State::Browse, qPrintable(t->objectName()));
        if (t->isEmpty())
            continue;
        QVERIFY2(db->scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE rowid = ?")
                                .arg(t->definition().name),
                            {t->currentRowId()})
                         .toInt() == 1,
                 qPrintable(t->objectName()));
    }
}

void TestEventStore::readsEveryField()
{
    QVERIFY(db->insert("plandb", fullRow()) >= 0);
    const std::optional<EventRecord> found = EventStore(*data).find("{FULL}");
    QVERIFY(found);
    QVERIFY2(*found == fullRecord(), qPrintable(describe(*found)));
}

void TestEventStore::blankFieldsReadAsThePlannerDrawsThem()
{
    // Only the key is set; the expected record is a default EventRecord whose caption and colour
    // defaults are checked first.
    QVERIFY(db->exec("INSERT INTO plandb (PLANNERKEY) VALUES ('{BLANK}')"));
    const std::optional<EventRecord> found = EventStore(*data).find("{BLANK}");
    QVERIFY(found);
    // A box without a caption flag has its caption bar, without a colour it
    // is white; the rest is empty, zero or No.
    EventRecord expected;
    expected.key = "{BLANK}";
    QCOMPARE(expected.caption, true);
    QCOMPARE(expected.color, qint64(0x00FFFFFF));
    QVERIFY2(*found == expected, qPrintable(describe(*found)));
}

void TestEventStore::appendStoresEveryFieldAndHandsItOn()
{
    EventRecord event = fullRecord();
    // The key is cleared so append assigns one; the 60-character subject comes back cut to 50 in
    // the record passed in.
    event.key.clear();
    event.subject = QString(60, QLatin1Char('Y')); // the field holds 50
    EventStore store(*data);
    QVERIFY(store.append(&event));

    QVERIFY(PlannerEvents::isPlannerKey(event.key));
    QCOMPARE(event.subject, QString(50, QLatin1Char('Y')));
    QVERIFY(store.find(event.key) == event);
    QVariantMap stored = row(event.key);
    QVariantMap expected = fullRow();
    expected["PLANNERKEY"] = event.key;
    expected["SUBJECT"] = QString(50, QLatin1Char('Y'));
    // Every column of fullRow is compared in string form against what was stored.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(stored.value(it.key()).toString() == it.value().toString(),
                 qPrintable(it.key() + ": " + stored.value(it.key()).toString()));
    // The four setup events plus the appended one.
    QCOMPARE(db->count("plandb"), 5);
}

void TestEventStore::writesByKeyWhateverThePlannerShows_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("filtered");
    QTest::addColumn<QString>("shownDay");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("target");

    // Each row puts the planner table where the target is hidden or not current: another location,
    // another day, filter off on B, the penalty event, or never opened.
    QTest::newRow("planner at another location") << "2" << true << QString() << "{C}"
                                                 << "{A}";
    QTest::newRow("planner showing another day") << "1" << true << "2024-09-03"
                                                 << "{B}"
                                                 << "{A}";
    QTest::newRow("planner on another event") << "1" << false << QString() << "{B}"
                                              << "{A}";
    QTest::newRow("penalty event") << "1" << true << QString() << "{A}"
                                   << "{P}";
    QTest::newRow("planner closed") << "1" << true << QString() << QString() << "{A}";
}

void TestEventStore::writesByKeyWhateverThePlannerShows()
{
    QFETCH(QString, location);
    QFETCH(bool, filtered);
    QFETCH(QString, shownDay);
    QFETCH(QString, current);
    QFETCH(QString, target);
    session.setLocationKey(location);
    Table *planner = data->events();
    // The planner is only opened when a current event is given; the closed row leaves it shut.
    if (!current.isEmpty()) {
        planner->setFiltered(filtered);
        QVERIFY(planner->open());
        if (!shownDay.isEmpty())
            QVERIFY(planner->setRange({"STARTTIME >= ? AND STARTTIME < ?",
                                       {shownDay + " 00:00:00", shownDay + " 23:59:59"},
                                       {}}));
        QVERIFY(planner->locate("PLANNERKEY", current));
    }
    // The planner's row is remembered so the end of the test can show the store never moved it; -1
    // stands for closed.
    const qint64 plannerRow = planner->isOpen() ? planner->currentRowId() : -1;
    const QMap<QString, QVariantMap> others = rowsBut(target);
    const qint64 targetLocation = row(target)["LOCATIONKEY"].toLongLong();
    EventStore store(*data);

    const std::optional<EventRecord> found = store.find(target);
    QVERIFY(found);
    QCOMPARE(found->key, target);
    QCOMPARE(found->location, targetLocation);

    EventRecord written;
    // change applies the lambda to the stored record and writes it; written receives the whole
    // result, so untouched fields such as the subject keep their stored values.
    QVERIFY(store.change(
        target,
        [](EventRecord &e) {
            e.venue = "NEW HALL";
            e.invoiceRaised = true;
        },
        &written));
    QCOMPARE(written.key, target);
    QCOMPARE(written.venue, "NEW HALL");
    QCOMPARE(written.subject, "YOGA " + target);
    QVERIFY(written.invoiceRaised);
    QCOMPARE(row(target)["VENUE"].toString(), "NEW HALL");
    QCOMPARE(row(target)["INVOICERAISED"].toInt(), 1);
    QVERIFY(rowsBut(target) == others);

    EventRecord added;
    added.location = targetLocation;
    added.subject = "ADDED";
    added.start = at("2024-09-04 09:00:00");
    added.end = at("2024-09-04 10:00:00");
    // The added event takes the target's location, so append works at any location, including the
    // penalty one.
    QVERIFY(store.append(&added));
    QCOMPARE(store.find(added.key)->subject, "ADDED");

    QVERIFY(store.remove(target));
    QVERIFY(row(target).isEmpty());
    QVERIFY(!store.find(target));
    QVERIFY(rowsBut(target) == others);

    // The planner's table stays where the user left it.
    QCOMPARE(planner->isOpen() ? planner->currentRowId() : -1, plannerRow);
    // The filter flag is unchanged; in the closed row it was never set, so false is expected.
    QCOMPARE(planner->filtered(), filtered && !current.isEmpty());
    verifyCursorsConsistent();
}

void TestEventStore::onlyTheChangedFieldsAreWritten()
{
    // The trigger aborts any UPDATE naming these columns, so the first change succeeding proves
    // the UPDATE names only the changed column.
    QVERIFY(db->exec("CREATE TRIGGER fixed BEFORE UPDATE OF STARTTIME, ENDTIME, COLORNAME, NOTES "
                     "ON plandb BEGIN SELECT RAISE(ABORT, 'times are fixed'); END"));
    EventStore store(*data);
    QVERIFY(store.change("{A}", [](EventRecord &e) { e.customerKey = 9; }));
    QCOMPARE(row("{A}")["CUSTOMERunique"].toInt(), 9);
    QVERIFY(row("{A}")["COLORNAME"].isNull());

    const QVariantMap before = row("{A}");
    // Moving the start trips the trigger, and the venue change in the same call is not written
    // either, since the row matches before.
    const Outcome moved = store.change("{A}", [](EventRecord &e) {
        e.start = e.start.addSecs(3600);
        e.venue = "ANNEX";
    });
    QVERIFY(!moved);
    QVERIFY2(moved.message().contains("times are fixed"), qPrintable(moved.message()));
    QCOMPARE(row("{A}"), before);
    // After the failed write every cursor is back in Browse on an existing row.
    verifyCursorsConsistent();
}

void TestEventStore::missingEventsAreTold()
{
    EventStore store(*data);
    QVERIFY(!store.find("{GONE}"));
    QVERIFY(!store.find(QString()));
    // The stored key is {A}, so {a} is not found.
    QVERIFY(!store.find("{a}")); // keys compare with case
    QCOMPARE(store.remove("{a}").message(), EventStore::notOnFile("{a}"));
    const QString told = EventStore::notOnFile("{GONE}");
    EventRecord gone;
    gone.key = "{GONE}";
    // update, change and remove of a missing key all report notOnFile, and no row is added: the
    // count stays 4.
    QCOMPARE(store.update(gone).message(), told);
    QCOMPARE(store.change("{GONE}", [](EventRecord &e) { e.venue = "X"; }).message(), told);
    QCOMPARE(store.remove("{GONE}").message(), told);
    QCOMPARE(db->count("plandb"), 4);
}

void TestEventStore::penaltyEventsByTrimmedKey()
{
    EventStore store(*data);
    // Spaces around the key are trimmed; {A} exists but not at the penalty location, so findAt
    // misses it.
    const std::optional<EventRecord> penalty = store.findAt(EventRecord::PenaltyLocation, "  {P} ");
    QVERIFY(penalty);
    QCOMPARE(penalty->key, "{P}");
    QVERIFY(!store.findAt(EventRecord::PenaltyLocation, "{A}"));
    QVERIFY(store.anyAt(EventRecord::PenaltyLocation));
    QVERIFY(store.anyAt(2));
    // Location 5 has no events.
    QVERIFY(!store.anyAt(5));
}

void TestEventStore::rollbackUndoesTheStoresWrites_data()
{
    QTest::addColumn<bool>("storeFirst");
    QTest::addColumn<bool>("commit");
    QTest::newRow("store made before the unit") << true << false;
    QTest::newRow("store made inside the unit") << false << false;
    QTest::newRow("committed") << true << true;
}

void TestEventStore::rollbackUndoesTheStoresWrites()
{
    QFETCH(bool, storeFirst);
    QFETCH(bool, commit);
    // The planner table is open and filtered as in normal use, so its cursor is checked after the
    // unit ends too.
    data->events()->setFiltered(true);
    QVERIFY(data->events()->open());
    std::optional<EventStore> store;
    if (storeFirst)
        store.emplace(*data);
    EventRecord added;
    added.location = 1;
    added.start = at("2024-09-04 09:00:00");
    added.end = at("2024-09-04 10:00:00");
    {
        // The guard ends with the scope; without commit, leaving the scope takes back the unit's
        // writes, as the checks below expect.
        TransactionGuard guard(*data);
        QVERIFY(guard.isActive());
        if (!storeFirst)
            store.emplace(*data);
        QVERIFY(store->append(&added));
        QVERIFY(store->change("{A}", [](EventRecord &e) { e.venue = "UNDONE"; }));
        QVERIFY(store->remove("{B}"));
        // Inside the unit the store reads its own writes.
        QCOMPARE(store->find("{A}")->venue, "UNDONE");
        QVERIFY(!store->find("{B}"));
        QVERIFY(store->find(added.key));
        if (commit)
            QVERIFY(guard.commit());
    }
    // Whether committed or not, no transaction is left open.
    QVERIFY(!data->inTransaction());
    // No cursor, the store's included, shows a row the unit took back.
    verifyCursorsConsistent();
    QCOMPARE(db->count("plandb", "PLANNERKEY = ?", {added.key}), commit ? 1 : 0);
    QCOMPARE(row("{A}")["VENUE"].toString(), commit ? "UNDONE" : "HALL");
    QCOMPARE(row("{B}").isEmpty(), commit);
    // After a rollback the store reads the restored rows, whether it was made before or inside the
    // unit.
    QCOMPARE(store->find("{A}")->venue, commit ? "UNDONE" : "HALL");
    QCOMPARE(store->find("{B}").has_value(), !commit);
    QCOMPARE(store->find(added.key).has_value(), commit);
}

QTEST_GUILESS_MAIN(TestEventStore)
#include "tst_eventstore.moc"
