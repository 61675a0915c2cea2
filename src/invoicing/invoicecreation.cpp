/*
 * Turns an event group into a stored invoice and its PDF. gather() reads the group query for a
 * barcode into an EventGroup, with totals worked out by InvoiceRules. inputFaults() checks the
 * typed input; its database form also looks for another invoice whose number trims to the same
 * file name. store() writes the invoice, advances the number counter and sets each event's invoice
 * mark under one transaction guard. writeDocument() then locates the stored row and has
 * DocumentBuilder write the PDF.
 */
#include "invoicing/invoicecreation.h"

#include "appointments/planner/eventstore.h"
#include "data/datamodule.h"
#include "data/transactionguard.h"
#include "documents/documentfiles.h"
#include "invoicing/documentbuilder.h"
#include "invoicing/invoicenumbering.h"
#include "invoicing/invoicerules.h"
#include "invoicing/invoicestore.h"
#include "settings/settingsstore.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace InvoiceCreation {

namespace {

Table *openSettings(DataModule &data)
{
    // Every settings read in this file goes through here, so callers need not open the table
    // first.
    Table *settings = data.settings();
    if (!settings->isOpen())
        settings->open();
    return settings;
}

BusinessSettings settingsOf(DataModule &data)
{
    return SettingsStore(openSettings(data)).read();
}

Money moneyAt(const NamedQuery &q, int row, const char *column)
{
    // Money columns hold integer counts, converted with Money::fromCount.
    return Money::fromCount(q.fieldAt(row, QString::fromLatin1(column)).toLongLong());
}

} // namespace

