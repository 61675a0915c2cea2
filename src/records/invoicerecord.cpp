/*
 * Holds the drop-down texts behind the invoice method codes and converts between a row of the
 * invoices table and an InvoiceRecord. As in the other records, a table binds each field name to a
 * typed member pointer; fromFields reads each field through Reader, and writeFields sends each
 * through Writer, with std::visit choosing the conversion by member type. toFields is writeFields
 * for an existing row, while creation passes true so the 7-day reminder's date and method stay
 * blank until that reminder is recorded. The totals are sums of the stored amounts.
 */
#include "records/invoicerecord.h"

#include <variant>

namespace InvoiceMethods {

QStringList deliveryMethods()
{
    return {QStringLiteral("REGULAR POST"), QStringLiteral("BY EMAIL"),
            QStringLiteral("IN PERSON")};
}

QStringList paymentMethods()
{
    return {QStringLiteral("CASH"), QStringLiteral("CHEQUE"), QStringLiteral("BACS"),
            QStringLiteral("OTHER"), QStringLiteral("CREDIT NOTE")};
}

QStringList yesNo()
{
    return {QStringLiteral("NO"), QStringLiteral("YES")};
}

QString deliveryMethodName(int code)
{
    // QStringList::value gives an empty text for a position outside the list: code 1 gives "BY
    // EMAIL", while -1 or 3 give empty.
    return deliveryMethods().value(code);
}

QString paymentMethodName(int code)
{
    // Code 4 gives "CREDIT NOTE"; -1 or 5 give empty.
    return paymentMethods().value(code);
}

} // namespace InvoiceMethods

namespace {

// The one place that spells the invoices table's field names: each field
// bound to the member of the record that holds it.
using Member = std::variant<qint64 InvoiceRecord::*, int InvoiceRecord::*, QString InvoiceRecord::*,
                            QDate InvoiceRecord::*, bool InvoiceRecord::*, Money InvoiceRecord::*>;
struct Binding
{
    const char *field;
    Member member;
    // Left blank by creation until the 7-day reminder is first recorded.
    bool blankUntilWarned = false;
};

// The order here is the order fields are read and written; writing stops at the first field the
// setter refuses, leaving the later ones unset.
const Binding bindings[] = {
    {"InvID", &InvoiceRecord::id},
    {"InvDate", &InvoiceRecord::date},
    {"InvNumber", &InvoiceRecord::number},
    {"InvBarCode", &InvoiceRecord::barcode},
    {"InvNumberSessions", &InvoiceRecord::sessions},
    {"InvCustomerUnique", &InvoiceRecord::customer},
    {"InvCostTotal", &InvoiceRecord::costTotal},
    {"InvExpensesTotal", &InvoiceRecord::expensesTotal},
    {"InvVATTotal", &InvoiceRecord::vatTotal},
    {"InvDiscountedYN", &InvoiceRecord::discounted},
    {"InvDiscountTotal", &InvoiceRecord::discountTotal},
    {"InvDeliveredYN", &InvoiceRecord::delivered},
    {"InvDeliveryDate", &InvoiceRecord::deliveryDate},
    {"InvDeliveryMethodID", &InvoiceRecord::deliveryMethod},
    {"InvOverdueDate", &InvoiceRecord::overdueDate},
    {"InvPaidYN", &InvoiceRecord::paid},
    {"InvPaidDate", &InvoiceRecord::paidDate},
    {"InvPaidMethodID", &InvoiceRecord::paidMethod},
    {"InvWarningYN", &InvoiceRecord::warned},
    {"InvWarningDate", &InvoiceRecord::warningDate, true},
    {"InvWarningMethodID", &InvoiceRecord::warningMethod, true},
    {"InvReminderYN", &InvoiceRecord::reminded},
    {"InvReminderDate", &InvoiceRecord::reminderDate},
    {"InvFinalReminderYN", &InvoiceRecord::finalReminded},
    {"InvFinalReminderDate", &InvoiceRecord::finalReminderDate},
    {"InvLatePaidYN", &InvoiceRecord::latePaid},
    {"InvCancelledYN", &InvoiceRecord::cancelled},
    {"InvPartPayValue", &InvoiceRecord::partPayValue},
    {"InvAdditionalCharges1", &InvoiceRecord::fixedCharges},
    {"InvAdditionalCharges2", &InvoiceRecord::percentageCharges},
    {"InvAdditionalCharges3", &InvoiceRecord::otherCharges},
};

struct Reader
{
    InvoiceRecord &r;
    const QVariant &v;
    void operator()(qint64 InvoiceRecord::*m) const { r.*m = v.toLongLong(); }
    void operator()(int InvoiceRecord::*m) const
    {
        // A blank method reads as "none"; a blank count as 0.
        r.*m = v.isNull() && m != &InvoiceRecord::sessions ? InvoiceMethods::None : v.toInt();
    }
    void operator()(QString InvoiceRecord::*m) const { r.*m = v.toString(); }
    void operator()(QDate InvoiceRecord::*m) const { r.*m = v.toDate(); }
    void operator()(bool InvoiceRecord::*m) const { r.*m = v.toBool(); }
    void operator()(Money InvoiceRecord::*m) const { r.*m = Money::fromCount(v.toLongLong()); }
};

struct Writer
{
    const InvoiceRecord &r;
    QVariant operator()(qint64 InvoiceRecord::*m) const { return r.*m; }
    // A method code of -1 is written as the number -1, not as a blank field.
    QVariant operator()(int InvoiceRecord::*m) const { return qint64(r.*m); }
    QVariant operator()(QString InvoiceRecord::*m) const { return r.*m; }
    QVariant operator()(QDate InvoiceRecord::*m) const
    {
        return (r.*m).isValid() ? QVariant(r.*m) : QVariant();
    }
    QVariant operator()(bool InvoiceRecord::*m) const { return r.*m; }
    QVariant operator()(Money InvoiceRecord::*m) const { return (r.*m).count(); }
};

} // namespace

