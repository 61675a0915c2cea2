#pragma once

#include "common/money.h"
#include "common/outcome.h"
#include "records/invoicerecord.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class DataModule;

// Raising an invoice from an event group: gathering the group, checking what
// the user typed, storing the invoice with its counter and events as one unit,
// then writing its PDF.
namespace InvoiceCreation {

// What the creation window shows and stores of one event group.
struct EventGroup
{
    QString barcode;
    int count = 0;
    // The newest event of the group.
    QString subject;
    QString customerName;
    QString venue;
    QString notes; // NOTESextra
    int duration = 0;
    QDateTime start;
    qint64 customer = 0;
    // Totals over the group: the cost exact, the expenses and VAT to pence.
    Money cost;
    Money expenses;
    Money vat; // 0 when VAT does not apply
    bool vatApplies = false;
    QStringList eventKeys; // PLANNERKEY of each event, newest first
};

// What the window holds when CREATE is pressed.
struct Input
{
    QString number; // as typed
    QDate invoiceDate;
    QDate overdueDate;
    bool delivered = false;
    QDate deliveryDate;
    int deliveryMethod = 0;
    bool paid = false;
    QDate paidDate;
    int paidMethod = 0;
};

// The longest invoice number the invoices table holds.
constexpr int NumberSize = 16;

inline const QString GroupEmpty =
    QStringLiteral("An error occurred while\rdisplaying the event [L2095]");
inline const QString PrepareFailed =
    QStringLiteral("An error occurred while\rdisplaying the event information");
inline const QString InsertFailed =
    QStringLiteral("Error inserting the new invoice data [EI245:61]");
inline const QString EventsNotFound = QStringLiteral("Error updating the event INVOICERAISED flag");
inline const QString NotFoundAgain = QStringLiteral("No Invoice Data - Invoice Number Error");
inline const QString PdfFailed =
    QStringLiteral("Error creating PDF Report [Event Invoice:424]\r"
                   "The invoice is stored: open it with UPDATE (DETAILS when it is paid) "
                   "in the invoice list and press UPDATE PDF to write the file again.");

// Opens the group query for the barcode and leaves it open on its first row
// (the newest event), for the window's list. vatApplies: the session's VAT
// flag. Fails with GroupEmpty when the group has no rows (its customer was
// deleted, say) and with PrepareFailed when it cannot be read or the VAT rate
// is not a number; the group query is then closed.
Outcome gather(DataModule &data, const QString &barcode, bool vatApplies, EventGroup *group);

// The payment term of the settings ("Payment Term:"), in days.
int paymentTerm(DataModule &data);
// The number the window proposes: the settings counter's digits.
QString proposedNumber(DataModule &data);

// The faults found in the input, and the text of each rule broken that the
// user cannot tell from the window alone.
struct Faults
{
    int count = 0;
    QStringList rules;
};
// The faults in the input itself: the number blank, longer than the field or
// unusable in the invoice's file name; the invoice date after the due date;
// for a paid invoice the invoice date or the delivery date after the paid
// date, and no delivery.
Faults inputFaults(const Input &input);
// As above, and a number whose file name a stored invoice already has.
Faults inputFaults(DataModule &data, const Input &input);
int countErrors(const Input &input);
// "There is 1 error." or "There are n errors.", the rules broken, one a line,
// then the request to correct.
QString errorCountMessage(int errors, const QStringList &rules = {});
QString errorCountMessage(const Faults &faults);

// The stored number of an invoice other than exceptId whose PDF file the
// number would name (numbers equal once trimmed); empty when there is none.
QString numberNamingSameFile(DataModule &data, const QString &number, qint64 exceptId = 0);

// The new invoice record the input and the group make.
InvoiceRecord record(const EventGroup &group, const Input &input);

// What storing did: the invoice (with its id) when stored, and the messages to
// show afterwards, in order (the counter or some events could not be updated).
struct Stored
{
    bool stored = false;
    InvoiceRecord invoice;
    QStringList messages;
};

// Stores the invoice at a new record of the invoices table (left current
// when the table's filter lists it),
// advances the counter (confirm is asked the counter question when the number
// is not above it) and marks every event of the group invoiced, as one unit:
// when the store refuses any of them nothing is kept and the result carries
// InsertFailed alone. Events no longer found are skipped and reported once.
// The group query is closed once the invoice is stored; a refused store
// leaves the window's list as it was.
Stored store(DataModule &data, const EventGroup &group, const Input &input,
             const std::function<bool(const QString &question)> &confirm);

// Writes the stored invoice's PDF under the start directory, with the paid
// stamp when paid; the message to show when it cannot (empty when written).
// The invoice is the record store() handed back, found again by its key.
QString writeDocument(DataModule &data, const QString &startDirectory, const InvoiceRecord &invoice,
                      bool paid);

} // namespace InvoiceCreation
