/*
 * Wraps a private Table on plandb.DB, limited to one planner key and left on its first row when
 * found. The mark methods edit that row in place and cancel the edit when any step fails.
 */
#include "invoicing/eventcursor.h"

#include "data/datamodule.h"

EventCursor::EventCursor(DataModule &data, const QString &key) : events(QStringLiteral("plandb.DB"))
{
    events.setConnectionName(data.connectionName());
    events.setRange({QStringLiteral("PLANNERKEY = ?"), {key}, {}});
    // An empty key never counts as found, even when rows with an empty key exist.
    isFound = !key.isEmpty() && events.open() && !events.isEmpty();
    if (isFound)
        events.first();
}

bool EventCursor::markInvoiced(const QString &invoiceNumber)
{
    if (events.edit() && events.setField(QStringLiteral("INVOICEnumber"), invoiceNumber) &&
        events.setField(QStringLiteral("INVOICERAISED"), true) && events.post())
        return true;
    // Cancelling discards fields already set when a later step fails.
    events.cancel();
    return false;
}

bool EventCursor::markNotInvoiced()
{
    // The old invoice number stays with the event.
    if (events.edit() && events.setField(QStringLiteral("INVOICERAISED"), false) && events.post())
        return true;
    events.cancel();
    return false;
}

bool EventCursor::remove()
{
    return events.remove();
}
