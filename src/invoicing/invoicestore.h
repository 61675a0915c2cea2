#pragma once

#include "records/invoicerecord.h"

class NamedQuery;
class Table;

namespace InvoiceStore {
// The invoice at a table's current record or a query's current row.
InvoiceRecord fromTable(const Table &table);
InvoiceRecord fromQuery(const NamedQuery &q);
// The invoice at the table's current record.
InvoiceRecord current(const Table &invoices);
// Appends the invoice as a new record (creation); the id the store gives is
// written back into the record. A filtered table stays on it only while it
// passes the filter. False with the table's error.
bool append(Table &invoices, InvoiceRecord &invoice, QString *error = nullptr);
// Stores the invoice over the table's current record.
bool update(Table &invoices, const InvoiceRecord &invoice, QString *error = nullptr);
// Re-reads the table's rows (after another cursor wrote them) and makes the
// invoice with the id current when the table lists it; otherwise the table
// stays as re-reading leaves it. True when the invoice is listed and current.
bool makeCurrent(Table &invoices, qint64 id);
} // namespace InvoiceStore
