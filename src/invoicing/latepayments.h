#pragma once

#include "common/money.h"
#include "common/moneytext.h"
#include "common/outcome.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class DataModule;
class Table;

// The messages of the late-payment window, exactly as the user reads them.
namespace LatePaymentText {
inline const QString NoInvoices = QStringLiteral("No Invoices to update");
inline const QString NoInvoiceData = QStringLiteral("No Invoice Data - Invoice Number Error");
inline const QString DataErrors = QStringLiteral("Please correct the data error(s)");
inline const QString NoRecordsToEdit = QStringLiteral("No records to edit");
inline const QString NoRecordsToDelete = QStringLiteral("No records to delete");
inline const QString ConfirmDelete = QStringLiteral("Delete the interest payment: Are you sure?");
inline const QString ClickUpdatePdf =
    QStringLiteral("Click UPDATE PDF to recreate the\rinvoice using the new data");
inline const QString EventSaveFailed = QStringLiteral("Error saving charges data to PLANNER");
inline const QString ChargeSaveFailed =
    QStringLiteral("Error saving invoice charges data [EIC269]");
inline const QString InvoiceSaveFailed =
    QStringLiteral("Error updating invoice charges data [PP656]");
inline const QString NoPenaltyEventsOnUpdate = QStringLiteral("Undocumented Error [PP773]");
inline const QString EventNotFoundOnUpdate =
    QStringLiteral("Error locating PLANNER record to update");
inline const QString EventDeleteFailedOnUpdate =
    QStringLiteral("Error Deleting/Updating PLANNER record [PP757]");
inline const QString ChargeUpdateFailed =
    QStringLiteral("Error updating invoice charges data [PP816]");
inline const QString InvoiceUpdateFailed =
    QStringLiteral("Error updating invoice charges data [PP834]");
inline const QString NoPenaltyEventsOnDelete = QStringLiteral("Undocumented Error [PP415]");
// Location 9999 holds events, none of them this charge's: nothing is removed.
inline const QString EventNotFoundOnDelete =
    QStringLiteral("Error locating PLANNER record to delete");
inline const QString EventDeleteFailed = QStringLiteral("Error deleting PLANNER record [PP407]");
inline const QString InvoiceDeleteUpdateFailed =
    QStringLiteral("Error updating invoice with charges [PP410]");
inline const QString ChargeDeleteFailed = QStringLiteral("Error deleting charges record [PP472]");
inline const QString PaidInvoiceCharges =
    QStringLiteral("The invoice is paid: its charges cannot be changed");
inline const QString PaymentSaveFailed = QStringLiteral("Error saving the invoice payment");
inline const QString PdfPaymentFailed = QStringLiteral("Error recreating PDF Report [PP454]");
inline const QString PdfUpdateFailed = QStringLiteral("Error recreating PDF Report [ELI290]");
inline const QString CancelQuestion = QStringLiteral(
    "INVOICE LATE PAYMENTS\r\rThe late payments system is designed\rto manage invoices that are "
    "over due\rand need penalty payments to be added.\r\rCancel the process: Are you sure?\r");
inline const QString CancelFailed = QStringLiteral("Error updating invoice [EIC1234]");
inline const QString CancelWithCharges =
    QStringLiteral("The invoice has charges: the late payment process cannot be cancelled");
// The tags of the refresh after SAVE, UPDATE and Delete.
inline const QString RefreshAfterSave = QStringLiteral("Should never appear [PP586]");
inline const QString RefreshAfterUpdate = QStringLiteral("Should never appear [PP848]");
inline const QString RefreshAfterDelete = QStringLiteral("Should never appear [PP435]");
// "There is 1 error." / "There are 2 errors.", a line break, "Please correct and try again."
QString paymentFaultsText(int count);
} // namespace LatePaymentText

// The penalty types in code order: a type is its position.
namespace PenaltyTypes {
constexpr int Interest = 0; // "O/D INTEREST CHARGES"
constexpr int Bank = 1;     // "BANK CHARGES"
constexpr int Court = 2;    // "COURT FEES"
QStringList names();
// The subject of the penalty event of a charge.
QString eventSubject(int type, const QDate &from, const QDate &to);
} // namespace PenaltyTypes

// What the charge editor holds.
struct ChargeInput
{
    QDate entryDate;
    QDate from;
    QDate to;
    int type = -1; // -1: none chosen
    QString fee;   // as typed
};

// One row of invoicecharges.
struct ChargeRecord
{
    qint64 key = 0; // LateUnique
    QDate entryDate;
    QDate from;
    QDate to;
    Money fee;
    int type = 0;
    QString plannerKey;

    static ChargeRecord fromTable(const Table &charges); // its current record
};

namespace LatePayments {
// The amount as the editor shows it: two decimals, digit grouping,
// right-aligned in twelve characters. MoneyText::readGrouped() reads it, and
// plain decimal text, back.
QString amountText(Money amount);

// The editor's faults: From after To, a fee that is no amount or below zero,
// no penalty type.
int countFaults(const ChargeInput &input);

// What Insert proposes for a new charge of the invoice whose charges the
// (filtered) charges table shows.
ChargeInput proposeNew(const Table &charges, const QDate &overdueDate, const QDate &today);
ChargeInput fromCharge(const ChargeRecord &charge);

// The payment part's faults: no method, a date before the delivery date.
int paymentFaults(int method, const QDate &paidDate, const QDate &deliveryDate);
} // namespace LatePayments

// The writes of the late-payment window on one invoice, given by its record
// number (InvID) when the window opens, and on the charge selected in
// lateCharges(). A charge is three records kept in step: the charge itself,
// its penalty event in location 9999 and the invoice's other charges
// (InvAdditionalCharges3). Each operation on a charge is one transaction:
// after a failure all three are as they were.
//
// The records are read and written through cursors of their own, by key, so
// an operation never takes the invoice list's or the charges list's current
// row for the record it wrote; both lists are read again afterwards.
class LatePaymentStore
{
public:
    explicit LatePaymentStore(DataModule *data, qint64 invoiceId = 0);

    void setInvoice(qint64 invoiceId) { invoice = invoiceId; }
    qint64 invoiceId() const { return invoice; }

    bool hasCharges() const;

    Outcome addCharge(const ChargeInput &input);
    Outcome changeCharge(const ChargeInput &input);
    Outcome deleteCharge();

    // Marks the invoice paid; it stays under late-payment management.
    Outcome recordPayment(const QDate &date, int method);
    // Takes the invoice out of late-payment management; refused while it has
    // charges.
    Outcome cancelLatePayment();

private:
    // The messages of one operation for the steps it shares with another.
    struct StepTexts
    {
        QString noPenaltyEvents;
        QString eventNotFound;
        QString eventDeleteFailed;
    };

    // The invoice takes charges: it is on file and unpaid.
    Outcome checkUnpaid() const;
    // The entered charge is complete and the invoice takes charges.
    Outcome checkInput(const ChargeInput &input) const;
    // Removes the penalty event of the current charge, inside the caller's
    // transaction.
    static Outcome removePenaltyEvent(DataModule *data, const QString &plannerKey,
                                      const StepTexts &texts);
    // After a charge was stored: both lists read again, on the charge.
    void chargesStored(qint64 chargeKey) const;

    DataModule *cm;
    qint64 invoice = 0;
};
