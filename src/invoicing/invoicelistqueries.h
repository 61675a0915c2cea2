#pragma once

#include "common/money.h"
#include "data/table.h"
#include "invoicing/invoicerules.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The SQL behind the invoices page's lists: the status filters of the invoice
// list as record filters the store runs on its partial indexes, the unpaid
// value, the current invoice's customer and venue, and the not-invoiced
// events list in either order.
namespace InvoiceListQueries {

// The filter switches as the session keeps them: [0] no filter, then one per
// status. The index of a status among them.
int switchIndex(InvoiceRules::Status status);
std::optional<InvoiceRules::Status> statusAt(int switchIndex);
// The legend shown while a switch is on ("UNPAID", "7 DAY WARNING" ...);
// index 0 gives "ALL RECORDS".
QString legend(int switchIndex);

// The invoices that have the status at the moment now, with the settings'
// overdue term (InvoiceTerms2) in days. The same tests as
// InvoiceRules::hasStatus, as a WHERE condition over the invoices table: the
// flag terms are written as the partial indexes of the table write them, the
// dates are bound.
SqlFilter statusFilter(InvoiceRules::Status status, const QDateTime &now, int overdueTermDays);

// The sum of InvCostTotal over the invoices passing the filter.
std::optional<Money> costTotal(const QSqlDatabase &db, const SqlFilter &filter,
                               QString *error = nullptr);

// The customer's name and a venue of the customer's events, for the invoice
// list's "CUSTOMER:" and "VENUE:"; nullopt when the customer is not on file or
// has no events (the invoice/customer/venue join gives no row for them).
struct CustomerVenue
{
    QString customerName;
    QString venue;
};
std::optional<CustomerVenue> customerVenue(const QSqlDatabase &db, qint64 customerUnique);

// The not-invoiced events list (QueryInvoice1): its text with the order, and
// an SQLite form giving the same rows in the same order from the events
// table's index of events not invoiced.
QStringList uninvoicedLines(bool descending);
QString uninvoicedStoreForm(bool descending);

} // namespace InvoiceListQueries
