#pragma once

#include "data/table.h"
#include "records/invoicerecord.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class DataModule;

// A cursor of its own on the invoices table showing the one invoice with the
// record number (InvID), whatever the invoice list shows. An operation is
// given the invoice's number when it starts, reads the invoice here, writes it
// back here and hands on the record it wrote: the list may be filtered so that
// the written invoice leaves it, and its current row is then another invoice.
//
// The writes go through the module's connection, so they belong to the unit
// of an active transaction guard; the list sees them once it is read again
// (see refreshList()).
class InvoiceCursor
{
public:
    InvoiceCursor(DataModule &data, qint64 id);

    bool found() const { return isFound; }
    qint64 id() const { return key; }
    // The invoice as stored now; an empty record when not found.
    InvoiceRecord record() const;
    // Stores the invoice over the record; false with the store's message in
    // lastError() (and in *error when given).
    bool store(const InvoiceRecord &invoice, QString *error = nullptr);
    // Deletes the invoice; false with the store's message.
    bool remove(QString *error = nullptr);
    // Stores only the named fields (values as Table::setField() takes them),
    // leaving every other field as it is stored.
    bool storeFields(const QList<QPair<QString, QVariant>> &fields);
    QString lastError() const;

    // The record number of the list's current invoice; 0 when it shows none.
    static qint64 currentId(const Table &invoices);
    // Reads the invoice list again after its invoices were written elsewhere:
    // it stays on its current invoice while that is still listed.
    static void refreshList(DataModule &data);

private:
    Table invoices;
    qint64 key = 0;
    bool isFound = false;
    QString error;
};
