/*
 * Edits one invoice chosen from the invoice list. open reads the list's current invoice and keeps
 * its id in key. It then fills the read-only facts from the details query and the editable input
 * from load. Every later call (update, writeDocumentAgain, clear, startLatePayment) finds the
 * invoice again by that id through InvoiceCursor, so open must succeed first. Writes store the
 * record, make it current in the list, and, for update, write its document. vatRate reads the
 * session's VAT flag, which open refreshes from the settings.
 */
#include "invoicing/invoiceeditor.h"

#include "data/clock.h"
#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "invoicing/documentbuilder.h"
#include "invoicing/invoicecursor.h"
#include "invoicing/invoicerules.h"
#include "invoicing/invoicestore.h"
#include "settings/settingsstore.h"

using namespace InvoiceEditing;

InvoiceEditor::InvoiceEditor(DataModule *data, SessionState *session, const QString &startDirectory)
    : cm(data), state(session), startDir(startDirectory)
{}

Outcome InvoiceEditor::open(InvoiceEditFacts *facts, InvoiceEditInput *input)
{
    Table *invoices = cm->invoices();
    // A closed or empty list has no current invoice to edit.
    if (!invoices->isOpen() || invoices->isEmpty())
        return Outcome::failure(NoInvoices);
    const InvoiceRecord stored = InvoiceStore::current(*invoices);
    // Every later write goes to this invoice by its key, wherever the list's
    // filter moves its current row meanwhile.
    key = stored.id;

    NamedQuery *details = cm->invoiceDetails();
    // The query is closed before its parameter changes, so that it reopens with this invoice's
    // number.
    details->close();
    details->setParam(QStringLiteral("jk"), stored.number);
    if (!details->open() || details->isEmpty()) {
        details->close();
        return Outcome::failure(NotFound);
    }
    // Numbers need not be unique: show this invoice's own row when the
    // number finds several.
    if (!details->locate(QStringLiteral("InvID"), stored.id))
        details->first();
    // The amounts come from the row located above, which is the invoice's own row when its id is
    // among the matches.
    const InvoiceRecord shown = InvoiceStore::fromQuery(*details);
    InvoiceEditFacts f;
    f.number = shown.number;
    f.date = shown.date;
    f.overdueDate = shown.overdueDate;
    f.customer = details->field(QStringLiteral("businessname")).toString();
    f.venue = details->field(QStringLiteral("venue")).toString();
    f.subject = details->field(QStringLiteral("subject")).toString();
    f.sessions = shown.sessions;
    f.cost = shown.costTotal;
    f.expenses = shown.expensesTotal;
    f.vat = shown.vatTotal;
    f.fixedCharges = shown.fixedCharges;
    f.percentageCharges = shown.percentageCharges;
    f.otherCharges = shown.otherCharges;
    f.discount = shown.discountTotal;
    // The paid flag comes from the list's record, not from the details row.
    f.paid = stored.paid;
    details->close();

    Table *settings = cm->settings();
    if (!settings->isOpen())
        settings->open();
    // The session flag written here is the one vatRate reads on every later store.
    SettingsStore(settings).updateVatRegistration(*state);
    f.vatApplies = state->vatRegistered();

    *facts = f;
    *input = load(stored, Clock::today());
    return Outcome::success();
}

Outcome InvoiceEditor::vatRate(bool *vat, double *rate) const
{
    *vat = state->vatRegistered();
    *rate = 0;
    // Without VAT the rate stays 0 and the settings are not read.
    if (!*vat)
        return Outcome::success();
    // The rate text is read from the settings on each call: " 17.5 " gives 17.5, while "17,5"
    // fails with that text in the message.
    const QString text = SettingsStore(cm->settings()).read().vatRate;
    const auto read = InvoiceRules::vatRate(text);
    if (!read)
        return Outcome::failure(unreadableRateMessage(text));
    *rate = *read;
    return Outcome::success();
}

