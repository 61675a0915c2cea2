#pragma once

#include "common/outcome.h"
#include "invoicing/invoiceediting.h"

#include <QDate>
#include <QString>

class DataModule;
class SessionState;

// The read-only facts of the edit window, as they were when it opened.
struct InvoiceEditFacts
{
    QString number;
    QDate date;
    QDate overdueDate;
    QString customer;
    QString venue;
    QString subject;
    int sessions = 0;
    Money cost;
    Money expenses;
    Money vat;
    bool vatApplies = false;
    Money fixedCharges;
    Money percentageCharges;
    Money otherCharges;
    Money discount;
    bool paid = false; // its details are then no longer changed here
};

// Edits the invoice that is current in the invoices table when the window
// opens: loads what the window shows, stores UPDATE PDF and the clear buttons,
// writes the matching document, starts the late-payment process. The invoice
// is held by its key from opening on, so each write goes to it even when the
// list's filter drops it after an earlier write; the list is then read again
// and keeps it current while it is listed.
class InvoiceEditor
{
public:
    InvoiceEditor(DataModule *data, SessionState *session, const QString &startDirectory);

    // Opening: the invoice list must have a current invoice that its number
    // finds with its customer and events. Takes the VAT registration from the
    // settings into the session. A failure carries the message to show.
    Outcome open(InvoiceEditFacts *facts, InvoiceEditInput *input);

    // What became of UPDATE PDF.
    enum class Update
    {
        Stored,         // record and document written
        InputRefused,   // information: the error count; nothing stored
        RateUnreadable, // error: the VAT rate is not a number; nothing stored
        SaveFailed,     // error: nothing stored
        DocumentFailed, // error: the record is stored, the document is not
        DocumentOnly    // information: a paid invoice's document written again
    };
    struct UpdateResult
    {
        Update step = Update::Stored;
        QString message; // empty when Stored
    };
    UpdateResult update(const InvoiceEditInput &input);
    // Writes the invoice's document again from its stored details and stores
    // nothing (DocumentOnly): UPDATE PDF for a paid invoice, whose details the
    // window no longer changes.
    UpdateResult writeDocumentAgain();

    // Zeroes one amount and stores it (the VAT too when VAT applies). A
    // failure carries the message to show; nothing is stored then.
    Outcome clear(InvoiceEditing::Clear which);

    // Marks the invoice as under the late-payment process. Whatever the
    // outcome, when the list's UNPAID filter is off its first invoice then
    // becomes current.
    Outcome startLatePayment();

private:
    // The list reads the invoices again and shows this one when it lists it.
    void showInList() const;

    // The session's VAT flag and, when it is on, the settings' rate.
    Outcome vatRate(bool *vat, double *rate) const;

    DataModule *cm;
    SessionState *state;
    QString startDir;
    qint64 key = 0; // InvID of the invoice opened
};
