#include "appointments/booking/eventedits.h"

#include "appointments/booking/bookingrules.h"
#include "appointments/planner/barcodegenerator.h"
#include "appointments/planner/daysource.h"
#include "data/datamodule.h"
#include "data/namedquery.h"
#include "data/table.h"
#include "data/transactionguard.h"

namespace {

// A cursor of its own on the events table showing the one event with the key,
// at any location.
class EventByKey
{
public:
    EventByKey(DataModule *data, const QString &key) : table(QStringLiteral("plandb.DB"))
    {
        table.setConnectionName(data->connectionName());
        table.setRange({QStringLiteral("PLANNERKEY = ?"), {key}, {}});
        found = table.open() && !key.isEmpty() && !table.isEmpty();
        if (found)
            table.first();
    }
    bool found = false;
    Table table;
};

} // namespace

namespace EventEdits {

EventRecord readRecord(const Table &events)
{
    EventRecord r;
    r.key = events.field(QStringLiteral("PLANNERKEY")).toString();
    r.customerKey = events.field(QStringLiteral("CUSTOMERunique")).toLongLong();
    r.barcode = events.field(QStringLiteral("INVOICEbarcode")).toString();
    r.group = events.field(QStringLiteral("GroupEventFlag")).toBool();
    r.venue = events.field(QStringLiteral("VENUE")).toString();
    r.cost = events.money(QStringLiteral("COSTperSESSION"));
    r.perHour = events.field(QStringLiteral("AMOUNTflag")).toBool();
    r.expenses = events.money(QStringLiteral("EXPENSES"));
    r.sessionLength = events.field(QStringLiteral("SESSIONLENGTH")).toInt();
    r.noteExtra = events.field(QStringLiteral("NOTESextra")).toString();
    return r;
}

bool startsInThePast(const QDateTime &start, const QDateTime &now)
{
    if (start.date() != now.date())
        return start.date() < now.date();
    return now.time() > start.time();
}

int countFaults(const EditInput &input)
{
    BookingRules::EntryInput entry;
    entry.title = input.title;
    entry.customerChosen = input.customerChosen;
    entry.venue = input.venue;
    entry.cost = input.cost;
    entry.expenses = input.expenses;
    entry.start = input.start;
    entry.end = input.end;
    return BookingRules::countFaults(entry);
}

} // namespace EventEdits

EventStore::EventStore(DataModule *data) : cm(data)
{}

Outcome EventStore::writeEdit(PlannerDaySource &planner, const PlannerItem &box,
                              const EventRecord &before, const EditInput &input)
{
    using namespace BookingRules;
    const QTime start = *readTime(input.start);
    const QTime end = *readTime(input.end);
    PlannerItem item = box;
    item.subject = input.title;
    item.start = PlannerEvents::wallClock(input.date, start);
    item.end = PlannerEvents::wallClock(input.date, end);
    item.notes = input.notes;
    item.color = input.color;
    if (!planner.updateItem(item))
        return Outcome::failure(EventEdits::SaveFailed);

    // Storing the planner's part re-read the diary: the rest is written to the
    // event found again by its key, not to whatever record is current now.
    Table &t = *planner.table();
    if (!planner.selectItem(item.key) || !t.edit())
        return Outcome::failure(EventEdits::SaveFailed);
    bool ok = true;
    if (input.customerKey != before.customerKey)
        ok = ok && t.setField(QStringLiteral("CUSTOMERunique"), input.customerKey);
    if (input.venue.trimmed() != before.venue.trimmed())
        ok = ok && t.setField(QStringLiteral("VENUE"), input.venue);
    const int minutes = start.secsTo(end) / 60;
    if (minutes != before.sessionLength)
        ok = ok && t.setField(QStringLiteral("SESSIONLENGTH"), qint64(minutes));
    const Money cost = *MoneyText::readUnsignedDecimal(input.cost);
    if (cost != before.cost)
        ok = ok && t.setMoney(QStringLiteral("COSTperSESSION"), cost);
    const Money expenses = *MoneyText::readUnsignedDecimal(input.expenses);
    if (expenses != before.expenses)
        ok = ok && t.setMoney(QStringLiteral("EXPENSES"), expenses);
    ok = ok && t.setField(QStringLiteral("NOTESextra"), cut(input.noteExtra, 50));
    if (!ok || !t.post()) {
        t.cancel();
        return Outcome::failure(EventEdits::SaveFailed);
    }
    return Outcome::success();
}