InvoiceRecord InvoiceRecord::fromFields(const std::function<QVariant(const QString &)> &field)
{
    InvoiceRecord record;
    for (const Binding &b : bindings) {
        const QVariant value = field(QString::fromLatin1(b.field));
        std::visit(Reader{record, value}, b.member);
    }
    return record;
}

bool InvoiceRecord::toFields(
    const std::function<bool(const QString &, const QVariant &)> &setField) const
{
    return writeFields(setField, false);
}

bool InvoiceRecord::writeFields(
    const std::function<bool(const QString &, const QVariant &)> &setField, bool creating) const
{
    for (const Binding &b : bindings) {
        // Skips InvWarningDate and InvWarningMethodID when creating an invoice whose warned flag
        // is false; with warned true, or when not creating, they are written.
        if (creating && b.blankUntilWarned && !warned)
            continue;
        // InvID is found by comparing member pointers, so it is skipped in every write and the
        // store keeps its own numbering.
        if (std::holds_alternative<qint64 InvoiceRecord::*>(b.member) &&
            std::get<qint64 InvoiceRecord::*>(b.member) == &InvoiceRecord::id)
            continue; // the store's own
        if (!setField(QString::fromLatin1(b.field), std::visit(Writer{*this}, b.member)))
            return false;
    }
    return true;
}

Money InvoiceRecord::charges() const
{
    return fixedCharges + percentageCharges + otherCharges;
}

Money InvoiceRecord::grandTotal() const
{
    // discountTotal is held negative, so adding it subtracts the discount: 100 cost + 10 expenses
    // + 22 VAT - 5 discount + 3 charges gives 130.
    return costTotal + expensesTotal + vatTotal + discountTotal + charges();
}

Money InvoiceRecord::creditTotal() const
{
    // With 30 already part-paid, a grand total of 130 gives 100.
    return grandTotal() - partPayValue;
}
