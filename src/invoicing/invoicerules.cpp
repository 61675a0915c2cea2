/*
 * Holds the invoice's money, date and status rules as free functions. Amounts go through Money,
 * with VAT worked from a percentage rate. Charges and discounts change an InvoiceRecord in place
 * and feed vatBase. hasStatus decides each list status from the record's flags and dates measured
 * against a moment, using firstMoment so that a date counts from its first moment in now's time
 * rules.
 */
#include "invoicing/invoicerules.h"

#include "data/clock.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cstdlib>

namespace InvoiceRules {

QDate unsetDate()
{
    return QDate(2000, 1, 1);
}

bool vatApplies(const QString &vatRegNumber)
{
    return !vatRegNumber.trimmed().isEmpty();
}

std::optional<double> vatRate(const QString &text)
{
    // After trimming, "17.5", "17.", ".5" and "+5" match, while "17,5", "1e2" and "" do not.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString t = text.trimmed();
    if (!decimal.match(t).hasMatch())
        return std::nullopt;
    return t.toDouble();
}

CreationTotals creationTotals(const QList<EventCharge> &events, bool vat, double ratePercent)
{
    CreationTotals totals;
    for (const EventCharge &e : events) {
        totals.cost += e.cost;
        totals.expenses += e.expenses;
    }
    // The VAT is taken over the sum as the events hold it; only the stored
    // amounts are rounded to pence.
    if (vat)
        totals.vat = (totals.cost + totals.expenses).times(ratePercent / 100).roundedToPence();
    // Expenses are rounded only after the VAT has used them; the cost is kept as summed.
    totals.expenses = totals.expenses.roundedToPence();
    return totals;
}

Money charges(const InvoiceRecord &invoice)
{
    return invoice.charges();
}

Money vatBase(const InvoiceRecord &invoice)
{
    // The stored discount is negative, so adding it lowers the base.
    return invoice.costTotal + invoice.expensesTotal + charges(invoice) + invoice.discountTotal;
}

Money recomputedVat(const InvoiceRecord &invoice, bool vat, double ratePercent)
{
    return vat ? vatBase(invoice).times(ratePercent / 100) : Money();
}

Money grandTotal(const InvoiceRecord &invoice)
{
    return invoice.grandTotal();
}

Money creditTotal(const InvoiceRecord &invoice)
{
    return invoice.creditTotal();
}

void addFixedCharge(InvoiceRecord &invoice, Money amount)
{
    invoice.fixedCharges += amount;
}

void addPercentageCharge(InvoiceRecord &invoice, int percent)
{
    const Money base = invoice.costTotal + invoice.expensesTotal + charges(invoice);
    // With cost 100, expenses 20, charges 10 already held and 5%, this adds 6.5.
    invoice.percentageCharges += base.times(percent / 100.0);
}

void addOtherCharge(InvoiceRecord &invoice, Money amount)
{
    invoice.otherCharges += amount;
}

void addDiscount(InvoiceRecord &invoice, Money amount)
{
    // The absolute value makes the result independent of the held sign: a held -10 plus 5 gives
    // -15.
    const qint64 held = std::llabs(invoice.discountTotal.count());
    invoice.discountTotal = -(Money::fromCount(held) + amount);
    invoice.discounted = true;
}

void clearDiscount(InvoiceRecord &invoice)
{
    invoice.discountTotal = Money();
    invoice.discounted = false;
}

QDate dueDate(const QDate &invoiceDate, int paymentTermDays)
{
    return invoiceDate.addDays(paymentTermDays);
}

QDateTime firstMoment(const QDate &date, const QDateTime &now)
{
    // A zone-based now is read in its zone, otherwise by its spec and offset, so the moment
    // compares with now under the same rules.
    return now.timeSpec() == Qt::TimeZone ? date.startOfDay(now.timeZone())
                                          : date.startOfDay(now.timeSpec(), now.offsetFromUtc());
}

namespace {

// Dates are whole days: a date is "earlier than now" from its first moment.
bool startsBefore(const QDate &date, const QDateTime &now)
{
    // An invalid date never counts as earlier.
    return date.isValid() && firstMoment(date, now) < now;
}

} // namespace

bool hasStatus(const InvoiceRecord &invoice, Status status, int overdueTermDays,
               const QDateTime &now)
{
    // Open means neither paid nor under late payment; Unpaid looks only at the paid flag.
    const bool open = !invoice.paid && !invoice.latePaid;
    switch (status) {
    case Status::Unpaid:
        return !invoice.paid;
    case Status::Overdue:
        return open && startsBefore(invoice.overdueDate, now);
    case Status::FinalOverdue: {
        // A term of 14 gives k 13, so a reminder on the 1st counts from the first moment of the
        // 14th; terms 0 and 1 both give k 0.
        const int k = std::max(0, overdueTermDays - 1);
        return open && invoice.reminded && invoice.reminderDate.isValid() &&
               startsBefore(invoice.reminderDate.addDays(k), now);
    }
    case Status::Undelivered:
        return !invoice.delivered;
    case Status::DueForWarning:
        // With a due date on the 20th, the status starts at the first moment of the 13th.
        return open && !invoice.warned && invoice.overdueDate.isValid() &&
               startsBefore(invoice.overdueDate.addDays(-7), now);
    case Status::Late:
        return invoice.latePaid;
    case Status::Credited:
        return invoice.cancelled && invoice.paidMethod == InvoiceMethods::CreditNote;
    }
    return false;
}

bool hasStatus(const InvoiceRecord &invoice, Status status, int overdueTermDays)
{
    return hasStatus(invoice, status, overdueTermDays, Clock::now());
}

} // namespace InvoiceRules
