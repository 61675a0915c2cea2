#pragma once

#include "common/money.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>

// Codes of the delivery and payment method fields; -1 is "none".
namespace InvoiceMethods {
constexpr int None = -1;
constexpr int ByEmail = 1;    // delivery
constexpr int CreditNote = 4; // payment
// The drop-down texts in code order: a code is its position.
QStringList deliveryMethods(); // "REGULAR POST", "BY EMAIL", "IN PERSON"
QStringList paymentMethods();  // "CASH", "CHEQUE", "BACS", "OTHER", "CREDIT NOTE"
QStringList yesNo();           // "NO", "YES"
// The text of a code; empty for -1 or an unknown code.
QString deliveryMethodName(int code);
QString paymentMethodName(int code);
} // namespace InvoiceMethods

// One row of the invoices table in C++ types. A blank date field reads as a
// null QDate, a blank amount as zero, a blank flag as No and a blank method
// as -1 ("none").
struct InvoiceRecord
{
    qint64 id = 0; // assigned by the store on insert
    QDate date;
    QString number;
    QString barcode;
    int sessions = 0;
    qint64 customer = 0;
    Money costTotal;
    Money expensesTotal;
    Money vatTotal;
    bool discounted = false;
    Money discountTotal; // stored negative
    bool delivered = false;
    QDate deliveryDate;
    int deliveryMethod = InvoiceMethods::None;
    QDate overdueDate; // the due date
    bool paid = false;
    QDate paidDate;
    int paidMethod = InvoiceMethods::None;
    bool warned = false; // the 7-day reminder
    QDate warningDate;
    int warningMethod = InvoiceMethods::None;
    bool reminded = false; // the overdue reminder
    QDate reminderDate;
    bool finalReminded = false;
    QDate finalReminderDate;
    bool latePaid = false; // under the late-payment process
    bool cancelled = false;
    Money partPayValue;
    Money fixedCharges;      // InvAdditionalCharges1
    Money percentageCharges; // InvAdditionalCharges2
    Money otherCharges;      // InvAdditionalCharges3

    bool operator==(const InvoiceRecord &) const = default;

    // The charges of all three kinds.
    Money charges() const;
    // cost + expenses + VAT + discount + charges: the total on the documents.
    Money grandTotal() const;
    // The grand total less what was part-paid before the invoice was credited.
    Money creditTotal() const;

    // Reads every bound field through a field getter (a table's or a query's).
    static InvoiceRecord fromFields(const std::function<QVariant(const QString &)> &field);

    // Sets every bound field but InvID through a setter; stops at the first
    // refusal and returns false.
    bool toFields(const std::function<bool(const QString &, const QVariant &)> &setField) const;
    // As toFields; creating leaves the 7-day reminder's date and method blank
    // while no reminder is recorded.
    bool writeFields(const std::function<bool(const QString &, const QVariant &)> &setField,
                     bool creating) const;
};
