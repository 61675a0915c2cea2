/*
 * Carries out the credit-note actions on the current record of the invoices table. These are
 * choosing which window opens, checking a typed part payment against the invoice's total,
 * crediting, re-writing the credit-note file and reversing the credit. Creating recomputes VAT
 * from the stored settings and marks the invoice cancelled and paid by credit note. It then writes
 * the file inside a transaction that is committed only after the file is written. Reversing clears
 * those fields first and then deletes the file.
 */
#include "documents/creditnotes.h"

#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "data/table.h"
#include "data/transactionguard.h"
#include "documents/documentbuilder.h"
#include "documents/documentfiles.h"
#include "documents/latepayments.h"
#include "invoicing/invoicerecord.h"
#include "invoicing/invoicerules.h"
#include "settings/settingsstore.h"

#include <QFile>

namespace {

// The invoice as crediting leaves it before the part payment: its VAT
// recomputed over cost, expenses, discount and all charges when the business
// is VAT registered, zero otherwise. Takes the registration into the session.
bool withCreditVat(DataModule *data, SessionState *session, InvoiceRecord *invoice)
{
    // The settings table is opened on demand. Failing to open it returns false, which both callers
    // report as CreateFailed.
    Table *settings = data->settings();
    if (!settings->isOpen() && !settings->open())
        return false;
    SettingsStore store(settings);
    // Without a session the registration is still read from the settings but not copied anywhere.
    if (session)
        store.updateVatRegistration(*session);
    if (!store.vatRegistered()) {
        invoice->vatTotal = Money();
        return true;
    }
    const auto rate = InvoiceRules::vatRate(store.text(QStringLiteral("VATRate")));
    // A VAT rate text that vatRate cannot read returns false rather than crediting with no VAT.
    if (!rate)
        return false;
    invoice->vatTotal = InvoiceRules::recomputedVat(*invoice, true, *rate);
    return true;
}

} // namespace

CreditNotes::CreditNotes(DataModule *data, SessionState *state) : cm(data), session(state)
{}

CreditRoute CreditNotes::route(const Table &invoices, bool creditFilterOn)
{
    // An unopened or empty table routes to NoInvoices before any field is read.
    if (!invoices.isOpen() || invoices.isEmpty())
        return CreditRoute::NoInvoices;
    if (!invoices.field(QStringLiteral("InvPaidYN")).toBool())
        return CreditRoute::Create;
    // A paid invoice opens the amendment window only while the CREDIT filter is on; otherwise the
    // user is told it is already paid.
    return creditFilterOn ? CreditRoute::Amend : CreditRoute::AlreadyPaid;
}

Outcome CreditNotes::checkPartPayment(const CreditInput &input, Money *partPayment) const
{
    Money part;
    if (input.partlyPaid) {
        // The typed amount is read only when the part-paid box is ticked. An unreadable amount
        // fails with CreateFailed.
        const std::optional<Money> read = LatePayments::readAmount(input.amount);
        if (!read)
            return Outcome::failure(CreditNoteText::CreateFailed);
        part = *read;
    }
    if (partPayment)
        *partPayment = part;
    // A zero part payment needs no range check, so neither the invoice nor the settings are read.
    if (part.isZero())
        return Outcome::success();
    // The range is checked on a copy of the invoice with the credit VAT applied. With a grand
    // total of 120.00, any part payment from 0 to 120.00 passes and 120.01 fails.
    InvoiceRecord invoice = InvoiceStore::current(*cm->invoices());
    if (!withCreditVat(cm, session, &invoice))
        return Outcome::failure(CreditNoteText::CreateFailed);
    const Money total = InvoiceRules::grandTotal(invoice);
    if (part < Money() || part > total)
        return Outcome::failure(
            CreditNoteText::PartPaymentOutOfRange.arg(total.toString().trimmed()));
    return Outcome::success();
}

Outcome CreditNotes::create(const CreditInput &input)
{
    Table &invoices = *cm->invoices();
    if (!invoices.isOpen() || invoices.isEmpty())
        return Outcome::failure(CreditNoteText::NoInvoices);
    // create repeats route's checks itself, so a paid invoice is refused even when route was not
    // consulted.
    if (invoices.field(QStringLiteral("InvPaidYN")).toBool())
        return Outcome::failure(CreditNoteText::AlreadyPaid);
    Money part;
    if (Outcome checked = checkPartPayment(input, &part); !checked)
        return checked;

    // The invoice is read and given the credit VAT again, because checkPartPayment worked only on
    // its own copy.
    InvoiceRecord invoice = InvoiceStore::current(invoices);
    if (!withCreditVat(cm, session, &invoice))
        return Outcome::failure(CreditNoteText::CreateFailed);
    invoice.cancelled = true;
    invoice.paid = true;
    invoice.partPayValue = part;
    invoice.paidDate = input.date;
    invoice.paidMethod = InvoiceMethods::CreditNote;

    // The guard covers both the record update and the file. Every return before commit() leaves
    // the transaction uncommitted.
    TransactionGuard guard(*cm);
    if (!guard.isActive() || !InvoiceStore::update(invoices, invoice))
        return Outcome::failure(CreditNoteText::CreateFailed);
    // The document shows the invoice as stored.
    const InvoiceRecord stored = InvoiceStore::current(invoices);
    // Without a session the start directory is an empty string, which QDir resolves against the
    // working directory.
    const DocumentBuilder builder(cm, session ? session->startDirectory : QString());
    if (!builder.writeCreditNote(stored) || !guard.commit())
        return Outcome::failure(CreditNoteText::CreateFailed);
    return Outcome::success();
}

Outcome CreditNotes::reissue()
{
    Table &invoices = *cm->invoices();
    if (!invoices.isOpen() || invoices.isEmpty())
        return Outcome::failure(CreditNoteText::ReissueFailed);
    const DocumentBuilder builder(cm, session ? session->startDirectory : QString());
    // reissue changes no record; it writes the file from the invoice exactly as it is stored.
    if (!builder.writeCreditNote(InvoiceStore::current(invoices)))
        return Outcome::failure(CreditNoteText::ReissueFailed);
    return Outcome::success();
}

Outcome CreditNotes::reverse()
{
    Table &invoices = *cm->invoices();
    if (!invoices.isOpen() || invoices.isEmpty())
        return Outcome::failure(CreditNoteText::NoInvoices);
    InvoiceRecord invoice = InvoiceStore::current(invoices);
    invoice.cancelled = false;
    invoice.paid = false;
    invoice.paidDate = InvoiceRules::unsetDate();
    invoice.paidMethod = InvoiceMethods::None;
    invoice.partPayValue = Money();
    // The record is updated before the file is touched, so a failed delete still leaves the
    // invoice reversed.
    if (!InvoiceStore::update(invoices, invoice))
        return Outcome::failure(CreditNoteText::ReverseFailed);
    QString path;
    if (!DocumentFiles::creditNotePath(session ? session->startDirectory : QString(),
                                       invoice.number, &path))
        return Outcome::success(); // a number no file can carry has no file
    // A file that does not exist is not an error; only a failed removal of an existing file is.
    if (QFile::exists(path) && !QFile::remove(path))
        return Outcome::failure(CreditNoteText::FileDeleteFailed);
    return Outcome::success();
}
