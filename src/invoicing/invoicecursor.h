#pragma once

#include "data/table.h"
#include "invoicing/invoicerecord.h"

#include <QString>

class DataModule;

// A cursor of its own on the invoices table showing the one invoice with the
// key (InvID), whatever the invoice list's status filter shows. An operation
// that noted an invoice's key reads and writes that invoice here, so a list
// that drops the invoice after a write never hands it another one. Its writes
// go through the module's connection, so they belong to the unit of an active
// transaction guard; the module's invoices table reads them when refreshed.
class InvoiceCursor
{
public:
    InvoiceCursor(DataModule &data, qint64 id);

    bool found() const { return isFound; }
    // The invoice as stored now (defaults when not found).
    InvoiceRecord record() const;
    // Stores the invoice over the one with the key; false with the store's
    // message.
    bool store(const InvoiceRecord &invoice, QString *error = nullptr);
    bool remove(QString *error = nullptr);

private:
    Table invoices;
    bool isFound = false;
};
