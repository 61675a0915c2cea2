#include "invoicing/documentbuilder.h"

#include "data/datamodule.h"
#include "data/table.h"
#include "documents/creditnotedocument.h"
#include "documents/documentfiles.h"
#include "invoicing/invoicecursor.h"
#include "invoicing/invoicerules.h"

DocumentBuilder::DocumentBuilder(DataModule *data, const QString &startDirectory)
    : cm(data), startDir(startDirectory)
{}

namespace {

CustomerDetails customerOf(const NamedQuery &q)
{
    auto text = [&q](const char *name) {
        return q.field(QString::fromLatin1(name)).toString();
    };
    CustomerDetails c;
    c.businessName = text("businessname");
    c.reference = text("reference");
    c.firstName = text("firstname");
    c.surname = text("surname");
    c.address1 = text("address1");
    c.address2 = text("address2");
    c.address3 = text("address3");
    c.postCode = text("postcode");
    return c;
}

} // namespace

Outcome DocumentBuilder::gather(const InvoiceRecord &invoice, bool lateLines,
                                DocumentData *out) const
{
    Table *settings = cm->settings();
    if (!settings->isOpen() && !settings->open())
        return Outcome::failure(settings->lastError());
    out->business = businessDetails(*settings);
    out->invoice = invoice;

    NamedQuery *details = cm->invoiceDetails();
    details->close();
    details->setParam(QStringLiteral("jk"), invoice.number);
    if (!details->open())
        return Outcome::failure(details->lastError());
    // Numbers need not be unique: take this invoice's row.
    if (!details->locate(QStringLiteral("InvID"), invoice.id))
        details->first();
    out->customer = details->isEmpty() ? CustomerDetails() : customerOf(*details);
    details->close();

    NamedQuery *events = lateLines ? cm->lateInvoiceEvents() : cm->invoiceEvents();
    events->close();
    events->setParam(QStringLiteral("bc"), invoice.barcode);
    if (!events->open())
        return Outcome::failure(events->lastError());
    out->lines.clear();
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
    if (!cursor.found())
        return Outcome::failure(QStringLiteral("There is no invoice to lay out."));
    if (!settings->isOpen() && !settings->open())
        return Outcome::failure(settings->lastError());
    InvoiceRecord invoice = cursor.record();
    Money vat;
    if (vatApplies) {
        const auto rate =
            InvoiceRules::vatRate(settings->field(QStringLiteral("VATRate")).toString());
        if (!rate)
            return Outcome::failure(QStringLiteral("The VAT rate is not a number."));
        vat = InvoiceRules::recomputedVat(invoice, true, *rate);
    }
    if (vat != invoice.vatTotal) {
        const bool stored =
            cursor.storeFields({{QStringLiteral("InvVATTotal"), QVariant::fromValue(vat)}});
        InvoiceCursor::refreshList(*cm);
        if (!stored)
            return Outcome::failure(cursor.lastError());
        invoice = cursor.record();
    }
    return writeInvoice(InvoiceDocument::Kind::LatePayment, invoice, invoice.paid);
}

Outcome DocumentBuilder::writeCreditNote(const InvoiceRecord &invoice) const
{
    QString path;
    Outcome named = DocumentFiles::creditNotePath(startDir, invoice.number, &path);
    if (!named)
        return named;
    DocumentData data;
    Outcome gathered = gather(invoice, false, &data);
    if (!gathered)
        return gathered;
    return DocumentFiles::write(CreditNoteDocument().layout(data), path);
}

BusinessDetails DocumentBuilder::businessDetails(const Table &settings)
{
    BusinessDetails b;
    if (!settings.isOpen() || settings.isEmpty())
        return b;
    auto text = [&settings](const char *name) {
        return settings.field(QString::fromLatin1(name)).toString();
    };
    b.companyName = text("CompanyName");
    b.companyNumber = text("CompanyNumber");
    b.vatRegNumber = text("VATregNumber");
    b.address1 = text("Address1");
    b.address2 = text("Address2");
    b.address3 = text("Address3");
    b.postCode = text("PostCode");
    b.payeeName = text("PayeeName");
    b.termsShort = text("TermsandCondShort");
    b.termsLong = text("TermsandConditions");
    const QByteArray picture = settings.field(QStringLiteral("Logo")).toByteArray();
    if (!picture.isEmpty())
        b.logo = QImage::fromData(picture);
    return b;
}
