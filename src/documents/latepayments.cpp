/*
 * Keeps an invoice's late-payment charges in step with penalty events in the planner table and
 * with the invoice's other-charges total. addCharge, changeCharge and deleteCharge each check
 * first, then open a TransactionGuard. They write the planner event, the charge row and the
 * invoice total in turn, and commit only after every step has succeeded. The LatePayments
 * functions turn fee text into Money and back, count input faults and propose values for a new
 * charge. recordPayment and cancelLatePayment edit the invoice row alone, outside any guard.
 */
#include "documents/latepayments.h"

#include "appointments/planner/plannerevent.h"
#include "data/datamodule.h"
#include "data/table.h"
#include "data/transactionguard.h"
#include "documents/documentdata.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>

namespace {

// The planner location that marks an event as a penalty event. It is written into LOCATIONKEY and
// used as the cursor's filter.
constexpr qint64 PenaltyLocation = 9999;

const QString ChargesDate = QStringLiteral("ChargesDate");
const QString FromDate = QStringLiteral("PenaltyFromDate");
const QString ToDate = QStringLiteral("PenaltyToDate");
const QString Cost = QStringLiteral("PenaltyCost");
const QString Select = QStringLiteral("PenaltySelect");
// The invoice field that holds the sum of its late charges; each add, change and delete adjusts it
// by the fee involved.
const QString OtherCharges = QStringLiteral("InvAdditionalCharges3");

// Money() is zero. Example: a total of 5.00 less an old fee of 7.00 gives 0, not -2.00.
Money atLeastZero(Money amount)
{
    return amount < Money() ? Money() : amount;
}

// A cursor of its own on the penalty events (location 9999), so the planner's
// location filter and shown days stay as they are.
class PenaltyEvents
{
public:
    // When open fails, isEmpty reports true and locate and create fail, so callers see a missing
    // cursor as "no events".
    explicit PenaltyEvents(DataModule *data) : table(QStringLiteral("plandb.DB"))
    {
        table.setConnectionName(data->connectionName());
        table.setRange({QStringLiteral("LOCATIONKEY = ?"), {PenaltyLocation}, {}});
        opened = table.open();
    }

    bool isEmpty() const { return !opened || table.isEmpty(); }
    // Both sides are trimmed, so a key stored with padding still matches.
    bool locate(const QString &plannerKey)
    {
        return opened &&
               table.locateWhere(
                   {QStringLiteral("TRIM(PLANNERKEY) = TRIM(?)"), {plannerKey.trimmed()}, {}});
    }
    bool removeCurrent() { return table.remove(); }

