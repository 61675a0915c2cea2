/*
 * Holds the late-payment rules and writes. Free helpers format amounts, check the editor and
 * payment input and propose the dates of a new charge; LatePaymentStore makes each write on the
 * invoice whose id it was given. A charge write runs the checks, opens a TransactionGuard, then
 * writes the penalty event, the ChargeRow and the invoice's InvAdditionalCharges3 field. It
 * commits only after each step has succeeded and returns a step-specific Outcome at the first
 * failure. After a commit, chargesStored() reads the invoice list and the charges table again and
 * puts the charges table back on the affected charge.
 */
#include "invoicing/latepayments.h"

#include "data/datamodule.h"
#include "data/table.h"
#include "data/transactionguard.h"
#include "documents/documentdata.h"
#include "invoicing/invoicecursor.h"
#include "invoicing/latechargerows.h"

#include <QLocale>
#include <QSqlQuery>

namespace {

const QString ChargesDate = QStringLiteral("ChargesDate");
const QString FromDate = QStringLiteral("PenaltyFromDate");
const QString ToDate = QStringLiteral("PenaltyToDate");
const QString Cost = QStringLiteral("PenaltyCost");
const QString Select = QStringLiteral("PenaltySelect");
// The invoice field that collects penalty fees; each add, change and delete adjusts it by the fee.
const QString OtherCharges = QStringLiteral("InvAdditionalCharges3");

// A result below zero becomes zero: other charges of 10 less an old fee of 15 give 0, not -5.
Money atLeastZero(Money amount)
{
    return amount < Money() ? Money() : amount;
}

} // namespace

namespace LatePaymentText {
QString paymentFaultsText(int count)
{
    return QStringLiteral("There ") +
           (count == 1
                ? QStringLiteral("is ") + QString::number(count) + QStringLiteral(" error.")
                : QStringLiteral("are ") + QString::number(count) + QStringLiteral(" errors.")) +
           QStringLiteral("\rPlease correct and try again.");
}
} // namespace LatePaymentText

namespace PenaltyTypes {
QStringList names()
{
    return {QStringLiteral("O/D INTEREST CHARGES"), QStringLiteral("BANK CHARGES"),
            QStringLiteral("COURT FEES")};
}

QString eventSubject(int type, const QDate &from, const QDate &to)
{
    switch (type) {
    case Bank:
        return QStringLiteral("BANKING INCURRED CHARGES");
    case Court:
        return QStringLiteral("COURT RECOVERY CHARGES");
    // Interest, and any type outside the named ones, gets a subject that names the charge's date
    // range.
    default:
        return QStringLiteral("INTEREST CHARGES FOR ") + DocumentText::date(from) +
               QStringLiteral(" to ") + DocumentText::date(to);
    }
}
} // namespace PenaltyTypes

// Reads the table's current record, so the result depends on which row is current.
ChargeRecord ChargeRecord::fromTable(const Table &charges)
{
    ChargeRecord c;
    c.key = charges.field(QStringLiteral("LateUnique")).toLongLong();
    c.entryDate = charges.field(ChargesDate).toDate();
    c.from = charges.field(FromDate).toDate();
    c.to = charges.field(ToDate).toDate();
    c.fee = charges.money(Cost);
    c.type = charges.field(Select).toInt();
    c.plannerKey = charges.field(QStringLiteral("PLANNERKEY")).toString();
    return c;
}

