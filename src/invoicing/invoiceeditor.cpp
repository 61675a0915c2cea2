#include "invoicing/invoiceeditor.h"

#include "data/clock.h"
#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "documents/documentbuilder.h"
#include "invoicing/invoicerules.h"
#include "settings/settingsstore.h"

using namespace InvoiceEditing;

InvoiceEditor::InvoiceEditor(DataModule *data, SessionState *session, const QString &startDirectory)
    : cm(data), state(session), startDir(startDirectory)
{}

Outcome InvoiceEditor::open(InvoiceEditFacts *facts, InvoiceEditInput *input)
{
    Table *invoices = cm->invoices();
    if (!invoices->isOpen() || invoices->isEmpty())
        return Outcome::failure(NoInvoices);
    const InvoiceRecord stored = InvoiceStore::current(*invoices);

    NamedQuery *details = cm->invoiceDetails();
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
    const InvoiceRecord shown = InvoiceRecord::fromQuery(*details);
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
    details->close();

    Table *settings = cm->settings();
    if (!settings->isOpen())
        settings->open();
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
    if (!*vat)
        return Outcome::success();
    Table *settings = cm->settings();
    if (!settings->isOpen())
        settings->open();
    const QString text = settings->field(QStringLiteral("VATRate")).toString();
    const auto read = InvoiceRules::vatRate(text);
    if (!read)
        return Outcome::failure(unreadableRateMessage(text));
    *rate = *read;
    return Outcome::success();
}

InvoiceEditor::UpdateResult InvoiceEditor::update(const InvoiceEditInput &input)
{
    Table *invoices = cm->invoices();
    if (!invoices->isOpen() || invoices->isEmpty())
        return {Update::SaveFailed, SaveFailed};
    const InvoiceRecord stored = InvoiceStore::current(*invoices);
    if (const int errors = countErrors(input, stored.overdueDate); errors != 0)
        return {Update::InputRefused, errorMessage(errors)};
    bool vat = false;
    double rate = 0;
    if (const Outcome rated = vatRate(&vat, &rate); !rated)
        return {Update::RateUnreadable, rated.message()};

    const InvoiceRecord updated = applied(stored, input, vat, rate);
    if (!InvoiceStore::update(*invoices, updated))
        return {Update::SaveFailed, SaveFailed};

    InvoiceDocument::Kind kind = InvoiceDocument::Kind::Plain;
    switch (documentFor(input)) {
    case Document::FinalReminder:
        kind = InvoiceDocument::Kind::FinalReminder;
        break;
    case Document::Overdue:
        kind = InvoiceDocument::Kind::Overdue;
        break;
    case Document::Plain:
        break;
    }
    // A filtered list may have dropped the invoice and moved on to another one
    // when it was stored, so the document is laid out from the stored values.
    const Outcome written =
        DocumentBuilder(cm, startDir).writeInvoice(kind, updated, input.paid.yes);
    if (!written)
        return {Update::DocumentFailed, DocumentFailed};
    return {};
}

Outcome InvoiceEditor::clear(Clear which)
{
    Table *invoices = cm->invoices();
    if (!invoices->isOpen() || invoices->isEmpty())
        return Outcome::failure(SaveFailed);
    bool vat = false;
    double rate = 0;
    if (const Outcome rated = vatRate(&vat, &rate); !rated)
        return rated;
    const InvoiceRecord stored = InvoiceStore::current(*invoices);
    if (!InvoiceStore::update(*invoices, cleared(stored, which, vat, rate)))
        return Outcome::failure(SaveFailed);
    return Outcome::success();
}

Outcome InvoiceEditor::startLatePayment()
{
    Table *invoices = cm->invoices();
    Outcome flagged = Outcome::success();
    if (!invoices->isOpen() || invoices->isEmpty()) {
        flagged = Outcome::failure(LateFlagFailed);
    } else {
        InvoiceRecord invoice = InvoiceStore::current(*invoices);
        invoice.latePaid = true;
        if (!InvoiceStore::update(*invoices, invoice))
            flagged = Outcome::failure(LateFlagFailed);
    }
    // With UNPAID on, the page adds up its value again instead.
    const bool unpaidFilter = state->invoiceStatusSwitches[1];
    if (!unpaidFilter && invoices->isOpen() && !invoices->isEmpty())
        invoices->first();
    return flagged;
}
