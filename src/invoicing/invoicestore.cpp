/*
 * Moves invoices between InvoiceRecord and a Table. The readers build a record from a field-lookup
 * callback, and append and update write the record's fields into a pending insert or edit and post
 * it. makeCurrent re-reads the table and moves to an invoice by InvID. On any write failure the
 * pending row is cancelled, the table's last error goes into the optional error string, and false
 * is returned.
 */
#include "invoicing/invoicestore.h"

#include "data/namedquery.h"
#include "data/table.h"

namespace {

// *error is written only when a pointer is given. Returning false lets callers write return
// fail(...) directly.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

namespace InvoiceStore {

InvoiceRecord fromTable(const Table &table)
{
    return InvoiceRecord::fromFields([&table](const QString &name) { return table.field(name); });
}

InvoiceRecord fromQuery(const NamedQuery &q)
{
    return InvoiceRecord::fromFields([&q](const QString &name) { return q.field(name); });
}

} // namespace InvoiceStore

namespace InvoiceStore {

InvoiceRecord current(const Table &invoices)
{
    return fromTable(invoices);
}

bool append(Table &invoices, InvoiceRecord &invoice, QString *error)
{
    if (!invoices.insert())
        return fail(error, invoices.lastError());
    const bool set = invoice.writeFields(
        [&invoices](const QString &name, const QVariant &v) { return invoices.setField(name, v); },
        true);
    // The message is read before cancel. The pending insert is cancelled whether a field or the
    // post failed, so no half-filled row stays open.
    if (!set || !invoices.post()) {
        const QString message = invoices.lastError();
        invoices.cancel();
        return fail(error, message);
    }
    // InvID is the row's key: the record just stored, wherever the table's
    // filter has left the current record.
    invoice.id = invoices.postedRowId();
    return true;
}

bool update(Table &invoices, const InvoiceRecord &invoice, QString *error)
{
    // An empty table has no current record to edit, so the error text is made here instead of
    // coming from the table.
    if (invoices.isEmpty())
        return fail(error, QStringLiteral("There is no invoice to update."));
    if (!invoices.edit())
        return fail(error, invoices.lastError());
    const bool set = invoice.toFields(
        [&invoices](const QString &name, const QVariant &v) { return invoices.setField(name, v); });
    if (!set || !invoices.post()) {
        const QString message = invoices.lastError();
        invoices.cancel();
        return fail(error, message);
    }
    return true;
}

bool makeCurrent(Table &invoices, qint64 id)
{
    if (!invoices.isOpen())
        return false;
    invoices.refresh();
    if (invoices.isEmpty())
        return false;
    // If the refresh left the table on the invoice already, no search is needed. Otherwise the
    // result of locate on InvID is returned.
    if (invoices.field(QStringLiteral("InvID")).toLongLong() == id)
        return true;
    return invoices.locate(QStringLiteral("InvID"), id);
}

} // namespace InvoiceStore