namespace LatePayments {

QString amountText(Money amount)
{
    // The rounded count divided by 100 is taken as pence. Its absolute value is split into a whole
    // part and a two-digit remainder, and the sign is put back in front: pence of -123456 give
    // whole 1234 and cents 56, shown as "-1,234.56" in a locale that groups with commas.
    const qint64 pence = amount.roundedToPence().count() / 100;
    const qint64 whole = (pence < 0 ? -pence : pence) / 100;
    const qint64 cents = (pence < 0 ? -pence : pence) % 100;
    QLocale locale = QLocale::system();
    // Digit grouping is switched on even when the system locale leaves it off.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    const QString text = (pence < 0 ? locale.negativeSign() : QString()) +
                         locale.toString(qlonglong(whole)) + locale.decimalPoint() +
                         QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
    // The padding right-aligns text shorter than twelve characters; longer text is not cut.
    return text.rightJustified(12, QLatin1Char(' '));
}

int countFaults(const ChargeInput &input)
{
    // Each of the three checks adds at most one, so the result is 0 to 3.
    int faults = 0;
    if (input.from > input.to)
        ++faults;
    // A fee that does not parse gives no value and counts the same as a negative fee.
    const std::optional<Money> fee = MoneyText::readGrouped(input.fee);
    if (!fee || *fee < Money())
        ++faults;
    // Valid types run from 0 to one less than the number of names, which is 0 to 2.
    if (input.type < 0 || input.type >= PenaltyTypes::names().size())
        ++faults;
    return faults;
}

ChargeInput proposeNew(const Table &charges, const QDate &overdueDate, const QDate &today)
{
    ChargeInput in;
    in.type = PenaltyTypes::Interest;
    in.entryDate = today;
    in.fee = amountText(Money());
    // A closed table counts as having no charges.
    const int count = charges.isOpen() ? charges.recordCount() : 0;
    if (count > 0) {
        // The new charge runs on from the To date of the table's last row up to today.
        in.from = charges.fieldAt(count - 1, ToDate).toDate();
        in.to = today;
    } else {
        in.from = overdueDate;
        // With no charges the range starts at the overdue date; when today is before that date
        // both ends are the overdue date, so From never comes after To.
        in.to = today > overdueDate ? today : overdueDate;
    }
    return in;
}

// The keys are not copied: the editor holds only what the user can change.
ChargeInput fromCharge(const ChargeRecord &charge)
{
    ChargeInput in;
    in.entryDate = charge.entryDate;
    in.from = charge.from;
    in.to = charge.to;
    in.type = charge.type;
    in.fee = amountText(charge.fee);
    return in;
}

int paymentFaults(int method, const QDate &paidDate, const QDate &deliveryDate)
{
    int faults = 0;
    if (method < 0)
        ++faults;
    // An invalid delivery date skips the date check; a payment dated on the delivery date itself
    // is accepted.
    if (deliveryDate.isValid() && paidDate < deliveryDate)
        ++faults;
    return faults;
}

} // namespace LatePayments

LatePaymentStore::LatePaymentStore(DataModule *data, qint64 invoiceId)
    : cm(data), invoice(invoiceId)
{}

bool LatePaymentStore::hasCharges() const
{
    // The invoice is found by id and its charges are counted by barcode directly in the database,
    // so the filter on the charges table does not affect the answer; a missing invoice or a failed
    // query gives false.
    const InvoiceCursor cursor(*cm, invoice);
    if (!cursor.found())
        return false;
    QSqlQuery q(cm->database());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM invoicecharges WHERE InvBarCode = ?"));
    q.addBindValue(cursor.record().barcode);
    return q.exec() && q.next() && q.value(0).toLongLong() > 0;
}

Outcome LatePaymentStore::checkUnpaid() const
{
    const InvoiceCursor cursor(*cm, invoice);
    if (!cursor.found())
        return Outcome::failure(LatePaymentText::NoInvoices);
    if (cursor.record().paid)
        return Outcome::failure(LatePaymentText::PaidInvoiceCharges);
    return Outcome::success();
}

Outcome LatePaymentStore::checkInput(const ChargeInput &input) const
{
    // Input faults are reported before the paid state is checked.
    if (LatePayments::countFaults(input) > 0)
        return Outcome::failure(LatePaymentText::DataErrors);
    return checkUnpaid();
}

