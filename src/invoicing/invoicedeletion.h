#pragma once

#include "common/outcome.h"

#include <QString>

class DataModule;

// Deleting an invoice with its event group.
namespace InvoiceDeletion {

enum class Mode
{
    DeleteEvents, // the group's events go with the invoice
    ReturnEvents  // the events stay booked and can be invoiced again
};

inline const QString NoInvoices = QStringLiteral("No Invoices to Delete");
inline const QString Question = QStringLiteral("DELETE INVOICE: Are You Sure?");
inline const QString GroupEmpty = QStringLiteral("An error occurred while\rdeleting the events");
inline const QString InvoiceNotDeleted = QStringLiteral("Error while deleting invoice");
inline const QString EventsNotDeleted =
    QStringLiteral("Error while deleting EVENTS\rNothing has been deleted.");
inline const QString EventsNotReturned =
    QStringLiteral("Error while deleting invoice\rIts events could not be returned to the "
                   "non-invoiced list: nothing has been deleted.");

// Deletes the invoice at the table's current record and deletes or returns
// the events its group query lists (events no longer there are skipped), as
// one unit: when the store refuses any step nothing changes. Late-payment
// charge records stay. Fails with the message to show; the group giving no
// rows (its customer was deleted, say) changes nothing.
Outcome deleteCurrent(DataModule &data, Mode mode);
// As deleteCurrent for the invoice with the key (InvID), wherever the list
// stands; the list is read again afterwards.
Outcome deleteInvoice(DataModule &data, qint64 id, Mode mode);

} // namespace InvoiceDeletion
