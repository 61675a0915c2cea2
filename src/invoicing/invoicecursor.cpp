#include "invoicing/invoicecursor.h"

#include "data/datamodule.h"

InvoiceCursor::InvoiceCursor(DataModule &data, qint64 id) : invoices(QStringLiteral("invoices.DB"))
{
    invoices.setConnectionName(data.connectionName());
    invoices.setRange({QStringLiteral("InvID = ?"), {id}, {}});
    isFound = id > 0 && invoices.open() && !invoices.isEmpty();
    if (isFound)
        invoices.first();
}

InvoiceRecord InvoiceCursor::record() const
{
    return isFound ? InvoiceStore::current(invoices) : InvoiceRecord();
}

bool InvoiceCursor::store(const InvoiceRecord &invoice, QString *error)
{
    if (!isFound) {
        if (error)
            *error = QStringLiteral("The invoice is no longer on file.");
        return false;
    }
    return InvoiceStore::update(invoices, invoice, error);
}

bool InvoiceCursor::remove(QString *error)
{
    if (isFound && invoices.remove()) {
        isFound = false;
        return true;
    }
    if (error)
        *error =
            isFound ? invoices.lastError() : QStringLiteral("The invoice is no longer on file.");
    return false;
}