Outcome LatePaymentStore::removePenaltyEvent(DataModule *data, const QString &plannerKey,
                                             const StepTexts &texts)
{
    PenaltyEvents events(data);
    // Each failing step returns its own message from texts, so update and delete report the same
    // step differently.
    if (events.isEmpty())
        return Outcome::failure(texts.noPenaltyEvents);
    if (!events.locate(plannerKey))
        return Outcome::failure(texts.eventNotFound);
    if (!events.removeCurrent())
        return Outcome::failure(texts.eventDeleteFailed);
    return Outcome::success();
}

void LatePaymentStore::chargesStored(qint64 chargeKey) const
{
    // The invoice list is read again first, then the charges table if it is open; a key of 0 puts
    // the charges table on its first row.
    InvoiceCursor::refreshList(*cm);
    Table &charges = *cm->lateCharges();
    if (!charges.isOpen())
        return;
    charges.refresh();
    if (chargeKey > 0)
        charges.locate(QStringLiteral("LateUnique"), chargeKey);
    else
        charges.first();
}

Outcome LatePaymentStore::addCharge(const ChargeInput &input)
{
    using namespace LatePaymentText;
    if (Outcome checked = checkInput(input); !checked)
        return checked;
    InvoiceCursor cursor(*cm, invoice);
    const InvoiceRecord stored = cursor.record();
    // checkInput() has already rejected fees that do not parse, so the optional holds a value.
    const Money fee = *MoneyText::readGrouped(input.fee);

    // Each return below that comes before commit() leaves the transaction uncommitted.
    TransactionGuard guard(*cm);
    if (!guard.isActive())
        return Outcome::failure(EventSaveFailed);
    // The event is created first because its key is what finds the new charge row.
    PenaltyEvents events(cm);
    QString key;
    if (!events.create(stored, input, fee, &key))
        return Outcome::failure(EventSaveFailed);

    ChargeRow charge(cm, QStringLiteral("PLANNERKEY"), key);
    // found() confirms that a row carrying the event's key exists; that row's LateUnique is then
    // used to select the charge again.
    if (!charge.append(stored, input, fee, key) || !charge.found())
        return Outcome::failure(ChargeSaveFailed);
    const qint64 added = charge.key();

    // The fee is added to the stored other charges: 40 plus a fee of 15 stores 55.
    if (!cursor.storeFields({{OtherCharges, QVariant::fromValue(stored.otherCharges + fee)}}))
        return Outcome::failure(InvoiceSaveFailed);
    if (!guard.commit())
        return Outcome::failure(InvoiceSaveFailed);
    chargesStored(added);
    return Outcome::success();
}

Outcome LatePaymentStore::changeCharge(const ChargeInput &input)
{
    using namespace LatePaymentText;
    if (Outcome checked = checkInput(input); !checked)
        return checked;
    Table &charges = *cm->lateCharges();
    if (!charges.isOpen() || charges.isEmpty())
        return Outcome::failure(NoRecordsToEdit);
    // The charge selected in the list, before anything is stored.
    const ChargeRecord old = ChargeRecord::fromTable(charges);
    InvoiceCursor cursor(*cm, invoice);
    const InvoiceRecord stored = cursor.record();
    const Money fee = *MoneyText::readGrouped(input.fee);

    TransactionGuard guard(*cm);
    if (!guard.isActive())
        return Outcome::failure(EventDeleteFailedOnUpdate);
    // The old event is removed and a new one created, so the charge's planner key changes with
    // every update.
    if (Outcome removed = removePenaltyEvent(
            cm, old.plannerKey,
            {NoPenaltyEventsOnUpdate, EventNotFoundOnUpdate, EventDeleteFailedOnUpdate});
        !removed)
        return removed;
    PenaltyEvents events(cm);
    QString key;
    if (!events.create(stored, input, fee, &key))
        return Outcome::failure(EventSaveFailed);

    // The charge is found by the LateUnique read above, not by the list's current row.
    ChargeRow charge(cm, QStringLiteral("LateUnique"), old.key);
    if (!charge.change(input, fee, key))
        return Outcome::failure(ChargeUpdateFailed);

    // The old fee is taken off, clamped at zero, and the new fee added: other charges of 30 with
    // an old fee of 20 and a new fee of 25 give 35, while other charges of 5 with the same fees
    // give 25.
    const Money others = atLeastZero(stored.otherCharges - old.fee) + fee;
    if (!cursor.storeFields({{OtherCharges, QVariant::fromValue(others)}}))
        return Outcome::failure(InvoiceUpdateFailed);
    if (!guard.commit())
        return Outcome::failure(InvoiceUpdateFailed);
    chargesStored(old.key);
    return Outcome::success();
}