    // Appends the penalty event of a charge; its key goes into *key.
    bool create(const Table &invoice, const ChargeInput &input, Money fee, QString *key)
    {
        if (!opened)
            return false;
        PlannerItem item;
        item.key = PlannerEvents::newPlannerKey();
        // The event sits at 01:01 to 01:02 on the charge's entry date.
        item.start = PlannerEvents::wallClock(input.entryDate, QTime(1, 1));
        item.end = PlannerEvents::wallClock(input.entryDate, QTime(1, 2));
        item.subject = PenaltyTypes::eventSubject(input.type, input.from, input.to);
        item.notes = QStringLiteral("INVOICE CHARGES");
        item.caption = true;
        // If any field or the post fails, the half-written row is cancelled and *key is left
        // unset.
        if (!table.insert())
            return false;
        PlannerEvents::writeItemToRecord(table, item);
        const bool set = table.setField(QStringLiteral("LOCATIONKEY"), PenaltyLocation) &&
                         table.setField(QStringLiteral("CUSTOMERunique"),
                                        invoice.field(QStringLiteral("InvCustomerUnique"))) &&
                         table.setField(QStringLiteral("INVOICEnumber"),
                                        invoice.field(QStringLiteral("InvNumber"))) &&
                         table.setField(QStringLiteral("INVOICEbarcode"),
                                        invoice.field(QStringLiteral("InvBarCode"))) &&
                         table.setMoney(QStringLiteral("COSTperSESSION"), fee) &&
                         table.setMoney(QStringLiteral("EXPENSES"), Money()) &&
                         table.setField(QStringLiteral("SESSIONLENGTH"), qint64(0)) &&
                         table.setField(QStringLiteral("INVOICERAISED"), true) &&
                         table.setField(QStringLiteral("GroupEventFlag"), false) &&
                         table.setField(QStringLiteral("AMOUNTflag"), false) &&
                         table.setField(QStringLiteral("VENUE"), QStringLiteral("N/A"));
        if (!set || !table.post()) {
            table.cancel();
            return false;
        }
        *key = item.key;
        return true;
    }

private:
    Table table;
    bool opened = false;
};

// Writes only the charge's own fields on the current row. The caller must have put the row into
// insert or edit and must post it afterwards.
bool writeCharge(Table &charges, const ChargeInput &input, Money fee, const QString &plannerKey)
{
    return charges.setField(ChargesDate, input.entryDate) &&
           charges.setField(FromDate, input.from) && charges.setField(ToDate, input.to) &&
           charges.setMoney(Cost, fee) && charges.setField(Select, qint64(input.type)) &&
           charges.setField(QStringLiteral("PLANNERKEY"), plannerKey);
}

// On a failed set or post, the row is cancelled so the invoice is not left in edit mode.
bool setOtherCharges(Table &invoices, Money amount)
{
    if (!invoices.edit())
        return false;
    if (!invoices.setMoney(OtherCharges, amount) || !invoices.post()) {
        invoices.cancel();
        return false;
    }
    return true;
}

} // namespace

namespace LatePaymentText {
QString paymentFaultsText(int count)
{
    // Example: count 2 gives "There are 2 errors.\rPlease correct and try again.", with '\r' as
    // the line break.
    return QStringLiteral("There ") +
           (count == 1
                ? QStringLiteral("is ") + QString::number(count) + QStringLiteral(" error.")
                : QStringLiteral("are ") + QString::number(count) + QStringLiteral(" errors.")) +
           QStringLiteral("\rPlease correct and try again.");
}
} // namespace LatePaymentText

namespace PenaltyTypes {
// A charge's type is an index into this list, and countFaults refuses any index outside it.
QStringList names()
{
    return {QStringLiteral("O/D INTEREST CHARGES"), QStringLiteral("BANK CHARGES"),
            QStringLiteral("COURT FEES")};
}

// Bank and court charges have fixed subjects. Any other type names its period, with both dates
// written by DocumentText::date.
QString eventSubject(int type, const QDate &from, const QDate &to)
{
    switch (type) {
    case Bank:
        return QStringLiteral("BANKING INCURRED CHARGES");
    case Court:
        return QStringLiteral("COURT RECOVERY CHARGES");
    default:
        return QStringLiteral("INTEREST CHARGES FOR ") + DocumentText::date(from) +
               QStringLiteral(" to ") + DocumentText::date(to);
    }
}
} // namespace PenaltyTypes

// Reads the row the charges cursor is on.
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

// Example with group "," and point ".": "1,234.50" passes the grouping test and becomes "1234.50",
// while "12,34.5" is refused. Where the group is "." and the point ",", "1.234,50" becomes
// "1234,50" and then "1234.50". Money::fromString decides everything else.
std::optional<Money> readAmount(const QString &text)
{
    const QLocale locale = QLocale::system();
    const QString group = locale.groupSeparator();
    const QString point = locale.decimalPoint();
    QString t = text.trimmed();
    if (!group.isEmpty() && t.contains(group)) {
        // Grouping is accepted only in its places: one to three digits, then
        // groups of exactly three, before the decimal point.
        const qsizetype at = t.indexOf(point);
        QString whole = at < 0 ? t : t.left(at);
        const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(") +
                                         QRegularExpression::escape(group) +
                                         QStringLiteral("\\d{3})+$"));
        if (!grouped.match(whole).hasMatch())
            return std::nullopt;
        // remove() changes whole in place. The part from the decimal point on is then added back
        // unchanged.
        t = whole.remove(group) + (at < 0 ? QString() : t.mid(at));
    }
    // This runs after the group marks are gone, so a locale whose group mark is "." cannot turn
    // them into decimal points.
    if (point != QStringLiteral("."))
        t.replace(point, QStringLiteral("."));
    bool ok = false;
    const Money amount = Money::fromString(t, &ok);
    if (!ok)
        return std::nullopt;
    return amount;
}