NamedQuery *EventStore::openLinkCandidates(const EventRecord &event)
{
    NamedQuery *q = cm->linkCandidates();
    q->close();
    q->setSqlLines({QStringLiteral("SELECT  p.invoicebarcode, p.starttime, p.endtime, p.subject, "
                                   "p.customerunique, p.invoiceraised, p.GroupEventFlag, "
                                   "p.plannerkey"),
                    QStringLiteral("FROM  plandb.db p"),
                    QStringLiteral("WHERE  (p.invoiceraised=false) AND (p.invoicebarcode<>:BC) AND "
                                   "(p.invoicebarcode<>\"xxxxxxxx\") AND (p.customerunique=:CN)"),
                    QStringLiteral("order by p.starttime"), QStringLiteral(" ")});
    q->setParamType(QStringLiteral("BC"), FieldType::Alpha);
    q->setParamType(QStringLiteral("CN"), FieldType::LongInt);
    q->setParam(QStringLiteral("BC"), event.barcode);
    q->setParam(QStringLiteral("CN"), event.customerKey);
    if (!q->open())
        return nullptr;
    return q;
}

Outcome EventStore::link(const QString &eventKey, const QString &chosenKey,
                         const QString &chosenBarcode)
{
    TransactionGuard guard(*cm);
    if (!guard.isActive())
        return Outcome::failure(EventEdits::LinkFailed);
    EventByKey chosen(cm, chosenKey);
    if (chosen.found && !chosen.table.field(QStringLiteral("GroupEventFlag")).toBool()) {
        if (!chosen.table.edit() ||
            !chosen.table.setField(QStringLiteral("GroupEventFlag"), true) || !chosen.table.post())
            return Outcome::failure(EventEdits::LinkFailed);
    }
    EventByKey self(cm, eventKey);
    if (!self.found || !self.table.edit() ||
        !self.table.setField(QStringLiteral("GroupEventFlag"), true) ||
        !self.table.setField(QStringLiteral("INVOICEbarcode"), chosenBarcode) || !self.table.post())
        return Outcome::failure(EventEdits::LinkFailed);
    if (!guard.commit())
        return Outcome::failure(EventEdits::LinkFailed);
    return Outcome::success();
}

Outcome EventStore::unlink(const QString &eventKey, const QString &newBarcode)
{
    EventByKey self(cm, eventKey);
    if (!self.found || !self.table.edit() ||
        !self.table.setField(QStringLiteral("GroupEventFlag"), false) ||
        !self.table.setField(QStringLiteral("INVOICEbarcode"), newBarcode) || !self.table.post())
        return Outcome::failure(EventEdits::UnlinkFailed);
    return Outcome::success();
}

QStringList EventStore::groupKeys(const QString &barcode)
{
    NamedQuery *q = cm->eventGroup();
    q->close();
    q->setParam(QStringLiteral("bc"), barcode);
    QStringList keys;
    if (q->open())
        for (int row = 0; row < q->recordCount(); ++row)
            keys << q->fieldAt(row, QStringLiteral("plannerkey")).toString();
    q->close();
    return keys;
}

QStringList EventStore::deleteEvents(const QStringList &keys)
{
    QStringList failed;
    for (const QString &key : keys) {
        EventByKey event(cm, key);
        if (!event.found || !event.table.remove())
            failed << key;
    }
    return failed;
}