Outcome LatePaymentStore::deleteCharge()
{
    using namespace LatePaymentText;
    if (Outcome unpaid = checkUnpaid(); !unpaid)
        return unpaid;
    Table &charges = *cm->lateCharges();
    if (!charges.isOpen() || charges.isEmpty())
        return Outcome::failure(NoRecordsToDelete);
    const ChargeRecord old = ChargeRecord::fromTable(charges);
    InvoiceCursor cursor(*cm, invoice);
    const InvoiceRecord stored = cursor.record();

    TransactionGuard guard(*cm);
    if (!guard.isActive())
        return Outcome::failure(EventDeleteFailed);
    if (Outcome removed =
            removePenaltyEvent(cm, old.plannerKey,
                               {NoPenaltyEventsOnDelete, EventNotFoundOnDelete, EventDeleteFailed});
        !removed)
        return removed;
    // The invoice total is lowered before the charge row is removed, both inside the same
    // transaction.
    const Money others = atLeastZero(stored.otherCharges - old.fee);
    if (!cursor.storeFields({{OtherCharges, QVariant::fromValue(others)}}))
        return Outcome::failure(InvoiceDeleteUpdateFailed);
    ChargeRow charge(cm, QStringLiteral("LateUnique"), old.key);
    if (!charge.remove())
        return Outcome::failure(ChargeDeleteFailed);
    if (!guard.commit())
        return Outcome::failure(ChargeDeleteFailed);
    // The deleted charge no longer exists, so the charges table is put on its first row.
    chargesStored(0);
    return Outcome::success();
}

Outcome LatePaymentStore::recordPayment(const QDate &date, int method)
{
    using namespace LatePaymentText;
    InvoiceCursor cursor(*cm, invoice);
    if (!cursor.found())
        return Outcome::failure(NoInvoices);
    const QDate delivered = cursor.record().deliveryDate;
    // The payment is checked here again, so each caller gets the same rules as the window.
    if (const int faults = LatePayments::paymentFaults(method, date, delivered))
        return Outcome::failure(paymentFaultsText(faults));
    const bool paid = cursor.storeFields({{QStringLiteral("InvPaidYN"), true},
                                          {QStringLiteral("InvPaidDate"), date},
                                          {QStringLiteral("InvPaidMethodID"), qint64(method)}});
    // The invoice list is read again whether or not the write succeeded.
    InvoiceCursor::refreshList(*cm);
    if (!paid)
        return Outcome::failure(PaymentSaveFailed);
    return Outcome::success();
}

Outcome LatePaymentStore::cancelLatePayment()
{
    using namespace LatePaymentText;
    InvoiceCursor cursor(*cm, invoice);
    if (!cursor.found())
        return Outcome::failure(NoInvoices);
    // The charges are counted in the database, so a charge added since the window opened also
    // blocks the cancel.
    if (hasCharges())
        return Outcome::failure(CancelWithCharges);
    // Only the late-payment flag is cleared; the payment fields are left as they are.
    const bool cancelled = cursor.storeFields({{QStringLiteral("InvLatePaidYN"), false}});
    InvoiceCursor::refreshList(*cm);
    if (!cancelled)
        return Outcome::failure(CancelFailed);
    return Outcome::success();
}
