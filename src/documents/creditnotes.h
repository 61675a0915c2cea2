#pragma once

#include "common/outcome.h"
#include "data/money.h"

#include <QDate>
#include <QString>

class DataModule;
class SessionState;
class Table;

// The messages of the credit-note windows, exactly as the user reads them.
namespace CreditNoteText {
inline const QString NoInvoices = QStringLiteral("No invoices to credit");
inline const QString AlreadyPaid = QStringLiteral("Invoice already paid/credited");
inline const QString NotCredited = QStringLiteral("This invoice has no credit note");
inline const QString CreateFailed = QStringLiteral("Error creating or displaying CREDIT NOTE");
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

// Crediting the current invoice of invoices(), re-issuing its credit-note file
// and reversing the credit.
class CreditNotes
{
public:
    CreditNotes(DataModule *data, SessionState *session);

    static CreditRoute route(const Table &invoices, bool creditFilterOn);

    // The part payment of the input: zero when not partly paid; a failure
    // when the amount is no amount (CreateFailed) or lies outside zero to the
    // credit note's total before the part payment (PartPaymentOutOfRange).
    Outcome checkPartPayment(const CreditInput &input, Money *partPayment = nullptr) const;

    // Credits the invoice and writes its credit-note file as one unit: when
    // the file cannot be written the invoice stays as it was.
    Outcome create(const CreditInput &input);
    // Writes the credit-note file again from the invoice as stored.
    Outcome reissue();
    // Returns the invoice to unpaid and deletes its credit-note file. A file
    // that cannot be deleted fails with FileDeleteFailed; the invoice stays
    // reversed.
    Outcome reverse();

private:
    DataModule *cm;
    SessionState *session;
};