QString amountText(Money amount)
{
    // The rounded count divided by 100 is taken as pence, and the sign is applied to the split
    // magnitude. Example: -123456 gives "-1,234.56" in a locale with "," groups.
    const qint64 pence = amount.roundedToPence().count() / 100;
    const qint64 whole = (pence < 0 ? -pence : pence) / 100;
    const qint64 cents = (pence < 0 ? -pence : pence) % 100;
    QLocale locale = QLocale::system();
    // Clearing OmitGroupSeparator means thousands are always grouped, in the same form readAmount
    // accepts, so the text can be read back.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    const QString text = (pence < 0 ? locale.negativeSign() : QString()) +
                         locale.toString(qlonglong(whole)) + locale.decimalPoint() +
                         QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
    // Pads on the left to 12 characters; a longer text is not cut.
    return text.rightJustified(12, QLatin1Char(' '));
}

// Each fault counts once, so the result is at most 3. A zero fee is allowed.
int countFaults(const ChargeInput &input)
{
    int faults = 0;
    if (input.from > input.to)
        ++faults;
    const std::optional<Money> fee = readAmount(input.fee);
    if (!fee || *fee < Money())
        ++faults;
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
    // A closed charges table counts as having no charges.
    const int count = charges.isOpen() ? charges.recordCount() : 0;
    if (count > 0) {
        // The new period starts where the last row's period ended.
        in.from = charges.fieldAt(count - 1, ToDate).toDate();
        in.to = today;
    } else {
        in.from = overdueDate;
        // When the overdue date is later than today, from and to are both set to the overdue date.
        in.to = today > overdueDate ? today : overdueDate;
    }
    return in;
}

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

// A negative method counts as a fault. Paying before delivery counts as one too, but only when a
// delivery date is set.
int paymentFaults(int method, const QDate &paidDate, const QDate &deliveryDate)
{
    int faults = 0;
    if (method < 0)
        ++faults;
    if (deliveryDate.isValid() && paidDate < deliveryDate)
        ++faults;
    return faults;
}

} // namespace LatePayments

LatePaymentStore::LatePaymentStore(DataModule *data) : cm(data)
{}

// Counts the rows in invoicecharges by the current invoice's barcode with SQL, so the lateCharges
// cursor does not move. A failed query reads as no charges.
bool LatePaymentStore::hasCharges() const
{
    Table *invoices = cm->invoices();
    if (!invoices->isOpen() || invoices->isEmpty())
        return false;
    QSqlQuery q(cm->database());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM invoicecharges WHERE InvBarCode = ?"));
    q.addBindValue(invoices->field(QStringLiteral("InvBarCode")));
    return q.exec() && q.next() && q.value(0).toLongLong() > 0;
}

Outcome LatePaymentStore::checkUnpaid() const
{
    Table *invoices = cm->invoices();
    if (!invoices->isOpen() || invoices->isEmpty())
        return Outcome::failure(LatePaymentText::NoInvoices);
    // Charges cannot be added to, changed on or deleted from a paid invoice.
    if (invoices->field(QStringLiteral("InvPaidYN")).toBool())
        return Outcome::failure(LatePaymentText::PaidInvoiceCharges);
    return Outcome::success();
}

Outcome LatePaymentStore::checkInput(const ChargeInput &input) const
{
    // Input faults are reported before the invoice's state.
    if (LatePayments::countFaults(input) > 0)
        return Outcome::failure(LatePaymentText::DataErrors);
    return checkUnpaid();
}

