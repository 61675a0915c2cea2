/*
 * Writes the records behind an invoice late charge. PenaltyEvents finds, creates and removes the
 * planner events kept at the penalty location, remembering the key from its last locate. ChargeRow
 * opens the invoicecharges table narrowed to rows where one column equals a given value. Its
 * append inserts a charge row carrying the invoice's number, barcode and customer, and change
 * edits the found row; both write the charge fields and then post or cancel through finish.
 */
#include "invoicing/latechargerows.h"

#include "appointments/planner/plannerevent.h"
#include "data/datamodule.h"
#include "invoicing/latepayments.h"
#include "records/invoicerecord.h"

#include <utility>

PenaltyEvents::PenaltyEvents(DataModule *data) : events(*data)
{}

bool PenaltyEvents::locate(const QString &plannerKey)
{
    const std::optional<EventRecord> found =
        events.findAt(EventRecord::PenaltyLocation, plannerKey);
    // The key of the latest lookup replaces the old one, and a miss clears it, so removeCurrent
    // only acts on what the last locate found.
    located = found ? found->key : QString();
    return found.has_value();
}

bool PenaltyEvents::removeCurrent()
{
    // std::exchange clears located before remove runs. A second call therefore returns false even
    // if the first removal failed.
    return !located.isEmpty() && events.remove(std::exchange(located, QString()));
}

bool PenaltyEvents::create(const InvoiceRecord &invoice, const ChargeInput &input, Money fee,
                           QString *key)
{
    EventRecord event;
    event.location = EventRecord::PenaltyLocation;
    event.key = PlannerEvents::newPlannerKey();
    // The event runs one minute, 01:01 to 01:02, on the charge's entry date, and the invoice's
    // customer, number, barcode and the fee are copied onto it.
    event.start = PlannerEvents::wallClock(input.entryDate, QTime(1, 1));
    event.end = PlannerEvents::wallClock(input.entryDate, QTime(1, 2));
    event.subject = PenaltyTypes::eventSubject(input.type, input.from, input.to);
    event.notes = QStringLiteral("INVOICE CHARGES");
    event.color = Colors::toSigned(Colors::White);
    event.caption = true;
    event.customerKey = invoice.customer;
    event.invoiceNumber = invoice.number;
    event.barcode = invoice.barcode;
    event.cost = fee;
    event.invoiceRaised = true;
    event.venue = QStringLiteral("N/A");
    // No expenses, no session length, not grouped, charged per session: as a
    // new record has them.
    if (!events.append(&event))
        return false;
    *key = event.key;
    return true;
}

ChargeRow::ChargeRow(DataModule *data, const QString &column, const QVariant &value)
    : table(QStringLiteral("invoicecharges.DB"))
{
    table.setConnectionName(data->connectionName());
    // The range is one condition, "column = ?", bound to value. If the open fails, opened stays
    // false and append returns false before touching the table.
    table.setRange({column + QStringLiteral(" = ?"), {value}, {}});
    opened = table.open();
}

bool ChargeRow::append(const InvoiceRecord &invoice, const ChargeInput &input, Money fee,
                       const QString &plannerKey)
{
    if (!opened || !table.insert())
        return false;
    const bool set = write(input, fee, plannerKey) &&
                     table.setField(QStringLiteral("InvNumber"), invoice.number) &&
                     table.setField(QStringLiteral("InvBarCode"), invoice.barcode) &&
                     table.setField(QStringLiteral("InvCustomerUnique"), invoice.customer);
    return finish(set);
}

bool ChargeRow::change(const ChargeInput &input, Money fee, const QString &plannerKey)
{
    // found() must hold and the edit must start before any field is written. Each step stops the
    // chain on failure.
    return found() && table.edit() && finish(write(input, fee, plannerKey));
}

bool ChargeRow::write(const ChargeInput &input, Money fee, const QString &plannerKey)
{
    return table.setField(QStringLiteral("ChargesDate"), input.entryDate) &&
           table.setField(QStringLiteral("PenaltyFromDate"), input.from) &&
           table.setField(QStringLiteral("PenaltyToDate"), input.to) &&
           table.setMoney(QStringLiteral("PenaltyCost"), fee) &&
           table.setField(QStringLiteral("PenaltySelect"), qint64(input.type)) &&
           table.setField(QStringLiteral("PLANNERKEY"), plannerKey);
}

// Posts only when every field was set. Otherwise, or if the post fails, the pending insert or edit
// is cancelled and false is returned.
bool ChargeRow::finish(bool set)
{
    if (set && table.post())
        return true;
    table.cancel();
    return false;
}
