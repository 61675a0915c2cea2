/*
 * Turns an invoice record into a written document. gather collects the business details from the
 * settings table, the invoice's customer, and its event lines from one of two named queries. The
 * write methods derive a path from the invoice number, lay the gathered data out and write the
 * file. writeInvoice and writeCreditNote resolve the path before reading anything, so a number
 * that no file can carry fails without touching the tables. writeLatePaymentInvoice is the only
 * method here that changes the invoice table: it stores a recomputed VAT total before writing.
 * Every step reports through Outcome and stops at the first failure.
 */
#include "invoicing/documentbuilder.h"

#include "customers/customerstore.h"
#include "data/datamodule.h"
#include "data/table.h"
#include "documents/creditnotedocument.h"
#include "documents/documentfiles.h"
#include "invoicing/invoicecursor.h"
#include "invoicing/invoicerules.h"
#include "records/businesssettings.h"
#include "records/customerrecord.h"
#include "settings/settingsstore.h"

DocumentBuilder::DocumentBuilder(DataModule *data, const QString &startDirectory)
    : cm(data), startDir(startDirectory)
{}

Outcome DocumentBuilder::gather(const InvoiceRecord &invoice, bool lateLines,
                                DocumentData *out) const
{
    // The settings table is opened on demand and is not closed here.
    Table *settings = cm->settings();
    if (!settings->isOpen() && !settings->open())
        return Outcome::failure(settings->lastError());
    // The settings record is read anew on each gather, so a changed logo or address shows on the
    // next document.
    out->business = businessDetails(SettingsStore(settings).read());
    out->invoice = invoice;
    // The invoice's own customer, by its key; a customer no longer on file
    // prints blank.
    const std::optional<CustomerRecord> customer = CustomerStore(*cm).read(invoice.customer);
    out->customer = customer ? customerDetails(*customer) : CustomerDetails();

    // The query is closed before its barcode parameter is set and then reopened, so its lines
    // belong only to this invoice.
    NamedQuery *events = lateLines ? cm->lateInvoiceEvents() : cm->invoiceEvents();
    events->close();
    events->setParam(QStringLiteral("bc"), invoice.barcode);
    if (!events->open())
        return Outcome::failure(events->lastError());
    // The lines are cleared first, so an out that already holds lines from an earlier gather ends
    // up with only this invoice's lines.
    out->lines.clear();
    // Amounts arrive as whole counts and become Money through fromCount. A null field reads as 0.
    for (events->first(); !events->eof(); events->next())
        out->lines.append(
            {events->field(QStringLiteral("starttime")).toDateTime(),
             events->field(QStringLiteral("subject")).toString(),
             Money::fromCount(events->field(QStringLiteral("expenses")).toLongLong()),
             Money::fromCount(events->field(QStringLiteral("costpersession")).toLongLong())});
    events->close();
    return Outcome::success();
}

Outcome DocumentBuilder::writeInvoice(InvoiceDocument::Kind kind, const InvoiceRecord &invoice,
                                      bool paid) const
{
    QString path;
    Outcome named = DocumentFiles::invoicePath(startDir, invoice.number, &path);
    if (!named)
        return named;
    DocumentData data;
    // Only the late-payment form takes its lines from the late-payment query; every other kind
    // uses the ordinary events.
    Outcome gathered = gather(invoice, kind == InvoiceDocument::Kind::LatePayment, &data);
    if (!gathered)
        return gathered;
    data.paid = paid;
    return DocumentFiles::write(InvoiceDocument(kind).layout(data), path);
}

Outcome DocumentBuilder::writeLatePaymentInvoice(qint64 invoiceId, bool vatApplies) const
{
    InvoiceCursor cursor(*cm, invoiceId);
    Table *settings = cm->settings();
    // The invoice is looked up before the settings table is opened, so a missing invoice fails
    // first.
    if (!cursor.found())
        return Outcome::failure(QStringLiteral("There is no invoice to lay out."));
    if (!settings->isOpen() && !settings->open())
        return Outcome::failure(settings->lastError());
    InvoiceRecord invoice = cursor.record();
    Money vat;
    // Without VAT the computed total stays zero. Example: vatApplies false and a stored VAT of
    // 12.00 differ, so 0 is stored below.
    if (vatApplies) {
        const auto rate = InvoiceRules::vatRate(SettingsStore(settings).read().vatRate);
        if (!rate)
            return Outcome::failure(QStringLiteral("The VAT rate is not a number."));
        vat = InvoiceRules::recomputedVat(invoice, true, *rate);
    }
    // The field is stored only when it differs, so an invoice whose VAT is already right is
    // written without changing the table.
    if (vat != invoice.vatTotal) {
        const bool stored =
            cursor.storeFields({{QStringLiteral("InvVATTotal"), QVariant::fromValue(vat)}});
        InvoiceCursor::refreshList(*cm);
        if (!stored)
            return Outcome::failure(cursor.lastError());
        // The record is re-read after the store, so the document carries the VAT as stored.
        invoice = cursor.record();
    }
    // The paid stamp follows the stored paid flag of the invoice, not a choice of the caller.
    return writeInvoice(InvoiceDocument::Kind::LatePayment, invoice, invoice.paid);
}

Outcome DocumentBuilder::writeCreditNote(const InvoiceRecord &invoice) const
{
    QString path;
    Outcome named = DocumentFiles::creditNotePath(startDir, invoice.number, &path);
    if (!named)
        return named;
    DocumentData data;
    // The credit note always takes the ordinary event lines, never the late-payment query.
    Outcome gathered = gather(invoice, false, &data);
    if (!gathered)
        return gathered;
    return DocumentFiles::write(CreditNoteDocument().layout(data), path);
}

BusinessDetails DocumentBuilder::businessDetails(const BusinessSettings &settings)
{
    BusinessDetails b;
    b.companyName = settings.companyName;
    b.companyNumber = settings.companyNumber;
    b.vatRegNumber = settings.vatRegNumber;
    b.address1 = settings.address1;
    b.address2 = settings.address2;
    b.address3 = settings.address3;
    b.postCode = settings.postCode;
    b.payeeName = settings.payeeName;
    b.termsShort = settings.termsAndCondShort;
    b.termsLong = settings.termsAndConditions;
    // An empty logo leaves the image null. Bytes that QImage cannot read also give a null image.
    if (!settings.logo.isEmpty())
        b.logo = QImage::fromData(settings.logo);
    return b;
}

CustomerDetails DocumentBuilder::customerDetails(const CustomerRecord &customer)
{
    CustomerDetails c;
    c.businessName = customer.businessName;
    c.reference = customer.reference;
    c.firstName = customer.firstName;
    c.surname = customer.surname;
    c.address1 = customer.address1;
    c.address2 = customer.address2;
    c.address3 = customer.address3;
    c.postCode = customer.postcode;
    return c;
}
