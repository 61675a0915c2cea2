/*
 * Opens a private one-row view of the invoices table, filtered to one InvID on the data module's
 * connection, so reads and writes reach that invoice wherever the shared list stands. The
 * constructor decides once whether the invoice was found. store, remove and storeFields leave
 * their last message in error, and a successful remove clears found. The static helpers act on the
 * module's shared list instead.
 */
#include "invoicing/invoicecursor.h"

#include "data/datamodule.h"
#include "invoicing/invoicestore.h"

InvoiceCursor::InvoiceCursor(DataModule &data, qint64 id)
    : invoices(QStringLiteral("invoices.DB")), key(id)
{
    invoices.setConnectionName(data.connectionName());
    invoices.setRange({QStringLiteral("InvID = ?"), {id}, {}});
    // An id of 0 or below never opens the table, because of short-circuiting, so InvID 0 gets the
    // "The invoice 0 is not on file." message unless the table already holds an error.
    isFound = id > 0 && invoices.open() && !invoices.isEmpty();
    if (isFound)
        invoices.first();
    else
        error = invoices.lastError().isEmpty()
                    ? QStringLiteral("The invoice %1 is not on file.").arg(id)
                    : invoices.lastError();
}

InvoiceRecord InvoiceCursor::record() const
{
    // The cursor's own one-row range over this invoice's key, never a window's
    // list: after a store it still holds the invoice just written.
    return isFound ? InvoiceStore::current(invoices) : InvoiceRecord();
}

bool InvoiceCursor::store(const InvoiceRecord &invoice, QString *message)
{
    // When update fails, InvoiceStore leaves its own message in error; a missing invoice replaces
    // it with the not-on-file text.
    if (!isFound || !InvoiceStore::update(invoices, invoice, &error)) {
        if (!isFound)
            error = QStringLiteral("The invoice is no longer on file.");
        if (message)
            *message = error;
        return false;
    }
    error.clear();
    return true;
}

bool InvoiceCursor::remove(QString *message)
{
    if (isFound && invoices.remove()) {
        // Once cleared, record() returns an empty record and store() and storeFields() refuse.
        isFound = false;
        error.clear();
        return true;
    }
    error = isFound ? invoices.lastError() : QStringLiteral("The invoice is no longer on file.");
    if (message)
        *message = error;
    return false;
}

bool InvoiceCursor::storeFields(const QList<QPair<QString, QVariant>> &fields)
{
    if (!isFound)
        return false;
    if (!invoices.edit()) {
        error = invoices.lastError();
        return false;
    }
    for (const auto &[name, value] : fields)
        if (!invoices.setField(name, value)) {
            error = invoices.lastError();
            // Cancelling takes the table out of edit mode, so no half-set fields are posted later.
            invoices.cancel();
            return false;
        }
    if (!invoices.post()) {
        error = invoices.lastError();
        invoices.cancel();
        return false;
    }
    error.clear();
    return true;
}

QString InvoiceCursor::lastError() const
{
    return error;
}

qint64 InvoiceCursor::currentId(const Table &invoices)
{
    if (!invoices.isOpen() || invoices.isEmpty())
        return 0;
    return invoices.field(QStringLiteral("InvID")).toLongLong();
}

void InvoiceCursor::refreshList(DataModule &data)
{
    Table *list = data.invoices();
    // A list in any state other than Browse is not read again.
    if (list->isOpen() && list->state() == Table::State::Browse)
        list->refresh();
}
