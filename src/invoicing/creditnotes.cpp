/*
 * Credits, re-issues and reverses invoices by record number. Each operation reads the invoice
 * through an InvoiceCursor, changes a copy of the record, stores it and refreshes the list, then
 * writes or deletes the credit-note file through DocumentBuilder and DocumentFiles. The
 * part-payment check and crediting both rebuild the invoice's VAT through withCreditVat, which
 * reads the settings table and the VAT registration. The range a part payment is checked against
 * therefore uses the same VAT the credit stores. The session supplies only the start directory and
 * the registration, and it may be absent.
 */
#include "invoicing/creditnotes.h"

#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "data/table.h"
#include "documents/documentfiles.h"
#include "invoicing/documentbuilder.h"
#include "invoicing/invoicecursor.h"
#include "invoicing/invoicerules.h"
#include "invoicing/latepayments.h"
#include "records/invoicerecord.h"
#include "settings/settingsstore.h"

#include <QFile>

namespace {

// The invoice as crediting leaves it before the part payment: its VAT
// recomputed over cost, expenses, discount and all charges when the business
// is VAT registered, zero otherwise. Takes the registration into the session.
bool withCreditVat(DataModule *data, SessionState *session, InvoiceRecord *invoice)
{
    // The settings table is opened on demand. When it is closed and cannot be opened, the callers
    // report CreateFailed.
    Table *settings = data->settings();
    if (!settings->isOpen() && !settings->open())
        return false;
    SettingsStore store(settings);
    // Without a session this step is skipped, and the store's own registration still decides
    // below.
    if (session)
        store.updateVatRegistration(*session);
    // An unregistered business credits with no VAT at all, whatever VAT the invoice held before.
    if (!store.vatRegistered()) {
        invoice->vatTotal = Money();
        return true;
    }
    // A rate the rules cannot read fails the whole credit instead of crediting with some other
    // VAT.
    const auto rate = InvoiceRules::vatRate(store.read().vatRate);
    if (!rate)
        return false;
    invoice->vatTotal = InvoiceRules::recomputedVat(*invoice, true, *rate);
    return true;
}

} // namespace

CreditNotes::CreditNotes(DataModule *data, SessionState *state) : cm(data), session(state)
{}

// Decides from the list's current record only. An unpaid invoice always goes to crediting; a paid
// one goes to amendment only while the credit filter is on. A closed table counts as empty.
CreditRoute CreditNotes::route(const Table &invoices, bool creditFilterOn)
{
    if (!invoices.isOpen() || invoices.isEmpty())
        return CreditRoute::NoInvoices;
    if (!invoices.field(QStringLiteral("InvPaidYN")).toBool())
        return CreditRoute::Create;
    return creditFilterOn ? CreditRoute::Amend : CreditRoute::AlreadyPaid;
}

QString CreditNotes::startDirectory() const
{
    return session ? session->startDirectory : QString();
}

Outcome CreditNotes::checkPartPayment(qint64 invoiceId, const CreditInput &input,
                                      Money *partPayment) const
{
    const InvoiceCursor cursor(*cm, invoiceId);
    if (!cursor.found())
        return Outcome::failure(CreditNoteText::NoInvoices);
    return checkPartPayment(cursor.record(), input, partPayment);
}

Outcome CreditNotes::checkPartPayment(const InvoiceRecord &stored, const CreditInput &input,
                                      Money *partPayment) const
{
    Money part;
    // The typed amount is read only when the box is ticked. Unticked, the part payment stays zero
    // whatever the field holds.
    if (input.partlyPaid) {
        const std::optional<Money> read = MoneyText::readGrouped(input.amount);
        if (!read)
            return Outcome::failure(CreditNoteText::CreateFailed);
        part = *read;
    }
    // The amount is handed back before the range check, so the caller has it even when the check
    // fails.
    if (partPayment)
        *partPayment = part;
    // Zero needs no total and is always in range, so unticked input succeeds here without reading
    // the settings.
    if (part.isZero())
        return Outcome::success();
    // The VAT is recomputed on a copy, so neither the stored record nor the caller's record is
    // changed by the check.
    InvoiceRecord invoice = stored;
    if (!withCreditVat(cm, session, &invoice))
        return Outcome::failure(CreditNoteText::CreateFailed);
    const Money total = InvoiceRules::grandTotal(invoice);
    // Both bounds are inclusive: a part payment equal to the total passes.
    if (part < Money() || part > total)
        return Outcome::failure(
            CreditNoteText::PartPaymentOutOfRange.arg(total.toString().trimmed()));
    return Outcome::success();
}

