#pragma once

#include "common/money.h"
#include "common/outcome.h"

#include <QDate>
#include <QString>

class DataModule;
class SessionState;
class Table;
struct InvoiceRecord;

// The messages of the credit-note windows, exactly as the user reads them.
namespace CreditNoteText {
inline const QString NoInvoices = QStringLiteral("No invoices to credit");
inline const QString AlreadyPaid = QStringLiteral("Invoice already paid/credited");
inline const QString NotCredited = QStringLiteral("This invoice has no credit note");
inline const QString CreateFailed = QStringLiteral("Error creating or displaying CREDIT NOTE");
// The invoice was credited, and then its credit-note file could not be written.
inline const QString CreditedWithoutFile =
    QStringLiteral("Error creating or displaying CREDIT NOTE\r\rThe invoice is credited, but its "
                   "credit note file was not written.\rTo write it, switch on CREDIT, choose "
                   "CREDIT NOTE\rand click UPDATE PDF in AMEND CREDIT NOTE.");
inline const QString ReissueFailed = QStringLiteral("Error recreating the CREDIT NOTE");
inline const QString ConfirmReverse = QStringLiteral("Reverse Credit Note: Are You Sure?");
inline const QString ReverseFailed = QStringLiteral("Error reversing the CREDIT NOTE");
inline const QString FileDeleteFailed = QStringLiteral("Error deleting old credit note file");
// A part payment below zero or above what the credit note would total.
inline const QString PartPaymentOutOfRange =
    QStringLiteral("The part paid amount must be between zero and the\rinvoice total of %1.");
} // namespace CreditNoteText

// Which window "&CREDIT NOTE" opens for the current invoice.
enum class CreditRoute
{
    NoInvoices,  // "No invoices to credit"
    Create,      // an unpaid invoice: the credit-note window
    Amend,       // a paid invoice with the "CREDIT" filter on: the amendment window
    AlreadyPaid, // "Invoice already paid/credited"
};

// What the credit-note window holds.
struct CreditInput
{
    QDate date;
    bool partlyPaid = false;
    QString amount; // as typed; read only when partly paid
};

// Crediting an invoice, re-issuing its credit-note file and reversing the
// credit. Each operation is given the invoice's record number (InvID), reads
// the invoice by it and hands the record it stored to the document, whatever
// the invoice list shows afterwards.
//
// A credit-note file exists only for a credited invoice: crediting stores the
// credit before it writes the file, and reversing deletes the file before it
// stores the reversal. An interruption in between leaves a credited invoice
// without its file, which re-issuing writes.
class CreditNotes
{
public:
    CreditNotes(DataModule *data, SessionState *session);

    // The window "&CREDIT NOTE" opens for the list's current invoice.
    static CreditRoute route(const Table &invoices, bool creditFilterOn);

    // The part payment of the input: zero when not partly paid; a failure
    // when the amount is no amount (CreateFailed) or lies outside zero to the
    // credit note's total before the part payment (PartPaymentOutOfRange).
    Outcome checkPartPayment(qint64 invoiceId, const CreditInput &input,
                             Money *partPayment = nullptr) const;

    // Credits the invoice, then writes its credit-note file from the invoice
    // as stored. When the file cannot be written the invoice stays credited
    // and the failure is CreditedWithoutFile.
    Outcome create(qint64 invoiceId, const CreditInput &input);
    // Writes the credit-note file again from the invoice as stored.
    Outcome reissue(qint64 invoiceId);
    // Deletes the credit-note file and returns the invoice to unpaid. A file
    // that cannot be deleted fails with FileDeleteFailed; the invoice is
    // reversed all the same.
    Outcome reverse(qint64 invoiceId);

private:
    Outcome checkPartPayment(const InvoiceRecord &invoice, const CreditInput &input,
                             Money *partPayment) const;
    QString startDirectory() const;

    DataModule *cm;
    SessionState *session;
};
