// The day source on a real events table: what it reads for the shown days of
// one location, and how creating, updating, selecting and deleting items land
// in the records.
#include "appointments/planner/daysource.h"
#include "plannerfixture.h"

#include <QSignalSpy>

class DaySourceTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsOnlyTheShownDaysOfTheLocation();
    void filterOffReadsEveryLocation();
    void locationKeyThatIsNoNumberReadsNothing();
    void createAppendsARecordWithANewKey();
    void createOnAnotherDayLeavesTheTableOnIt();
    void updateWritesTheRecordAndStaysOnIt();
    void selectAndDelete();
    void oddStoredValuesAreRead();
    void itemsHoldWhatTheRecordsHold();

private:
    QStringList keys() const;

    // A fresh fixture per test; events is its plandb table and elocation is the location key read
    // both by the filter provider and by the source.
    std::unique_ptr<PlannerFixture> db;
    Table *events = nullptr;
    QString elocation;
    std::unique_ptr<PlannerDaySource> source;
};

void DaySourceTest::init()
{
    db = std::make_unique<PlannerFixture>();
    events = db->table(QStringLiteral("plandb.DB"));
    elocation = QStringLiteral("1");
    // The data module's planner filter: the current location.
    events->setFilterProvider([this] {
        bool ok = false;
        const int key = elocation.toInt(&ok);
        return ok ? SqlFilter{QStringLiteral("LOCATIONKEY = ?"), {key}, {}}
                  : SqlFilter::failed(QStringLiteral("not a number"));
    });
    events->setFiltered(true);
    // The source takes the events table, the connection name and a callable that supplies the
    // current location key.
    source =
        std::make_unique<PlannerDaySource>(events, db->connection(), [this] { return elocation; });
    // Location 1 over a week, and one event of location 2 on the same day.
    db->addEvent(1, "{A}", "2024-09-01 23:30", "2024-09-01 23:59");
    db->addEvent(1, "{B}", "2024-09-02 00:00", "2024-09-02 01:00");
    db->addEvent(1, "{C}", "2024-09-06 23:30", "2024-09-07 00:30");
    db->addEvent(1, "{D}", "2024-09-07 00:00", "2024-09-07 01:00");
    db->addEvent(2, "{E}", "2024-09-03 10:00", "2024-09-03 11:00");
    db->addEvent(1, "{F}", "2024-09-04 09:00", "2024-09-04 10:00");
}

void DaySourceTest::cleanup()
{
    // The source is released first, because it holds a pointer to a table that the fixture owns.
    source.reset();
    db.reset();
}

QStringList DaySourceTest::keys() const
{
    QStringList out;
    for (const PlannerItem &it : source->items())
        out << it.key;
    return out;
}

void DaySourceTest::readsOnlyTheShownDaysOfTheLocation()
{
    QSignalSpy changed(source.get(), &PlannerDaySource::itemsChanged);
    // Five days from 2 Sep cover 2 to 6 Sep: B, F and C in start order; A falls on 1 Sep, D on 7
    // Sep, and E belongs to location 2.
    source->setShownDays(QDate(2024, 9, 2), 5);
    QVERIFY2(source->reload(), qPrintable(source->lastError()));
    QCOMPARE(keys(), (QStringList{"{B}", "{F}", "{C}"}));
    QCOMPARE(changed.count(), 1);
    // Once a record is needed the table holds the same records, so
    // positioning stays cheap.
    QVERIFY(source->selectItem("{C}"));
    // Selecting an item leaves the table holding just the three shown records.
    QCOMPARE(events->recordCount(), 3);

    // Only 7 Sep is shown: D starts there, while C ends there but is not listed, so an item
    // belongs to the day it starts on.
    source->setShownDays(QDate(2024, 9, 7), 1);
    QVERIFY(source->reload());
    QCOMPARE(keys(), QStringList{"{D}"});

    elocation = QStringLiteral("2");
    // refilter is needed so the provider reads the new location; 28 days from 2 Sep reach E on 3
    // Sep.
    events->refilter();
    source->setShownDays(QDate(2024, 9, 2), 28);
    QVERIFY(source->reload());
    QCOMPARE(keys(), QStringList{"{E}"});
}

