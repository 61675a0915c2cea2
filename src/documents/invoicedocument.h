#pragma once

#include "documents/documentdata.h"
#include "report/reportlayout.h"

#include <QString>
#include <QStringList>

// The invoice in its four forms, laid out from the invoice, its customer, its
// event lines and the business settings. The layout is logic: it is painted
// into a PDF file or a preview by the report engine.
class InvoiceDocument
{
public:
    enum class Kind
    {
        Plain,         // TformInvoiceReport
        Overdue,       // TformInvoiceReport1
        FinalReminder, // TformInvoiceReport2
        LatePayment    // TformInvoiceReport4
    };

    explicit InvoiceDocument(Kind kind = Kind::Plain) : k(kind) {}
    Kind kind() const { return k; }
    // The name the layout carries ("TformInvoiceReport", ...).
    QString objectName() const;

    ReportLayout layout(const DocumentData &data) const;

    // The final reminder's notice, line by line.
    static QStringList finalReminderNotice();

private:
    ReportBand header(const DocumentData &data) const;
    ReportBand footer(const DocumentData &data) const;

    Kind k;
};
