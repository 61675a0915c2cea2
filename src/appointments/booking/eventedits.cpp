/*
 * Holds the rules and database writes behind the event edit window: whether an event has started,
 * the fault count of an edit, and EventEditor's reading, saving, linking, unlinking and deleting
 * of stored events. writeEdit writes the planner box first and then the stored record found by its
 * key. link runs inside one transaction, and the query helpers reuse shared queries from
 * DataModule, replacing their SQL or parameters each time.
 */
#include "appointments/booking/eventedits.h"

#include "appointments/booking/bookingrules.h"
#include "appointments/planner/barcodegenerator.h"
#include "appointments/planner/daysource.h"
#include "appointments/planner/eventstore.h"
#include "common/moneytext.h"
#include "data/datamodule.h"
#include "data/namedquery.h"
#include "data/transactionguard.h"

namespace EventEdits {

bool startsInThePast(const QDateTime &start, const QDateTime &now)
{
    // Different days are decided by date alone; on the same day the start has passed once now is
    // later, so with a start of 09:00, 09:01 is past and 09:00 is not.
    if (start.date() != now.date())
        return start.date() < now.date();
    return now.time() > start.time();
}

int countFaults(const EditInput &input)
{
    // Only the fields BookingRules checks are copied, and no date count is passed, so the
    // empty-date-list check is skipped.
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

EventEditor::EventEditor(DataModule *data) : cm(data)
{}

EventRecord EventEditor::read(const QString &key) const
{
    return EventStore(*cm).find(key).value_or(EventRecord());
}

Outcome EventEditor::writeEdit(PlannerDaySource &planner, const PlannerItem &box,
                               const EventRecord &before, const EditInput &input)
{
    using namespace BookingRules;
    // The times and amounts are dereferenced without checks: the caller must already have refused
    // unreadable times and faulty amounts, as btnSaveClick does.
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
    const int minutes = start.secsTo(end) / 60;
    const Money cost = *MoneyText::readUnsignedDecimal(input.cost);
    const Money expenses = *MoneyText::readUnsignedDecimal(input.expenses);
    const Outcome stored = EventStore(*cm).change(item.key, [&](EventRecord &event) {
        // Only fields that differ from the record as first read are written; the venue is compared
        // trimmed, so a change in surrounding spaces alone is not stored.
        if (input.customerKey != before.customerKey)
            event.customerKey = input.customerKey;
        if (input.venue.trimmed() != before.venue.trimmed())
            event.venue = input.venue;
        if (minutes != before.sessionLength)
            event.sessionLength = minutes;
        if (cost != before.cost)
            event.cost = cost;
        if (expenses != before.expenses)
            event.expenses = expenses;
        // The extra note is written every time, cut to 50 characters.
        event.noteExtra = cut(input.noteExtra, 50);
    });
    if (!stored)
        return Outcome::failure(EventEdits::SaveFailed);
    return Outcome::success();
}

NamedQuery *EventEditor::openLinkCandidates(const EventRecord &event)
{
    NamedQuery *q = cm->linkCandidates();
    // The shared query is closed before its SQL and parameters are replaced.
    q->close();
    // Candidates are uninvoiced events of the same customer carrying another barcode, earliest
    // first; rows with the one literal barcode in the WHERE clause are left out.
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

Outcome EventEditor::link(const QString &eventKey, const QString &chosenKey,
                          const QString &chosenBarcode)
{
    EventStore events(*cm);
    TransactionGuard guard(*cm);
    if (!guard.isActive())
        return Outcome::failure(EventEdits::LinkFailed);
    // The chosen event is marked as grouped only if it is not already; a chosen key that is not
    // found is passed over, and the join still goes ahead.
    if (std::optional<EventRecord> chosen = events.find(chosenKey); chosen && !chosen->group) {
        chosen->group = true;
        if (!events.update(*chosen))
            return Outcome::failure(EventEdits::LinkFailed);
    }
    const Outcome joined = events.change(eventKey, [&](EventRecord &event) {
        event.group = true;
        // Sharing the chosen event's barcode places this event in the set that groupKeys reads by
        // barcode.
        event.barcode = chosenBarcode;
    });
    if (!joined || !guard.commit())
        return Outcome::failure(EventEdits::LinkFailed); // the guard undoes it all
    return Outcome::success();
}

Outcome EventEditor::unlink(const QString &eventKey, const QString &newBarcode)
{
    const Outcome left = EventStore(*cm).change(eventKey, [&](EventRecord &event) {
        event.group = false;
        event.barcode = newBarcode;
    });
    if (!left)
        return Outcome::failure(EventEdits::UnlinkFailed);
    return Outcome::success();
}

QStringList EventEditor::groupKeys(const QString &barcode)
{
    NamedQuery *q = cm->eventGroup();
    q->close();
    q->setParam(QStringLiteral("bc"), barcode);
    QStringList keys;
    if (q->open())
        for (int row = 0; row < q->recordCount(); ++row)
            keys << q->fieldAt(row, QStringLiteral("plannerkey")).toString();
    // The query is closed again after reading; one that fails to open gives an empty list.
    q->close();
    return keys;
}

QStringList EventEditor::deleteEvents(const QStringList &keys)
{
    EventStore events(*cm);
    QStringList failed;
    // Every key is tried even after a failure; the keys returned are those not removed, and the
    // list is empty when all were removed.
    for (const QString &key : keys) {
        if (!events.remove(key))
            failed << key;
    }
    return failed;
}