void DaySourceTest::filterOffReadsEveryLocation()
{
    // With the filter off, 3 and 4 Sep give E from location 2 as well as F.
    events->setFiltered(false);
    source->setShownDays(QDate(2024, 9, 3), 2);
    QVERIFY(source->reload());
    QCOMPARE(keys(), (QStringList{"{E}", "{F}"}));
}

void DaySourceTest::locationKeyThatIsNoNumberReadsNothing()
{
    source->setShownDays(QDate(2024, 9, 2), 5);
    QVERIFY(source->reload());
    elocation = QStringLiteral("KITCHEN");
    // No refilter is called, yet reload picks up the non-numeric key, fails, empties the items and
    // records an error.
    QVERIFY(!source->reload());
    QVERIFY(source->items().isEmpty());
    QVERIFY(!source->lastError().isEmpty());
}

void DaySourceTest::createAppendsARecordWithANewKey()
{
    source->setShownDays(QDate(2024, 9, 2), 5);
    QVERIFY(source->reload());
    PlannerItem it;
    it.start = QDateTime(QDate(2024, 9, 3), QTime(14, 0));
    it.end = QDateTime(QDate(2024, 9, 3), QTime(15, 30));
    it.subject = QStringLiteral("YOGA");
    it.notes = QStringLiteral("YOGA at HALL\rfor ACME\r");
    // Read back, this colour is the sign-extended 32-bit value: 0x8000000F as qint32 is
    // -2147483633.
    it.color = Colors::system(15); // button face: stored with the high bit set
    it.caption = true;
    // The booking windows create items with the location filter off.
    events->setFiltered(false);
    // createItem fills it.key and leaves the table on the new record, as the PLANNERKEY check
    // below shows.
    QVERIFY2(source->createItem(&it), qPrintable(source->lastError()));

    QVERIFY(PlannerEvents::isPlannerKey(it.key));
    // Comparing with its upper-case form shows the generated key has no lower-case letters.
    QCOMPARE(it.key, it.key.toUpper());
    QCOMPARE(events->field("PLANNERKEY").toString(), it.key);
    QVERIFY(source->item(it.key));

    QSqlQuery q(db->db());
    q.prepare("SELECT STARTTIME, ENDTIME, SUBJECT, NOTES, COLOR, CAPTION, IMAGE, LOCATIONKEY "
              "FROM plandb WHERE PLANNERKEY = ?");
    q.addBindValue(it.key);
    QVERIFY(q.exec() && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("2024-09-03 14:00:00"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("2024-09-03 15:30:00"));
    QCOMPARE(q.value(2).toString(), QStringLiteral("YOGA"));
    QCOMPARE(q.value(3).toString(), it.notes);
    QCOMPARE(q.value(4).toLongLong(), qint64(qint32(0x8000000F)));
    QCOMPARE(q.value(5).toInt(), 1);
    // IMAGE and LOCATIONKEY are not taken from the item, so they hold 0.
    QCOMPARE(q.value(6).toDouble(), 0.0);
    QCOMPARE(q.value(7).toInt(), 0); // the location is the caller's to write

    // The copy already carries the first key, yet createItem still issues a new one, so a key in
    // the item is not reused.
    PlannerItem second = it;
    QVERIFY(source->createItem(&second));
    QVERIFY(second.key != it.key);
}

void DaySourceTest::createOnAnotherDayLeavesTheTableOnIt()
{
    // Only 2 Sep is shown, and the new item is dated 1 Oct.
    source->setShownDays(QDate(2024, 9, 2), 1);
    QVERIFY(source->reload());
    events->setFiltered(false);
    PlannerItem it;
    it.start = QDateTime(QDate(2024, 10, 1), QTime(9, 0));
    it.end = QDateTime(QDate(2024, 10, 1), QTime(10, 0));
    QVERIFY(source->createItem(&it));
    QCOMPARE(events->field("PLANNERKEY").toString(), it.key);
    // It is not on a shown day, so the planner does not list it.
    QVERIFY(!source->item(it.key));
    // The caller can now write the remaining fields into that same record.
    QVERIFY(events->edit());
    QVERIFY(events->setField("LOCATIONKEY", 3));
    QVERIFY(events->post());
    QCOMPARE(db->scalar("SELECT LOCATIONKEY FROM plandb WHERE PLANNERKEY = ?", {it.key}).toInt(),
             3);
}

void DaySourceTest::updateWritesTheRecordAndStaysOnIt()
{
    source->setShownDays(QDate(2024, 9, 2), 5);
    QVERIFY(source->reload());
    PlannerItem it = *source->item("{F}");
    // Moves F from 09:00 to 10:00 and from 10:00 to 11:00.
    it.start = it.start.addSecs(3600);
    it.end = it.end.addSecs(3600);
    it.color = Colors::Lime;
    QVERIFY(source->updateItem(it));
    QCOMPARE(events->field("PLANNERKEY").toString(), QStringLiteral("{F}"));
    QCOMPARE(source->item("{F}")->start.time(), QTime(10, 0));
    QCOMPARE(db->scalar("SELECT STARTTIME FROM plandb WHERE PLANNERKEY = '{F}'").toString(),
             QStringLiteral("2024-09-04 10:00:00"));
    QCOMPARE(db->scalar("SELECT COLOR FROM plandb WHERE PLANNERKEY = '{F}'").toLongLong(),
             qint64(Colors::Lime));

    // Moved to a day that is not shown: written, the table stays on it, the item goes.
    it.start = QDateTime(QDate(2024, 12, 24), QTime(9, 0));
    it.end = QDateTime(QDate(2024, 12, 24), QTime(10, 0));
    QVERIFY(source->updateItem(it));
    QCOMPARE(events->field("PLANNERKEY").toString(), QStringLiteral("{F}"));
    QCOMPARE(events->field("STARTTIME").toDateTime(), it.start);
    QVERIFY(!source->item("{F}"));
    // LOCATIONKEY is still 1 because updateItem leaves the location alone.
    QCOMPARE(db->scalar("SELECT LOCATIONKEY FROM plandb WHERE PLANNERKEY = '{F}'").toInt(), 1);
}

void DaySourceTest::selectAndDelete()
{
    source->setShownDays(QDate(2024, 9, 2), 5);
    QVERIFY(source->reload());
    QVERIFY(source->selectItem("{C}"));
    QCOMPARE(events->field("PLANNERKEY").toString(), QStringLiteral("{C}"));
    QVERIFY(source->selectItem("{F}"));
    QCOMPARE(events->field("PLANNERKEY").toString(), QStringLiteral("{F}"));
    // Another location's event is not reachable from this planner.
    QVERIFY(!source->selectItem("{E}"));
    QVERIFY(!source->lastError().isEmpty());

    QVERIFY(source->deleteItem("{F}"));
    QVERIFY(!source->item("{F}"));
    QCOMPARE(db->scalar("SELECT COUNT(*) FROM plandb WHERE PLANNERKEY = '{F}'").toInt(), 0);
    // Six events were set up and one was deleted, leaving 5.
    QCOMPARE(db->scalar("SELECT COUNT(*) FROM plandb").toInt(), 5);
    // A second delete of the same key fails because the record is gone.
    QVERIFY(!source->deleteItem("{F}"));
}

void DaySourceTest::oddStoredValuesAreRead()
{
    // Old data: no colour, no caption flag, a colour no name or scheme knows,
    // and an end before the start.
    db->exec("INSERT INTO plandb (LOCATIONKEY, PLANNERKEY, STARTTIME, ENDTIME) "
             "VALUES (1, '{G}', '2024-09-05 10:00:00', '2024-09-05 09:00:00')");
    // CAPTION is nulled explicitly; the read below turns a NULL caption into true and a NULL
    // colour into White.
    db->exec("UPDATE plandb SET CAPTION = NULL WHERE PLANNERKEY = '{G}'");
    // 0x7F123456 matches no named colour and is read back unchanged.
    db->addEvent(1, "{H}", "2024-09-05 12:00", "2024-09-05 13:00", "ODD", 0x7F123456);
    source->setShownDays(QDate(2024, 9, 5), 1);
    QVERIFY(source->reload());
    QCOMPARE(keys(), (QStringList{"{G}", "{H}"}));
    const PlannerItem *g = source->item("{G}");
    QCOMPARE(g->color, Colors::White);
    QVERIFY(g->caption);
    QVERIFY(g->endsBeforeStart());
    QCOMPARE(source->item("{H}")->color, ColorRef(0x7F123456));
}

// The day source reads the shown days straight from the store; each item must
// hold what the events table's record gives for the same event, whatever form
// old data has stored.
void DaySourceTest::itemsHoldWhatTheRecordsHold()
{
    // Subtracting 2^32 gives the sign-extended form that createItem stores for this colour, and
    // the item must still read it as Colors::system(15).
    db->addEvent(1, "{I}", "2024-09-05 08:00", "2024-09-05 09:00", QString::fromUtf8("CAFÉ – ZOË"),
                 qint64(Colors::system(15)) - (qint64(1) << 32), true, true);
    const QString columns = QStringLiteral("(LOCATIONKEY, PLANNERKEY, STARTTIME, ENDTIME, "
                                           "SUBJECT, NOTES, COLOR, CAPTION, IMAGE, INVOICERAISED, "
                                           "GroupEventFlag) VALUES ");
    // J has a NULL end, NULL notes, NULL colour and flags, caption 0 and a fractional IMAGE.
    QVERIFY(db->exec("INSERT INTO plandb " + columns +
                     "(1, '{J}', '2024-09-05 10:00:00', NULL, 'NO END', NULL, NULL, 0, 2.5, "
                     "NULL, NULL)"));
    // K stores its end with milliseconds, the subject as the integer 12, the notes as a real and
    // the colour as the text '255'.
    QVERIFY(db->exec("INSERT INTO plandb " + columns +
                     "(1, '{K}', '2024-09-05 11:00:00', '2024-09-05 11:30:00.000', 12, 3.75, "
                     "'255', 1, NULL, 1, 0)"));
    // L ends before it starts, has an empty subject, notes containing a CR from char(13), colour
    // 65280 and a NULL caption.
    QVERIFY(db->exec("INSERT INTO plandb " + columns +
                     "(1, '{L}', '2024-09-05 12:00:00', '2024-09-05 09:00:00', '', "
                     "'LINE 1' || char(13) || 'LINE 2', 65280, NULL, 0, 0, 1)"));

    // Both filter states are checked; with the filter off, E on 3 Sep joins the three shown days 3
    // to 5 Sep.
    for (const bool filtered : {true, false}) {
        events->setFiltered(filtered);
        source->setShownDays(QDate(2024, 9, 3), 3);
        QVERIFY2(source->reload(), qPrintable(source->lastError()));
        QCOMPARE(keys(), filtered ? QStringList({"{F}", "{I}", "{J}", "{K}", "{L}"})
                                  : QStringList({"{E}", "{F}", "{I}", "{J}", "{K}", "{L}"}));
        const QVector<PlannerItem> read = source->items();
        for (const PlannerItem &it : read) {
            // selectItem positions the table so itemFromRecord reads the same event by the table's
            // path, and each field must match the source's own read.
            QVERIFY(source->selectItem(it.key));
            const PlannerItem record = PlannerEvents::itemFromRecord(*events);
            const QByteArray where = it.key.toUtf8();
            QVERIFY2(it.start == record.start && it.start.timeSpec() == Qt::UTC, where);
            QVERIFY2(it.end == record.end, where);
            QVERIFY2(it.subject == record.subject, where);
            QVERIFY2(it.notes == record.notes, where);
            QVERIFY2(it.color == record.color, where);
            QVERIFY2(it.caption == record.caption, where);
            QVERIFY2(it.image == record.image, where);
            QVERIFY2(it.invoiceRaised == record.invoiceRaised, where);
            QVERIFY2(it.groupEvent == record.groupEvent, where);
        }
        // In both filter states the table holds exactly the records the source listed.
        QCOMPARE(events->recordCount(), read.size());
    }
    const PlannerItem *cafe = source->item("{I}");
    QCOMPARE(cafe->subject, QString::fromUtf8("CAFÉ – ZOË"));
    QCOMPARE(cafe->color, Colors::system(15));
    QVERIFY(cafe->invoiceRaised && cafe->groupEvent);
    QVERIFY(!source->item("{J}")->end.isValid());
    QCOMPARE(source->item("{K}")->subject, QStringLiteral("12"));
    QCOMPARE(source->item("{K}")->end.time(), QTime(11, 30));
    QVERIFY(source->item("{L}")->endsBeforeStart());
}

QTEST_GUILESS_MAIN(DaySourceTest)
#include "tst_daysource.moc"
