/*
 * These are the edit window's rules without any database access. load() turns a stored record into
 * window input, and countErrors() checks that input. applied() merges checked input into a copy of
 * the stored record, adding charges in a fixed order and then recomputing VAT. cleared() builds
 * the record for a single clear button. Callers are expected to run countErrors() before
 * applied().
 */
#include "invoicing/invoiceediting.h"

#include "invoicing/invoicenumbering.h"
#include "invoicing/invoicerules.h"

#include <limits>
#include <optional>

namespace InvoiceEditing {

namespace {

StatusLine lineOf(bool yes, const QDate &date, int method, const QDate &today)
{
    if (!yes)
        return {false, today, InvoiceMethods::None};
    // A YES line with no valid stored date shows today instead of an empty date.
    return {true, date.isValid() ? date : today, method};
}

std::optional<Money> amountOf(const QString &text)
{
    bool ok = false;
    // The text is trimmed before parsing. A failed parse gives nullopt rather than a zero amount,
    // so unreadable text can be told apart from 0.
    const Money amount = Money::fromString(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return amount;
}

std::optional<int> percentOf(const QString &text)
{
    const auto n = InvoiceNumbering::wholeNumber(text);
    // Values outside the int range, such as "3000000000", are treated as unreadable rather than
    // truncated. The lower bound is -INT_MAX, so INT_MIN itself is refused too.
    if (!n || *n > std::numeric_limits<int>::max() || *n < -std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*n);
}

// A charge row is one fault when its box is blank, zero or unreadable.
bool chargeFault(const ChargeRow &row, bool whole)
{
    if (!row.armed)
        return false;
    if (whole) {
        const auto p = percentOf(row.text);
        // whole is true only for the percentage row, which must be a non-zero whole number. The
        // fixed and other rows accept any non-zero amount, negatives included.
        return !p || *p == 0;
    }
    const auto a = amountOf(row.text);
    return !a || a->isZero();
}

// The discount counts each of its faults: blank, zero, negative, not a number
// (so a blank box counts two).
int discountFaults(const ChargeRow &row)
{
    if (!row.armed)
        return 0;
    const QString t = row.text.trimmed();
    const auto a = amountOf(t);
    int n = 0;
    if (t.isEmpty())
        ++n;
    // For example, "-5" gives one fault (negative), "abc" gives one (not a number) and "0" gives
    // one (zero).
    if (!a)
        ++n;
    else if (a->isZero())
        ++n;
    else if (*a < Money())
        ++n;
    return n;
}

void write(const StatusLine &line, bool &yes, QDate &date, int *method)
{
    yes = line.yes;
    // A NO line stores the unset date and no method, whatever its panel held.
    date = line.yes ? line.date : InvoiceRules::unsetDate();
    if (method)
        *method = line.yes ? line.method : InvoiceMethods::None;
}

} // namespace

InvoiceEditInput load(const InvoiceRecord &stored, const QDate &today)
{
    InvoiceEditInput in;
    in.delivery = lineOf(stored.delivered, stored.deliveryDate, stored.deliveryMethod, today);
    in.paid = lineOf(stored.paid, stored.paidDate, stored.paidMethod, today);
    in.warning = lineOf(stored.warned, stored.warningDate, stored.warningMethod, today);
    in.reminder = lineOf(stored.reminded, stored.reminderDate, InvoiceMethods::None, today);
    in.finalReminder =
        lineOf(stored.finalReminded, stored.finalReminderDate, InvoiceMethods::None, today);
    return in;
}

int countErrors(const InvoiceEditInput &in, const QDate &overdueDate)
{
    int n = 0;
    // A method below 0 means none was chosen; this test applies only while the line is YES.
    if (in.delivery.yes && in.delivery.method < 0)
        ++n;
    // For example, a delivery date two days after the due date counts one error; an invalid stored
    // due date skips this test.
    if (in.delivery.yes && overdueDate.isValid() && in.delivery.date > overdueDate)
        ++n;
    if (in.paid.yes && in.paid.method < 0)
        ++n;
    // Delivery after payment counts only when both lines are YES.
    if (in.delivery.yes && in.paid.yes && in.delivery.date > in.paid.date)
        ++n;
    if (in.warning.yes && in.warning.method < 0)
        ++n;
    if (chargeFault(in.amount, false))
        ++n;
    if (chargeFault(in.percentage, true))
        ++n;
    if (chargeFault(in.other, false))
        ++n;
    // Worked example: delivery YES with no method, plus an armed blank discount, gives 1 + 2 = 3,
    // so errorMessage(3) says "There are 3 errors."
    return n + discountFaults(in.discount);
}

QString errorMessage(int count)
{
    const QString counted = count == 1 ? QStringLiteral("There is 1 error.")
                                       : QStringLiteral("There are %1 errors.").arg(count);
    return counted + QStringLiteral("\rPlease correct and try again.");
}

InvoiceRecord applied(const InvoiceRecord &stored, const InvoiceEditInput &in, bool vat,
                      double ratePercent)
{
    InvoiceRecord r = stored;
    write(in.delivery, r.delivered, r.deliveryDate, &r.deliveryMethod);
    write(in.paid, r.paid, r.paidDate, &r.paidMethod);
    // The reminder lines pass nullptr because the record keeps no method for them.
    write(in.reminder, r.reminded, r.reminderDate, nullptr);
    write(in.finalReminder, r.finalReminded, r.finalReminderDate, nullptr);
    write(in.warning, r.warned, r.warningDate, &r.warningMethod);
    // The percentage is taken over the fixed charge just added and the other
    // charges as stored, so the rows go in this order.
    if (in.amount.armed)
        InvoiceRules::addFixedCharge(r, amountOf(in.amount.text).value_or(Money()));
    if (in.percentage.armed)
        InvoiceRules::addPercentageCharge(r, percentOf(in.percentage.text).value_or(0));
    if (in.other.armed)
        InvoiceRules::addOtherCharge(r, amountOf(in.other.text).value_or(Money()));
    if (in.discount.armed)
        InvoiceRules::addDiscount(r, amountOf(in.discount.text).value_or(Money()));
    // VAT is recomputed on every update, after all charges and the discount, so it covers the new
    // amounts.
    r.vatTotal = InvoiceRules::recomputedVat(r, vat, ratePercent);
    return r;
}

Document documentFor(const InvoiceEditInput &in)
{
    // When both reminder lines are YES, the final reminder wins.
    if (in.finalReminder.yes)
        return Document::FinalReminder;
    if (in.reminder.yes)
        return Document::Overdue;
    return Document::Plain;
}

QString clearQuestion(Clear which)
{
    switch (which) {
    case Clear::Amount:
        return QStringLiteral("ZERO additional CHARGES: Are You Sure?");
    case Clear::Percentage:
        return QStringLiteral("ZERO percentage CHARGES: Are You Sure?");
    case Clear::Other:
        return QStringLiteral("ZERO other CHARGES: Are You Sure?");
    case Clear::Discount:
        break;
    }
    return QStringLiteral("ZERO the DISCOUNT: Are You Sure?");
}

InvoiceRecord cleared(const InvoiceRecord &stored, Clear which, bool vat, double ratePercent)
{
    InvoiceRecord r = stored;
    switch (which) {
    case Clear::Amount:
        r.fixedCharges = Money();
        break;
    case Clear::Percentage:
        r.percentageCharges = Money();
        break;
    case Clear::Other:
        r.otherCharges = Money();
        break;
    case Clear::Discount:
        InvoiceRules::clearDiscount(r);
        break;
    }
    if (vat)
        r.vatTotal = InvoiceRules::recomputedVat(r, true, ratePercent);
    return r;
}

QString latePaymentQuestion()
{
    return QStringLiteral("INVOICE LATE PAYMENTS\r\r"
                          "The late payments system is designed\r"
                          "to manage invoices that are over due\r"
                          "and need penalty payments to be added.\r"
                          "\r"
                          "Initiate process: Are you sure?\r");
}

QString unreadableRateMessage(const QString &rateText)
{
    return QStringLiteral("The VAT rate \"%1\" in the business settings is not a number,\r"
                          "so the VAT cannot be worked out and nothing was saved.\r"
                          "Enter the rate in the settings' Rate: box as digits with a\r"
                          "decimal point (for example 17.5) and try again.")
        .arg(rateText.trimmed());
}

} // namespace InvoiceEditing
