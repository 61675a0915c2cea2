#pragma once

#include "common/money.h"
#include "records/invoicerecord.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The money, date and status rules of an invoice.
namespace InvoiceRules {

// Written into a date whose Yes/No flag is No.
QDate unsetDate(); // 1 January 2000

// VAT applies when the business has a VAT registration number (trimmed).
bool vatApplies(const QString &vatRegNumber);
// The settings' VAT rate text as a percentage ("17.5"); nullopt when it does
// not read as a decimal number.
std::optional<double> vatRate(const QString &text);

// What one event of a group adds to a new invoice.
struct EventCharge
{
    Money cost;
    Money expenses;
};
struct CreationTotals
{
    Money cost;
    Money expenses; // rounded to pence
    // Over the cost and the expenses before rounding, then rounded to pence;
    // 0 without VAT.
    Money vat;
};
// ratePercent is used only when VAT applies.
CreationTotals creationTotals(const QList<EventCharge> &events, bool vat, double ratePercent);

// The charges of all three kinds.
Money charges(const InvoiceRecord &invoice);
// cost + expenses + charges + discount (the discount is negative).
Money vatBase(const InvoiceRecord &invoice);
// VAT over the base, to 1/10000 (not to pence); 0 without VAT.
Money recomputedVat(const InvoiceRecord &invoice, bool vat, double ratePercent);
// cost + expenses + VAT + discount + charges: the total on the documents.
Money grandTotal(const InvoiceRecord &invoice);
// The grand total less what was part-paid before the invoice was credited.
Money creditTotal(const InvoiceRecord &invoice);

// Charges accumulate until cleared.
void addFixedCharge(InvoiceRecord &invoice, Money amount);
// percent of cost + expenses + all charges held (the fixed charge as just
// updated), to 1/10000.
void addPercentageCharge(InvoiceRecord &invoice, int percent);
void addOtherCharge(InvoiceRecord &invoice, Money amount);
// A discount of d makes the stored discount -(|discount| + d).
void addDiscount(InvoiceRecord &invoice, Money amount);
void clearDiscount(InvoiceRecord &invoice);

// The due date of an invoice dated date with a payment term in days.
QDate dueDate(const QDate &invoiceDate, int paymentTermDays);

enum class Status
{
    Unpaid,
    Overdue,
    FinalOverdue,
    Undelivered,
    DueForWarning, // due for the 7-day reminder
    Late,
    Credited
};

// The first moment of a date in the time of now: midnight, or the moment the
// clocks reach on a day whose clocks go forward at midnight.
QDateTime firstMoment(const QDate &date, const QDateTime &now);

// overdueTermDays: the settings' "Overdue Term:" (InvoiceTerms2).
bool hasStatus(const InvoiceRecord &invoice, Status status, int overdueTermDays,
               const QDateTime &now);
// As above with the program's clock.
bool hasStatus(const InvoiceRecord &invoice, Status status, int overdueTermDays);

} // namespace InvoiceRules