// The three texts let each caller report its own message for the same failure.
Outcome LatePaymentStore::removePenaltyEvent(DataModule *data, const QString &plannerKey,
                                             const StepTexts &texts)
{
    PenaltyEvents events(data);
    if (events.isEmpty())
        return Outcome::failure(texts.noPenaltyEvents);
    if (!events.locate(plannerKey))
        return Outcome::failure(texts.eventNotFound);
    if (!events.removeCurrent())
        return Outcome::failure(texts.eventDeleteFailed);
    return Outcome::success();
}

Outcome LatePaymentStore::addCharge(const ChargeInput &input)
{
    using namespace LatePaymentText;
    // checkInput has already confirmed that readAmount yields a value, which the dereference below
    // relies on.
    if (Outcome checked = checkInput(input); !checked)
        return checked;
    Table &invoices = *cm->invoices();
    Table &charges = *cm->lateCharges();
    const Money fee = *LatePayments::readAmount(input.fee);

    // Any return before commit leaves all three writes uncommitted.
    TransactionGuard guard(*cm);
    if (!guard.isActive())
        return Outcome::failure(EventSaveFailed);
    PenaltyEvents events(cm);
    QString key;
    // The event is made first so its key can be stored on the charge row.
    if (!events.create(invoices, input, fee, &key))
        return Outcome::failure(EventSaveFailed);

    if ((!charges.isOpen() && !charges.open()) || !charges.insert())
        return Outcome::failure(ChargeSaveFailed);
    const bool set = writeCharge(charges, input, fee, key) &&
                     charges.setField(QStringLiteral("InvNumber"),
                                      invoices.field(QStringLiteral("InvNumber"))) &&
                     charges.setField(QStringLiteral("InvBarCode"),
                                      invoices.field(QStringLiteral("InvBarCode"))) &&
                     charges.setField(QStringLiteral("InvCustomerUnique"),
                                      invoices.field(QStringLiteral("InvCustomerUnique")));
    if (!set || !charges.post()) {
        charges.cancel();
        return Outcome::failure(ChargeSaveFailed);
    }
    // Read after the post so the new row can be found again after the commit.
    const qint64 added = charges.field(QStringLiteral("LateUnique")).toLongLong();

    if (!setOtherCharges(invoices, invoices.money(OtherCharges) + fee))
        return Outcome::failure(InvoiceSaveFailed);
    if (!guard.commit())
        return Outcome::failure(InvoiceSaveFailed);
    // Storing the invoice took the charges list back to its first row.
    charges.locate(QStringLiteral("LateUnique"), added);
    return Outcome::success();
}

Outcome LatePaymentStore::changeCharge(const ChargeInput &input)
{
    using namespace LatePaymentText;
    if (Outcome checked = checkInput(input); !checked)
        return checked;
    Table &invoices = *cm->invoices();
    Table &charges = *cm->lateCharges();
    if (!charges.isOpen() || charges.isEmpty())
        return Outcome::failure(NoRecordsToEdit);
    // The old values are taken before any step moves the cursor. The old event is removed and a
    // new one made, so the charge's planner key changes.
    const ChargeRecord old = ChargeRecord::fromTable(charges);
    const Money fee = *LatePayments::readAmount(input.fee);

    TransactionGuard guard(*cm);
    if (!guard.isActive())
        return Outcome::failure(EventDeleteFailedOnUpdate);
    if (Outcome removed = removePenaltyEvent(
            cm, old.plannerKey,
            {NoPenaltyEventsOnUpdate, EventNotFoundOnUpdate, EventDeleteFailedOnUpdate});
        !removed)
        return removed;
    PenaltyEvents events(cm);
    QString key;
    if (!events.create(invoices, input, fee, &key))
        return Outcome::failure(EventSaveFailed);

    // Located again by key, since the steps before may have moved the cursor.
    if (!charges.locate(QStringLiteral("LateUnique"), old.key) || !charges.edit())
        return Outcome::failure(ChargeUpdateFailed);
    if (!writeCharge(charges, input, fee, key) || !charges.post()) {
        charges.cancel();
        return Outcome::failure(ChargeUpdateFailed);
    }

    // Example: a total of 30.00, an old fee of 10.00 and a new fee of 15.00 give 20.00 + 15.00 =
    // 35.00.
    const Money remaining = atLeastZero(invoices.money(OtherCharges) - old.fee);
    if (!setOtherCharges(invoices, remaining + fee))
        return Outcome::failure(InvoiceUpdateFailed);
    if (!guard.commit())
        return Outcome::failure(InvoiceUpdateFailed);
    charges.locate(QStringLiteral("LateUnique"), old.key);
    return Outcome::success();
}

