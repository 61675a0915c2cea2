#include "invoicing/invoicecreation.h"

#include "data/datamodule.h"
#include "data/transactionguard.h"
#include "documents/documentbuilder.h"
#include "documents/documentfiles.h"
#include "invoicing/eventcursor.h"
#include "invoicing/invoicenumbering.h"
#include "invoicing/invoicerules.h"

namespace InvoiceCreation {

namespace {

Table *openSettings(DataModule &data)
{
    Table *settings = data.settings();
    if (!settings->isOpen())
        settings->open();
    return settings;
}

QString settingsText(DataModule &data, const char *field)
{
    Table *settings = openSettings(data);
    return settings->isEmpty() ? QString() : settings->field(QString::fromLatin1(field)).toString();
}

Money moneyAt(const NamedQuery &q, int row, const char *column)
{
    return Money::fromCount(q.fieldAt(row, QString::fromLatin1(column)).toLongLong());
}

} // namespace

Outcome gather(DataModule &data, const QString &barcode, bool vatApplies, EventGroup *group)
{
    NamedQuery *q = data.eventGroup();
    q->close();
    q->setParam(QStringLiteral("bc"), barcode);
    if (!q->open()) {
        q->close();
        return Outcome::failure(PrepareFailed);
    }
    if (q->isEmpty()) {
        q->close();
        return Outcome::failure(GroupEmpty);
    }
    EventGroup g;
    g.barcode = barcode;
    g.count = q->recordCount();
    q->first();
    auto text = [q](const char *column) {
        return q->field(QString::fromLatin1(column)).toString();
    };
    g.subject = text("subject");
    g.customerName = text("businessname");
    g.venue = text("venue");
    g.notes = text("notesextra");
    g.duration = q->field(QStringLiteral("sessionlength")).toInt();
    g.start = q->field(QStringLiteral("starttime")).toDateTime();
    g.customer = q->field(QStringLiteral("customerunique")).toLongLong();

    QList<InvoiceRules::EventCharge> charges;
    for (int row = 0; row < g.count; ++row) {
        charges.append({moneyAt(*q, row, "costpersession"), moneyAt(*q, row, "expenses")});
        g.eventKeys.append(q->fieldAt(row, QStringLiteral("plannerkey")).toString());
    }
    double rate = 0;
    if (vatApplies) {
        const auto read = InvoiceRules::vatRate(settingsText(data, "VATRate"));
        if (!read) {
            q->close();
            return Outcome::failure(PrepareFailed);
        }
        rate = *read;
    }
    const InvoiceRules::CreationTotals totals =
        InvoiceRules::creationTotals(charges, vatApplies, rate);
    g.cost = totals.cost;
    g.expenses = totals.expenses;
    g.vat = totals.vat;
    g.vatApplies = vatApplies;
    *group = g;
    return Outcome::success();
}

int paymentTerm(DataModule &data)
{
    return settingsText(data, "InvoiceTerms").toInt();
}

QString proposedNumber(DataModule &data)
{
    Table *settings = openSettings(data);
    const qint64 counter = settings->isEmpty()
                               ? 0
                               : settings->field(QStringLiteral("InvoiceNumberSaved")).toLongLong();
    return InvoiceNumbering::proposedNumber(counter);
}

int countErrors(const Input &input)
{
    int errors = 0;
    const QString number = input.number.trimmed();
    // The number names the invoice's PDF file, so it must also make a file name.
    if (number.isEmpty() || input.number.size() > NumberSize ||
        !DocumentFiles::invoicePath(QString(), number, nullptr))
        ++errors;
    if (input.invoiceDate > input.overdueDate)
        ++errors;
    if (input.paid) {
        if (input.invoiceDate > input.paidDate)
            ++errors;
        if (input.deliveryDate > input.paidDate)
            ++errors;
        if (!input.delivered)
            ++errors;
    }
    return errors;
}

QString errorCountMessage(int errors)
{
    const QString count =
        errors == 1
            ? QStringLiteral(" is ") + QString::number(errors) + QStringLiteral(" error.")
            : QStringLiteral(" are ") + QString::number(errors) + QStringLiteral(" errors.");
    return QStringLiteral("There") + count + QStringLiteral("\r") +
           QStringLiteral("Please correct and try again");
}

InvoiceRecord record(const EventGroup &group, const Input &input)
{
    const QDate unset = InvoiceRules::unsetDate();
    InvoiceRecord r;
    r.date = input.invoiceDate;
    r.number = input.number;
    r.barcode = group.barcode;
    r.sessions = group.count;
    r.customer = group.customer;
    r.costTotal = group.cost;
    r.expensesTotal = group.expenses.roundedToPence();
    r.vatTotal = group.vatApplies ? group.vat.roundedToPence() : Money();
    r.delivered = input.delivered;
    r.deliveryDate = input.delivered ? input.deliveryDate : unset;
    r.deliveryMethod = input.delivered ? input.deliveryMethod : InvoiceMethods::None;
    r.overdueDate = input.overdueDate;
    r.paid = input.paid;
    r.paidDate = input.paid ? input.paidDate : unset;
    r.paidMethod = input.paid ? input.paidMethod : InvoiceMethods::None;
    r.reminded = false;
    r.reminderDate = unset;
    r.finalReminded = false;
    r.finalReminderDate = unset;
    return r;
}

Stored store(DataModule &data, const EventGroup &group, const Input &input,
             const std::function<bool(const QString &)> &confirm)
{
    Stored result;
    Table *invoices = data.invoices();
    Table *settings = openSettings(data);
    if (!invoices->isOpen() && !invoices->open()) {
        result.messages << InsertFailed;
        return result;
    }
    // The invoice, the counter and the events are one unit; the counter
    // question is asked while it is open, after the invoice is in place.
    TransactionGuard guard(data);
    InvoiceRecord invoice = record(group, input);
    if (!guard.isActive() || !InvoiceStore::append(*invoices, invoice)) {
        result.messages << InsertFailed;
        return result;
    }
    if (const Outcome counted = InvoiceNumbering::advanceCounter(*settings, input.number, confirm);
        !counted)
        result.messages << counted.message();
    int missing = 0;
    for (const QString &key : group.eventKeys) {
        EventCursor event(data, key);
        if (!event.found()) {
            ++missing;
            continue;
        }
        if (!event.markInvoiced(input.number)) {
            result.messages = QStringList{InsertFailed};
            return result; // the guard undoes the invoice and the counter
        }
    }
    if (missing > 0)
        result.messages << EventsNotFound;
    if (!guard.commit()) {
        result.messages = QStringList{InsertFailed};
        return result;
    }
    data.eventGroup()->close();
    result.stored = true;
    result.invoice = invoice;
    return result;
}

QString writeDocument(DataModule &data, const QString &startDirectory, const InvoiceRecord &invoice,
                      bool paid)
{
    NamedQuery *details = data.invoiceDetails();
    details->close();
    details->setParam(QStringLiteral("jk"), invoice.number);
    const bool found = details->open() && !details->isEmpty();
    details->close();
    if (!found)
        return NotFoundAgain;
    const Outcome written = DocumentBuilder(&data, startDirectory)
                                .writeInvoice(InvoiceDocument::Kind::Plain, invoice, paid);
    data.invoiceDetails()->close();
    data.invoiceEvents()->close();
    return written ? QString() : PdfFailed;
}

} // namespace InvoiceCreation