Outcome gather(DataModule &data, const QString &barcode, bool vatApplies, EventGroup *group)
{
    NamedQuery *q = data.eventGroup();
    // Closed first so the new barcode takes effect on a query that may still be open from an
    // earlier group.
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
    // The single-value fields come from the first row only.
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
    // Each row adds its session cost and expenses to the charges, and its planner key to
    // eventKeys, in query order.
    for (int row = 0; row < g.count; ++row) {
        charges.append({moneyAt(*q, row, "costpersession"), moneyAt(*q, row, "expenses")});
        g.eventKeys.append(q->fieldAt(row, QStringLiteral("plannerkey")).toString());
    }
    // Without VAT the rate stays 0 and the settings are not read.
    double rate = 0;
    if (vatApplies) {
        const auto read = InvoiceRules::vatRate(settingsOf(data).vatRate);
        if (!read) {
            // A rate that does not parse closes the query and fails like an unreadable group.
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
    // On success the query stays open on its first row; store() closes it after a commit.
    return Outcome::success();
}

int paymentTerm(DataModule &data)
{
    return settingsOf(data).invoiceTerms;
}

QString proposedNumber(DataModule &data)
{
    return InvoiceNumbering::proposedNumber(settingsOf(data).invoiceNumberSaved);
}

Faults inputFaults(const Input &input)
{
    Faults faults;
    const QString number = input.number.trimmed();
    // The number names the invoice's PDF file, so it must also make a file name.
    const bool usable = !number.isEmpty() && DocumentFiles::invoicePath(QString(), number, nullptr);
    // Blank, too long and unusable add one fault between them. E.g. "  " counts 1 with no rule
    // text, while "A/1" counts 1 and adds the file-name rule. The length check uses the untrimmed
    // text, so padding counts toward NumberSize.
    if (number.isEmpty() || input.number.size() > NumberSize || !usable)
        ++faults.count;
    if (!number.isEmpty() && !usable)
        faults.rules << QStringLiteral("The invoice number \"%1\" cannot name its PDF file: a "
                                       "number may not hold \"/\", \"\\\", \":\", \"..\" or "
                                       "a control character.")
                            .arg(number);
    // Date rules add a fault each with no rule text, since the window shows the dates.
    if (input.invoiceDate > input.overdueDate)
        ++faults.count;
    // E.g. a paid invoice dated the 10th, paid the 5th and not delivered adds 2 here.
    if (input.paid) {
        if (input.invoiceDate > input.paidDate)
            ++faults.count;
        if (input.deliveryDate > input.paidDate)
            ++faults.count;
        if (!input.delivered)
            ++faults.count;
    }
    return faults;
}

Faults inputFaults(DataModule &data, const Input &input)
{
    Faults faults = inputFaults(input);
    QString path;
    if (!DocumentFiles::invoicePath(QString(), input.number, &path))
        return faults; // counted above
    // exceptId is left at 0 here, so every stored invoice whose InvID is not 0 is compared.
    const QString taken = numberNamingSameFile(data, input.number);
    if (taken.isNull())
        return faults;
    ++faults.count;
    QString rule = QStringLiteral("The PDF file %1 belongs to invoice \"%2\": the invoice "
                                  "number \"%3\" would replace it.")
                       .arg(QFileInfo(path).fileName(), taken, input.number);
    // Added when the stored number differs only by whitespace at its ends, e.g. stored "1001 "
    // against typed "1001".
    if (taken != input.number)
        rule += QStringLiteral(" Spaces and line breaks at either end of a number are not part "
                               "of its file name.");
    faults.rules << rule;
    return faults;
}

int countErrors(const Input &input)
{
    return inputFaults(input).count;
}

QString errorCountMessage(int errors, const QStringList &rules)
{
    // E.g. 1 gives "There is 1 error." and 2 gives "There are 2 errors.", each followed by "\r".
    const QString count =
        errors == 1
            ? QStringLiteral(" is ") + QString::number(errors) + QStringLiteral(" error.")
            : QStringLiteral(" are ") + QString::number(errors) + QStringLiteral(" errors.");
    QString message = QStringLiteral("There") + count + QStringLiteral("\r");
    for (const QString &rule : rules)
        message += rule + QStringLiteral("\r");
    return message + QStringLiteral("Please correct and try again");
}

QString errorCountMessage(const Faults &faults)
{
    return errorCountMessage(faults.count, faults.rules);
}

QString numberNamingSameFile(DataModule &data, const QString &number, qint64 exceptId)
{
    const QString trimmed = number.trimmed();
    // A blank number names no file, so nothing is looked up.
    if (trimmed.isEmpty())
        return {};
    // The store trims the same characters as QString::trimmed(), so only the
    // numbers that name the file come back.
    static const QString trimmedAway = [] {
        QString set;
        for (char16_t c = 1; c < 0xFFFF; ++c)
            if (QChar(c).isSpace())
                set += QChar(c);
        return set;
    }();
    QSqlQuery q(data.database());
    q.prepare(QStringLiteral("SELECT \"InvNumber\" FROM \"invoices\" "
                             "WHERE trim(\"InvNumber\", ?) = ? AND \"InvID\" <> ? "
                             "ORDER BY \"InvID\""));
    q.addBindValue(trimmedAway);
    q.addBindValue(trimmed);
    q.addBindValue(exceptId);
    // A failed query reports no clash.
    if (!q.exec())
        return {};
    while (q.next()) {
        const QString stored = q.value(0).toString();
        // Rows are checked again with QString::trimmed, and the first match by InvID is returned
        // as stored, e.g. " 1001" for a typed "1001".
        if (stored.trimmed() == trimmed)
            return stored;
    }
    return {};
}

InvoiceRecord record(const EventGroup &group, const Input &input)
{
    // Delivery, payment and reminder fields that do not apply take the unset date and method None.
    const QDate unset = InvoiceRules::unsetDate();
    InvoiceRecord r;
    r.date = input.invoiceDate;
    r.number = input.number;
    r.barcode = group.barcode;
    r.sessions = group.count;
    r.customer = group.customer;
    r.costTotal = group.cost;
    // The cost is kept exact, while expenses and VAT are rounded to pence; VAT is zero when it
    // does not apply.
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
    // Opened on demand; a failure stops before any transaction begins.
    if (!invoices->isOpen() && !invoices->open()) {
        result.messages << InsertFailed;
        return result;
    }
    // The invoice, the counter and the events are one unit; the counter
    // question is asked while it is open, after the invoice is in place.
    EventStore events(data);
    TransactionGuard guard(data);
    InvoiceRecord invoice = record(group, input);
    // An inactive guard counts as a failed insert, so nothing is written outside a unit.
    if (!guard.isActive() || !InvoiceStore::append(*invoices, invoice)) {
        result.messages << InsertFailed;
        return result;
    }
    // A counter failure is reported but does not stop the unit; the invoice and events are still
    // committed.
    if (const Outcome counted = InvoiceNumbering::advanceCounter(*settings, input.number, confirm);
        !counted)
        result.messages << counted.message();
    int missing = 0;
    for (const QString &key : group.eventKeys) {
        std::optional<EventRecord> event = events.find(key);
        // A missing event is counted but does not undo the unit.
        if (!event) {
            ++missing;
            continue;
        }
        event->invoiceNumber = input.number;
        event->invoiceRaised = true;
        if (!events.update(*event)) {
            // The messages are replaced, dropping any counter message, since nothing is kept.
            result.messages = QStringList{InsertFailed};
            return result; // the guard undoes the invoice and the counter
        }
    }
    if (missing > 0)
        result.messages << EventsNotFound;
    // A failed commit likewise replaces the earlier messages with InsertFailed alone.
    if (!guard.commit()) {
        result.messages = QStringList{InsertFailed};
        return result;
    }
    // Closed only after the commit, so a refused store leaves the window's group list open.
    data.eventGroup()->close();
    // The list shows the new invoice when its filter lets it; the invoice
    // handed on is the one stored, found by its key.
    InvoiceStore::makeCurrent(*invoices, invoice.id);
    result.stored = true;
    result.invoice = invoice;
    return result;
}

QString writeDocument(DataModule &data, const QString &startDirectory, const InvoiceRecord &invoice,
                      bool paid)
{
    // The invoice is found again by its number, and its own row by its key:
    // a number an older invoice shares must not lend that invoice's customer.
    NamedQuery *details = data.invoiceDetails();
    details->close();
    details->setParam(QStringLiteral("jk"), invoice.number);
    // locate picks, among all rows with this number, the one whose InvID is the stored id.
    const bool found = details->open() && !details->isEmpty() &&
                       details->locate(QStringLiteral("InvID"), invoice.id);
    details->close();
    if (!found)
        return NotFoundAgain;
    const Outcome written = DocumentBuilder(&data, startDirectory)
                                .writeInvoice(InvoiceDocument::Kind::Plain, invoice, paid);
    // Both detail queries are closed after the write, whatever its outcome.
    data.invoiceDetails()->close();
    data.invoiceEvents()->close();
    // An empty string means written; PdfFailed tells the user that the invoice itself is stored.
    return written ? QString() : PdfFailed;
}

} // namespace InvoiceCreation