Outcome LatePaymentStore::deleteCharge()
{
    using namespace LatePaymentText;
    if (Outcome unpaid = checkUnpaid(); !unpaid)
        return unpaid;
    Table &invoices = *cm->invoices();
    Table &charges = *cm->lateCharges();
    if (!charges.isOpen() || charges.isEmpty())
        return Outcome::failure(NoRecordsToDelete);
    const ChargeRecord old = ChargeRecord::fromTable(charges);

    TransactionGuard guard(*cm);
    if (!guard.isActive())
        return Outcome::failure(EventDeleteFailed);
    if (Outcome removed =
            removePenaltyEvent(cm, old.plannerKey,
                               {NoPenaltyEventsOnDelete, EventNotFoundOnDelete, EventDeleteFailed});
        !removed)
        return removed;
    // Deletion runs in the order event, invoice total, charge row.
    if (!setOtherCharges(invoices, atLeastZero(invoices.money(OtherCharges) - old.fee)))
        return Outcome::failure(InvoiceDeleteUpdateFailed);
    if (!charges.locate(QStringLiteral("LateUnique"), old.key) || !charges.remove())
        return Outcome::failure(ChargeDeleteFailed);
    if (!guard.commit())
        return Outcome::failure(ChargeDeleteFailed);
    // The deleted row is gone, so the cursor goes back to the first row.
    charges.first();
    return Outcome::success();
}

Outcome LatePaymentStore::recordPayment(const QDate &date, int method)
{
    using namespace LatePaymentText;
    Table &invoices = *cm->invoices();
    if (!invoices.isOpen() || invoices.isEmpty())
        return Outcome::failure(NoInvoices);
    // An empty delivery date converts to an invalid date, and paymentFaults then skips the
    // delivery check.
    const QVariant delivered = invoices.field(QStringLiteral("InvDeliveryDate"));
    if (const int faults = LatePayments::paymentFaults(method, date, delivered.toDate()))
        return Outcome::failure(paymentFaultsText(faults));
    if (!invoices.edit())
        return Outcome::failure(PaymentSaveFailed);
    const bool set = invoices.setField(QStringLiteral("InvPaidYN"), true) &&
                     invoices.setField(QStringLiteral("InvPaidDate"), date) &&
                     invoices.setField(QStringLiteral("InvPaidMethodID"), qint64(method));
    if (!set || !invoices.post()) {
        invoices.cancel();
        return Outcome::failure(PaymentSaveFailed);
    }
    return Outcome::success();
}

Outcome LatePaymentStore::cancelLatePayment()
{
    using namespace LatePaymentText;
    Table &invoices = *cm->invoices();
    if (!invoices.isOpen() || invoices.isEmpty())
        return Outcome::failure(NoInvoices);
    // Cancelling is refused while any charge row exists for this invoice.
    if (hasCharges())
        return Outcome::failure(CancelWithCharges);
    if (!invoices.edit())
        return Outcome::failure(CancelFailed);
    if (!invoices.setField(QStringLiteral("InvLatePaidYN"), false) || !invoices.post()) {
        invoices.cancel();
        return Outcome::failure(CancelFailed);
    }
    return Outcome::success();
}