Outcome CreditNotes::create(qint64 invoiceId, const CreditInput &input)
{
    InvoiceCursor cursor(*cm, invoiceId);
    if (!cursor.found())
        return Outcome::failure(CreditNoteText::NoInvoices);
    InvoiceRecord invoice = cursor.record();
    // The invoice is re-read by record number, so one that was paid after the window opened is
    // refused here.
    if (invoice.paid)
        return Outcome::failure(CreditNoteText::AlreadyPaid);
    Money part;
    // The check works on its own copy; the VAT is recomputed again below on the record that is
    // actually stored.
    if (Outcome checked = checkPartPayment(invoice, input, &part); !checked)
        return checked;

    if (!withCreditVat(cm, session, &invoice))
        return Outcome::failure(CreditNoteText::CreateFailed);
    // A credited invoice is marked both cancelled and paid, with the credit-note method and the
    // window's date as its payment date. Reverse resets each of these fields.
    invoice.cancelled = true;
    invoice.paid = true;
    invoice.partPayValue = part;
    invoice.paidDate = input.date;
    invoice.paidMethod = InvoiceMethods::CreditNote;
    const bool stored = cursor.store(invoice);
    // The list is refreshed whether or not the store succeeded, so it shows what the table now
    // holds.
    InvoiceCursor::refreshList(*cm);
    if (!stored)
        return Outcome::failure(CreditNoteText::CreateFailed);

    // The credit is stored: the document shows the invoice as stored.
    const DocumentBuilder builder(cm, startDirectory());
    if (!builder.writeCreditNote(cursor.record()))
        return Outcome::failure(CreditNoteText::CreditedWithoutFile);
    return Outcome::success();
}

Outcome CreditNotes::reissue(qint64 invoiceId)
{
    // Nothing is stored, and no field of the invoice is checked or changed. The file is written
    // from the record as it stands.
    const InvoiceCursor cursor(*cm, invoiceId);
    if (!cursor.found())
        return Outcome::failure(CreditNoteText::ReissueFailed);
    const DocumentBuilder builder(cm, startDirectory());
    if (!builder.writeCreditNote(cursor.record()))
        return Outcome::failure(CreditNoteText::ReissueFailed);
    return Outcome::success();
}

Outcome CreditNotes::reverse(qint64 invoiceId)
{
    InvoiceCursor cursor(*cm, invoiceId);
    if (!cursor.found())
        return Outcome::failure(CreditNoteText::NoInvoices);
    InvoiceRecord invoice = cursor.record();

    // The file goes before the credit, so that no credit-note file is left
    // for an invoice that is no longer credited. A number no file can carry
    // has no file.
    bool fileKept = false;
    QString path;
    if (DocumentFiles::creditNotePath(startDirectory(), invoice.number, &path) &&
        QFile::exists(path))
        fileKept = !QFile::remove(path);

    // Each field that crediting set is returned to its unset value, including the part payment.
    invoice.cancelled = false;
    invoice.paid = false;
    invoice.paidDate = InvoiceRules::unsetDate();
    invoice.paidMethod = InvoiceMethods::None;
    invoice.partPayValue = Money();
    const bool stored = cursor.store(invoice);
    InvoiceCursor::refreshList(*cm);
    if (!stored)
        return Outcome::failure(CreditNoteText::ReverseFailed);
    // A store failure takes precedence over a file left behind; in that case the user hears only
    // ReverseFailed.
    if (fileKept)
        return Outcome::failure(CreditNoteText::FileDeleteFailed);
    return Outcome::success();
}
