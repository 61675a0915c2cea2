#pragma once

#include "records/invoicerecord.h"

#include <QDate>
#include <QString>

// One Yes/No line of the edit window with its panel's date and method.
struct StatusLine
{
    bool yes = false;
    QDate date;
    int method = InvoiceMethods::None; // -1: none chosen

    bool operator==(const StatusLine &) const = default;
};

// One charge or discount row: armed by its add button, with the amount typed.
struct ChargeRow
{
    bool armed = false;
    QString text = QStringLiteral("0");

    bool operator==(const ChargeRow &) const = default;
};

// What the edit window holds when UPDATE PDF is pressed.
struct InvoiceEditInput
{
    StatusLine delivery;
    StatusLine paid;
    StatusLine warning; // the 7-day reminder
    StatusLine reminder;
    StatusLine finalReminder;
    ChargeRow amount;
    ChargeRow percentage;
    ChargeRow other;
    ChargeRow discount;

    bool operator==(const InvoiceEditInput &) const = default;
};

// The rules of the edit window without the window: how it opens, what it
// refuses, and what UPDATE PDF and the clear buttons make of the record.
namespace InvoiceEditing {

// The five lines from the stored record; a line that is No shows today and no
// method. The charge rows come disarmed with "0".
InvoiceEditInput load(const InvoiceRecord &stored, const QDate &today);

// Counts the faults of the input; overdueDate is the stored due date.
int countErrors(const InvoiceEditInput &input, const QDate &overdueDate);
// "There is 1 error." / "There are n errors." and the request to correct.
QString errorMessage(int count);

// The record UPDATE PDF stores: the status lines, the armed charges and
// discount, then the VAT over the new amounts (0 without VAT). The input must
// have passed the check.
InvoiceRecord applied(const InvoiceRecord &stored, const InvoiceEditInput &input, bool vat,
                      double ratePercent);

// The document UPDATE PDF writes: the final reminder, else the overdue
// invoice, else the plain invoice.
enum class Document
{
    Plain,
    Overdue,
    FinalReminder
};
Document documentFor(const InvoiceEditInput &input);

enum class Clear
{
    Amount,
    Percentage,
    Other,
    Discount
};
QString clearQuestion(Clear which);
// The record a clear button stores: the amount zeroed (the discount also
// loses its flag) and, with VAT, the VAT recomputed; without VAT the stored
// VAT stays.
InvoiceRecord cleared(const InvoiceRecord &stored, Clear which, bool vat, double ratePercent);

inline const QString NoInvoices = QStringLiteral("No Invoices to update");
inline const QString NotFound = QStringLiteral("No Invoice Data - Invoice Number Error");
inline const QString SaveFailed = QStringLiteral("Error saving invoice data [EI791]");
inline const QString DocumentFailed = QStringLiteral("Error creating PDF Report [EI763]");
inline const QString LateFlagFailed = QStringLiteral("Error updating invoice [EI1234]");
inline const QString PaidDocumentWritten =
    QStringLiteral("The invoice is paid, so its details stay as stored.\r"
                   "Its PDF file has been written again.");
inline const QString ClearDone =
    QStringLiteral("Click the UPDATE button to finalise editing\rand resave the PDF.");
QString latePaymentQuestion();
// Shown when VAT applies and the settings' rate is not a number: nothing is
// stored until the rate is corrected.
QString unreadableRateMessage(const QString &rateText);

} // namespace InvoiceEditing
