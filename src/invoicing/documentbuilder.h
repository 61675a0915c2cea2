#pragma once

#include "common/outcome.h"
#include "documents/documentdata.h"
#include "documents/invoicedocument.h"

class DataModule;
struct BusinessSettings;
struct CustomerRecord;

// Builds the stored documents of an invoice from the data module: the invoice,
// its customer read by key from the customer store, its event lines
// (QueryInvoice4, or QueryInvoice6 for the late-payment invoice) and the
// settings record from the settings store.
class DocumentBuilder
{
public:
    DocumentBuilder(DataModule *data, const QString &startDirectory);

    // Gathers what the document prints; the lines come from the late-payment
    // query when lateLines is set.
    Outcome gather(const InvoiceRecord &invoice, bool lateLines, DocumentData *out) const;

    // Lays the invoice out in the given form and writes its invoice file;
    // paid chooses the stamp.
    Outcome writeInvoice(InvoiceDocument::Kind kind, const InvoiceRecord &invoice, bool paid) const;
    // The late-payment invoice of the invoice with the record number (InvID):
    // brings its VAT up to date first (vatApplies: the session's VAT flag),
    // then writes it with the stamp when the stored invoice is paid.
    Outcome writeLatePaymentInvoice(qint64 invoiceId, bool vatApplies) const;
    Outcome writeCreditNote(const InvoiceRecord &invoice) const;

    // What the documents print of the settings record and of a customer.
    static BusinessDetails businessDetails(const BusinessSettings &settings);
    static CustomerDetails customerDetails(const CustomerRecord &customer);

private:
    DataModule *cm;
    QString startDir;
};
