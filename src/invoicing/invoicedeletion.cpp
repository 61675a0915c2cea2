/*
 * The invoice is found by key through its own cursor, and its event group's planner keys are
 * collected by barcode. Then, inside one transaction, the invoice is removed and each event is
 * deleted or un-invoiced, with a commit only when every step succeeded. deleteCurrent only takes
 * the key of the list's current row.
 */
#include "invoicing/invoicedeletion.h"

#include "appointments/planner/eventstore.h"
#include "data/datamodule.h"
#include "data/transactionguard.h"
#include "invoicing/invoicecursor.h"

#include <QStringList>

namespace InvoiceDeletion {

namespace {

QStringList groupKeys(DataModule &data, const QString &barcode)
{
    NamedQuery *q = data.eventGroup();
    // The shared query is closed before and after, so it takes the new barcode parameter and is
    // left closed for other users. A query that fails to open gives no keys, which the caller
    // reports as GroupEmpty.
    q->close();
    q->setParam(QStringLiteral("bc"), barcode);
    QStringList keys;
    if (q->open())
        for (int row = 0; row < q->recordCount(); ++row)
            keys << q->fieldAt(row, QStringLiteral("plannerkey")).toString();
    q->close();
    return keys;
}

} // namespace

Outcome deleteCurrent(DataModule &data, Mode mode)
{
    Table *invoices = data.invoices();
    if (!invoices->isOpen() || invoices->isEmpty())
        return Outcome::failure(NoInvoices);
    return deleteInvoice(data, invoices->field(QStringLiteral("InvID")).toLongLong(), mode);
}

Outcome deleteInvoice(DataModule &data, qint64 id, Mode mode)
{
    InvoiceCursor invoice(data, id);
    if (!invoice.found())
        return Outcome::failure(InvoiceNotDeleted);
    const QStringList keys = groupKeys(data, invoice.record().barcode);
    if (keys.isEmpty())
        return Outcome::failure(GroupEmpty);

    // The group is read and checked for emptiness before the transaction starts, so that failure
    // writes nothing.
    EventStore events(data);
    TransactionGuard guard(data);
    if (!guard.isActive() || !invoice.remove())
        return Outcome::failure(InvoiceNotDeleted);
    for (const QString &key : keys) {
        std::optional<EventRecord> event = events.find(key);
        // An event that is already gone is skipped, not counted as a failure.
        if (!event)
            continue;
        if (mode == Mode::DeleteEvents) {
            if (!events.remove(key))
                return Outcome::failure(EventsNotDeleted); // the guard undoes it all
            continue;
        }
        // A returned event keeps its old invoice number.
        event->invoiceRaised = false;
        if (!events.update(*event))
            return Outcome::failure(EventsNotReturned);
    }
    if (!guard.commit())
        return Outcome::failure(InvoiceNotDeleted);
    // The list no longer shows the invoice.
    if (data.invoices()->isOpen())
        data.invoices()->refresh();
    return Outcome::success();
}

} // namespace InvoiceDeletion