namespace {

InvoiceDocument::Kind documentKind(Document document)
{
    // Plain, and any value outside these cases, gives the plain kind.
    switch (document) {
    case Document::FinalReminder:
        return InvoiceDocument::Kind::FinalReminder;
    case Document::Overdue:
        return InvoiceDocument::Kind::Overdue;
    case Document::Plain:
        break;
    }
    return InvoiceDocument::Kind::Plain;
}

} // namespace

void InvoiceEditor::showInList() const
{
    InvoiceStore::makeCurrent(*cm->invoices(), key);
}

InvoiceEditor::UpdateResult InvoiceEditor::update(const InvoiceEditInput &input)
{
    // An invoice that can no longer be found by its key fails before the input is even checked.
    InvoiceCursor invoice(*cm, key);
    if (!invoice.found())
        return {Update::SaveFailed, SaveFailed};
    const InvoiceRecord stored = invoice.record();
    // Any input error stops the update before the rate is read or anything is stored.
    if (const int errors = countErrors(input, stored.overdueDate); errors != 0)
        return {Update::InputRefused, errorMessage(errors)};
    bool vat = false;
    double rate = 0;
    if (const Outcome rated = vatRate(&vat, &rate); !rated)
        return {Update::RateUnreadable, rated.message()};

    const InvoiceRecord updated = applied(stored, input, vat, rate);
    if (!invoice.store(updated))
        return {Update::SaveFailed, SaveFailed};
    // From here on the record stays stored even when the document write below fails.
    showInList();

    // The document is laid out from the record stored, whatever the list
    // shows now.
    const Outcome written =
        DocumentBuilder(cm, startDir)
            .writeInvoice(documentKind(documentFor(input)), updated, input.paid.yes);
    if (!written)
        return {Update::DocumentFailed, DocumentFailed};
    return {};
}

InvoiceEditor::UpdateResult InvoiceEditor::writeDocumentAgain()
{
    InvoiceCursor invoice(*cm, key);
    if (!invoice.found())
        return {Update::DocumentFailed, DocumentFailed};
    // The document the stored details make: the reminder sent last, the paid
    // stamp when paid.
    const InvoiceRecord stored = invoice.record();
    // The document kind is chosen from input rebuilt out of the stored record, in the same way
    // update chooses it from the window's input.
    const Document document = documentFor(load(stored, Clock::today()));
    if (!DocumentBuilder(cm, startDir).writeInvoice(documentKind(document), stored, stored.paid))
        return {Update::DocumentFailed, DocumentFailed};
    // A successful rewrite still reports DocumentOnly, together with its message.
    return {Update::DocumentOnly, PaidDocumentWritten};
}

Outcome InvoiceEditor::clear(Clear which)
{
    InvoiceCursor invoice(*cm, key);
    if (!invoice.found())
        return Outcome::failure(SaveFailed);
    bool vat = false;
    double rate = 0;
    // The rate is read before any store, so an unreadable rate leaves the record untouched.
    if (const Outcome rated = vatRate(&vat, &rate); !rated)
        return rated;
    if (!invoice.store(cleared(invoice.record(), which, vat, rate)))
        return Outcome::failure(SaveFailed);
    showInList();
    return Outcome::success();
}

Outcome InvoiceEditor::startLatePayment()
{
    Outcome flagged = Outcome::success();
    InvoiceCursor invoice(*cm, key);
    // The record is read and flagged before found() is checked; the store is only tried when the
    // invoice was found.
    InvoiceRecord late = invoice.record();
    late.latePaid = true;
    if (!invoice.found() || !invoice.store(late))
        flagged = Outcome::failure(LateFlagFailed);
    // The list is refreshed even when the flag could not be stored.
    showInList();
    // With UNPAID on, the page adds up its value again instead.
    Table *invoices = cm->invoices();
    // Switch 1 is the UNPAID filter in the session's switch order.
    const bool unpaidFilter = state->invoiceStatusSwitches[1];
    if (!unpaidFilter && invoices->isOpen() && !invoices->isEmpty())
        invoices->first();
    return flagged;
}
