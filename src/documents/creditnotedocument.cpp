/*
 * Builds the report layouts of the credit note and of the terms and conditions from the shared
 * document parts. The credit note reuses the business header with a navy heading, repeats the
 * invoice number band on later pages, adds black column heads and one detail band per event line,
 * and closes each page with a footer of totals and the credited total. The terms layout is the
 * business header followed by the long terms as one flowing detail band.
 */
#include "documents/creditnotedocument.h"

#include "documents/documentparts.h"

using namespace DocumentParts;
using Slot = ReportLayout::Slot;

namespace {

const QColor navy(0, 0, 128);

ReportBand creditHeader(const DocumentData &data)
{
    qreal top = 0;
    // businessHeader writes the position of its heading rule into top. The invoice details and the
    // customer block are placed relative to it, 3 below.
    ReportBand band = businessHeader(data.business, {QStringLiteral("CREDIT NOTE")}, navy, 0, &top);
    top += 3;
    const InvoiceRecord &inv = data.invoice;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    addInvoiceNumber(band, top, inv.number);
    band.add(ReportElement::label(QRectF(100, top + 7, 48, 6), QStringLiteral("Invoice Date:"),
                                  typeface(10, true), right));
    band.add(ReportElement::label(QRectF(150, top + 7, 40, 6), DocumentText::date(inv.date),
                                  typeface(10)));
    // The reference as stored: blank when there is none.
    band.add(ReportElement::label(QRectF(100, top + 14, 48, 6), QStringLiteral("Your Reference:"),
                                  typeface(10, true), right));
    band.add(
        ReportElement::label(QRectF(150, top + 14, 40, 6), data.customer.reference, typeface(10)));

    addCustomer(band, top, data.customer);
    // The band ends 41 below top, which clears the customer's contact line at top + 29 and its 5
    // of height.
    band.height = top + 41;
    return band;
}

ReportBand creditFooter(const DocumentData &data)
{
    const InvoiceRecord &inv = data.invoice;
    const QColor black(Qt::black);
    // A fixed 52-high page footer. The totals run from 2 to 26 on the right, the credit box from
    // 33 to 48, and the barcode from 38 to 50 on the left.
    ReportBand band(52);
    band.add(ReportElement::hline(0.5, 0, contentWidth, 0.3));
    addBarcode(band, QRectF(0, 38, 60, 12), inv.barcode);
    addTotal(band, 2, QStringLiteral("Expenses Total:"), inv.expensesTotal.formatted(), black);
    addTotal(band, 8, QStringLiteral("Sessions Total:"), inv.costTotal.formatted(), black);
    // charges() is formatted with an argument of 8, where the other totals take the default
    // formatting.
    addTotal(band, 14, QStringLiteral("All Charges:"), inv.charges().formatted(8), black);
    addTotal(band, 20, QStringLiteral("Part Paid Value:"), inv.partPayValue.formatted(),
             QColor(Qt::red));
    // The VAT line appears only when the business has a VAT registration number.
    if (data.business.showsVat())
        addTotal(band, 26, QStringLiteral("VAT Total:"), inv.vatTotal.formatted(), black);
    band.add(ReportElement::frame(QRectF(115, 33, 75, 15), 0.5));
    band.add(
        ReportElement::label(QRectF(118, 34, 35, 6), QStringLiteral("CREDIT"), typeface(11, true)));
    band.add(
        ReportElement::label(QRectF(118, 41, 35, 6), QStringLiteral("TOTAL:"), typeface(11, true)));
    // The credited figure is the invoice's creditTotal(), right-aligned inside the framed box
    // drawn at 115..190 by 33..48.
    band.add(ReportElement::label(QRectF(150, 37, 38, 8), inv.creditTotal().formatted(),
                                  typeface(12, true), Qt::AlignRight | Qt::AlignVCenter));
    return band;
}

} // namespace

ReportLayout CreditNoteDocument::layout(const DocumentData &data) const
{
    ReportLayout layout;
    layout.setDocumentName(objectName() + QLatin1Char(' ') + data.invoice.number.trimmed());
    layout.setBand(Slot::Title, creditHeader(data));
    // The Title band already carries the invoice number, so the repeating number band is kept off
    // page one.
    layout.setPageHeaderOnFirstPage(false);
    layout.setBand(Slot::PageHeader, invoiceNumberBand(data.invoice.number));
    layout.setBand(Slot::ColumnHeader, columnHeads(Qt::black));
    for (const DocumentLine &line : data.lines)
        layout.addDetail(detailLine(line, Qt::black));
    layout.setBand(Slot::PageFooter, creditFooter(data));
    return layout;
}

// The header's height is set 4 below its rule. The long terms then follow as a single flowing
// detail band.
ReportLayout TermsDocument::layout(const BusinessDetails &business) const
{
    ReportLayout layout;
    layout.setDocumentName(objectName());
    qreal bottom = 0;
    ReportBand header =
        businessHeader(business, {QStringLiteral("TERMS & CONDITIONS")}, Qt::black, 0, &bottom);
    header.height = bottom + 4;
    layout.setBand(Slot::Title, header);
    ReportFlow flow;
    flow.text = business.termsLong;
    flow.font = typeface(9);
    layout.addDetail(ReportBand::flowing(flow));
    return layout;
}
